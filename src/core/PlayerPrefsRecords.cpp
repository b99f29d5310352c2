#include "core/PlayerPrefsRecords.h"

#include "core/Util.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace m3
{

namespace
{

constexpr std::string_view kTag = "save";
constexpr int kMaxBackups = 1000; // a bound for the slot search; never reached in practice

std::string_view ReasonText(PrefsReadError error)
{
    switch (error)
    {
    case PrefsReadError::Missing:
        return "missing";
    case PrefsReadError::StoreUnreadable:
        return "the store cannot be read";
    case PrefsReadError::BadBase64:
        return "not Base64";
    case PrefsReadError::BadCipher:
        return "does not decrypt with this build's key";
    case PrefsReadError::TooShort:
        return "too short";
    case PrefsReadError::DigestMismatch:
        return "digest mismatch";
    }
    return "unreadable";
}

// The backup slot that already holds raw, if any.
std::optional<int> FindBackup(const SecurityPlayerPrefs& prefs, std::string_view key, const std::string& raw)
{
    for (int n = 1; n <= kMaxBackups; ++n)
    {
        const std::optional<std::string> existing =
            prefs.Store().Get(PlayerPrefsRecords::BackupStoreKey(prefs, key, n));
        if (!existing) return std::nullopt;
        if (*existing == raw) return n;
    }
    return std::nullopt;
}

void KeepAside(SecurityPlayerPrefs& prefs, std::string_view key, std::string_view reason)
{
    std::string line = "saved entry \"" + std::string(key) + "\" cannot be used (" + std::string(reason) + ")";
    const std::optional<std::string> raw = prefs.Store().Get(prefs.StoredKeyName(key));
    const std::optional<int> kept = raw ? FindBackup(prefs, key, *raw) : std::nullopt;
    if (kept)
    {
        line += "; its stored text is already kept as backup " + std::to_string(*kept) + " and defaults are used";
        eng::LogWarn(kTag, line);
        return;
    }
    // The whole file first, before the backup entry below is the first thing written.
    const std::optional<std::filesystem::path> copy = prefs.Store().KeepCopyAside();
    const std::optional<int> slot = PlayerPrefsRecords::BackupEntry(prefs, key);
    if (slot) line += "; its stored text is kept as backup " + std::to_string(*slot);
    if (copy) line += "; the store is copied to " + copy->string();
    line += "; defaults are used";
    eng::LogWarn(kTag, line);
}

} // namespace

std::string PlayerPrefsRecords::BackupStoreKey(const SecurityPlayerPrefs& prefs, std::string_view key, int n)
{
    // Not 32 hex digits, so it can never collide with an encrypted entry's key name.
    return "backup." + prefs.StoredKeyName(key) + "." + std::to_string(n);
}

std::optional<int> PlayerPrefsRecords::BackupEntry(SecurityPlayerPrefs& prefs, std::string_view key)
{
    eng::IKeyValueStore& store = prefs.Store();
    const std::optional<std::string> raw = store.Get(prefs.StoredKeyName(key));
    if (!raw) return std::nullopt;
    for (int n = 1; n <= kMaxBackups; ++n)
    {
        const std::string backupKey = BackupStoreKey(prefs, key, n);
        const std::optional<std::string> existing = store.Get(backupKey);
        if (existing && *existing == *raw) return n;
        if (existing) continue;
        store.Set(backupKey, *raw);
        // Durable now, before any later save replaces the original entry.
        (void)prefs.Save();
        return n;
    }
    return std::nullopt;
}

PlayerPrefsRecords::Outcome PlayerPrefsRecords::LoadText(SecurityPlayerPrefs& prefs, std::string_view key,
                                                         const Parser& parse)
{
    auto read = prefs.ReadSecurityValue(key);
    if (!read)
    {
        switch (read.Error())
        {
        case PrefsReadError::Missing:
            return Outcome::Absent;
        case PrefsReadError::StoreUnreadable:
            // The store has copied its file aside and said so; there is no raw text to keep.
            eng::LogWarn(kTag, "saved entry \"" + std::string(key) + "\" cannot be read; defaults are used");
            return Outcome::Unusable;
        default:
            KeepAside(prefs, key, ReasonText(read.Error()));
            return Outcome::Unusable;
        }
    }
    const std::string& text = read.Value();
    // A missing entry reads as "-1" through GetString, and so does a stored empty text or a stored "-1".
    if (text.empty() || text == "-1") return Outcome::Absent;
    std::string error;
    if (parse(text, error)) return Outcome::Loaded;
    Util::Debug::LogError("error Load Data " + std::string(key) + error);
    KeepAside(prefs, key, "the record does not fit: " + error);
    return Outcome::Unusable;
}

bool PlayerPrefsRecords::SaveText(SecurityPlayerPrefs& prefs, std::string_view key, std::string_view json)
{
    prefs.SetString(key, json);
    return prefs.Save();
}

} // namespace m3
