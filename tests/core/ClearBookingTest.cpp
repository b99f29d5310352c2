#include "core/ClearBooking.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/GameData.h"
#include "core/PrefsFixture.h"
#include "engine/storage/SqliteKeyValueStore.h"

namespace m3::test
{
namespace
{

ClearBooking::Request Clear(int stage, int score, long long star2 = 1000, long long star3 = 3000, int lastStage = 10)
{
    ClearBooking::Request r;
    r.stage = stage;
    r.score = score;
    r.scoreStar2 = star2;
    r.scoreStar3 = star3;
    r.lastStage = lastStage;
    return r;
}

TEST(ClearBooking, CoinsStarsAndPiggyBankFollowThePreviousBest)
{
    struct Case
    {
        const char* name;
        int beforeStars, beforeScore, reserveBefore;
        int score;
        long long star2, star3;
        int coins, stars, reserveAfter, bestScore, bestStars, starsOfClear;
    };
    const Case cases[] = {
        {"first clear, three stars", 0, 0, 0, 5000, 1000, 3000, 30, 3, 300, 5000, 3, 3},
        {"two-star stage replayed to three", 2, 4000, 0, 5000, 1000, 3000, 15, 1, 100, 5000, 3, 3},
        {"three-star stage replayed lower", 3, 9000, 0, 5000, 1000, 3000, 0, 0, 0, 9000, 3, 3},
        {"third threshold met, second not", 0, 0, 0, 4000, 6000, 3000, 15, 2, 200, 4000, 2, 2},
        {"one star", 1, 100, 0, 200, 1000, 3000, 0, 0, 0, 200, 1, 1},
        {"first clear, one star", 0, 0, 0, 200, 1000, 3000, 5, 1, 100, 200, 1, 1},
        {"the piggy bank stops at 3000", 1, 100, 2950, 2000, 1000, 3000, 10, 1, 3000, 2000, 2, 2},
    };
    for (const Case& c : cases)
    {
        eng::MemoryKeyValueStore store;
        SecurityPlayerPrefs prefs{store, TestSecrets()};
        GameData data;
        StageSaveData& ssd = data.SSD_GetData(prefs, 7);
        ssd.m_bestStartCnt = c.beforeStars;
        ssd.m_bestScore = c.beforeScore;
        data.gameAsset.MyReservesGold = c.reserveBefore;
        const ClearBooking b = ClearBooking::Book(data, prefs, Clear(7, c.score, c.star2, c.star3));
        EXPECT_EQ(b.starCnt, c.starsOfClear) << c.name;
        EXPECT_EQ(b.totalRewardGold, c.coins) << c.name;
        EXPECT_EQ(data.gameAsset.MyGold, c.coins) << c.name;
        EXPECT_EQ(data.gameAsset.MyStar, c.stars) << c.name;
        EXPECT_EQ(b.newStars, c.stars) << c.name;
        EXPECT_EQ(data.gameAsset.MyReservesGold, c.reserveAfter) << c.name;
        EXPECT_EQ(b.beforeReservesCoin, c.reserveBefore) << c.name;
        // What was booked is in the store, not only in memory.
        const auto saved = GameData::SSD_Load(prefs, 7);
        ASSERT_TRUE(saved) << c.name;
        EXPECT_EQ(saved->m_bestScore, c.bestScore) << c.name;
        EXPECT_EQ(saved->m_bestStartCnt, c.bestStars) << c.name;
        const auto root = GameData::LoadData(prefs);
        ASSERT_TRUE(root) << c.name;
        EXPECT_EQ(root->gameAsset.MyGold, c.coins) << c.name;
        EXPECT_EQ(root->gameAsset.MyReservesGold, c.reserveAfter) << c.name;
    }
}

// The stage record and the map's progress: the record keeps the better score and stars, counts the play and the
// clear and ends the failure streak; only the newest stage opens the next one, and never past the map's last stage
// or from the editor. Record and root go out in one flush.
TEST(ClearBooking, TheRecordKeepsItsBestAndOnlyTheNewestStageOpensTheNextOne)
{
    struct Case
    {
        const char* name;
        int current; // the map's stage before the clear
        int stage;
        int score;
        bool fromEditor;
        int bestScore, bestStars; // the record afterwards
        int next;                 // the map's stage afterwards
    };
    // The record of the stage holds 800 points, 2 stars and a failure streak of 4 before each clear; the map's last
    // stage is 10; 3000 points make three stars, 500 one.
    const Case cases[] = {
        {"a better clear raises both and opens the next stage", 5, 5, 3000, false, 3000, 3, 6},
        {"a worse clear keeps the best of each", 5, 5, 500, false, 800, 2, 6},
        {"replaying an earlier stage leaves the map where it was", 8, 5, 3000, false, 3000, 3, 8},
        {"the last stage opens nothing past it", 10, 10, 3000, false, 3000, 3, 10},
        {"a stage played from the editor opens nothing", 5, 5, 3000, true, 3000, 3, 5},
    };
    for (const Case& c : cases)
    {
        eng::MemoryKeyValueStore store;
        SecurityPlayerPrefs prefs(store, TestSecrets());
        {
            GameData before;
            StageSaveData& record = before.SSD_GetData(prefs, c.stage);
            record.m_bestScore = 800;
            record.m_bestStartCnt = 2;
            record.m_failCnt = 4;
            record.m_totalPlayCnt = 6;
            record.m_totalClearCnt = 1;
            ASSERT_TRUE(record.Save(prefs));
        }
        GameData data;
        data.gameInfo.currentStage = c.current;
        ClearBooking::Request clear = Clear(c.stage, c.score);
        clear.fromEditor = c.fromEditor;
        const int flushes = store.FlushCount();
        const ClearBooking b = ClearBooking::Book(data, prefs, clear);
        EXPECT_TRUE(b.saved) << c.name;
        EXPECT_EQ(store.FlushCount(), flushes + 1) << c.name;
        EXPECT_EQ(b.opensNext, c.next != c.current) << c.name;
        EXPECT_EQ(b.plays, 7) << c.name;
        EXPECT_EQ(b.clears, 2) << c.name;

        // What a later run reads back from the store, not only what this run holds.
        const auto root = GameData::LoadData(prefs);
        ASSERT_TRUE(root.has_value()) << c.name;
        EXPECT_EQ(root->gameInfo.currentStage, c.next) << c.name;
        const auto record = GameData::SSD_Load(prefs, c.stage);
        ASSERT_TRUE(record.has_value()) << c.name;
        EXPECT_EQ(record->m_bestScore, c.bestScore) << c.name;
        EXPECT_EQ(record->m_bestStartCnt, c.bestStars) << c.name;
        EXPECT_EQ(record->m_failCnt, 0) << c.name;
        EXPECT_EQ(record->m_totalPlayCnt, 7) << c.name;
        EXPECT_EQ(record->m_totalClearCnt, 2) << c.name;
    }
}

// ---- A kill in the middle of a booking -----------------------------------------------------------------------

struct Snapshot
{
    int currentStage, coins, stars, reserve, bestScore, bestStars, plays;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

void PrintTo(const Snapshot& s, std::ostream* os)
{
    *os << "{stage " << s.currentStage << ", coins " << s.coins << ", stars " << s.stars << ", reserve " << s.reserve
        << ", best " << s.bestScore << "/" << s.bestStars << ", plays " << s.plays << "}";
}

constexpr int kStage = 4;

class BookingKill : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() / ("m3-booking-kill-" + std::to_string(getpid()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // A player on stage 4 with 40 coins, 6 stars and 2,950 piggy-bank coins, who has cleared stage 4 with one star.
    std::filesystem::path Seed(int n)
    {
        const std::filesystem::path file = m_dir / ("m3-" + std::to_string(n) + ".db");
        auto store = eng::SqliteKeyValueStore::Open(file, "game");
        EXPECT_NE(store, nullptr);
        SecurityPlayerPrefs prefs(*store, TestSecrets());
        GameData data;
        data.gameInfo.currentStage = kStage;
        data.gameAsset.MyGold = 40;
        data.gameAsset.MyStar = 6;
        data.gameAsset.MyReservesGold = 2950;
        StageSaveData& record = data.SSD_GetData(prefs, kStage);
        record.m_bestScore = 500;
        record.m_bestStartCnt = 1;
        record.m_totalPlayCnt = 3;
        EXPECT_TRUE(record.Save(prefs));
        EXPECT_TRUE(data.SaveData(prefs));
        return file;
    }

    static Snapshot Read(const std::filesystem::path& file)
    {
        auto store = eng::SqliteKeyValueStore::Open(file, "game");
        if (!store) return {};
        SecurityPlayerPrefs prefs(*store, TestSecrets());
        const GameData data = GameData::LoadOrNew(prefs);
        const StageSaveData record = GameData::SSD_Load(prefs, kStage).value_or(StageSaveData{});
        return {data.gameInfo.currentStage, data.gameAsset.MyGold, data.gameAsset.MyStar, data.gameAsset.MyReservesGold,
                record.m_bestScore,         record.m_bestStartCnt, record.m_totalPlayCnt};
    }

    // Books a three-star clear of stage 4 on the store; with killAt > 0 the process ends at that write.
    static void Book(const std::filesystem::path& file, int killAt, int* writes)
    {
        auto store = eng::SqliteKeyValueStore::Open(file, "game");
        if (!store) return;
        SecurityPlayerPrefs prefs(*store, TestSecrets());
        GameData data = GameData::LoadOrNew(prefs);
        int count = 0;
        const eng::StoreFaultHook hook = [&count, killAt](std::string_view)
        {
            if (++count == killAt) _exit(kKilled);
        };
        store->SetFaultHook(hook);
        prefs.SetFaultHook(hook);
        (void)ClearBooking::Book(data, prefs, Clear(kStage, 5000));
        if (writes) *writes = count;
    }

    static constexpr int kKilled = 42;
    std::filesystem::path m_dir;
};

// Whatever write of a booking the process dies at, the store holds the clear whole or not at all: never the stage
// record's stars without their coins, nor the next stage opened without the record.
TEST_F(BookingKill, AKillAtAnyWriteKeepsTheWholeBookingOrNoneOfIt)
{
    const Snapshot before{kStage, 40, 6, 2950, 500, 1, 3};
    const Snapshot after{kStage + 1, 40 + 10 + 15, 6 + 2, 3000, 5000, 3, 4};
    ASSERT_EQ(Read(Seed(0)), before);

    int writes = 0;
    const std::filesystem::path whole = Seed(1);
    Book(whole, 0, &writes);
    ASSERT_EQ(Read(whole), after);
    ASSERT_GE(writes, 4); // the encrypted sets, the flush, the rows and the commit

    bool sawNone = false;
    bool sawWhole = false;
    for (int k = 1; k <= writes; ++k)
    {
        SCOPED_TRACE("killed at write " + std::to_string(k) + " of " + std::to_string(writes));
        const std::filesystem::path file = Seed(k + 1);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0)
        {
            Book(file, k, nullptr);
            _exit(0); // not killed: a fault in the count
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), kKilled);
        const Snapshot found = Read(file);
        EXPECT_TRUE(found == before || found == after) << ::testing::PrintToString(found);
        sawNone = sawNone || found == before;
        sawWhole = sawWhole || found == after;
    }
    // The kills reach both sides of the commit.
    EXPECT_TRUE(sawNone);
    EXPECT_TRUE(sawWhole);
}

} // namespace
} // namespace m3::test
