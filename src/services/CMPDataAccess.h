#pragma once
#include <string>
#include <string_view>

namespace m3
{

// Reads and removes the consent values that the consent form leaves under the standard IABTCF_ keys in the
// platform's default shared preferences (the bound scene's; on a platform without them every getter gives its
// default and nothing is removed). Integers and floats are kept as text; a value of the wrong type reads as absent.
class CMPDataAccess
{
public:
    CMPDataAccess() = delete;

    [[nodiscard]] static int GetCmpSdkID() { return GetInt("IABTCF_CmpSdkID", -1); }
    [[nodiscard]] static int GetCmpSdkVersion() { return GetInt("IABTCF_CmpSdkVersion", -1); }
    [[nodiscard]] static int GetPolicyVersion() { return GetInt("IABTCF_PolicyVersion", -1); }
    [[nodiscard]] static int GetGDPRApplicability() { return GetInt("IABTCF_gdprApplies", -1); }
    [[nodiscard]] static std::string GetPublisherCC() { return GetString("IABTCF_PublisherCC", "AA"); }
    [[nodiscard]] static int GetPurposeOneTreatment() { return GetInt("IABTCF_PurposeOneTreatment", 0); }
    [[nodiscard]] static int GetUseNonStandardTexts() { return GetInt("IABTCF_UseNonStandardTexts", 0); }
    [[nodiscard]] static std::string GetTCString() { return GetString("IABTCF_TCString", ""); }
    [[nodiscard]] static std::string GetVendorConsents() { return GetString("IABTCF_VendorConsents", ""); }
    [[nodiscard]] static std::string GetVendorLegitimateInterests()
    {
        return GetString("IABTCF_VendorLegitimateInterests", "");
    }
    [[nodiscard]] static std::string GetPurposeConsents() { return GetString("IABTCF_PurposeConsents", ""); }
    [[nodiscard]] static std::string GetPurposeLegitimateInterests()
    {
        return GetString("IABTCF_PurposeLegitimateInterests", "");
    }
    [[nodiscard]] static std::string GetSpecialFeaturesOptIns()
    {
        return GetString("IABTCF_SpecialFeaturesOptIns", "");
    }
    [[nodiscard]] static std::string GetPublisherRestrictions(int id)
    {
        return GetString("IABTCF_PublisherRestrictions" + std::to_string(id), "");
    }
    [[nodiscard]] static std::string GetPublisherConsent() { return GetString("IABTCF_PublisherConsent", ""); }
    [[nodiscard]] static std::string GetPublisherLegitimateInterests()
    {
        return GetString("IABTCF_PublisherLegitimateInterests", "");
    }
    [[nodiscard]] static std::string GetPublisherCustomPurposesConsents()
    {
        return GetString("IABTCF_PublisherCustomPurposesConsents", "");
    }
    [[nodiscard]] static std::string GetPublisherCustomPurposesLegitimateInterests()
    {
        return GetString("IABTCF_PublisherCustomPurposesLegitimateInterests", "");
    }
    [[nodiscard]] static std::string GetAddtlConsent() { return GetString("IABTCF_AddtlConsent", ""); }

    [[nodiscard]] static int GetInt(std::string_view key, int defaultValue);
    [[nodiscard]] static float GetFloat(std::string_view key, float defaultValue);
    [[nodiscard]] static std::string GetString(std::string_view key, std::string_view defaultValue);

    // Enough for ads: the ad network's vendor (755) and purpose 1 (storing and reading on the device) both
    // consented. The length checks alone would let a refusal pass.
    [[nodiscard]] static bool CheckConsents();
    static void RemoveAll(); // every stored TCF value
    static void logString(); // every value to the debug log

    static constexpr int kAdVendorId = 755;

private:
    static void RemoverKey(std::string_view key);
};

} // namespace m3
