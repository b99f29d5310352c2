// What the store does with a file it cannot simply use: damaged pages, another program's database, a read-only
// file or folder, a lock held by another program. Every case runs on real SQLite files.
#include "engine/storage/SqliteKeyValueStore.h"

#include "StoreFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using eng::test::FilesStartingWith;
using eng::test::ReadBytes;
using eng::test::StoreTest;
using eng::test::WarningLines;
using eng::test::WriteBytes;

constexpr int kValues = 200; // enough for a tree of several pages under an interior root

std::string KeyOf(int i) { return "key-" + std::to_string(1000 + i); }
std::string ValueOf(int i) { return "value-" + std::to_string(i) + "-" + std::string(300, 'v'); }

// A store with kValues values, closed (so its write-ahead log is folded into the file).
void FillStore(const fs::path& file)
{
    auto store = eng::SqliteKeyValueStore::Open(file, "game");
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < kValues; ++i)
        store->Set(KeyOf(i), ValueOf(i));
    ASSERT_TRUE(store->Flush());
}

// Runs SQL on the file through a connection of the test's own; false on any error.
bool Sql(const fs::path& file, const std::string& script)
{
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

std::vector<std::string> TableNames(const fs::path& file)
{
    std::vector<std::string> names;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        sqlite3_exec(
            db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name",
            [](void* out, int, char** values, char**)
            {
                static_cast<std::vector<std::string>*>(out)->emplace_back(values[0]);
                return 0;
            },
            &names, nullptr);
    sqlite3_close(db);
    return names;
}

int RootPageOfKv(const fs::path& file)
{
    int root = 0;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        sqlite3_exec(
            db, "SELECT rootpage FROM sqlite_schema WHERE name = 'kv'",
            [](void* out, int, char** values, char**)
            {
                *static_cast<int*>(out) = std::stoi(values[0]);
                return 0;
            },
            &root, nullptr);
    sqlite3_close(db);
    return root;
}

std::size_t PageSize(const std::string& bytes)
{
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const std::size_t size = (static_cast<std::size_t>(b(16)) << 8) | b(17);
    return size == 1 ? 65536 : size;
}

// Page type bytes of an index b-tree: interior and leaf.
constexpr unsigned char kIndexInterior = 0x02;
constexpr unsigned char kIndexLeaf = 0x0a;

// One leaf page in the middle of the table gets an impossible page type: "database disk image is malformed".
void SpoilLeafPage(const fs::path& file)
{
    std::string bytes = ReadBytes(file);
    const std::size_t page = PageSize(bytes);
    std::vector<std::size_t> leaves;
    for (std::size_t offset = page; offset + page <= bytes.size(); offset += page)
        if (static_cast<unsigned char>(bytes[offset]) == kIndexLeaf) leaves.push_back(offset);
    ASSERT_GE(leaves.size(), 3u);
    bytes[leaves[leaves.size() / 2]] = 0x00;
    WriteBytes(file, bytes);
}

// The root page's right-most child pointer leads beyond the end of the file.
void BreakPagePointers(const fs::path& file)
{
    const int root = RootPageOfKv(file);
    std::string bytes = ReadBytes(file);
    const std::size_t page = PageSize(bytes);
    const std::size_t offset = static_cast<std::size_t>(root - 1) * page;
    ASSERT_GT(root, 1);
    ASSERT_EQ(static_cast<unsigned char>(bytes[offset]), kIndexInterior);
    const std::uint32_t beyond = static_cast<std::uint32_t>(bytes.size() / page + 1000);
    for (int i = 0; i < 4; ++i)
        bytes[offset + 8 + static_cast<std::size_t>(i)] = static_cast<char>((beyond >> (24 - 8 * i)) & 0xff);
    WriteBytes(file, bytes);
}

struct Damage
{
    const char* name;
    void (*spoil)(const fs::path& file);
};

class DamagedStore : public StoreTest, public ::testing::WithParamInterface<Damage>
{
};

TEST_P(DamagedStore, IsKeptAsideAndWhatCanBeReadIsCarriedIntoAFreshStore)
{
    FillStore(File());
    GetParam().spoil(File());
    const std::string damaged = ReadBytes(File());

    WarningLines log;
    auto store = eng::SqliteKeyValueStore::Open(File(), "game");
    ASSERT_NE(store, nullptr);

    const auto aside = FilesStartingWith(m_dir, "store.db.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(std::regex_match(aside[0].filename().string(), std::regex(R"(store\.db\.damaged-\d{8}-\d{6})")));
    EXPECT_EQ(ReadBytes(aside[0]), damaged); // byte for byte what was there
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("is damaged"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(aside[0].string()), std::string::npos) << log.lines[0];

    // What could be read is all there and unchanged; what could not reads as absent, not as an error.
    int carried = 0;
    for (int i = 0; i < kValues; ++i)
    {
        const eng::StoreRead read = store->Read(KeyOf(i));
        ASSERT_TRUE(read.Ok()) << KeyOf(i);
        if (!read.Value()) continue;
        EXPECT_EQ(*read.Value(), ValueOf(i));
        ++carried;
    }
    EXPECT_GT(carried, 0);
    EXPECT_LT(carried, kValues);
    EXPECT_NE(log.lines[0].find(std::to_string(carried) + " readable values"), std::string::npos) << log.lines[0];

    // The fresh store takes saves, and the next start finds nothing to mend.
    store->Set("after", "saved");
    ASSERT_TRUE(store->Flush());
    store.reset();
    auto reopened = eng::SqliteKeyValueStore::Open(File(), "game");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Get("after"), "saved");
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(FilesStartingWith(m_dir, "store.db.damaged-").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStore,
                         ::testing::Values(Damage{"malformed_page", SpoilLeafPage},
                                           Damage{"broken_page_pointers", BreakPagePointers}),
                         [](const auto& info) { return std::string(info.param.name); });

// One spoilt byte anywhere in the 100-byte header, whatever it becomes: the store still opens writable with every
// value, and a save reaches the disk and is there at the next start. (Left alone, some of these made the file
// "not a database", of an "unsupported file format" or read-only for good, and the game a new player at each start.)
TEST_F(StoreTest, ASpoiltByteAnywhereInTheHeaderLosesNothingAndTheStoreSavesAgain)
{
    constexpr int kSmall = 20;
    {
        auto store = eng::SqliteKeyValueStore::Open(File(), "game");
        ASSERT_NE(store, nullptr);
        for (int i = 0; i < kSmall; ++i)
            store->Set(KeyOf(i), ValueOf(i));
        ASSERT_TRUE(store->Flush());
    }
    const std::string sound = ReadBytes(File());
    ASSERT_GE(sound.size(), 100u);
    int n = 0;
    for (std::size_t at = 0; at < 100; ++at)
    {
        const auto flipped = static_cast<unsigned char>(static_cast<unsigned char>(sound[at]) ^ 0x10);
        for (const unsigned char to : {static_cast<unsigned char>(0x00), static_cast<unsigned char>(0xff), flipped})
        {
            if (static_cast<unsigned char>(sound[at]) == to) continue;
            SCOPED_TRACE("byte " + std::to_string(at) + " set to " + std::to_string(to));
            const fs::path file = m_dir / ("case-" + std::to_string(n++) + ".db");
            std::string bytes = sound;
            bytes[at] = static_cast<char>(to);
            WriteBytes(file, bytes);
            {
                WarningLines log;
                auto store = eng::SqliteKeyValueStore::Open(file, "game");
                ASSERT_NE(store, nullptr);
                EXPECT_FALSE(store->IsReadOnly());
                for (int i = 0; i < kSmall; ++i)
                    EXPECT_EQ(store->Get(KeyOf(i)), ValueOf(i)) << KeyOf(i);
                store->Set("after", "saved");
                EXPECT_TRUE(store->Flush());
                EXPECT_LE(log.lines.size(), 1u);
            }
            auto reopened = eng::SqliteKeyValueStore::Open(file, "game");
            ASSERT_NE(reopened, nullptr);
            EXPECT_EQ(reopened->Get("after"), "saved");
            EXPECT_EQ(reopened->Get(KeyOf(kSmall - 1)), ValueOf(kSmall - 1));
        }
    }
}

// A header the store could not have written is mended on a copy to read the rows; the file itself is kept aside
// as it was, and the log says why.
TEST_F(StoreTest, ASpoiltHeaderIsKeptAsideAsItIsAndItsRowsCarriedOver)
{
    FillStore(File());
    std::string bytes = ReadBytes(File());
    bytes[47] = 0x14; // the schema format: SQLite refuses the file as of an unknown format
    WriteBytes(File(), bytes);
    WarningLines log;
    auto store = eng::SqliteKeyValueStore::Open(File(), "game");
    ASSERT_NE(store, nullptr);
    const auto aside = FilesStartingWith(m_dir, "store.db.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), bytes);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("schema format"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(std::to_string(kValues) + " readable values"), std::string::npos) << log.lines[0];
    EXPECT_TRUE(FilesStartingWith(m_dir, "store.db.mending").empty()); // the mended copy is gone
    for (int i = 0; i < kValues; ++i)
        EXPECT_EQ(store->Get(KeyOf(i)), ValueOf(i));
}

// The saves are the player's own: the store, its companions and every copy kept aside are readable by the user
// only, whatever the umask, and a store an older build left readable by all is closed up.
TEST_F(StoreTest, TheStoreAndEveryCopyAreReadableByTheUserOnly)
{
    const mode_t mask = umask(022);
    const auto mode = [](const fs::path& f) { return fs::status(f).permissions() & fs::perms::all; };
    const fs::perms userOnly = fs::perms::owner_read | fs::perms::owner_write;
    FillStore(File());
    {
        auto store = eng::SqliteKeyValueStore::Open(File(), "game");
        ASSERT_NE(store, nullptr);
        store->Set("k", "v");
        ASSERT_TRUE(store->Flush());
        for (const char* suffix : {"", "-wal", "-shm"})
        {
            const fs::path f = fs::path(File().string() + suffix);
            ASSERT_TRUE(fs::exists(f)) << f;
            EXPECT_EQ(mode(f), userOnly) << f;
        }
        const auto copy = store->KeepCopyAside();
        ASSERT_TRUE(copy);
        EXPECT_EQ(mode(*copy), userOnly);
    }
    fs::permissions(File(), fs::perms(0644));
    SpoilLeafPage(File());
    auto repaired = eng::SqliteKeyValueStore::Open(File(), "game");
    ASSERT_NE(repaired, nullptr);
    EXPECT_EQ(mode(File()), userOnly); // the fresh store
    for (const fs::path& aside : FilesStartingWith(m_dir, "store.db.damaged-"))
        EXPECT_EQ(mode(aside), userOnly) << aside;
    const fs::path old = m_dir / "old.db";
    {
        auto store = eng::SqliteKeyValueStore::Open(old, "game");
        ASSERT_NE(store, nullptr);
    }
    fs::permissions(old, fs::perms(0644));
    {
        auto store = eng::SqliteKeyValueStore::Open(old, "game");
        ASSERT_NE(store, nullptr);
    }
    EXPECT_EQ(mode(old), userOnly);
    umask(mask);
}

// A full disk: what was saved is still read (never a fresh, empty store in its place), the store says once that
// its saves will fail, and a save that cannot be written reports failure. The disk is a small memory file system
// in a mount namespace of the child's own, filled up after the store was written.
TEST_F(StoreTest, OnAFullDiskWhatWasSavedIsReadAndSavesFailAfterOneLine)
{
    enum Verdict : int
    {
        kOk = 0,
        kNoNamespace = 77, // this machine lets no test mount a file system
        kNotOpened = 1,
        kValuesLost = 2,
        kNotReadOnly = 3,
        kSaveClaimed = 4,
        kLines = 5,
        kRunningStoreLost = 6,
    };
    const fs::path disk = m_dir / "disk";
    fs::create_directories(disk);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0)
    {
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
            _exit(kNoNamespace);
        // Two saves on the disk: one the game left at its last quit, one the game is playing on when it fills.
        const fs::path file = disk / "store.db";
        const fs::path playing = disk / "playing.db";
        for (const fs::path& f : {file, playing})
        {
            auto store = eng::SqliteKeyValueStore::Open(f, "game");
            if (!store) _exit(kNotOpened);
            for (int i = 0; i < 20; ++i)
                store->Set(KeyOf(i), ValueOf(i));
            if (!store->Flush()) _exit(kNotOpened);
        }
        auto running = eng::SqliteKeyValueStore::Open(playing, "game");
        if (!running) _exit(kNotOpened);
        {
            std::ofstream fill(disk / "fill", std::ios::binary);
            const std::string chunk(4096, 'x');
            for (int i = 0; i < 1000 && fill; ++i)
                fill.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        }
        {
            WarningLines log;
            running->Set("during", std::string(300000, 'd'));
            if (running->Flush() || running->Flush()) _exit(kSaveClaimed);
            if (log.lines.size() != 1 || log.lines[0].find("progress cannot be saved") == std::string::npos)
                _exit(kLines);
            if (running->Get(KeyOf(3)) != ValueOf(3) || !running->Get("during")) _exit(kRunningStoreLost);
        }
        // The next start on the full disk.
        WarningLines log;
        auto store = eng::SqliteKeyValueStore::Open(file, "game");
        if (!store) _exit(kNotOpened);
        for (int i = 0; i < 20; ++i)
            if (store->Get(KeyOf(i)) != ValueOf(i)) _exit(kValuesLost);
        if (!store->IsReadOnly() || store->ReadOnlyLine().find("the disk is full") == std::string::npos)
            _exit(kNotReadOnly);
        store->Set("after", std::string(8000, 'a'));
        if (store->Flush() || store->Flush()) _exit(kSaveClaimed);
        if (!log.lines.empty()) _exit(kLines); // its owner says the read-only line, once
        _exit(kOk);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoNamespace) GTEST_SKIP() << "no mount namespace for a small disk here";
    EXPECT_EQ(WEXITSTATUS(status), kOk);
}

TEST_F(StoreTest, AReadThatFailsLaterCopiesTheFileAsideOnceAndIsNotTakenForAbsent)
{
    FillStore(File());
    auto store = eng::SqliteKeyValueStore::Open(File(), "game");
    ASSERT_NE(store, nullptr);
    // Damaged under the open store, where no check at open could see it.
    SpoilLeafPage(File());
    const std::string damaged = ReadBytes(File());

    WarningLines log;
    int unreadable = 0;
    for (int i = 0; i < kValues; ++i)
    {
        const eng::StoreRead read = store->Read(KeyOf(i));
        if (!read.Ok())
        {
            EXPECT_EQ(read.Error(), eng::StoreError::Unreadable);
            ++unreadable;
        }
        else
        {
            EXPECT_EQ(read.Value(), ValueOf(i));
        }
    }
    EXPECT_GT(unreadable, 1);
    ASSERT_EQ(log.lines.size(), 1u); // one line for the run, however many reads fail
    const auto aside = FilesStartingWith(m_dir, "store.db.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(log.lines[0].find("cannot be read"), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find(aside[0].string()), std::string::npos) << log.lines[0];
    EXPECT_EQ(ReadBytes(aside[0]), damaged);
    EXPECT_EQ(store->KeepCopyAside(), aside[0]); // nothing was written since: the same copy serves
}

TEST_F(StoreTest, NotADatabaseIsMovedAsideAsItIsAndAFreshStoreIsMade)
{
    const std::string garbage(4096, 'x');
    WriteBytes(File(), garbage);

    WarningLines log;
    auto store = eng::SqliteKeyValueStore::Open(File(), "game");
    ASSERT_NE(store, nullptr);
    const auto aside = FilesStartingWith(m_dir, "store.db.unreadable-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), garbage);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(aside[0].string()), std::string::npos) << log.lines[0];

    store->Set("k", "v");
    ASSERT_TRUE(store->Flush());
    store.reset();
    EXPECT_EQ(eng::SqliteKeyValueStore::Open(File(), "game")->Get("k"), "v");
}

struct Foreign
{
    const char* name;
    const char* sql; // makes the other program's database
    const char* table;
};

class ForeignDatabase : public StoreTest, public ::testing::WithParamInterface<Foreign>
{
};

TEST_P(ForeignDatabase, IsLeftByteIdenticalAndMovedAside)
{
    ASSERT_TRUE(Sql(File(), GetParam().sql));
    const std::string original = ReadBytes(File());
    const std::vector<std::string> tables = TableNames(File());

    WarningLines log;
    auto store = eng::SqliteKeyValueStore::Open(File(), "game");
    ASSERT_NE(store, nullptr);
    const auto aside = FilesStartingWith(m_dir, "store.db.foreign-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), original);
    EXPECT_EQ(TableNames(aside[0]), tables);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("another program's database"), std::string::npos) << log.lines[0];

    store->Set("k", "v");
    ASSERT_TRUE(store->Flush());
    store.reset();
    EXPECT_EQ(TableNames(File()), std::vector<std::string>{"kv"});
}

INSTANTIATE_TEST_SUITE_P(
    Schemas, ForeignDatabase,
    ::testing::Values(Foreign{"other_tables",
                              "CREATE TABLE players (name TEXT, score INT); INSERT INTO players VALUES ('a', 1);",
                              "players"},
                      Foreign{"kv_of_other_columns",
                              "CREATE TABLE kv (k TEXT PRIMARY KEY, v BLOB); INSERT INTO kv VALUES ('a', 1);", "kv"},
                      Foreign{"kv_beside_another_table",
                              "CREATE TABLE kv (namespace TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL,"
                              " PRIMARY KEY (namespace, key)) WITHOUT ROWID; CREATE TABLE extra (x);",
                              "extra"},
                      Foreign{"in_wal_mode",
                              "PRAGMA journal_mode=WAL; CREATE TABLE notes (t TEXT); INSERT INTO notes VALUES ('x');",
                              "notes"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- read-only file or folder --------------------------------------------------------------------------------------

constexpr int kCannotEnter = 77; // the test's folder lies where only its owner may go

// Runs body in a child process that cannot write what the test made (as "nobody" when the tests run as root, who
// may write anything); the child's exit code, 0 for success.
int RunWithoutWriteRights(const fs::path& dir, const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child == 0)
    {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        if (access(dir.c_str(), R_OK | X_OK) != 0) _exit(kCannotEnter);
        _exit(body());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 91;
    return WEXITSTATUS(status);
}

struct ReadOnlyCase
{
    const char* name;
    fs::perms folder;
    fs::perms file;
    const char* said; // in ReadOnlyLine
};

class ReadOnlyStore : public StoreTest, public ::testing::WithParamInterface<ReadOnlyCase>
{
};

TEST_P(ReadOnlyStore, IsStillReadAndItsSavesFailQuietlyAfterOneLine)
{
    FillStore(File());
    const std::string before = ReadBytes(File());
    fs::permissions(File(), GetParam().file);
    fs::permissions(m_dir, GetParam().folder);

    const int code = RunWithoutWriteRights(m_dir,
                                           [&]
                                           {
                                               WarningLines log;
                                               std::string line;
                                               {
                                                   auto store = eng::SqliteKeyValueStore::Open(File(), "game");
                                                   if (!store) return 1;
                                                   if (store->Get(KeyOf(7)) != ValueOf(7))
                                                       return 2; // progress is shown
                                                   if (!store->IsReadOnly()) return 3;
                                                   line = store->ReadOnlyLine();
                                                   store->Set(KeyOf(7), "changed");
                                                   if (store->Flush()) return 4; // a failure is not reported as success
                                                   if (store->Flush()) return 5; // nor the second time
                                                   // A second store on the file (the platform's preferences) reads too.
                                                   if (!eng::SqliteKeyValueStore::Open(File(), "platform_prefs"))
                                                       return 6;
                                               } // closing tries once more
                                               if (!log.lines.empty())
                                                   return 7; // the owner logs ReadOnlyLine once, nothing else is said
                                               return line.find(GetParam().said) != std::string::npos &&
                                                              line.find("saves will fail") != std::string::npos
                                                          ? 0
                                                          : 8;
                                           });
    fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add);
    if (code == kCannotEnter) GTEST_SKIP() << "another user cannot enter " << m_dir;
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBytes(File()), before);
}

INSTANTIATE_TEST_SUITE_P(Rights, ReadOnlyStore,
                         ::testing::Values(ReadOnlyCase{"folder", fs::perms(0555), fs::perms(0666), "its folder"},
                                           ReadOnlyCase{"file", fs::perms(0777), fs::perms(0444), "the file"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- a lock held by another program --------------------------------------------------------------------------------

TEST_F(StoreTest, SavesHeldOffByAnotherProgramsLockStayPendingAndAreWrittenWhenItGoes)
{
    auto store = eng::SqliteKeyValueStore::Open(File(), "game");
    ASSERT_NE(store, nullptr);
    store->Set("before", "1");
    ASSERT_TRUE(store->Flush());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO kv VALUES ('other', 'k', 'v');", nullptr, nullptr, nullptr),
        SQLITE_OK);

    WarningLines log;
    store->Set("progress", "42");
    EXPECT_FALSE(store->Flush()); // held off, not written, and it did not wait for the lock
    EXPECT_TRUE(store->IsWaitingForLock());
    store->Set("more", "43");
    EXPECT_FALSE(store->Flush());
    store->RetryPending();
    EXPECT_TRUE(store->IsWaitingForLock());
    EXPECT_EQ(store->Get("progress"), "42"); // the game still sees its own changes
    EXPECT_EQ(store->Get("before"), "1");    // and reads the store while the other holds its lock
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("locked by another program"), std::string::npos) << log.lines[0];

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    store->RetryPending();
    EXPECT_FALSE(store->IsWaitingForLock());
    EXPECT_FALSE(store->HasPendingChanges());

    auto reader = eng::SqliteKeyValueStore::Open(File(), "game");
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->Get("progress"), "42");
    EXPECT_EQ(reader->Get("more"), "43");
    EXPECT_EQ(eng::SqliteKeyValueStore::Open(File(), "other")->Get("k"), "v");
}

} // namespace
