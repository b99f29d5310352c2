/*
 * Keeps values in a key-value store as Base64 of AES-256-CBC text, with a digest added to each
 * value before encryption. The constructor derives the cipher key, the IV and a key-name salt once
 * from the secrets, and the other methods reuse them. The typed setters turn their value into text
 * and go through SetSecurityValue; the typed getters go through ReadSecurityValue, which undoes
 * the same steps in reverse and checks the digest. Entries can be read back only with the secrets
 * they were written with. Save flushes the store after changes.
 */
#include "core/SecurityPlayerPrefs.h"

#include <algorithm>
#include <memory>

#include "core/Base64.h"
#include "core/NumberText.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/storage/KeyValueStore.h"

#include <openssl/evp.h>

// Sections: secrets from the settings, key derivation, digests and cipher, typed access.

namespace m3
{

namespace
{

constexpr std::string_view kTag = "prefs";
// Part of the stored format: another count derives another key, IV and key-name salt, and existing
// entries would no longer be found.
constexpr int kIterations = 1000;

bool IsLowerAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
bool IsAlnum(char c) { return IsLowerAlnum(c) || (c >= 'A' && c <= 'Z'); }

// Serves as both check and conversion: -1 marks a character that is not a hex digit.
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// True for empty text, so callers check the length first.
template <class Pred> bool AllOf(std::string_view text, Pred pred)
{
    for (char c : text)
        if (!pred(c)) return false;
    return true;
}

// Fills exactly outLen bytes. The same password and salt give the same bytes on each run, which
// lets a later start read earlier saves.
bool Pbkdf2Sha1(std::string_view password, const std::array<std::uint8_t, 8>& salt, unsigned char* out, int outLen)
{
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                             static_cast<int>(salt.size()), kIterations, EVP_sha1(), outLen, out) == 1;
}

// Lets the unique_ptr free the context on each early return in RunCipher.
struct CipherCtxDeleter
{
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

std::optional<std::string> RunCipher(bool encrypt, const std::array<std::uint8_t, 32>& key,
                                     const std::array<std::uint8_t, 16>& iv, std::string_view input)
{
    // A fresh context per call: nothing of one value's state can leak into the next.
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Room for one extra block, since the cipher's default padding adds 1 to 16 bytes when
    // encrypting. For 37 bytes in, the buffer has 53, Update writes 32 and Final 16, and the
    // result is cut to 48.
    std::string out(input.size() + 16, '\0');
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &written,
                         reinterpret_cast<const unsigned char*>(input.data()), static_cast<int>(input.size())) != 1)
        return std::nullopt;
    int last = 0;
    // When decrypting, this step checks the padding, so a wrong key or damaged text usually fails
    // here. What slips through is left to the digest check in ReadSecurityValue.
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + written, &last) != 1)
        return std::nullopt;
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

} // namespace

// --- secrets from the settings ---------------------------------------------------------------------------------

std::optional<SecurityPlayerPrefs::Secrets> SecurityPlayerPrefs::Secrets::FromSettings(const eng::Settings& settings)
{
    Secrets secrets;
    const std::optional<std::string> keyA = settings.Get("prefsKeyA");
    const std::optional<std::string> keyB = settings.Get("prefsKeyB");
    const std::optional<std::string> salt = settings.Get("prefsSalt");
    // Each setting must have its exact length and character set, otherwise no secrets are returned
    // at all. The log lines name the setting but do not print its value.
    if (!keyA || keyA->size() != 38 || !AllOf(*keyA, IsAlnum))
    {
        eng::LogError(kTag, "setting prefsKeyA is missing or not 38 letters and digits");
        return std::nullopt;
    }
    if (!keyB || keyB->size() != 30 || !AllOf(*keyB, IsLowerAlnum))
    {
        eng::LogError(kTag, "setting prefsKeyB is missing or not 30 lower-case letters and digits");
        return std::nullopt;
    }
    if (!salt || salt->size() != 16 || !AllOf(*salt, [](char c) { return HexValue(c) >= 0; }))
    {
        eng::LogError(kTag, "setting prefsSalt is missing or not 16 hex digits");
        return std::nullopt;
    }
    secrets.keyA = *keyA;
    secrets.keyB = *keyB;
    // Two hex digits make one byte: "3f" gives 3 * 16 + 15 = 63. The check above ensures 16 valid
    // digits, so the index stays in range and HexValue cannot give -1 here.
    for (std::size_t i = 0; i < secrets.salt.size(); ++i)
        secrets.salt[i] = static_cast<std::uint8_t>(HexValue((*salt)[2 * i]) * 16 + HexValue((*salt)[2 * i + 1]));
    return secrets;
}

