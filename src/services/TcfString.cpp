/*
 * Packs a consent record into a base64url bit string, unpacks it again, and derives the key and
 * value texts that go with it. Encoding pushes fields into a BitWriter, highest bit first, and
 * decoding pulls them from a BitReader in the same order. The bits carry no tags or separators, so
 * the order and widths in EncodeTcString and DecodeTcString have to change together. Only the
 * vendor sections vary in length, and they state their own size. A read past the end yields
 * nullopt, which makes the whole decode fail.
 */
#include "services/TcfString.h"

#include <algorithm>

namespace m3
{
namespace
{

// A character's position is its six-bit value: 'A' is 0, 'a' is 26, '0' is 52, '-' is 62 and '_'
// is 63. The writer indexes this text and the reader searches it, so a changed order would make
// existing strings decode to other values.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

class BitWriter
{
public:
    // Appends the low `bits` bits, highest first, so Put(5, 4) adds 0101. Anything above that
    // width is dropped silently, so callers bring the value into range first.
    void Put(std::uint64_t value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i)
            m_bits.push_back(((value >> i) & 1u) != 0);
    }
    void Flag(bool on) { m_bits.push_back(on); }
    void Append(const std::vector<bool>& bits) { m_bits.insert(m_bits.end(), bits.begin(), bits.end()); }
    [[nodiscard]] const std::vector<bool>& Bits() const { return m_bits; }
    // Each character takes six bits. A short last group is filled with zeros on the right: the two
    // bits 11 alone become 110000, which is 48, written as 'w'.
    [[nodiscard]] std::string Base64Url() const
    {
        std::string out;
        for (std::size_t i = 0; i < m_bits.size(); i += 6)
        {
            int v = 0;
            for (std::size_t j = 0; j < 6; ++j)
                v = (v << 1) | ((i + j < m_bits.size() && m_bits[i + j]) ? 1 : 0);
            out.push_back(kAlphabet[static_cast<std::size_t>(v)]);
        }
        return out;
    }

private:
    std::vector<bool> m_bits;
};

class BitReader
{
public:
    explicit BitReader(std::vector<bool> bits) : m_bits(std::move(bits)) {}
    // Reads all the bits asked for, or none: on nullopt the position stays where it was. A shorter
    // read may therefore still succeed after a failed one, so testing only the last of several
    // reads is not enough.
    [[nodiscard]] std::optional<std::uint64_t> Get(int bits)
    {
        if (m_at + static_cast<std::size_t>(bits) > m_bits.size()) return std::nullopt;
        std::uint64_t v = 0;
        for (int i = 0; i < bits; ++i)
            v = (v << 1) | (m_bits[m_at++] ? 1u : 0u);
        return v;
    }

private:
    std::vector<bool> m_bits;
    std::size_t m_at = 0;
};

// Clamps instead of wrapping: in 12 bits 5000 becomes 4095 and -3 becomes 0. The sign is tested
// before the cast, since a negative number cast to unsigned would be huge and end up as the
// maximum. `bits` must stay below 64 for the shift to be defined.
std::uint64_t Fit(std::int64_t value, int bits)
{
    const std::uint64_t max = (std::uint64_t{1} << bits) - 1;
    if (value < 0) return 0;
    return std::min(static_cast<std::uint64_t>(value), max);
}

// Writes 12 bits whatever the text's length, which keeps the later fields in place. "DE" gives 3
// and 4; an empty text gives two zeros, the same as "AA"; letters after the second are ignored.
void PutLetters(BitWriter& w, const std::string& letters)
{
    for (std::size_t i = 0; i < 2; ++i)
    {
        const char c = i < letters.size() ? letters[i] : 'A';
        w.Put(c >= 'A' && c <= 'Z' ? static_cast<std::uint64_t>(c - 'A') : 0, 6);
    }
}

// Id 1 comes first, so {1, 3} in a width of 4 gives 1010. Ids outside 1..bits are never looked up
// and so leave no trace.
void PutFlags(BitWriter& w, const std::set<int>& ids, int bits)
{
    for (int id = 1; id <= bits; ++id)
        w.Flag(ids.count(id) != 0);
}

// Builds both forms in full and compares their lengths; a tie goes to the bit field. For {3, 4, 5}
// the field needs 5 bits and the list 12 + 1 + 16 + 16 = 45, so the field wins. For {1000} it is
// 1000 bits against 12 + 1 + 16 = 29, so the list wins.
void PutVendors(BitWriter& w, const std::set<int>& all)
{
    // Ids that do not fit 16 bits go first, because the highest one left sets both the size field
    // and the length of the bit field.
    std::set<int> ids;
    for (int id : all)
        if (id >= 1 && id <= 0xFFFF) ids.insert(id);
    const int maxId = ids.empty() ? 0 : *ids.rbegin();
    BitWriter bitfield;
    for (int id = 1; id <= maxId; ++id)
        bitfield.Flag(ids.count(id) != 0);
    BitWriter ranges;
    std::vector<std::pair<int, int>> runs;
    // The set is sorted, so an id extends the last run exactly when it is one past its end: {1, 2,
    // 3, 7} becomes (1, 3) and (7, 7).
    for (int id : ids)
        if (!runs.empty() && runs.back().second + 1 == id)
            runs.back().second = id;
        else
            runs.emplace_back(id, id);
    ranges.Put(runs.size(), 12);
    for (const auto& [first, last] : runs)
    {
        ranges.Flag(first != last);
        ranges.Put(static_cast<std::uint64_t>(first), 16);
        if (first != last) ranges.Put(static_cast<std::uint64_t>(last), 16);
    }
    w.Put(static_cast<std::uint64_t>(maxId), 16);
    // The list form holds at most 4095 runs in its count field.
    const bool useRanges = runs.size() <= 0xFFF && ranges.Bits().size() < bitfield.Bits().size();
    // With no vendors the bit field has zero bits and the list still has its 12-bit count, so the
    // field is chosen and the section is 17 zero bits.
    w.Flag(useRanges);
    w.Append(useRanges ? ranges.Bits() : bitfield.Bits());
}

std::optional<std::string> ReadLetters(BitReader& r)
{
    std::string s;
    for (int i = 0; i < 2; ++i)
    {
        const auto v = r.Get(6);
        // Six bits reach 63, but only 0 to 25 stand for letters.
        if (!v || *v > 25) return std::nullopt;
        s.push_back(static_cast<char>('A' + *v));
    }
    return s;
}

// On false, `out` keeps the ids read so far, so the caller must discard it. A width of 0 reads
// nothing and succeeds, as for an empty vendor section.
bool ReadFlags(BitReader& r, int bits, std::set<int>& out)
{
    for (int id = 1; id <= bits; ++id)
    {
        const auto v = r.Get(1);
        if (!v) return false;
        if (*v) out.insert(id);
    }
    return true;
}

bool ReadVendors(BitReader& r, std::set<int>& out)
{
    const auto maxId = r.Get(16);
    const auto isRange = r.Get(1);
    if (!maxId || !isRange) return false;
    if (*isRange == 0) return ReadFlags(r, static_cast<int>(*maxId), out);
    const auto count = r.Get(12);
    if (!count) return false;
    for (std::uint64_t i = 0; i < *count; ++i)
    {
        const auto isARange = r.Get(1);
        const auto first = r.Get(16);
        if (!isARange || !first) return false;
        // An entry for a single vendor has no end field, so its range is just the first id.
        std::uint64_t last = *first;
        if (*isARange)
        {
            const auto end = r.Get(16);
            if (!end || *end < *first) return false;
            last = *end;
        }
        // Ids start at 1 and may not pass the highest id the section declared, which also bounds
        // the loop below. Entries may overlap or come out of order; the set merges them.
        if (*first == 0 || last > *maxId) return false;
        for (std::uint64_t id = *first; id <= last; ++id)
            out.insert(static_cast<int>(id));
    }
    return true;
}

} // namespace

