#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/SecurityPlayerPrefs.h"

namespace m3
{

// Whole save records as JSON text, one encrypted entry per record.
//
// An entry that is there but cannot be used (rejected by the store's checks, or JSON that does not fit the record)
// is never left to be overwritten by the fresh record the caller falls back to: the store file is first copied
// aside and the raw stored text copied to a backup entry, with one log line, so that a damaged or foreign save can
// still be recovered by hand. A store that cannot be read at all has copied itself aside already.
class PlayerPrefsRecords
{
public:
    // parse gets the decrypted text and returns false with a reason when it does not fit.
    using Parser = std::function<bool(std::string_view text, std::string& error)>;

    enum class Outcome : std::uint8_t
    {
        Loaded,   // present, readable, and parse accepted it
        Absent,   // no entry (or the text "-1"): a first start
        Unusable, // there may have been a record, and it is kept aside; the caller goes on with defaults
    };

    [[nodiscard]] static Outcome LoadText(SecurityPlayerPrefs& prefs, std::string_view key, const Parser& parse);
    // Writes and flushes; false when the flush failed (the value is still pending in the store).
    static bool SaveText(SecurityPlayerPrefs& prefs, std::string_view key, std::string_view json);

    // Store key of backup n (from 1) of key's entry. Backups hold the raw stored text, not re-encrypted.
    [[nodiscard]] static std::string BackupStoreKey(const SecurityPlayerPrefs& prefs, std::string_view key, int n);
    // Copies the raw entry of key aside (first free backup slot; nothing when the same text is already kept);
    // returns the slot used or found, nullopt when there is no entry.
    static std::optional<int> BackupEntry(SecurityPlayerPrefs& prefs, std::string_view key);
};

// A record type T offers `static std::optional<T> FromJsonText(std::string_view, std::string& error)` and
// `std::string ToJsonText() const`.
template <class T> [[nodiscard]] std::optional<T> LoadFromPlayerPrefs(SecurityPlayerPrefs& prefs, std::string_view key)
{
    std::optional<T> record;
    const PlayerPrefsRecords::Outcome outcome =
        PlayerPrefsRecords::LoadText(prefs, key,
                                     [&record](std::string_view text, std::string& error)
                                     {
                                         record = T::FromJsonText(text, error);
                                         return record.has_value();
                                     });
    if (outcome != PlayerPrefsRecords::Outcome::Loaded) record.reset();
    return record;
}

template <class T> bool SaveToPlayerPrefs(SecurityPlayerPrefs& prefs, std::string_view key, const T& record)
{
    return PlayerPrefsRecords::SaveText(prefs, key, record.ToJsonText());
}

} // namespace m3
