/*
 * Answers consent requests from a status kept in the preferences, and shows a form whose answer is
 * stored as TCF values. Requests are noted in requests at once, while callbacks go through Later
 * and run from Update some frames on. On a fresh store RequestConsentInfoUpdate has to come first,
 * because it writes the status that LoadAndShowConsentFormIfRequired and CanRequestAds read. An
 * open form keeps its callback in m_onDismissed until Answer stores the choices, hides the form
 * and reports. Without prefs the status stays Unknown and no choice is kept.
 */
#include "services/LocalConsentSdk.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Object.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "services/CMPDataAccess.h"

namespace m3
{
namespace
{

constexpr std::string_view kStatusKey = "LocalConsent_Status"; // the tool's own record, beside the TCF values

// The whole text must be a number from 1 to max. from_chars stops at the first foreign character,
// so "12a" leaves ptr short of the end and the fallback is used, as it is for "0", " 7" or an
// overflow. A missing setting falls back without a warning.
int IntSetting(const eng::Settings& s, std::string_view key, int fallback, int max)
{
    const std::optional<std::string> text = s.Get(key);
    if (!text) return fallback;
    int v = 0;
    const auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
    if (ec != std::errc{} || ptr != text->data() + text->size() || v < 1 || v > max)
    {
        eng::LogWarn("consent", "setting " + std::string(key) + " is not a number from 1 to " + std::to_string(max) +
                                    "; " + std::to_string(fallback) + " is used");
        return fallback;
    }
    return v;
}

bool IsTwoLetters(const std::string& s)
{
    return s.size() == 2 && s[0] >= 'A' && s[0] <= 'Z' && s[1] >= 'A' && s[1] <= 'Z';
}

} // namespace

LocalConsentSdk::Config LocalConsentSdk::Config::FromSettings(const eng::Settings& s)
{
    Config c;
    const std::string geography = s.GetOr("consentGeography", "EEA");
    if (geography != "EEA" && geography != "other")
        eng::LogWarn("consent", "setting consentGeography is neither EEA nor other; EEA is used");
    // A misspelt geography counts as the EEA, so a typing error leads to the form and not past it.
    c.inEea = geography != "other";
    c.failUpdate = s.GetOr("consentFailUpdate", "false") == "true";
    c.failForm = s.GetOr("consentFailForm", "false") == "true";
    c.refuseAds = s.GetOr("consentRefuseAds", "false") == "true";
    // 4095 is the largest value of the 12-bit fields that hold these two numbers in a TCF core
    // string.
    c.cmpId = IntSetting(s, "consentCmpId", c.cmpId, 4095);
    c.vendorListVersion = IntSetting(s, "consentVendorListVersion", c.vendorListVersion, 4095);
    const std::string cc = s.GetOr("consentPublisherCC", "AA");
    if (IsTwoLetters(cc))
        c.publisherCC = cc;
    else
        eng::LogWarn("consent", "setting consentPublisherCC is not two capital letters; AA is used");
    return c;
}

void LocalConsentSdk::Later(std::function<void()> fn) { m_later.Later(config.answerDelayFrames, std::move(fn)); }

void LocalConsentSdk::Update(const eng::FrameTime&) { m_later.Tick(); }

// Without a store, or with a text that is none of the three words, the status is Unknown:
// LoadAndShowConsentFormIfRequired then opens no form and CanRequestAds says no.
LocalConsentSdk::ConsentStatus LocalConsentSdk::Status() const
{
    const std::optional<std::string> s = prefs ? prefs->Get(kStatusKey) : std::nullopt;
    if (!s) return ConsentStatus::Unknown;
    if (*s == "obtained") return ConsentStatus::Obtained;
    if (*s == "required") return ConsentStatus::Required;
    if (*s == "not_required") return ConsentStatus::NotRequired;
    return ConsentStatus::Unknown;
}

void LocalConsentSdk::RequestConsentInfoUpdate(bool underAgeOfConsent, bool debugGeographyEea, Done done)
{
    requests.push_back(std::string("RequestConsentInfoUpdate underAge=") + (underAgeOfConsent ? "1" : "0") +
                       (debugGeographyEea ? " debugGeography=EEA" : ""));
    // Set at once and not in the delayed answer, so IsConsentFormAvailable follows the debug
    // geography before done runs, and also when the update fails.
    m_debugEea = debugGeographyEea;
    Later(
        [this, done = std::move(done)]
        {
            // A failed update leaves the stored status alone, so an answer given earlier still
            // counts.
            if (config.failUpdate)
            {
                if (done) done(std::string("the consent information could not be updated"));
                return;
            }
            const bool eea = config.inEea || m_debugEea;
            const ConsentStatus now = Status();
            // Inside the EEA an obtained answer outlives further updates, so the player is not
            // asked again; outside it even that answer becomes not_required. The other states
            // simply follow the geography.
            if (prefs && now != ConsentStatus::Obtained) prefs->Set(kStatusKey, eea ? "required" : "not_required");
            if (prefs && now == ConsentStatus::Obtained && !eea) prefs->Set(kStatusKey, "not_required");
            if (done) done(std::nullopt);
        });
}

bool LocalConsentSdk::IsConsentFormAvailable() const { return config.inEea || m_debugEea; }

// Obtained means that the player answered, not what the answer was: after RejectAll this is still
// true, and the refusal is carried by the stored TCF values. refuseAds overrides every status.
bool LocalConsentSdk::CanRequestAds() const
{
    if (config.refuseAds) return false;
    const ConsentStatus s = Status();
    return s == ConsentStatus::Obtained || s == ConsentStatus::NotRequired;
}

void LocalConsentSdk::Reset()
{
    requests.emplace_back("Reset");
    // Only the status goes. The stored consent string stays, so the next form opens with the
    // previous choices marked.
    if (prefs) prefs->Delete(kStatusKey);
}

void LocalConsentSdk::LoadAndShowConsentFormIfRequired(Done onDismissed)
{
    requests.emplace_back("LoadAndShowConsentFormIfRequired");
    // Unknown takes this way out too: unless an earlier update wrote "required", the callback
    // hears of no error and no form appears.
    if (Status() != ConsentStatus::Required)
    {
        Later(
            [onDismissed = std::move(onDismissed)]
            {
                if (onDismissed) onDismissed(std::nullopt);
            });
        return;
    }
    OpenForm(std::move(onDismissed));
}

// Skips the status check, so a player who has already answered can change the answer.
void LocalConsentSdk::ShowPrivacyOptionsForm(Done onDismissed)
{
    requests.emplace_back("ShowPrivacyOptionsForm");
    OpenForm(std::move(onDismissed));
}

void LocalConsentSdk::OpenForm(Done onDismissed)
{
    if (m_onDismissed)
    {
        // One form at a time: a second request while it is up is told so, and the first one stays.
        Later(
            [onDismissed = std::move(onDismissed)]
            {
                if (onDismissed) onDismissed(std::string("a form is already shown"));
            });
        return;
    }
    // From here on the held callback is also the sign that a form is up, which IsFormShown and
    // Answer test.
    m_onDismissed = std::move(onDismissed);
    // Starts from the stored answer, which drops toggles left unsaved earlier. The marks are
    // refreshed before the form is shown, so it does not open with old ones.
    m_choices = StoredChoices();
    RefreshMarks();
    if (eng::Object* form = m_form ? m_form->FindChild("Form") : nullptr) form->SetActive(true);
}

void LocalConsentSdk::SetForm(eng::Object* root)
{
    m_form = root;
    if (!root) return;
    eng::Object* form = root->FindChild("Form");
    if (!form) return;
    form->SetActive(false);
    // A button missing from the layout is logged and passed over; the others still get their
    // handlers.
    const auto bind = [&](const std::string& path, std::function<void()> fn)
    {
        eng::Object* o = form->FindChild(path);
        if (auto* b = o ? o->Get<eng::Button>() : nullptr)
            b->onClick.Subscribe(std::move(fn));
        else
            eng::LogWarn("consent", "the consent form has no button " + path);
    };
    bind("Panel/ConsentAcceptAll", [this] { AcceptAll(); });
    bind("Panel/ConsentRejectAll", [this] { RejectAll(); });
    bind("Panel/ConsentSave", [this] { SaveChoices(); });
    for (int i = 1; i <= kPurposeCount; ++i)
    {
        const std::string row = "ConsentPurpose" + std::to_string(i);
        // The row name is captured by value, because the loop's string is gone by the time of a
        // click.
        bind("Panel/" + row, [this, row] { Toggle(row); });
    }
    for (int i = 1; i <= kSpecialFeatureCount; ++i)
    {
        const std::string row = "ConsentFeature" + std::to_string(i);
        bind("Panel/" + row, [this, row] { Toggle(row); });
    }
    bind("Panel/ConsentVendor", [this] { Toggle("ConsentVendor"); });
}

// Names are compared whole, so "ConsentPurpose1" does not also match "ConsentPurpose11". Rows
// count from 1 and the arrays from 0: "ConsentPurpose3" flips purposes[2]. An unknown name flips
// nothing, and nothing is stored before SaveChoices.
void LocalConsentSdk::Toggle(const std::string& row)
{
    if (row == "ConsentVendor") m_choices.vendor = !m_choices.vendor;
    for (int i = 1; i <= kPurposeCount; ++i)
        if (row == "ConsentPurpose" + std::to_string(i)) m_choices.purposes[static_cast<std::size_t>(i - 1)] ^= true;
    for (int i = 1; i <= kSpecialFeatureCount; ++i)
        if (row == "ConsentFeature" + std::to_string(i)) m_choices.features[static_cast<std::size_t>(i - 1)] ^= true;
    RefreshMarks();
}

void LocalConsentSdk::RefreshMarks()
{
    eng::Object* panel = m_form ? m_form->FindChild("Form/Panel") : nullptr;
    if (!panel) return;
    const auto mark = [&](const std::string& row, bool on)
    {
        if (eng::Object* o = panel->FindChild(row + "/Box/On"); o && o->ActiveSelf() != on) o->SetActive(on);
    };
    for (int i = 1; i <= kPurposeCount; ++i)
        mark("ConsentPurpose" + std::to_string(i), m_choices.purposes[static_cast<std::size_t>(i - 1)]);
    for (int i = 1; i <= kSpecialFeatureCount; ++i)
        mark("ConsentFeature" + std::to_string(i), m_choices.features[static_cast<std::size_t>(i - 1)]);
    mark("ConsentVendor", m_choices.vendor);
}

void LocalConsentSdk::AcceptAll()
{
    Choices all;
    all.purposes.fill(true);
    all.features.fill(true);
    all.vendor = true;
    requests.emplace_back("AcceptAll");
    Answer(all);
}

void LocalConsentSdk::RejectAll()
{
    requests.emplace_back("RejectAll");
    Answer(Choices{});
}

void LocalConsentSdk::SaveChoices()
{
    requests.emplace_back("SaveChoices");
    Answer(m_choices);
}

void LocalConsentSdk::Answer(const Choices& choices)
{
    if (!m_onDismissed) return; // no form is up
    Store(choices);
    if (eng::Object* form = m_form ? m_form->FindChild("Form") : nullptr) form->SetActive(false);
    Done done = std::move(m_onDismissed);
    // A moved-from std::function has unspecified content, so it is emptied explicitly. This
    // happens before the callback runs, which lets that callback open another form.
    m_onDismissed = nullptr;
    // The choices are already stored here; failForm changes only what the callback is told.
    const bool fail = config.failForm;
    Later(
        [done = std::move(done), fail]
        {
            if (done) done(fail ? std::optional<std::string>("the consent form failed") : std::nullopt);
        });
}

TcfCore LocalConsentSdk::CoreFor(const Choices& choices) const
{
    TcfCore c;
    c.created = c.lastUpdated = nowDeciseconds ? nowDeciseconds() : 0;
    c.cmpId = config.cmpId;
    c.cmpVersion = config.cmpVersion;
    c.consentScreen = 1;
    c.consentLanguage = config.language;
    c.vendorListVersion = config.vendorListVersion;
    c.policyVersion = 4;
    c.isServiceSpecific = true;
    c.publisherCC = config.publisherCC;
    for (int i = 1; i <= kPurposeCount; ++i)
        if (choices.purposes[static_cast<std::size_t>(i - 1)]) c.purposesConsent.insert(i);
    for (int i = 1; i <= kSpecialFeatureCount; ++i)
        if (choices.features[static_cast<std::size_t>(i - 1)]) c.specialFeatureOptIns.insert(i);
    if (choices.vendor) c.vendorConsents.insert(CMPDataAccess::kAdVendorId);
    // The purposes the network may pursue on legitimate interest, shown to the player, unless all was refused.
    const bool refusedAll = !choices.vendor && c.purposesConsent.empty();
    // Special features do not count here: with only feature 1 ticked, the vendor is off and no
    // purpose is set, so it is a full refusal and no legitimate interest is written. With only the
    // vendor ticked, purposes 2 and 7 to 11 are.
    if (!refusedAll)
    {
        for (int p : {2, 7, 8, 9, 10, 11})
            c.purposesLITransparency.insert(p);
        c.vendorLegitimateInterests.insert(CMPDataAccess::kAdVendorId);
    }
    return c;
}

void LocalConsentSdk::Store(const Choices& choices)
{
    if (!prefs) return;
    const TcfCore core = CoreFor(choices);
    const std::string tc = EncodeTcString(core);
    for (const auto& [key, value] : TcfPreferenceValues(core, tc, kPurposeCount, true))
        prefs->Set(key, value);
    // Written after the TCF values, so the status says "obtained" only once the values behind it
    // have been set.
    prefs->Set(kStatusKey, "obtained");
    (void)prefs->Flush();
}

LocalConsentSdk::Choices LocalConsentSdk::StoredChoices() const
{
    Choices c;
    const std::optional<std::string> tc = prefs ? prefs->Get("IABTCF_TCString") : std::nullopt;
    const std::optional<TcfCore> core = tc ? DecodeTcString(*tc) : std::nullopt;
    // With no stored string, or one that cannot be decoded, every row starts off.
    if (!core) return c;
    for (int i = 1; i <= kPurposeCount; ++i)
        c.purposes[static_cast<std::size_t>(i - 1)] = core->purposesConsent.count(i) != 0;
    for (int i = 1; i <= kSpecialFeatureCount; ++i)
        c.features[static_cast<std::size_t>(i - 1)] = core->specialFeatureOptIns.count(i) != 0;
    c.vendor = core->vendorConsents.count(CMPDataAccess::kAdVendorId) != 0;
    return c;
}

} // namespace m3