// A default record takes 213 bits up to the publisher's country, 17 for each empty vendor section
// and 12 for the restrictions: 259 bits, or 44 characters. A version other than 2 is written as it
// stands, but DecodeTcString refuses the result.
std::string EncodeTcString(const TcfCore& c)
{
    BitWriter w;
    w.Put(Fit(c.version, 6), 6);
    w.Put(Fit(c.created, 36), 36);
    w.Put(Fit(c.lastUpdated, 36), 36);
    w.Put(Fit(c.cmpId, 12), 12);
    w.Put(Fit(c.cmpVersion, 12), 12);
    w.Put(Fit(c.consentScreen, 6), 6);
    PutLetters(w, c.consentLanguage);
    w.Put(Fit(c.vendorListVersion, 12), 12);
    w.Put(Fit(c.policyVersion, 6), 6);
    w.Flag(c.isServiceSpecific);
    w.Flag(c.useNonStandardTexts);
    PutFlags(w, c.specialFeatureOptIns, 12);
    PutFlags(w, c.purposesConsent, 24);
    PutFlags(w, c.purposesLITransparency, 24);
    w.Flag(c.purposeOneTreatment);
    PutLetters(w, c.publisherCC);
    PutVendors(w, c.vendorConsents);
    PutVendors(w, c.vendorLegitimateInterests);
    w.Put(0, 12); // no publisher restrictions
    return w.Base64Url();
}

