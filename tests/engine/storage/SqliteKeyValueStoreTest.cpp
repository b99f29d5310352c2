/*
 * Tests the key-value store on real files: changes are visible through the same store at once,
 * reach the file on Flush or on closing, and stay within their namespace. The usual path is to
 * open, change, flush and close a store, then open the file again, so that the final checks read
 * what was saved and not what the first object remembered. StoreTest gives each test its own
 * folder and the path of the file in it.
 */
#include "engine/storage/SqliteKeyValueStore.h"

#include "StoreFixture.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace
{

using eng::test::StoreTest;

TEST_F(StoreTest, FlushedValueSurvivesAKilledProcess)
{
    // The child reports through exit codes, because a failed assertion in its copy of the process
    // would not reach the parent's test result. It leaves with _exit, so it never returns into the
    // test runner.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0)
    {
        auto store = eng::SqliteKeyValueStore::Open(File(), "prefs");
        if (!store) _exit(3);
        store->Set("GameData", "{\"coin\":120}");
        if (!store->Flush()) _exit(4);
        kill(getpid(), SIGKILL); // no destructor, no close: only what Flush put on disk remains
        _exit(5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A normal exit means the child never got killed: code 3 is a failed open, 4 a failed flush
    // and 5 a kill that did not take effect.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    auto reopened = eng::SqliteKeyValueStore::Open(File(), "prefs");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Get("GameData"), "{\"coin\":120}");
}

TEST_F(StoreTest, ChangesShowAtOnceAndPersistAfterFlush)
{
    // Quotes and SQL in keys and values must be stored as they are.
    const std::string oddKey = "k'); DROP TABLE kv; --";
    // The two hex escapes are the UTF-8 bytes of é, so text beyond ASCII is covered too.
    const std::string oddValue = "\"quoted\" 'single' \xC3\xA9 |";
    {
        auto store = eng::SqliteKeyValueStore::Open(File(), "prefs");
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->Has("a"));
        store->Set("a", "1");
        store->Set("b", "2");
        store->Set(oddKey, oddValue);
        store->Set("empty", "");
        store->Delete("b");
        // Deleting a key that does not exist must not make the flush fail.
        store->Delete("never-written");
        EXPECT_EQ(store->Get("a"), "1");
        EXPECT_FALSE(store->Has("b"));
        ASSERT_TRUE(store->Flush());

        // From here the changes hit rows that are already in the file: one is overwritten, and one
        // is deleted, flushed and then written again.
        store->Set("a", "overwritten");
        store->Delete(oddKey);
        EXPECT_EQ(store->Get("a"), "overwritten");
        EXPECT_FALSE(store->Has(oddKey));
        ASSERT_TRUE(store->Flush());
        store->Set(oddKey, oddValue);
        ASSERT_TRUE(store->Flush());
    }
    auto store = eng::SqliteKeyValueStore::Open(File(), "prefs");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Get("a"), "overwritten");
    EXPECT_EQ(store->Get("b"), std::nullopt);
    EXPECT_EQ(store->Get(oddKey), oddValue);
    EXPECT_EQ(store->Get("empty"), ""); // an empty value is present, not missing
}

TEST_F(StoreTest, DeleteAllThenSetKeepsOnlyTheNewKeys)
{
    auto store = eng::SqliteKeyValueStore::Open(File(), "prefs");
    ASSERT_NE(store, nullptr);
    store->Set("old1", "x");
    store->Set("old2", "y");
    ASSERT_TRUE(store->Flush());

    store->DeleteAll();
    EXPECT_FALSE(store->Has("old1")); // hidden before the flush too
    // Set after DeleteAll but saved by the same flush, so the store must keep the order of the
    // two: clearing last would lose this key.
    store->Set("new", "z");
    ASSERT_TRUE(store->Flush());
    store.reset();

    auto reopened = eng::SqliteKeyValueStore::Open(File(), "prefs");
    ASSERT_NE(reopened, nullptr);
    EXPECT_FALSE(reopened->Has("old1"));
    EXPECT_FALSE(reopened->Has("old2"));
    EXPECT_EQ(reopened->Get("new"), "z");
}

TEST_F(StoreTest, NamespacesInOneFileAreSeparate)
{
    auto game = eng::SqliteKeyValueStore::Open(File(), "prefs");
    auto platform = eng::SqliteKeyValueStore::Open(File(), "platform_prefs");
    ASSERT_NE(game, nullptr);
    ASSERT_NE(platform, nullptr);

    // Both hold unflushed changes at the same time; neither may lock the other out of its flush.
    game->Set("key", "game");
    platform->Set("key", "platform");
    platform->Set("only-platform", "1");
    // The store opened second flushes first, while the other still has its change pending; then
    // the other follows.
    ASSERT_TRUE(platform->Flush());
    ASSERT_TRUE(game->Flush());
    EXPECT_FALSE(game->Has("only-platform"));

    // Clears one namespace only; the same key in the other one must keep its value.
    game->DeleteAll();
    ASSERT_TRUE(game->Flush());
    EXPECT_FALSE(game->Has("key"));
    EXPECT_EQ(platform->Get("key"), "platform");
    game.reset();
    platform.reset();

    auto reopened = eng::SqliteKeyValueStore::Open(File(), "platform_prefs");
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Get("key"), "platform");
    EXPECT_EQ(reopened->Get("only-platform"), "1");
}

TEST_F(StoreTest, ClosingSavesPendingChanges)
{
    {
        // No Flush here: leaving the block destroys the store, and that alone must write the
        // change.
        auto store = eng::SqliteKeyValueStore::Open(File(), "prefs");
        ASSERT_NE(store, nullptr);
        store->Set("quit", "saved on close");
    }
    auto store = eng::SqliteKeyValueStore::Open(File(), "prefs");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Get("quit"), "saved on close");
}

TEST_F(StoreTest, CreatesAMissingDataFolder)
{
    namespace fs = std::filesystem;
    // The fixture creates only m_dir, so Open has to make both "a" and "b" itself.
    const fs::path nested = m_dir / "a" / "b" / "store.db";
    auto store = eng::SqliteKeyValueStore::Open(nested, "prefs");
    ASSERT_NE(store, nullptr);
    store->Set("k", "v");
    ASSERT_TRUE(store->Flush());
    EXPECT_TRUE(fs::is_regular_file(nested));
}

} // namespace
