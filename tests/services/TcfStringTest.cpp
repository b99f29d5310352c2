/*
 * Tests the encoder and decoder for TCF consent strings from three sides: known strings are
 * decoded and compared with fixed values, sample cores are encoded and read back, and the strings
 * stored by LocalConsentSdk are given to an external decoder run on Node. The last test also
 * compares what that decoder reports with the separate IABTCF_ values stored beside the string, so
 * the two cannot drift apart. It depends on the Node helpers defined before it, which pass strings
 * through a file and read back one JSON line for each.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/storage/KeyValueStore.h"
#include "services/CMPDataAccess.h"
#include "services/LocalConsentSdk.h"
#include "services/TcfString.h"

namespace
{

using m3::TcfCore;

// A set iterates in ascending order, so the result compares directly with lists written in
// ascending order.
std::vector<int> Ids(const std::set<int>& s) { return {s.begin(), s.end()}; }

// Strings published with the standard's documentation, decoded by us; the expected values are what the reference
// decoder reads from them.
TEST(TcfString, PublishedExampleStringsDecode)
{
    struct Case
    {
        const char* text;
        // Times are in tenths of a second: 15822430593 stands for 1582243059.3 seconds. They do
        // not fit in 32 bits.
        std::int64_t created, updated;
        int cmpId, cmpVersion, screen, vendorList, policy;
        bool serviceSpecific, oneTreatment;
        std::vector<int> features, purposes, purposesLI;
    };
    for (const Case& c : {Case{"COvFyGBOvFyGBAbAAAENAPCAAOAAAAAAAAAAAAAAAAAA",
                               15822430593,
                               15822430593,
                               27,
                               0,
                               0,
                               15,
                               2,
                               false,
                               false,
                               {},
                               {1, 2, 3},
                               {}},
                          Case{"COtybn4PA_zT4KjACBENAPCIAEBAAECAAIAAAAAAAAAA",
                               15800580600,
                               16122852600,
                               675,
                               2,
                               1,
                               15,
                               2,
                               false,
                               true,
                               {1},
                               {2, 10},
                               {2, 9}}})
    {
        SCOPED_TRACE(c.text);
        const std::optional<TcfCore> d = m3::DecodeTcString(c.text);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->version, 2);
        EXPECT_EQ(d->created, c.created);
        EXPECT_EQ(d->lastUpdated, c.updated);
        EXPECT_EQ(d->cmpId, c.cmpId);
        EXPECT_EQ(d->cmpVersion, c.cmpVersion);
        EXPECT_EQ(d->consentScreen, c.screen);
        // Both strings share this language, the publisher country and the empty vendor list, so
        // these are checked here and not kept in the rows.
        EXPECT_EQ(d->consentLanguage, "EN");
        EXPECT_EQ(d->vendorListVersion, c.vendorList);
        EXPECT_EQ(d->policyVersion, c.policy);
        EXPECT_EQ(d->isServiceSpecific, c.serviceSpecific);
        EXPECT_EQ(d->purposeOneTreatment, c.oneTreatment);
        EXPECT_EQ(d->publisherCC, "AA");
        EXPECT_EQ(Ids(d->specialFeatureOptIns), c.features);
        EXPECT_EQ(Ids(d->purposesConsent), c.purposes);
        EXPECT_EQ(Ids(d->purposesLITransparency), c.purposesLI);
        EXPECT_TRUE(d->vendorConsents.empty());
    }
}

// Neighbouring fields get different values, DE beside FR and two times 100 seconds apart, so a
// swap of two fields breaks the comparison.
TcfCore Sample()
{
    TcfCore c;
    c.created = 17356896000;
    c.lastUpdated = 17356897000;
    c.cmpId = 300;
    c.cmpVersion = 2;
    c.consentScreen = 1;
    c.consentLanguage = "DE";
    c.vendorListVersion = 100;
    c.publisherCC = "FR";
    c.specialFeatureOptIns = {2};
    c.purposesConsent = {1, 3, 4, 11};
    c.purposesLITransparency = {2, 7};
    return c;
}

TEST(TcfString, WhatWeWriteReadsBackWithEitherVendorEncoding)
{
    struct Case
    {
        const char* name;
        std::set<int> vendors;
    };
    // Leaves 27 vendors in 14 runs: thirteen pairs such as 1-2 and 4-5, and 40 alone. A pair costs
    // 33 bits as a range entry (a flag and two 16-bit ids), so the ranges would take over 400 bits
    // against 40 as a bit field.
    std::set<int> dense;
    for (int v = 1; v <= 40; ++v)
        if (v % 3 != 0) dense.insert(v); // many short runs: a bit per vendor is shorter
    for (const Case& c : {Case{"none", {}}, Case{"the ad vendor alone (a range)", {755}}, Case{"dense (bits)", dense},
                          Case{"runs", {1, 2, 3, 4, 5, 500, 501, 755, 1000}}})
    {
        SCOPED_TRACE(c.name);
        TcfCore core = Sample();
        core.vendorConsents = c.vendors;
        core.vendorLegitimateInterests = {755};
        const std::string text = m3::EncodeTcString(core);
        // The URL-safe base64 alphabet, with no "=" padding.
        EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos);
        // Segments after the first dot are not part of the core, so the added one must neither
        // fail the decoding nor change a field.
        const std::optional<TcfCore> back = m3::DecodeTcString(text + ".IgnoredSegment");
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, core);
    }
    // One vendor far out is a single range: much shorter than 755 bits.
    TcfCore one = Sample();
    one.vendorConsents = {755};
    // A bit field up to vendor 755 would take about 126 characters by itself (755 / 6), so a
    // result under 60 can only come from the range form.
    EXPECT_LT(m3::EncodeTcString(one).size(), 60u);
}

TEST(TcfString, BrokenStringsAreRefused)
{
    // Cut to 20 characters this good string holds 120 bits, which end before the purposes. With a
    // dot in front, its core segment is empty although a valid string follows.
    const std::string good = m3::EncodeTcString(Sample());
    for (const std::string& bad : {std::string(), std::string("!!!!"), good.substr(0, 20),
                                   std::string("BOEFEAyOEFEAyAHABDENAI4AAAB9vABAASA"), std::string(".") + good})
    {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(m3::DecodeTcString(bad).has_value());
    }
}

// ---- the strings our consent form writes, read by the reference decoder ----------------------------------------

// The reference decoder runs on Node; the test is skipped only when no Node program is on the machine at all.
std::string FindNode()
{
    // Some systems install the program as nodejs, so both names are tried. The shell's "command
    // -v" exits with 0 when the name can be run, and the name itself is returned; an empty result
    // means neither was found.
    for (const char* name : {"node", "nodejs"})
    {
        const std::string probe = std::string("command -v ") + name + " >/dev/null 2>&1";
        if (std::system(probe.c_str()) == 0) return name;
    }
    return {};
}

// Returns one object for each non-empty output line, in order; the caller matches results to
// strings by position. If the program cannot be started, the list is empty or holds error entries,
// and the caller has to check for both.
std::vector<nlohmann::json> ReferenceDecode(const std::string& node, const std::vector<std::string>& strings)
{
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("m3-tcf-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        // The inner block closes the file, which flushes it, before the decoder opens it.
        std::ofstream in(dir / "strings.txt");
        for (const std::string& s : strings)
            in << s << '\n';
    }
    // Error output is merged into the normal output, so a failure of the script reaches the parser
    // below and appears in the test's message.
    const std::string command =
        node + " " M3_SOURCE_DIR "/tools/tcf-check/decode.js " + (dir / "strings.txt").string() + " 2>&1";
    std::vector<nlohmann::json> out;
    std::string all;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[4096];
        // fgets returns a line longer than the buffer in pieces, so everything is joined first and
        // split into lines afterwards.
        while (fgets(buffer, sizeof buffer, pipe))
            all += buffer;
        pclose(pipe);
    }
    std::filesystem::remove_all(dir);
    std::size_t at = 0;
    while (at < all.size())
    {
        const std::size_t end = all.find('\n', at);
        // The last line may lack its newline; then the rest of the text is taken and the loop
        // ends.
        const std::string line = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? all.size() : end + 1;
        if (line.empty()) continue;
        // The last argument turns exceptions off: text that is not JSON gives a discarded value
        // instead of a throw.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) j = {{"error", line}}; // e.g. the library is not installed
        out.push_back(std::move(j));
    }
    return out;
}

// What the reference decoder found, as the IABTCF_ binary strings of that many characters.
std::string Binary(const nlohmann::json& ids, int length)
{
    // Id n lands at position n - 1, so ids 1 and 3 with length 5 give "10100".
    std::set<int> s;
    for (const auto& id : ids)
        s.insert(id.get<int>());
    return m3::BinaryString(s, length);
}

TEST(TcfString, TheReferenceDecoderReadsWhatTheFormWrites)
{
    const std::string node = FindNode();
    if (node.empty()) GTEST_SKIP() << "no Node program on this machine: the reference TCF decoder cannot run";

    using Choices = m3::LocalConsentSdk::Choices;
    Choices all;
    all.purposes.fill(true);
    all.features.fill(true);
    all.vendor = true;
    Choices some;
    // The array counts from 0, so indexes 0, 6 and 9 are purposes 1, 7 and 10.
    some.purposes[0] = some.purposes[6] = some.purposes[9] = true;
    some.vendor = true;
    Choices noVendor;
    noVendor.purposes.fill(true);
    struct Case
    {
        const char* name;
        Choices choices;
        bool passes; // the consent check
    };
    // The check passes only with purpose 1 and the vendor together, so the last row fails although
    // all its purposes are granted.
    const std::vector<Case> cases{{"accept all", all, true},
                                  {"reject all", Choices{}, false},
                                  {"purposes 1, 7, 10 and the vendor", some, true},
                                  {"every purpose but not the vendor", noVendor, false}};
    std::vector<std::map<std::string, std::string>> written;
    std::vector<std::string> strings;
    for (const Case& c : cases)
    {
        // A new store for each case, so no value from the case before can be read by mistake.
        eng::MemoryKeyValueStore prefs;
        m3::LocalConsentSdk sdk;
        sdk.prefs = &prefs;
        sdk.config.cmpId = 300;
        sdk.config.vendorListVersion = 100;
        // A fixed clock lets the decoded creation time be compared exactly. The explicit 64-bit
        // type fixes the return type for a number too large for 32 bits.
        sdk.nowDeciseconds = [] { return std::int64_t{17356896000}; };
        sdk.Store(c.choices);
        std::map<std::string, std::string> values;
        // This call supplies only the list of keys; the values it computes are dropped in favour
        // of what the form stored. Each key must exist in the store, since the result is
        // dereferenced unchecked.
        for (const auto& [key, value] : m3::TcfPreferenceValues(*m3::DecodeTcString(*prefs.Get("IABTCF_TCString")),
                                                                *prefs.Get("IABTCF_TCString"), 11, true))
            values[key] = *prefs.Get(key); // what the form stored under each standard key
        strings.push_back(values["IABTCF_TCString"]);
        written.push_back(values);
    }
    // Beside the form's strings (one vendor: a range), vendor sets that take the bit-per-vendor form.
    std::set<int> dense;
    // Every even number, plus 755, which joins 754 and 756 into one run. That leaves 399 separate
    // entries, thousands of bits as ranges against 800 as a bit field.
    for (int v = 1; v <= 800; ++v)
        if (v % 2 == 0 || v == 755) dense.insert(v);
    const std::vector<std::set<int>> vendorSets{dense, {1, 2, 3, 4, 5, 500, 501, 755, 1000}};
    for (const std::set<int>& vendors : vendorSets)
    {
        TcfCore core = Sample();
        core.vendorConsents = vendors;
        strings.push_back(m3::EncodeTcString(core));
    }
    const std::vector<nlohmann::json> decoded = ReferenceDecode(node, strings);
    // Has to come before the loops, which index decoded by position.
    ASSERT_EQ(decoded.size(), cases.size() + vendorSets.size())
        << "the reference decoder did not run (scripts/setup installs it)";
    for (std::size_t i = 0; i < vendorSets.size(); ++i)
    {
        // The form's four strings were sent first, so the vendor sets start at index 4.
        const nlohmann::json& d = decoded[cases.size() + i];
        ASSERT_FALSE(d.contains("error")) << d.dump();
        EXPECT_EQ(d["vendorConsents"].get<std::vector<int>>(), Ids(vendorSets[i]));
        EXPECT_EQ(d["purposeConsents"].get<std::vector<int>>(), (std::vector<int>{1, 3, 4, 11}));
        EXPECT_EQ(d["consentLanguage"], "DE");
        EXPECT_EQ(d["publisherCountryCode"], "FR");
    }
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        const nlohmann::json& d = decoded[i];
        ASSERT_FALSE(d.contains("error")) << d.dump();
        const auto& values = written[i];
        EXPECT_EQ(d["version"], 2);
        EXPECT_EQ(d["cmpId"], 300);
        EXPECT_EQ(d["vendorListVersion"], 100);
        EXPECT_EQ(d["policyVersion"], 4);
        EXPECT_EQ(d["created"], 17356896000);
        EXPECT_EQ(std::to_string(d["cmpId"].get<int>()), values.at("IABTCF_CmpSdkID"));
        EXPECT_EQ(std::to_string(d["policyVersion"].get<int>()), values.at("IABTCF_PolicyVersion"));
        EXPECT_EQ(d["publisherCountryCode"].get<std::string>(), values.at("IABTCF_PublisherCC"));
        // The stored string has one character per purpose, 11 in all, so the decoder's id list is
        // expanded to that length before comparing.
        EXPECT_EQ(Binary(d["purposeConsents"], 11), values.at("IABTCF_PurposeConsents"));
        EXPECT_EQ(Binary(d["purposeLegitimateInterests"], 11), values.at("IABTCF_PurposeLegitimateInterests"));
        EXPECT_EQ(Binary(d["specialFeatureOptins"], 2), values.at("IABTCF_SpecialFeaturesOptIns"));
        const std::string vendors = values.at("IABTCF_VendorConsents");
        // The length of the stored vendor string is not fixed, so it is taken from the string
        // itself.
        EXPECT_EQ(Binary(d["vendorConsents"], static_cast<int>(vendors.size())), vendors);
        bool vendor755 = false;
        for (const auto& v : d["vendorConsents"])
            vendor755 = vendor755 || v == 755;
        EXPECT_EQ(vendor755, cases[i].choices.vendor);
        // Vendor 755 is the character at index 754. The size is tested first because the string
        // can be shorter when the vendor was refused.
        EXPECT_EQ(vendors.size() >= 755 && vendors[754] == '1', cases[i].choices.vendor);
        bool purpose1 = false;
        for (const auto& p : d["purposeConsents"])
            purpose1 = purpose1 || p == 1;
        EXPECT_EQ(purpose1 && vendor755, cases[i].passes);
    }
}

} // namespace