// --- key derivation ----------------------------------------------------------------------------------------------

SecurityPlayerPrefs::SecurityPlayerPrefs(eng::IKeyValueStore& store, const Secrets& secrets) : m_store(store)
{
    std::array<unsigned char, blockSize / 8> saltBytes{};
    // keyB serves only the key names and keyA only the cipher, while both use the same salt.
    // Changing keyB therefore makes entries read as missing, not as undecryptable.
    if (!Pbkdf2Sha1(secrets.keyB, secrets.salt, saltBytes.data(), static_cast<int>(saltBytes.size())))
        eng::LogError(kTag, "key-name salt derivation failed");
    // Encoded as text because StoredKeyName appends it to the key; the exact spelling is part of
    // every stored name.
    m_saltForKey = Base64::Encode(std::string_view(reinterpret_cast<const char*>(saltBytes.data()), saltBytes.size()));

    // One run gives the key and, continuing the same output, the IV.
    std::array<unsigned char, keySize / 8 + blockSize / 8> keyAndIv{};
    if (!Pbkdf2Sha1(secrets.keyA, secrets.salt, keyAndIv.data(), static_cast<int>(keyAndIv.size())))
        eng::LogError(kTag, "cipher key derivation failed");
    // The order is fixed: the first 32 bytes are the key and the next 16 the IV. Any other split
    // would leave existing entries undecryptable.
    std::copy_n(keyAndIv.begin(), m_keys.size(), m_keys.begin());
    std::copy_n(keyAndIv.begin() + static_cast<std::ptrdiff_t>(m_keys.size()), m_iv.size(), m_iv.begin());
}

// --- digests and cipher ------------------------------------------------------------------------------------------

std::string SecurityPlayerPrefs::MakeHash(std::string_view text)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i)
    {
        // High half first, so the byte 0xaf becomes "af". The 16 bytes of MD5 give 32 lower-case
        // digits, and _hashLen has to match that length.
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0x0f]);
    }
    return out;
}

// The same key maps to the same name each time, and the plain key is not written to the store.
// PlayerPrefsRecords builds its backup names from this result, so a change here would orphan
// backups as well as entries.
std::string SecurityPlayerPrefs::StoredKeyName(std::string_view key) const
{
    std::string salted(key);
    salted += m_saltForKey;
    return MakeHash(salted);
}

std::string SecurityPlayerPrefs::EncryptBytes(std::string_view plain) const
{
    // Empty means the cipher failed: padding makes even an empty plain text 16 bytes long.
    return RunCipher(true, m_keys, m_iv, plain).value_or(std::string{});
}

std::optional<std::string> SecurityPlayerPrefs::DecryptBytes(std::string_view cipher) const
{
    return RunCipher(false, m_keys, m_iv, cipher);
}

// The bare cipher plus Base64; the digest is added by SetSecurityValue, not here.
std::string SecurityPlayerPrefs::Encrypt(std::string_view plainText) const
{
    return Base64::Encode(EncryptBytes(plainText));
}

// Gives nullopt for bad Base64 and for a failed cipher alike. ReadSecurityValue does the two steps
// itself so that it can report which one failed.
std::optional<std::string> SecurityPlayerPrefs::Decrypt(std::string_view base64Text) const
{
    const std::optional<std::string> cipher = Base64::Decode(base64Text);
    if (!cipher) return std::nullopt;
    return DecryptBytes(*cipher);
}

void SecurityPlayerPrefs::SetSecurityValue(std::string_view key, std::string_view value)
{
    std::string plain(value);
    // The digest covers the value alone and sits at the end, where the reader cuts it off. The
    // value "5" becomes 33 bytes, 48 after padding and 64 characters of Base64.
    plain += MakeHash(value);
    // Runs before the store is touched, so a hook that throws leaves the old entry in place.
    if (m_faultHook) m_faultHook("set");
    m_store.Set(StoredKeyName(key), Encrypt(plain));
}

