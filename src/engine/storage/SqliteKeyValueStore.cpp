#include "engine/storage/SqliteKeyValueStore.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

// Sections: helpers, files kept aside, looking at a file before use, opening, reading, writing.
//
// Values and keys are always bound as parameters, never pasted into SQL text. Values are never logged: the saves
// and some settings pass through here.

namespace eng
{

namespace
{

namespace fs = std::filesystem;

constexpr std::string_view kTag = "Storage";
constexpr int kReadWaitMs = 2000;  // a read waits this long for another program's commit
constexpr int kCloseWaitMs = 2000; // the last flush, at close, waits this long for another program's lock

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS kv ("
                                " namespace TEXT NOT NULL,"
                                " key TEXT NOT NULL,"
                                " value TEXT NOT NULL,"
                                " PRIMARY KEY (namespace, key)) WITHOUT ROWID";

// --- helpers -----------------------------------------------------------------------------------------------------

std::string Describe(sqlite3* db, std::string_view what)
{
    std::string line(what);
    line += ": ";
    line += db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    return line;
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

bool BindText(sqlite3_stmt* stmt, int index, std::string_view text)
{
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* stmt, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int bytes = sqlite3_column_bytes(stmt, column);
    return text != nullptr ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

// Runs a statement that returns no rows and readies it for the next use; the SQLite result code.
int StepDone(sqlite3_stmt* stmt)
{
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool IsBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }
// A file SQLite could not even read for lack of rights: a read-only folder hides the shared-memory index.
bool IsNoAccess(int rc) { return (rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_CANTOPEN; }
// A disk that takes no more bytes: even a reader of a WAL store must write its shared-memory index.
bool IsDiskFault(int rc) { return (rc & 0xff) == SQLITE_IOERR || (rc & 0xff) == SQLITE_FULL; }

bool DiskFull(const fs::path& file)
{
    struct statvfs fsInfo = {};
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    return statvfs(folder.c_str(), &fsInfo) == 0 && fsInfo.f_bavail == 0;
}

struct DbCloser
{
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

struct StmtFinalizer
{
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalizer>;

Stmt PrepareStmt(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
    {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return Stmt(stmt);
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix)
{
    fs::path out = file;
    out += std::string(suffix);
    return out;
}

// The saves are the player's own: the store and every copy of it are readable by the user only, whatever the umask.
constexpr fs::perms kUserOnly = fs::perms::owner_read | fs::perms::owner_write;

void MakeUserOnly(const fs::path& file)
{
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) fs::permissions(file, kUserOnly, fs::perm_options::replace, ec);
}

// Creates an empty file readable by the user only, for SQLite to fill: it gives its companions the same rights.
void CreateUserOnly(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

bool FolderWritable(const fs::path& file)
{
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    return access(folder.c_str(), W_OK | X_OK) == 0;
}

// "file:" URI of a path, for the open parameters only a URI can carry.
std::string FileUri(const fs::path& file, std::string_view query)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : fs::absolute(file).string())
    {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '.' || c == '-' || c == '_' || c == '~';
        if (plain)
        {
            uri.push_back(static_cast<char>(c));
            continue;
        }
        uri.push_back('%');
        uri.push_back(kHex[c >> 4]);
        uri.push_back(kHex[c & 0x0f]);
    }
    uri += '?';
    uri += query;
    return uri;
}

// Opens for reading only and checks that something can be read. A WAL store in a read-only folder, or on a full
// disk, cannot get its shared-memory index; it is then opened as immutable, which reads the main file alone (in
// such a folder no other program can have written a WAL beside it either).
Db OpenForReading(const fs::path& file, int& rc)
{
    sqlite3* raw = nullptr;
    rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    Db db(raw);
    if (rc == SQLITE_OK)
    {
        sqlite3_busy_timeout(db.get(), kReadWaitMs);
        rc = Exec(db.get(), "SELECT count(*) FROM sqlite_schema");
        if (!IsNoAccess(rc) && !IsDiskFault(rc)) return db;
    }
    db.reset();
    raw = nullptr;
    const int immutable =
        sqlite3_open_v2(FileUri(file, "immutable=1").c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Db second(raw);
    if (immutable != SQLITE_OK) return nullptr;
    rc = Exec(second.get(), "SELECT count(*) FROM sqlite_schema");
    return second;
}

// --- files kept aside --------------------------------------------------------------------------------------------

std::string UtcStamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &utc);
    return text.data();
}

// "<store>.<kind>-<UTC time>", with "-2", "-3" ... when that name is taken.
fs::path AsideName(const fs::path& file, std::string_view kind)
{
    const std::string base = file.string() + "." + std::string(kind) + "-" + UtcStamp();
    std::error_code ec;
    fs::path name = base;
    for (int n = 2; fs::exists(name, ec) || fs::exists(WithSuffix(name, "-wal"), ec); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

bool HasContent(const fs::path& file)
{
    std::error_code ec;
    return fs::is_regular_file(file, ec) && fs::file_size(file, ec) > 0 && !ec;
}

// The companions that belong to a store's content: its write-ahead log and a rollback journal left by a crash.
constexpr std::array<std::string_view, 2> kCompanions{"-wal", "-journal"};

// Renames the store and its companions aside, byte for byte. The shared-memory index is only a cache of the log
// and is removed, so that nothing of the old file is applied to the fresh one.
std::optional<fs::path> MoveAside(const fs::path& file, std::string_view kind)
{
    const fs::path aside = AsideName(file, kind);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) return std::nullopt;
    MakeUserOnly(aside);
    for (std::string_view companion : kCompanions)
    {
        const fs::path from = WithSuffix(file, companion);
        if (HasContent(from))
        {
            fs::rename(from, WithSuffix(aside, companion), ec);
            MakeUserOnly(WithSuffix(aside, companion));
        }
        else
        {
            fs::remove(from, ec);
        }
    }
    fs::remove(WithSuffix(file, "-shm"), ec);
    return aside;
}

std::optional<fs::path> CopyAside(const fs::path& file, std::string_view kind)
{
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    const fs::path aside = AsideName(file, kind);
    if (!fs::copy_file(file, aside, ec) || ec) return std::nullopt;
    MakeUserOnly(aside);
    for (std::string_view companion : kCompanions)
    {
        if (!HasContent(WithSuffix(file, companion))) continue;
        if (!fs::copy_file(WithSuffix(file, companion), WithSuffix(aside, companion), ec)) return std::nullopt;
        MakeUserOnly(WithSuffix(aside, companion));
    }
    return aside;
}

// --- looking at a file before use --------------------------------------------------------------------------------

struct Row
{
    std::string nameSpace;
    std::string key;
    std::string value;
};

enum class FileState : std::uint8_t
{
    Usable,       // this store, intact, or an empty database
    NotADatabase, // not an SQLite file at all
    Foreign,      // a database that is not this store
    Damaged,      // this store with a fault in its pages
    Unavailable,  // cannot be read now (no rights, a lock, a disk error): left alone
};

struct Inspection
{
    FileState state = FileState::Usable;
    std::string detail;    // SQLite's words, for the log
    std::vector<Row> rows; // Damaged: every row that could still be read
};

// Reads every row it can reach from both ends of the table: a fault in one page then costs only the rows behind it.
std::vector<Row> Salvage(sqlite3* db)
{
    std::map<std::pair<std::string, std::string>, std::string> found;
    for (const char* sql : {"SELECT namespace, key, value FROM kv ORDER BY namespace ASC, key ASC",
                            "SELECT namespace, key, value FROM kv ORDER BY namespace DESC, key DESC"})
    {
        Stmt stmt = PrepareStmt(db, sql);
        if (!stmt) continue;
        while (sqlite3_step(stmt.get()) == SQLITE_ROW)
            found.try_emplace({ColumnText(stmt.get(), 0), ColumnText(stmt.get(), 1)}, ColumnText(stmt.get(), 2));
    }
    std::vector<Row> rows;
    rows.reserve(found.size());
    for (auto& [id, value] : found)
        rows.push_back({id.first, id.second, std::move(value)});
    return rows;
}

// --- a spoilt header ---------------------------------------------------------------------------------------------
//
// SQLite checks a few fields of the 100-byte header before it reads any page. One spoilt byte among them makes a
// sound file "not a database", of an "unsupported file format", read-only for good, or read with another text
// encoding, though every page behind it is intact. Those fields only ever hold what this store writes, so a copy
// with them written back is read for the rows.

constexpr std::size_t kHeaderSize = 100;
constexpr std::string_view kMagic{"SQLite format 3\0", 16};

unsigned Byte(const std::string& b, std::size_t at) { return static_cast<unsigned char>(b[at]); }

std::uint32_t Word(const std::string& b, std::size_t at)
{
    return (std::uint32_t{Byte(b, at)} << 24) | (std::uint32_t{Byte(b, at + 1)} << 16) |
           (std::uint32_t{Byte(b, at + 2)} << 8) | std::uint32_t{Byte(b, at + 3)};
}

void PutWord(std::string& b, std::size_t at, std::uint32_t v)
{
    for (std::size_t i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
}

bool PageSizeValid(unsigned v) { return v == 1 || (v >= 512 && v <= 32768 && (v & (v - 1)) == 0); }

// The page count SQLite takes from a header whose count it trusts (its "valid-for" number matches the change
// counter): the file's own page count for a store this one wrote and closed.
std::optional<std::uint32_t> TrustedPageCount(const std::string& b)
{
    if (Word(b, 92) != Word(b, 24)) return std::nullopt;
    return Word(b, 28);
}

// The first field that differs from what this store writes; none for a header it could have written. fileBytes:
// the file's size, for the page count.
std::optional<std::string> SpoiltHeaderField(const std::string& b, std::uintmax_t fileBytes)
{
    if (b.size() < kHeaderSize) return std::nullopt; // too short to be anything: not a header fault
    if (b.compare(0, kMagic.size(), kMagic) != 0) return "its header's magic text";
    if (!PageSizeValid((Byte(b, 16) << 8) | Byte(b, 17))) return "its page size";
    for (std::size_t at : {18u, 19u})
        if (Byte(b, at) != 1 && Byte(b, at) != 2) return "its file format version";
    if (Byte(b, 20) != 0) return "its reserved space";
    if (Byte(b, 21) != 64 || Byte(b, 22) != 32 || Byte(b, 23) != 32) return "its payload fractions";
    // A database with no table yet has 0 in both.
    if (Word(b, 44) > 4) return "its schema format";
    if (Word(b, 56) > 1) return "its text encoding";
    const unsigned size = (Byte(b, 16) << 8) | Byte(b, 17);
    const std::uintmax_t pageBytes = size == 1 ? 65536 : size;
    const std::optional<std::uint32_t> pages = TrustedPageCount(b);
    if (pages && fileBytes % pageBytes == 0 && *pages != fileBytes / pageBytes) return "its page count";
    return std::nullopt;
}

// Reads the rows of a file whose header is spoilt through a mended copy beside it (removed afterwards). A spoilt
// page size is tried at each size SQLite allows, the default first; the first that reads as this store wins.
std::vector<Row> SalvageThroughMendedHeader(const fs::path& file, const std::string& bytes)
{
    std::vector<unsigned> sizes;
    if (const unsigned stored = (Byte(bytes, 16) << 8) | Byte(bytes, 17); PageSizeValid(stored))
        sizes.push_back(stored);
    for (unsigned size : {4096u, 1024u, 2048u, 8192u, 16384u, 32768u, 1u, 512u})
        if (std::find(sizes.begin(), sizes.end(), size) == sizes.end()) sizes.push_back(size);
    const fs::path copy = WithSuffix(file, ".mending");
    const auto removeCopy = [&copy]
    {
        std::error_code ec;
        for (std::string_view suffix : {"", "-wal", "-shm", "-journal"})
            fs::remove(WithSuffix(copy, suffix), ec);
    };
    for (const unsigned size : sizes)
    {
        const std::size_t pageBytes = size == 1 ? 65536 : size;
        if (bytes.size() % pageBytes != 0) continue;
        std::string mended = bytes;
        mended.replace(0, kMagic.size(), kMagic);
        mended[16] = static_cast<char>(size >> 8);
        mended[17] = static_cast<char>(size & 0xff);
        mended[18] = mended[19] = 1; // read as a file without a log: it has none (Inspect's condition)
        mended[20] = 0;
        mended[21] = 64;
        mended[22] = 32;
        mended[23] = 32;
        if (Word(mended, 44) > 4) PutWord(mended, 44, 4);
        if (Word(mended, 56) > 1) PutWord(mended, 56, 1);
        if (TrustedPageCount(mended)) PutWord(mended, 28, static_cast<std::uint32_t>(bytes.size() / pageBytes));
        removeCopy();
        {
            std::ofstream out(copy, std::ios::binary | std::ios::trunc);
            out.write(mended.data(), static_cast<std::streamsize>(mended.size()));
            if (!out) break;
        }
        MakeUserOnly(copy);
        std::vector<Row> rows;
        {
            int rc = SQLITE_OK;
            Db db = OpenForReading(copy, rc);
            if (db && rc == SQLITE_OK) rows = Salvage(db.get());
        }
        if (!rows.empty())
        {
            removeCopy();
            return rows;
        }
    }
    removeCopy();
    return {};
}

// True when the only table is kv with this store's columns and key.
bool IsThisStore(sqlite3* db, const std::vector<std::pair<std::string, std::string>>& objects)
{
    if (objects.size() != 1 || objects[0] != std::pair<std::string, std::string>{"table", "kv"}) return false;
    Stmt info = PrepareStmt(db, "PRAGMA table_info(kv)");
    if (!info) return false;
    std::vector<std::pair<std::string, int>> columns; // name, position in the primary key
    while (sqlite3_step(info.get()) == SQLITE_ROW)
        columns.emplace_back(ColumnText(info.get(), 1), sqlite3_column_int(info.get(), 5));
    return columns == std::vector<std::pair<std::string, int>>{{"namespace", 1}, {"key", 2}, {"value", 0}};
}

// Nothing here writes: the file is opened read-only, and its journal mode is not touched.
Inspection Inspect(const fs::path& file)
{
    Inspection out;
    {
        std::ifstream in(file, std::ios::binary);
        std::string header(kHeaderSize, '\0');
        in.read(header.data(), static_cast<std::streamsize>(kHeaderSize));
        header.resize(static_cast<std::size_t>(in.gcount()));
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(file, ec);
        // With a write-ahead log beside it (another connection at work, or a crash) the file's own header is not
        // the whole truth: it is left to SQLite, which reads the log as well.
        const bool logged = HasContent(WithSuffix(file, "-wal"));
        const std::optional<std::string> field = logged || ec ? std::nullopt : SpoiltHeaderField(header, size);
        if (field)
        {
            in.seekg(0);
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            out.rows = SalvageThroughMendedHeader(file, bytes);
            // Nothing readable behind it: not this store's file at all, moved aside as it is.
            out.state = out.rows.empty() ? FileState::NotADatabase : FileState::Damaged;
            out.detail = *field + " is spoilt";
            return out;
        }
    }
    int rc = SQLITE_OK;
    Db db = OpenForReading(file, rc);
    if (!db)
    {
        out.state = FileState::Unavailable;
        out.detail = "cannot be opened for reading";
        return out;
    }
    const auto fail = [&](int code)
    {
        out.detail = sqlite3_errmsg(db.get());
        const int primary = code & 0xff;
        if (primary == SQLITE_NOTADB)
            out.state = FileState::NotADatabase;
        else if (primary == SQLITE_CORRUPT)
            out.state = FileState::Damaged;
        else
            out.state = FileState::Unavailable;
        return out.state;
    };
    if (rc != SQLITE_OK) fail(rc);
    if (out.state != FileState::Usable) return out;

    std::vector<std::pair<std::string, std::string>> objects;
    {
        Stmt schema = PrepareStmt(db.get(), "SELECT type, name FROM sqlite_schema");
        if (!schema)
        {
            fail(sqlite3_errcode(db.get()));
            return out;
        }
        while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW)
            objects.emplace_back(ColumnText(schema.get(), 0), ColumnText(schema.get(), 1));
        if (rc != SQLITE_DONE)
        {
            fail(rc);
            if (out.state == FileState::Damaged) out.rows = Salvage(db.get());
            return out;
        }
    }
    if (objects.empty()) return out; // an empty database: the schema is made at open
    if (!IsThisStore(db.get(), objects))
    {
        out.state = FileState::Foreign;
        out.detail = "its tables are not this store's";
        return out;
    }

    Stmt check = PrepareStmt(db.get(), "PRAGMA quick_check");
    if (!check)
    {
        fail(sqlite3_errcode(db.get()));
    }
    else if ((rc = sqlite3_step(check.get())) != SQLITE_ROW)
    {
        fail(rc);
    }
    else if (std::string verdict = ColumnText(check.get(), 0); verdict != "ok")
    {
        // The verdict spans lines ("*** in database main ***\nPage 2: ..."); the log gets one.
        for (char& c : verdict)
            if (c == '\n') c = ' ';
        out.state = FileState::Damaged;
        out.detail = std::move(verdict);
    }
    check.reset();
    if (out.state == FileState::Damaged) out.rows = Salvage(db.get());
    return out;
}

// Moves a file that cannot serve as this store aside, and carries what could be read into the fresh one. false
// (with a log line) when the file could not be moved: it is then left as it is and not used.
bool SetAside(const fs::path& file, Inspection& found)
{
    const std::string_view kind = found.state == FileState::Damaged   ? "damaged"
                                  : found.state == FileState::Foreign ? "foreign"
                                                                      : "unreadable";
    const std::optional<fs::path> aside = MoveAside(file, kind);
    if (!aside)
    {
        LogError(kTag, "the store " + file.string() + " cannot be used (" + found.detail +
                           ") and cannot be moved aside; it is left as it is");
        return false;
    }
    std::string line = "the store " + file.string();
    if (found.state == FileState::Damaged)
        line += " is damaged (" + found.detail + ")";
    else if (found.state == FileState::Foreign)
        line += " is another program's database (" + found.detail + ")";
    else
        line += " is not a database (" + found.detail + ")";
    line += "; it is kept as " + aside->string();
    if (found.state == FileState::Damaged)
        line += ", " + std::to_string(found.rows.size()) +
                " readable values are carried over and what could not be read starts from defaults";
    else
        line += " and a fresh store is made";
    LogWarn(kTag, line);
    return true;
}

bool WriteRows(sqlite3* db, const std::vector<Row>& rows)
{
    if (rows.empty()) return true;
    Stmt insert = PrepareStmt(db, "INSERT OR REPLACE INTO kv (namespace, key, value) VALUES (?1, ?2, ?3)");
    if (!insert || Exec(db, "BEGIN IMMEDIATE") != SQLITE_OK) return false;
    for (const Row& row : rows)
    {
        if (!BindText(insert.get(), 1, row.nameSpace) || !BindText(insert.get(), 2, row.key) ||
            !BindText(insert.get(), 3, row.value) || StepDone(insert.get()) != SQLITE_OK)
        {
            Exec(db, "ROLLBACK");
            return false;
        }
    }
    return Exec(db, "COMMIT") == SQLITE_OK;
}

} // namespace

// --- opening -----------------------------------------------------------------------------------------------------

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(const fs::path& dbFile, std::string_view nameSpace)
{
    std::error_code ec;
    if (dbFile.has_parent_path()) fs::create_directories(dbFile.parent_path(), ec);
    if (ec)
    {
        LogError(kTag, "cannot create the data folder " + dbFile.parent_path().string() + ": " + ec.message());
        return nullptr;
    }

    std::vector<Row> carried;
    if (fs::exists(dbFile, ec) && fs::file_size(dbFile, ec) > 0 && !ec)
    {
        Inspection found = Inspect(dbFile);
        if (found.state == FileState::Unavailable)
        {
            LogError(kTag, "the store " + dbFile.string() + " cannot be read (" + found.detail + ")");
            return nullptr;
        }
        if (found.state != FileState::Usable)
        {
            if (!SetAside(dbFile, found)) return nullptr;
            carried = std::move(found.rows);
        }
    }

    // In a read-only folder nothing may be tried that writes (a journal-mode switch rewrites the header), so the
    // store is opened for reading only; a read-only file in a writable folder is opened read-only by SQLite itself.
    const bool folderWritable = FolderWritable(dbFile);
    bool diskFull = false; // what was saved is read, and nothing more can be written
    Db db;
    int rc = SQLITE_OK;
    if (folderWritable)
    {
        CreateUserOnly(dbFile);
        if (access(dbFile.c_str(), W_OK) == 0)
            for (std::string_view suffix : {"", "-wal", "-shm"})
                MakeUserOnly(WithSuffix(dbFile, suffix));
        sqlite3* raw = nullptr;
        rc = sqlite3_open_v2(dbFile.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db.reset(raw);
        if (rc == SQLITE_OK)
        {
            sqlite3_busy_timeout(db.get(), kReadWaitMs);
            // A disk fault here comes back with the read below, and is said once there.
            if (const int journal = Exec(db.get(), "PRAGMA journal_mode=WAL");
                journal != SQLITE_OK && !IsDiskFault(journal) && sqlite3_db_readonly(db.get(), "main") != 1)
                LogWarn(kTag, Describe(db.get(), "the store " + dbFile.string() + " keeps its journal mode"));
            rc = Exec(db.get(), "SELECT count(*) FROM sqlite_schema");
        }
        if (rc != SQLITE_OK && (IsNoAccess(rc) || IsDiskFault(rc)))
        {
            diskFull = IsDiskFault(rc) && DiskFull(dbFile);
            db = OpenForReading(dbFile, rc);
        }
    }
    else
    {
        db = OpenForReading(dbFile, rc);
    }
    if (!db || rc != SQLITE_OK)
    {
        LogError(kTag, Describe(db.get(), "cannot open the store " + dbFile.string()));
        return nullptr;
    }

    const bool readOnly = !folderWritable || sqlite3_db_readonly(db.get(), "main") == 1;
    if (!readOnly && (Exec(db.get(), "PRAGMA synchronous=FULL") != SQLITE_OK || Exec(db.get(), kSchema) != SQLITE_OK))
    {
        LogError(kTag, Describe(db.get(), "cannot use the store " + dbFile.string()));
        return nullptr;
    }
    if (!carried.empty() && !WriteRows(db.get(), carried))
        LogError(kTag, Describe(db.get(), "cannot carry the readable values into the fresh store " + dbFile.string()));

    std::unique_ptr<SqliteKeyValueStore> store(
        new SqliteKeyValueStore(db.release(), dbFile, std::string(nameSpace), readOnly));
    if (!store->Prepare())
    {
        LogError(kTag, Describe(store->m_db, "cannot prepare the store " + dbFile.string()));
        return nullptr;
    }
    if (readOnly)
        store->m_readOnlyReason = diskFull         ? "the disk is full"
                                  : folderWritable ? "the file cannot be written"
                                                   : "its folder cannot be written";
    return store;
}

SqliteKeyValueStore::SqliteKeyValueStore(sqlite3* db, fs::path file, std::string nameSpace, bool readOnly)
    : m_db(db), m_file(std::move(file)), m_nameSpace(std::move(nameSpace)), m_readOnly(readOnly)
{
}

std::string SqliteKeyValueStore::ReadOnlyLine() const
{
    if (!m_readOnly) return {};
    return "the store " + m_file.string() + " is read-only (" + m_readOnlyReason +
           "): saved progress is read, but saves will fail";
}

SqliteKeyValueStore::~SqliteKeyValueStore()
{
    // The last chance to keep the changes: this flush may wait for another program's lock, a bounded time.
    if (HasPendingChanges() && m_select != nullptr)
    {
        const int rc = WritePending(kCloseWaitMs);
        if (rc != SQLITE_OK)
        {
            const std::string line = Describe(m_db, "unsaved changes of '" + m_nameSpace + "' are lost on close");
            if (sqlite3_get_autocommit(m_db) == 0) Exec(m_db, "ROLLBACK");
            if (!m_readOnly) LogError(kTag, line); // its owner has said once that saves will fail
        }
    }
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

// --- reading -----------------------------------------------------------------------------------------------------

StoreRead SqliteKeyValueStore::Read(std::string_view key) const
{
    if (auto it = m_pending.find(key); it != m_pending.end()) return it->second;
    if (m_clearPending) return std::optional<std::string>{};

    int rc = SQLITE_MISUSE;
    std::optional<std::string> value;
    if (BindText(m_select, 1, m_nameSpace) && BindText(m_select, 2, key))
    {
        rc = sqlite3_step(m_select);
        if (rc == SQLITE_ROW) value = ColumnText(m_select, 0);
    }
    sqlite3_reset(m_select);
    sqlite3_clear_bindings(m_select);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return value;
    OnReadError(rc);
    return StoreRead::Fail(StoreError::Unreadable);
}

void SqliteKeyValueStore::OnReadError(int rc) const
{
    if (m_readFailed) return;
    m_readFailed = true;
    std::string line = "the store " + m_file.string() + " cannot be read (" + sqlite3_errstr(rc) + ")";
    if (!m_copyAside) m_copyAside = CopyAside(m_file, "damaged");
    if (m_copyAside)
        line += "; a copy is kept as " + m_copyAside->string();
    else
        line += "; no copy could be made";
    LogError(kTag, line + "; what cannot be read starts from defaults");
}

std::optional<fs::path> SqliteKeyValueStore::KeepCopyAside()
{
    if (!m_copyAside) m_copyAside = CopyAside(m_file, "damaged");
    return m_copyAside;
}

// --- writing -----------------------------------------------------------------------------------------------------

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
    if (!HasPendingChanges()) return true;
    // Never waits: a lock held by another program leaves the changes pending for RetryPending.
    return Settle(WritePending(0));
}

void SqliteKeyValueStore::RetryPending()
{
    if (IsWaitingForLock()) Settle(WritePending(0));
}

int SqliteKeyValueStore::WritePending(int waitMs)
{
    const auto fault = [this](std::string_view step)
    {
        if (m_faultHook) m_faultHook(step);
    };
    sqlite3_busy_timeout(m_db, waitMs);
    fault("begin");
    int rc = Exec(m_db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && m_clearPending)
        rc = BindText(m_deleteAll, 1, m_nameSpace) ? StepDone(m_deleteAll) : SQLITE_NOMEM;
    for (auto it = m_pending.begin(); rc == SQLITE_OK && it != m_pending.end(); ++it)
    {
        const auto& [key, value] = *it;
        sqlite3_stmt* stmt = value ? m_upsert : m_delete;
        if (!BindText(stmt, 1, m_nameSpace) || !BindText(stmt, 2, key) || (value && !BindText(stmt, 3, *value)))
        {
            sqlite3_clear_bindings(stmt);
            rc = SQLITE_NOMEM;
            break;
        }
        fault("row");
        rc = StepDone(stmt);
    }
    // With synchronous=FULL the commit is on disk when this returns.
    if (rc == SQLITE_OK)
    {
        fault("commit");
        rc = Exec(m_db, "COMMIT");
        if (rc == SQLITE_OK) fault("committed");
    }
    sqlite3_busy_timeout(m_db, kReadWaitMs);
    return rc;
}

bool SqliteKeyValueStore::Settle(int rc)
{
    if (rc == SQLITE_OK)
    {
        if (m_failure == Failure::Busy) LogInfo(kTag, "the held-back changes of '" + m_nameSpace + "' are saved");
        m_pending.clear();
        m_clearPending = false;
        m_failure = Failure::None;
        m_copyAside.reset(); // the file has changed: a later fault needs a fresh copy
        return true;
    }
    const std::string reason = sqlite3_errmsg(m_db);
    if (sqlite3_get_autocommit(m_db) == 0) Exec(m_db, "ROLLBACK");
    const Failure failure = IsBusy(rc) ? Failure::Busy : Failure::Failed;
    if (failure != m_failure)
    {
        if (failure == Failure::Busy)
            LogWarn(kTag, "the store " + m_file.string() + " is locked by another program; the changes of '" +
                              m_nameSpace + "' are kept and saved when it is free");
        else if ((rc & 0xff) == SQLITE_FULL && !m_readOnly)
            LogError(kTag, "the disk of " + m_file.string() + " is full: progress cannot be saved until there is room");
        else if (!m_readOnly) // its owner has said once that saves will fail (ReadOnlyLine)
            LogError(kTag, "cannot save '" + m_nameSpace + "': " + reason);
    }
    m_failure = failure;
    return false;
}

} // namespace eng
