#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng
{

// The key-value store on disk: one SQLite file, one table of (namespace, key, value), so several stores (the game's
// own and "platform_prefs", the platform's default shared preferences) share one file without seeing each other.
// Set/Delete/DeleteAll are held in memory until Flush writes them in one durable transaction; the destructor
// flushes what is still pending. Holding no write lock between flushes lets two stores on one file both write.
class SqliteKeyValueStore final : public IKeyValueStore
{
public:
    // Opens or creates the file (and its folder). nullptr and a log line when the file cannot be used; a damaged
    // file is left as it is.
    [[nodiscard]] static std::unique_ptr<SqliteKeyValueStore> Open(const std::filesystem::path& dbFile,
                                                                   std::string_view nameSpace);
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    [[nodiscard]] std::optional<std::string> Get(std::string_view key) const override; // nullopt when absent
    [[nodiscard]] bool Has(std::string_view key) const override;
    void Set(std::string_view key, std::string_view value) override;
    void Delete(std::string_view key) override;
    void DeleteAll() override; // this namespace only
    bool Flush() override;     // false when the write failed; the changes stay pending
    [[nodiscard]] const std::string& NameSpace() const { return m_nameSpace; }

private:
    SqliteKeyValueStore(sqlite3* db, std::string nameSpace);
    [[nodiscard]] bool Prepare();
    [[nodiscard]] bool WritePending();

    sqlite3* m_db = nullptr;          // owned
    sqlite3_stmt* m_select = nullptr; // owned, like the statements below
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_delete = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    std::string m_nameSpace;
    // Changes not yet flushed: a value, or nullopt for a deleted key. m_clearPending: DeleteAll came first.
    std::map<std::string, std::optional<std::string>, std::less<>> m_pending;
    bool m_clearPending = false;
};

} // namespace eng
