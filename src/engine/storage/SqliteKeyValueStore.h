#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/storage/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng
{

// The key-value store on disk: one SQLite file, one table of (namespace, key, value), so several stores (the game's
// own and "platform_prefs", the platform's default shared preferences) share one file without seeing each other.
// Set/Delete/DeleteAll are held in memory until Flush writes them in one durable transaction; the destructor
// flushes what is still pending. Holding no write lock between flushes lets two stores on one file both write.
//
// What is on disk is never lost to a fault of the file:
// - a file that is not a database, or a database that is not this store (other tables), is moved aside as it is
//   and a fresh store is made;
// - a damaged store (a malformed page, broken page pointers) is moved aside as it is, and every value that can
//   still be read is carried into a fresh store;
// - a read that fails later copies the file aside before anything else is written;
// - a read-only file or folder is still read; saves then fail quietly, and ReadOnlyLine is what the owner logs
//   once (one line for every store on the file);
// - a lock held by another program never makes a save wait: the changes stay pending and RetryPending writes them
//   once the lock is gone. Only the last flush at close waits for it, a bounded time.
// Files kept aside are named after the store with a kind and the UTC time: "m3.db.damaged-20261226-161500".
class SqliteKeyValueStore final : public IKeyValueStore
{
public:
    // Opens or creates the file (and its folder), mending it as above. nullptr and a log line when no store can be
    // used there; the file is then left as it is.
    [[nodiscard]] static std::unique_ptr<SqliteKeyValueStore> Open(const std::filesystem::path& dbFile,
                                                                   std::string_view nameSpace);
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    [[nodiscard]] StoreRead Read(std::string_view key) const override;
    void Set(std::string_view key, std::string_view value) override;
    void Delete(std::string_view key) override;
    void DeleteAll() override; // this namespace only
    bool Flush() override;     // false when the write failed or was held off by a lock; the changes stay pending
    void RetryPending() override;
    std::optional<std::filesystem::path> KeepCopyAside() override;

    [[nodiscard]] const std::string& NameSpace() const { return m_nameSpace; }
    [[nodiscard]] bool IsReadOnly() const { return m_readOnly; } // saves will fail
    // "the store ... is read-only (its folder cannot be written): ... saves will fail"; empty when writable.
    [[nodiscard]] std::string ReadOnlyLine() const;
    [[nodiscard]] bool HasPendingChanges() const { return m_clearPending || !m_pending.empty(); }
    [[nodiscard]] bool IsWaitingForLock() const { return m_failure == Failure::Busy && HasPendingChanges(); }
    // Called before the transaction of a flush begins, before each row it writes, before its commit and after it.
    void SetFaultHook(StoreFaultHook hook) { m_faultHook = std::move(hook); }

private:
    enum class Failure : std::uint8_t
    {
        None,
        Busy,   // another connection holds the write lock
        Failed, // any other write error
    };

    SqliteKeyValueStore(sqlite3* db, std::filesystem::path file, std::string nameSpace, bool readOnly);
    [[nodiscard]] bool Prepare();
    [[nodiscard]] int WritePending(int waitMs); // an SQLite result code
    bool Settle(int rc);                        // applies a write's outcome; true when it was written
    void OnReadError(int rc) const;

    sqlite3* m_db = nullptr;          // owned
    sqlite3_stmt* m_select = nullptr; // owned, like the statements below
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    std::filesystem::path m_file;
    std::string m_nameSpace;
    bool m_readOnly = false;
    std::string m_readOnlyReason; // which of file and folder cannot be written
    // Changes not yet flushed: a value, or nullopt for a deleted key. m_clearPending: DeleteAll came first.
    std::map<std::string, std::optional<std::string>, std::less<>> m_pending;
    bool m_clearPending = false;
    Failure m_failure = Failure::None; // of the last write; a new kind of failure is logged once
    // Read errors are reported once, and the file copied aside at most once until a write reaches the disk.
    mutable bool m_readFailed = false;
    mutable std::optional<std::filesystem::path> m_copyAside;
    StoreFaultHook m_faultHook;
};

} // namespace eng