eng::Result<std::string, PrefsReadError> SecurityPlayerPrefs::ReadSecurityValue(std::string_view key) const
{
    using R = eng::Result<std::string, PrefsReadError>;
    const eng::StoreRead stored = m_store.Read(StoredKeyName(key));
    // Kept apart from Missing because LoadText takes Missing as a first start, while an unreadable
    // store may still hold a record.
    if (!stored) return R::Fail(PrefsReadError::StoreUnreadable);
    const std::optional<std::string>& raw = stored.Value();
    if (!raw || raw->empty()) return R::Fail(PrefsReadError::Missing);
    const std::optional<std::string> cipher = Base64::Decode(*raw);
    if (!cipher) return R::Fail(PrefsReadError::BadBase64);
    const std::optional<std::string> text = DecryptBytes(*cipher);
    if (!text) return R::Fail(PrefsReadError::BadCipher);
    // Must come before the cuts below: the sizes are unsigned, and a shorter text would make the
    // subtraction wrap. A text of exactly this length is a stored empty value and passes.
    if (text->size() < static_cast<std::size_t>(_hashLen)) return R::Fail(PrefsReadError::TooShort);
    const std::string_view all(*text);
    const std::string_view value = all.substr(0, all.size() - _hashLen);
    const std::string_view digest = all.substr(all.size() - _hashLen);
    if (MakeHash(value) != digest) return R::Fail(PrefsReadError::DigestMismatch);
    // Copies the value out, since the view points into text, which ends with this call.
    return std::string(value);
}

// Folds each failure into empty text, which a stored empty value also gives. Callers that must
// tell them apart use ReadSecurityValue.
std::string SecurityPlayerPrefs::GetSecurityValue(std::string_view key) const
{
    auto result = ReadSecurityValue(key);
    return result ? std::move(result.Value()) : std::string{};
}

// --- typed access ------------------------------------------------------------------------------------------------

void SecurityPlayerPrefs::SetString(std::string_view key, std::string_view value) { SetSecurityValue(key, value); }
void SecurityPlayerPrefs::SetInt(std::string_view key, std::int32_t value)
{
    SetSecurityValue(key, std::to_string(value));
}
void SecurityPlayerPrefs::SetLong(std::string_view key, std::int64_t value)
{
    SetSecurityValue(key, std::to_string(value));
}
void SecurityPlayerPrefs::SetFloat(std::string_view key, float value)
{
    SetSecurityValue(key, NumberText::FormatFloat(value));
}
void SecurityPlayerPrefs::SetBool(std::string_view key, bool value) { SetSecurityValue(key, value ? "True" : "False"); }

std::string SecurityPlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) const
{
    std::string value = GetSecurityValue(key);
    // A stored empty text therefore reads as the default too.
    return value.empty() ? std::string(defaultValue) : value;
}

std::int32_t SecurityPlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) const
{
    // A missing or rejected entry arrives as empty text; the default applies whenever the parser
    // yields no number.
    return NumberText::ParseInt32(GetSecurityValue(key)).value_or(defaultValue);
}

std::int64_t SecurityPlayerPrefs::GetLong(std::string_view key, std::int64_t defaultValue) const
{
    return NumberText::ParseInt64(GetSecurityValue(key)).value_or(defaultValue);
}

float SecurityPlayerPrefs::GetFloat(std::string_view key, float defaultValue) const
{
    return NumberText::ParseFloat(GetSecurityValue(key)).value_or(defaultValue);
}

bool SecurityPlayerPrefs::GetBool(std::string_view key, bool defaultValue) const
{
    std::string value = GetSecurityValue(key);
    // Lower-cased by hand for ASCII letters only, so the "True" that SetBool writes matches
    // whatever the locale. Other texts, such as "1", give the default.
    for (char& c : value)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (value == "true") return true;
    if (value == "false") return false;
    return defaultValue;
}

void SecurityPlayerPrefs::DeleteKey(std::string_view key) { m_store.Delete(StoredKeyName(key)); }
// Clears the whole store, including the backup entries PlayerPrefsRecords keeps in it, whereas
// DeleteKey passes on just one entry's name.
void SecurityPlayerPrefs::DeleteAll() { m_store.DeleteAll(); }

bool SecurityPlayerPrefs::Save()
{
    // Runs before the flush, so a hook that throws here leaves earlier changes set but not flushed
    // by this call.
    if (m_faultHook) m_faultHook("save");
    return m_store.Flush();
}

} // namespace m3
