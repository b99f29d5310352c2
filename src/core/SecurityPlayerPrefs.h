#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Result.h"
#include "engine/storage/KeyValueStore.h"

namespace eng
{
class Settings;
} // namespace eng

namespace m3
{

// Why an encrypted entry could not be read. Every kind but Missing means a value may be there that is not usable.
enum class PrefsReadError : std::uint8_t
{
    Missing,         // no entry under the hashed key
    StoreUnreadable, // the store itself could not be read: whether there is an entry is unknown
    BadBase64,       // the stored text is not standard Base64 with padding
    BadCipher,       // decryption failed: another key, or damaged padding
    TooShort,        // the plain text cannot hold the 32-digit check digest
    DigestMismatch,  // the value was changed after it was written
};

// Every saved value goes through here: key names are hidden behind a salted MD5, values are AES-256-CBC encrypted
// together with their own MD5 so that an edited value reads as missing. Writes are not flushed; call Save().
class SecurityPlayerPrefs
{
public:
    // The three build inputs. Stored data can be read back only with the same three values.
    struct Secrets
    {
        std::string keyA;                   // 38 letters and digits: derives the cipher key and IV
        std::string keyB;                   // 30 lower-case letters and digits: derives the key-name salt
        std::array<std::uint8_t, 8> salt{}; // derivation salt

        // Reads "prefsKeyA", "prefsKeyB" and "prefsSalt" (16 hex digits); nullopt and an error line naming the bad
        // setting (never its value) when one is missing or not of its form.
        [[nodiscard]] static std::optional<Secrets> FromSettings(const eng::Settings& settings);
    };

    static constexpr int keySize = 256;   // bits of the cipher key
    static constexpr int blockSize = 128; // bits of the cipher block and IV
    static constexpr int _hashLen = 32;   // characters of a digest text

    // Runs both key derivations once. The store is borrowed and must outlive this object.
    SecurityPlayerPrefs(eng::IKeyValueStore& store, const Secrets& secrets);

    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, std::int32_t value);
    void SetLong(std::string_view key, std::int64_t value);
    void SetFloat(std::string_view key, float value); // shortest text that reads back the same float
    void SetBool(std::string_view key, bool value);   // "True" / "False"

    // The stored value when present, readable and not empty; else the default.
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue) const;
    [[nodiscard]] std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
    [[nodiscard]] std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) const;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue) const;
    [[nodiscard]] bool GetBool(std::string_view key, bool defaultValue) const; // "true"/"false" in any case

    void DeleteKey(std::string_view key);
    void DeleteAll(); // every entry of the store, encrypted or not
    bool Save();      // flushes the store; false when the write failed (the store logs why)

    void SetSecurityValue(std::string_view key, std::string_view value);
    [[nodiscard]] std::string GetSecurityValue(std::string_view key) const; // empty when missing or rejected
    // The checked read with the reason for a rejection (the typed getters fold every error into "missing").
    [[nodiscard]] eng::Result<std::string, PrefsReadError> ReadSecurityValue(std::string_view key) const;

    // The name of the store entry that holds key: 32 lower-case hex digits.
    [[nodiscard]] std::string StoredKeyName(std::string_view key) const;
    [[nodiscard]] eng::IKeyValueStore& Store() const { return m_store; }
    // Called before each encrypted write ("set") and each flush ("save") goes to the store.
    void SetFaultHook(eng::StoreFaultHook hook) { m_faultHook = std::move(hook); }

    [[nodiscard]] static std::string MakeHash(std::string_view text);    // lower-case hex MD5, 32 characters
    [[nodiscard]] std::string Encrypt(std::string_view plainText) const; // Base64 of the cipher text
    [[nodiscard]] std::optional<std::string> Decrypt(std::string_view base64Text) const;
    [[nodiscard]] std::string EncryptBytes(std::string_view plain) const;
    [[nodiscard]] std::optional<std::string> DecryptBytes(std::string_view cipher) const;

private:
    eng::IKeyValueStore& m_store;
    std::string m_saltForKey;              // 24 characters of Base64
    std::array<std::uint8_t, 32> m_keys{}; // cipher key
    std::array<std::uint8_t, 16> m_iv{};   // initialisation vector
    eng::StoreFaultHook m_faultHook;
};

} // namespace m3
