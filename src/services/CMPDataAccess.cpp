/*
 * Reads consent values from the bound scene's preference store, parses them by type and decides
 * whether they allow ads. The getters go through one template, Read, which gives the caller's
 * default when there is no store, no key or no clean parse. Nothing is cached, so a changed value
 * shows at the next call. Removal and logging walk one shared key table.
 */
#include "services/CMPDataAccess.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "core/SceneContext.h"
#include "core/Util.h"
#include "engine/storage/KeyValueStore.h"

namespace m3
{
namespace
{

// Looked up anew for each call, because the bound context may change or be absent; callers must
// handle null.
eng::IKeyValueStore* Prefs()
{
    SceneContext* context = SceneContext::Current();
    return context ? context->platformPrefs : nullptr;
}

// One read for every type, as the platform's typed getters are one call with the getter's name: a value that does
// not parse as the type asked for is treated as absent.
template <class T> T Read(std::string_view key, T defaultValue, std::string_view method)
{
    eng::IKeyValueStore* prefs = Prefs();
    if (!prefs) return defaultValue;
    const std::optional<std::string> text = prefs->Get(key);
    if (!text) return defaultValue;
    if constexpr (std::is_same_v<T, std::string>)
    {
        (void)method;
        return *text;
    }
    else
    {
        T value{};
        const char* end = text->data() + text->size();
        const auto [ptr, ec] = std::from_chars(text->data(), end, value);
        // The whole text must be the number: "12" gives 12, while "12abc" stops early and gives
        // the default. An empty text, a leading space or plus sign and a value out of range are
        // refused as well.
        if (ec != std::errc{} || ptr != end)
        {
            Util::Debug::LogWarning(std::string(method) + " " + std::string(key) + ": not of that type");
            return defaultValue;
        }
        return value;
    }
}

// RemoveAll and logString both work from this table; a key that is not listed here is neither
// removed nor logged.
constexpr const char* kKeys[] = {"IABTCF_CmpSdkID",
                                 "IABTCF_CmpSdkVersion",
                                 "IABTCF_PolicyVersion",
                                 "IABTCF_gdprApplies",
                                 "IABTCF_PublisherCC",
                                 "IABTCF_PurposeOneTreatment",
                                 "IABTCF_UseNonStandardTexts",
                                 "IABTCF_TCString",
                                 "IABTCF_VendorConsents",
                                 "IABTCF_VendorLegitimateInterests",
                                 "IABTCF_PurposeConsents",
                                 "IABTCF_PurposeLegitimateInterests",
                                 "IABTCF_SpecialFeaturesOptIns",
                                 "IABTCF_PublisherConsent",
                                 "IABTCF_PublisherLegitimateInterests",
                                 "IABTCF_PublisherCustomPurposesConsents",
                                 "IABTCF_PublisherCustomPurposesLegitimateInterests",
                                 "IABTCF_PublisherRestrictions0",
                                 "IABTCF_PublisherRestrictions1",
                                 "IABTCF_PublisherRestrictions2",
                                 "IABTCF_AddtlConsent"};

} // namespace

int CMPDataAccess::GetInt(std::string_view key, int defaultValue) { return Read<int>(key, defaultValue, "getInt"); }

float CMPDataAccess::GetFloat(std::string_view key, float defaultValue)
{
    const float v = Read<float>(key, defaultValue, "getFloat");
    // from_chars also accepts "inf" and "nan", which would pass the parse check in Read.
    return std::isfinite(v) ? v : defaultValue;
}

std::string CMPDataAccess::GetString(std::string_view key, std::string_view defaultValue)
{
    return Read<std::string>(key, std::string(defaultValue), "getString");
}

bool CMPDataAccess::CheckConsents()
{
    const std::string vendors = GetVendorConsents();
    // The text holds one character per vendor, counted from 1, so vendor 755 sits at index 754 and
    // at least 755 characters are needed. A missing value reads as empty and ends here as a
    // refusal.
    if (vendors.size() < static_cast<std::size_t>(kAdVendorId)) return false;
    const char vendor = vendors[kAdVendorId - 1];
    // Consent values stay in the debug log: the release build writes none of them.
    Util::Debug::Log(std::string("vendor ") + std::to_string(kAdVendorId) + " consent: " + vendor);
    const std::string purposes = GetPurposeConsents();
    if (purposes.empty()) return false;
    Util::Debug::Log(std::string("purpose 1 consent: ") + purposes[0]);
    // Only the character '1' counts as consent; anything else in either place refuses.
    return vendor == '1' && purposes[0] == '1';
}

void CMPDataAccess::RemoverKey(std::string_view key)
{
    if (eng::IKeyValueStore* prefs = Prefs()) prefs->Delete(key);
}

// The keys are deleted one by one and flushed once at the end; RemoverKey itself does not flush.
void CMPDataAccess::RemoveAll()
{
    for (const char* key : kKeys)
        RemoverKey(key);
    if (eng::IKeyValueStore* prefs = Prefs()) (void)prefs->Flush();
}

// Numbers are stored as text, so GetString can read every key; an absent one is logged with
// nothing after the colon.
void CMPDataAccess::logString()
{
    for (const char* key : kKeys)
        Util::Debug::Log(std::string(key) + ": " + GetString(key, ""));
}

} // namespace m3
