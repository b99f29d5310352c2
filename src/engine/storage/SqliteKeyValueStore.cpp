#include "engine/storage/SqliteKeyValueStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <system_error>
#include <utility>

// Values and keys are always bound as parameters, never pasted into SQL text. Values are never logged: the saves
// and some settings pass through here.

namespace eng
{

namespace
{

constexpr std::string_view kTag = "Storage";

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS kv ("
                                " namespace TEXT NOT NULL,"
                                " key TEXT NOT NULL,"
                                " value TEXT NOT NULL,"
                                " PRIMARY KEY (namespace, key)) WITHOUT ROWID";

std::string Describe(sqlite3* db, std::string_view what)
{
    std::string line(what);
    line += ": ";
    line += db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    return line;
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool BindText(sqlite3_stmt* stmt, int index, std::string_view text)
{
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

// Runs a statement that returns no rows and readies it for the next use.
bool StepDone(sqlite3_stmt* stmt)
{
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

} // namespace

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(const std::filesystem::path& dbFile,
                                                               std::string_view nameSpace)
{
    std::error_code ec;
    if (dbFile.has_parent_path()) std::filesystem::create_directories(dbFile.parent_path(), ec);
    if (ec)
    {
        LogError(kTag, "cannot create the data folder " + dbFile.parent_path().string() + ": " + ec.message());
        return nullptr;
    }

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbFile.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    {
        LogError(kTag, Describe(db, "cannot open the store " + dbFile.string()));
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    // The first statement is where a file that is not a database shows itself; it is left untouched.
    if (!Exec(db, "PRAGMA journal_mode=WAL") || !Exec(db, "PRAGMA synchronous=FULL") || !Exec(db, kSchema))
    {
        LogError(kTag, Describe(db, "cannot use the store " + dbFile.string()));
        sqlite3_close(db);
        return nullptr;
    }

    std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore(db, std::string(nameSpace)));
    if (!store->Prepare())
    {
        LogError(kTag, Describe(db, "cannot prepare the store " + dbFile.string()));
        return nullptr;
    }
    return store;
}

SqliteKeyValueStore::SqliteKeyValueStore(sqlite3* db, std::string nameSpace)
    : m_db(db), m_nameSpace(std::move(nameSpace))
{
}

SqliteKeyValueStore::~SqliteKeyValueStore()
{
    if ((m_clearPending || !m_pending.empty()) && m_select != nullptr && !Flush())
        LogError(kTag, "unsaved changes of '" + m_nameSpace + "' are lost on close");
    for (sqlite3_stmt* stmt : {m_select, m_upsert, m_delete, m_deleteAll})
        sqlite3_finalize(stmt);
    sqlite3_close(m_db);
}

bool SqliteKeyValueStore::Prepare()
{
    const auto prepare = [this](const char* sql, sqlite3_stmt** stmt)
    { return sqlite3_prepare_v2(m_db, sql, -1, stmt, nullptr) == SQLITE_OK; };
    return prepare("SELECT value FROM kv WHERE namespace = ?1 AND key = ?2", &m_select) &&
           prepare("INSERT INTO kv (namespace, key, value) VALUES (?1, ?2, ?3)"
                   " ON CONFLICT (namespace, key) DO UPDATE SET value = excluded.value",
                   &m_upsert) &&
           prepare("DELETE FROM kv WHERE namespace = ?1 AND key = ?2", &m_delete) &&
           prepare("DELETE FROM kv WHERE namespace = ?1", &m_deleteAll);
}

std::optional<std::string> SqliteKeyValueStore::Get(std::string_view key) const
{
    if (auto it = m_pending.find(key); it != m_pending.end()) return it->second;
    if (m_clearPending) return std::nullopt;

    std::optional<std::string> value;
    if (!BindText(m_select, 1, m_nameSpace) || !BindText(m_select, 2, key))
    {
        LogWarn(kTag, Describe(m_db, "cannot read from '" + m_nameSpace + "'"));
    }
    else if (const int rc = sqlite3_step(m_select); rc == SQLITE_ROW)
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_select, 0));
        const int bytes = sqlite3_column_bytes(m_select, 0);
        value = text != nullptr ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
    }
    else if (rc != SQLITE_DONE)
    {
        LogWarn(kTag, Describe(m_db, "cannot read from '" + m_nameSpace + "'"));
    }
    sqlite3_reset(m_select);
    sqlite3_clear_bindings(m_select);
    return value;
}

bool SqliteKeyValueStore::Has(std::string_view key) const { return Get(key).has_value(); }

void SqliteKeyValueStore::Set(std::string_view key, std::string_view value)
{
    m_pending.insert_or_assign(std::string(key), std::string(value));
}

void SqliteKeyValueStore::Delete(std::string_view key) { m_pending.insert_or_assign(std::string(key), std::nullopt); }

void SqliteKeyValueStore::DeleteAll()
{
    m_pending.clear();
    m_clearPending = true;
}

bool SqliteKeyValueStore::Flush()
{
    if (!m_clearPending && m_pending.empty()) return true;
    if (!WritePending())
    {
        LogError(kTag, Describe(m_db, "cannot save '" + m_nameSpace + "'"));
        Exec(m_db, "ROLLBACK");
        return false;
    }
    m_pending.clear();
    m_clearPending = false;
    return true;
}

bool SqliteKeyValueStore::WritePending()
{
    if (!Exec(m_db, "BEGIN IMMEDIATE")) return false;
    if (m_clearPending && !(BindText(m_deleteAll, 1, m_nameSpace) && StepDone(m_deleteAll))) return false;
    for (const auto& [key, value] : m_pending)
    {
        sqlite3_stmt* stmt = value ? m_upsert : m_delete;
        if (!BindText(stmt, 1, m_nameSpace) || !BindText(stmt, 2, key) || (value && !BindText(stmt, 3, *value)))
        {
            sqlite3_clear_bindings(stmt);
            return false;
        }
        if (!StepDone(stmt)) return false;
    }
    // With synchronous=FULL the commit is on disk when this returns.
    return Exec(m_db, "COMMIT");
}

} // namespace eng