std::optional<TcfCore> DecodeTcString(std::string_view text)
{
    // Without a dot, find gives npos and substr takes the whole text. A text that starts with a
    // dot has an empty core and is refused.
    const std::string_view core = text.substr(0, text.find('.'));
    if (core.empty()) return std::nullopt;
    std::vector<bool> bits;
    bits.reserve(core.size() * 6);
    for (char ch : core)
    {
        const std::size_t v = kAlphabet.find(ch);
        if (v == std::string_view::npos) return std::nullopt;
        for (int i = 5; i >= 0; --i)
            bits.push_back(((v >> i) & 1u) != 0);
    }
    BitReader r(std::move(bits));
    TcfCore c;
    const auto version = r.Get(6);
    if (!version || *version != 2) return std::nullopt;
    c.version = 2;
    const auto created = r.Get(36);
    const auto updated = r.Get(36);
    const auto cmpId = r.Get(12);
    const auto cmpVersion = r.Get(12);
    const auto screen = r.Get(6);
    const auto language = ReadLetters(r);
    const auto vendorList = r.Get(12);
    const auto policy = r.Get(6);
    const auto specific = r.Get(1);
    const auto nonStandard = r.Get(1);
    // Each value is tested before any is dereferenced below. The casts lose nothing: 36 bits fit
    // in an int64 and 12 in an int.
    if (!created || !updated || !cmpId || !cmpVersion || !screen || !language || !vendorList || !policy || !specific ||
        !nonStandard)
        return std::nullopt;
    c.created = static_cast<std::int64_t>(*created);
    c.lastUpdated = static_cast<std::int64_t>(*updated);
    c.cmpId = static_cast<int>(*cmpId);
    c.cmpVersion = static_cast<int>(*cmpVersion);
    c.consentScreen = static_cast<int>(*screen);
    c.consentLanguage = *language;
    c.vendorListVersion = static_cast<int>(*vendorList);
    c.policyVersion = static_cast<int>(*policy);
    c.isServiceSpecific = *specific != 0;
    c.useNonStandardTexts = *nonStandard != 0;
    if (!ReadFlags(r, 12, c.specialFeatureOptIns) || !ReadFlags(r, 24, c.purposesConsent) ||
        !ReadFlags(r, 24, c.purposesLITransparency))
        return std::nullopt;
    const auto oneTreatment = r.Get(1);
    const auto cc = ReadLetters(r);
    if (!oneTreatment || !cc) return std::nullopt;
    c.purposeOneTreatment = *oneTreatment != 0;
    c.publisherCC = *cc;
    if (!ReadVendors(r, c.vendorConsents) || !ReadVendors(r, c.vendorLegitimateInterests)) return std::nullopt;
    // Bits after the vendor sections are not read, so publisher restrictions are not kept and
    // encoding the result again writes none.
    return c;
}

// The max turns a negative length into an empty text; cast directly it would become an enormous
// size. {1, 3} with length 4 gives "1010", and ids beyond the length are skipped.
std::string BinaryString(const std::set<int>& ids, int length)
{
    std::string s(static_cast<std::size_t>(std::max(length, 0)), '0');
    for (int id : ids)
        if (id >= 1 && id <= length) s[static_cast<std::size_t>(id - 1)] = '1';
    return s;
}

// `tcString` is passed through and not rebuilt from the record, so the caller must hand in the
// string that belongs to `c`.
std::vector<std::pair<std::string, std::string>> TcfPreferenceValues(const TcfCore& c, const std::string& tcString,
                                                                     int purposeCount, bool gdprApplies)
{
    // The vendor texts end at the highest id present: {2, 5} gives "01001" and an empty set gives
    // an empty text.
    const auto highest = [](const std::set<int>& s) { return s.empty() ? 0 : *s.rbegin(); };
    return {
        {"IABTCF_CmpSdkID", std::to_string(c.cmpId)},
        {"IABTCF_CmpSdkVersion", std::to_string(c.cmpVersion)},
        {"IABTCF_PolicyVersion", std::to_string(c.policyVersion)},
        {"IABTCF_gdprApplies", gdprApplies ? "1" : "0"},
        {"IABTCF_PublisherCC", c.publisherCC},
        {"IABTCF_PurposeOneTreatment", c.purposeOneTreatment ? "1" : "0"},
        {"IABTCF_UseNonStandardTexts", c.useNonStandardTexts ? "1" : "0"},
        {"IABTCF_TCString", tcString},
        {"IABTCF_VendorConsents", BinaryString(c.vendorConsents, highest(c.vendorConsents))},
        {"IABTCF_VendorLegitimateInterests",
         BinaryString(c.vendorLegitimateInterests, highest(c.vendorLegitimateInterests))},
        {"IABTCF_PurposeConsents", BinaryString(c.purposesConsent, purposeCount)},
        {"IABTCF_PurposeLegitimateInterests", BinaryString(c.purposesLITransparency, purposeCount)},
        {"IABTCF_SpecialFeaturesOptIns", BinaryString(c.specialFeatureOptIns, 2)},
        {"IABTCF_PublisherConsent", ""},
        {"IABTCF_PublisherLegitimateInterests", ""},
        {"IABTCF_PublisherCustomPurposesConsents", ""},
        {"IABTCF_PublisherCustomPurposesLegitimateInterests", ""},
    };
}

} // namespace m3
