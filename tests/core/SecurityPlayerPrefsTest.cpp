/*
 * Checks an encrypted key-value layer from both ends: through its typed getters and setters, and
 * through the raw entries it leaves in an in-memory store. A value is turned into text, gets its
 * MD5 digest appended, is encrypted and Base64 encoded, and is filed under a salted hash of its
 * key. Reading undoes these steps and gives the caller's default when one of them fails. Several
 * tests plant or damage raw entries, so they rely on StoredKeyName and Encrypt agreeing with what
 * the setters do. The last test covers the check of the secrets that such a layer is built from.
 */
#include "core/SecurityPlayerPrefs.h"

#include <gtest/gtest.h>

#include "PrefsFixture.h"
#include "core/Base64.h"
#include "engine/platform/Settings.h"

namespace m3
{
namespace
{

using test::TestSecrets;

// Stored forms computed independently from the algorithm (PBKDF2-HMAC-SHA1, salted MD5 key names, AES-256-CBC
// with PKCS#7, Base64) and pinned: if one changes, every player's save stops reading.
constexpr const char* kGoldenKey = "golden-key";
// Two of these characters take three bytes each in UTF-8, so the value is 9 + 3 + 1 + 3 = 16 bytes
// long.
constexpr const char* kGoldenValue = "Stage 12 \u2605 \ubcc4";
constexpr const char* kGoldenName = "b1b727b5e62945b5a3f6ad1587552446";
// 16 bytes of value and 32 of digest make 48, already whole AES blocks, so PKCS#7 adds a full
// block of 16: 64 bytes, or 88 Base64 characters.
constexpr const char* kGoldenStored =
    "JmfB/nctZcMEHMrCkJRAYCCk/DVKqiZq79Ga45oQiCUHRpQX0s47d+Hx151k5MG98NkzpBZEZajhNVmTcPySkA==";

// An exact comparison works only because writing is deterministic: the same secrets, key and value
// give the same text, with no random IV per write.
TEST(SecurityPlayerPrefs, WritesThePinnedStoredForm)
{
    eng::MemoryKeyValueStore store;
    SecurityPlayerPrefs prefs(store, TestSecrets());
    prefs.SetString(kGoldenKey, kGoldenValue);
    ASSERT_EQ(store.All().size(), 1u);
    EXPECT_EQ(store.All().begin()->first, kGoldenName);
    EXPECT_EQ(store.All().begin()->second, kGoldenStored);
    EXPECT_EQ(store.FlushCount(), 0); // writing does not flush
}

// The entry is planted directly, so a mistake made alike in writing and reading cannot cancel out
// as it could in a round trip.
TEST(SecurityPlayerPrefs, ReadsThePinnedStoredForm)
{
    eng::MemoryKeyValueStore store;
    store.Set(kGoldenName, kGoldenStored);
    SecurityPlayerPrefs prefs(store, TestSecrets());
    EXPECT_EQ(prefs.GetString(kGoldenKey, "missing"), kGoldenValue);
}

TEST(SecurityPlayerPrefs, ShippedSecretsKeepTheirPinnedForm)
{
    // Changing the shipped key texts or salt makes every existing save unreadable: this test has to be changed
    // on purpose together with them.
    const eng::Settings settings = eng::Settings::Load(M3_SOURCE_DIR "/assets/config/settings.json");
    const auto secrets = SecurityPlayerPrefs::Secrets::FromSettings(settings);
    ASSERT_TRUE(secrets.has_value());
    eng::MemoryKeyValueStore store;
    // The JSON is 31 bytes; with 32 of digest that is 63, so a single padding byte fills the
    // fourth block.
    store.Set("1d9bc8986c65ab7da856f1cbb7fcf20b",
              "q9dP0e1fVsd+v/xBjxmp4dWYPII0TJ/ki/O7vzRSnPEJV+pCFzML27BeSj70RguA5Z2lbOxpSk8v/Qe9BTOrFj==");
    SecurityPlayerPrefs prefs(store, *secrets);
    EXPECT_EQ(prefs.GetString("GameData", "-1"), "{\"gameInfo\":{\"currentStage\":7}}");
}

// Letter case matters: the digest is encrypted as text behind the value, so upper-case hex would
// change the stored form.
TEST(SecurityPlayerPrefs, MakeHashIsLowerCaseHexMd5)
{
    EXPECT_EQ(SecurityPlayerPrefs::MakeHash(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(SecurityPlayerPrefs::MakeHash("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

struct Tamper
{
    // Becomes the suffix of the generated test name, so it must be unique and use only letters,
    // digits and underscores.
    const char* name;
    // A plain function pointer: the lambdas below can convert to it only because they capture
    // nothing.
    std::string (*apply)(const SecurityPlayerPrefs& prefs, const std::string& stored);
    PrefsReadError expected;
};

class SecurityPlayerPrefsTamper : public ::testing::TestWithParam<Tamper>
{
};

TEST_P(SecurityPlayerPrefsTamper, ReadsAsMissingAndLeavesTheEntry)
{
    eng::MemoryKeyValueStore store;
    SecurityPlayerPrefs prefs(store, TestSecrets());
    prefs.SetInt("coins", 1234);
    const std::string name = prefs.StoredKeyName("coins");
    const std::string changed = GetParam().apply(prefs, *store.Get(name));
    // Guards against a case that damages nothing, which would otherwise fail later with a
    // misleading message.
    ASSERT_NE(changed, *store.Get(name));
    store.Set(name, changed);

    test::LogCapture log;
    EXPECT_EQ(prefs.GetInt("coins", -7), -7);
    EXPECT_EQ(prefs.GetString("coins", "d"), "d");
    // The getters hide the cause behind the default; this call reports it, which is how the cases
    // are told apart.
    auto read = prefs.ReadSecurityValue("coins");
    ASSERT_FALSE(read.Ok());
    EXPECT_EQ(read.Error(), GetParam().expected);
    EXPECT_EQ(store.Get(name), changed); // the bad entry stays as it was
    EXPECT_TRUE(log.lines.empty());
}

// The stored value of 1234 is 3 cipher blocks (4 characters of value and 32 of digest, then padding).
std::string CipherPrefix(const std::string& stored, std::size_t bytes)
{
    // Cuts the raw cipher bytes and encodes them again, so the Base64 stays valid and the failure
    // comes from decryption. With 32 bytes kept, the last plain byte is a hex digit of the digest,
    // at least 48 in ASCII and so no valid padding length; with 20, the length is not a multiple
    // of 16.
    return Base64::Encode(Base64::Decode(stored)->substr(0, bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SecurityPlayerPrefsTamper,
    ::testing::Values(
        // Garbles the first plain block; the padding in the last block still checks, the digest does not.
        Tamper{"first_block_changed",
               [](const SecurityPlayerPrefs&, const std::string& s)
               {
                   std::string t = s;
                   // Picks a letter that differs from the present one, so the text changes
                   // whatever it held. In CBC this garbles the first block and flips bits in the
                   // second, but not in the third.
                   t[3] = t[3] == 'A' ? 'B' : 'A';
                   return t;
               },
               PrefsReadError::DigestMismatch},
        Tamper{"last_block_cut", [](const SecurityPlayerPrefs&, const std::string& s) { return CipherPrefix(s, 32); },
               PrefsReadError::BadCipher},
        Tamper{"cut_inside_a_block",
               [](const SecurityPlayerPrefs&, const std::string& s) { return CipherPrefix(s, 20); },
               PrefsReadError::BadCipher},
        Tamper{"base64_cut", [](const SecurityPlayerPrefs&, const std::string& s) { return s.substr(0, s.size() - 1); },
               PrefsReadError::BadBase64},
        Tamper{"not_base64", [](const SecurityPlayerPrefs&, const std::string& s) { return "*" + s.substr(1); },
               PrefsReadError::BadBase64},
        Tamper{"url_alphabet", [](const SecurityPlayerPrefs&, const std::string&) { return std::string("ab-_"); },
               PrefsReadError::BadBase64},
        Tamper{"no_room_for_the_digest",
               [](const SecurityPlayerPrefs& prefs, const std::string&) { return prefs.Encrypt("1234"); },
               PrefsReadError::TooShort},
        Tamper{"written_by_another_build",
               [](const SecurityPlayerPrefs&, const std::string&)
               {
                   eng::MemoryKeyValueStore other;
                   SecurityPlayerPrefs foreign(other, test::OtherSecrets());
                   // Builds value plus digest by hand, as a setter would, so only the secrets
                   // differ. A wrong key leaves a garbled last block, which passes the padding
                   // check about once in 256; changing either set of test secrets could therefore
                   // turn this result into DigestMismatch.
                   return foreign.Encrypt(std::string("1234") + SecurityPlayerPrefs::MakeHash("1234"));
               },
               PrefsReadError::BadCipher}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SecurityPlayerPrefs, ValueThatLooksLikeADigestRoundTrips)
{
    eng::MemoryKeyValueStore store;
    SecurityPlayerPrefs prefs(store, TestSecrets());
    // The value itself ends in 32 hex digits. Only the last 32 characters of the decrypted text
    // may be taken off as the digest, not whatever looks like one.
    const std::string value = "note " + SecurityPlayerPrefs::MakeHash("x");
    prefs.SetString("k", value);
    EXPECT_EQ(prefs.GetString("k", ""), value);
}

TEST(SecurityPlayerPrefs, TypedValuesRoundTripAndBadTextGivesTheDefault)
{
    eng::MemoryKeyValueStore store;
    SecurityPlayerPrefs prefs(store, TestSecrets());
    EXPECT_EQ(prefs.GetInt("never", 42), 42);
    prefs.SetInt("i", -5);
    prefs.SetLong("l", -9'000'000'000'000LL);
    prefs.SetFloat("f", 0.1f);
    prefs.SetBool("b", true);
    EXPECT_EQ(prefs.GetInt("i", 0), -5);
    EXPECT_EQ(prefs.GetLong("l", 0), -9'000'000'000'000LL);
    // Exact equality is meant: the float's text form must carry enough digits to give back the
    // same float.
    EXPECT_EQ(prefs.GetFloat("f", 0.0f), 0.1f);
    EXPECT_EQ(prefs.GetString("b", ""), "True");
    EXPECT_TRUE(prefs.GetBool("b", false));

    prefs.SetString("b", "fALSE");
    EXPECT_FALSE(prefs.GetBool("b", true));
    // The whole text must parse. Reading just a leading number would give 12 for "12x" and 1 for
    // "1 2", which the defaults 7 and 2.5 would expose.
    for (const char* text : {"abc", "12x", "", "1 2", "True1"})
    {
        prefs.SetString("i", text);
        EXPECT_EQ(prefs.GetInt("i", 7), 7) << text;
        EXPECT_EQ(prefs.GetLong("i", 7), 7) << text;
        EXPECT_EQ(prefs.GetFloat("i", 2.5f), 2.5f) << text;
        EXPECT_TRUE(prefs.GetBool("i", true)) << text;
    }
    prefs.SetString("i", "99999999999"); // beyond 32 bits
    EXPECT_EQ(prefs.GetInt("i", 7), 7);
    EXPECT_EQ(prefs.GetLong("i", 7), 99999999999LL);
    // A stored empty string reads as the default, so GetString cannot tell it from a missing key.
    prefs.SetString("s", "");
    EXPECT_EQ(prefs.GetString("s", "x"), "x");
}

TEST(SecurityPlayerPrefs, KeyNamesAreStableDistinctAndHidden)
{
    eng::MemoryKeyValueStore store;
    SecurityPlayerPrefs prefs(store, TestSecrets());
    // A second instance must derive the same names, or entries would be lost when the game
    // restarts.
    SecurityPlayerPrefs again(store, TestSecrets());
    const std::string a = prefs.StoredKeyName("GameData");
    EXPECT_EQ(a, again.StoredKeyName("GameData"));
    EXPECT_NE(a, prefs.StoredKeyName("GameData "));
    EXPECT_NE(a, SecurityPlayerPrefs::MakeHash("GameData")); // salted
    ASSERT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);

    prefs.SetInt("one", 1);
    prefs.SetInt("two", 2);
    EXPECT_EQ(store.All().size(), 2u);
    prefs.DeleteKey("one");
    EXPECT_EQ(prefs.GetInt("one", 0), 0);
    EXPECT_EQ(prefs.GetInt("two", 0), 2);
    // Put in without going through prefs: DeleteAll empties the entire store, not just entries
    // written by this class.
    store.Set("plain", "x");
    prefs.DeleteAll();
    EXPECT_TRUE(store.All().empty());
    EXPECT_TRUE(prefs.Save());
    // Exactly one flush, from Save: the setters and deletes above caused none.
    EXPECT_EQ(store.FlushCount(), 1);
}

TEST(SecurityPlayerPrefsSecrets, RejectsSettingsOfTheWrongFormWithoutLoggingThem)
{
    struct Case
    {
        const char* key;
        const char* value;
    };
    // Each case breaks one rule. Key A takes 38 characters and rejects '!'; key B takes 30 and
    // rejects capitals; the salt takes 16 hex digits, so 14 digits or a 'g' fail.
    const Case cases[] = {
        {"prefsKeyA", "short"},
        {"prefsKeyA", "TestKeyA0123456789abcdefghijABCDEFGHI!"},
        {"prefsKeyB", "TESTKEYB0123456789abcdefghijkl"},
        {"prefsKeyB", "testkeyb0123456789abcdefghijklm"},
        {"prefsSalt", "01020304050607"},
        {"prefsSalt", "010203040506070g"},
    };
    for (const Case& c : cases)
    {
        eng::Settings settings;
        settings.Set("prefsKeyA", "TestKeyA0123456789abcdefghijABCDEFGHIJ");
        settings.Set("prefsKeyB", "testkeyb0123456789abcdefghijkl");
        settings.Set("prefsSalt", "0102030405060708");
        // Proves the starting settings are accepted, so the rejection below can come only from the
        // one entry replaced next.
        ASSERT_TRUE(SecurityPlayerPrefs::Secrets::FromSettings(settings).has_value());
        settings.Set(c.key, c.value);
        test::LogCapture log;
        EXPECT_FALSE(SecurityPlayerPrefs::Secrets::FromSettings(settings).has_value()) << c.key << "=" << c.value;
        // The log must name the faulty setting so it can be found, but never show its value, which
        // may be nearly a real secret.
        EXPECT_TRUE(log.Contains(c.key));
        EXPECT_FALSE(log.Contains(c.value));
    }
    eng::Settings good;
    good.Set("prefsKeyA", "TestKeyA0123456789abcdefghijABCDEFGHIJ");
    good.Set("prefsKeyB", "testkeyb0123456789abcdefghijkl");
    good.Set("prefsSalt", "0102030405060708");
    const auto secrets = SecurityPlayerPrefs::Secrets::FromSettings(good);
    ASSERT_TRUE(secrets.has_value());
    EXPECT_EQ(secrets->salt, TestSecrets().salt);
}

} // namespace
} // namespace m3
