#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace m3
{

// The core segment of a consent string of the Transparency and Consent Framework, version 2: what the player
// agreed to, by purpose, special feature and vendor. Times are deciseconds since 1970 (the standard's unit).
struct TcfCore
{
    int version = 2;
    std::int64_t created = 0;
    std::int64_t lastUpdated = 0;
    int cmpId = 0;
    int cmpVersion = 0;
    int consentScreen = 0;
    std::string consentLanguage = "EN"; // two letters A-Z
    int vendorListVersion = 0;
    int policyVersion = 4;
    bool isServiceSpecific = true;
    bool useNonStandardTexts = false;
    std::set<int> specialFeatureOptIns; // 1..12
    std::set<int> purposesConsent;      // 1..24
    std::set<int> purposesLITransparency;
    bool purposeOneTreatment = false;
    std::string publisherCC = "AA";
    std::set<int> vendorConsents; // 1..65535
    std::set<int> vendorLegitimateInterests;

    friend bool operator==(const TcfCore&, const TcfCore&) = default;
};

// Writes the core segment, base64url without padding. Each vendor section takes whichever of its two encodings,
// a bit per vendor or a list of ranges, is shorter. Values beyond a field's width are cut to it; letters outside
// A-Z are written as A.
[[nodiscard]] std::string EncodeTcString(const TcfCore& core);
// Reads the core segment of a string (segments after the first '.' are skipped). Nullopt when it is not
// base64url, is cut short, is not version 2, or ranges run backwards.
[[nodiscard]] std::optional<TcfCore> DecodeTcString(std::string_view text);
// "0101…": character n-1 is '1' when n is in the set, up to `length` characters.
[[nodiscard]] std::string BinaryString(const std::set<int>& ids, int length);
// The IABTCF_ values of a core string, as a consent tool writes them beside it: key and value (integers as text).
// The purpose strings cover `purposeCount` purposes, the vendor strings every vendor up to the highest present.
[[nodiscard]] std::vector<std::pair<std::string, std::string>>
TcfPreferenceValues(const TcfCore& core, const std::string& tcString, int purposeCount, bool gdprApplies);

} // namespace m3
