/*
 * Checks how the save records become JSON, pass through the encrypted preferences into a store and
 * come back. The root record is stored under one entry and each stage record under its own, while
 * GameDataSave bundles both for transfer. Loading has three outcomes that must stay apart: no
 * entry, a usable entry whose impossible values are repaired with a log line, and an unusable
 * entry, which is backed up before defaults may replace it. The tests follow that order through
 * in-memory stores, a SQLite file and a store that records its operations.
 */
#include "core/GameData.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "PrefsFixture.h"
#include "core/GameDataSave.h"
#include "core/PlayerPrefsRecords.h"
#include "engine/storage/SqliteKeyValueStore.h"

namespace m3
{
namespace
{

using test::TestSecrets;

// The values set here differ from those of a fresh record, so a field lost on the way through the
// store shows up as its default.
GameData SampleData()
{
    GameData data;
    data.gameInfo.currentStage = 42;
    data.gameAsset.MyGold = 12345;
    data.gameAsset.MyStar = 17;
    data.gameAsset.MyReservesGold = 2900;
    data.gameAsset.ExchangesStar = 3;
    data.gameAsset.MyItemCnt = {0, 5, 11};
    data.gameAsset.CashItemCover = {false, true, false};
    data.gameOption.GamePlayFirst = false;
    data.gameOption.AdsFree = true;
    data.gameOption.Bg_Snd = false;
    data.gameAchivenment.ComboIndex = 2;
    data.gameAchivenment.BestScore = 98765;
    return data;
}

// Compares the four saved parts one by one, so a failure names the part. The stage map is left out
// because stage records are stored under entries of their own.
void ExpectSameRoot(const GameData& a, const GameData& b)
{
    EXPECT_EQ(a.gameInfo, b.gameInfo);
    EXPECT_EQ(a.gameAsset, b.gameAsset);
    EXPECT_EQ(a.gameOption, b.gameOption);
    EXPECT_EQ(a.gameAchivenment, b.gameAchivenment);
}

TEST(GameData, FreshRecordHasTheStartingValues)
{
    const GameData data;
    EXPECT_EQ(data.gameInfo.currentStage, 1);
    EXPECT_EQ(data.gameAsset.MyGold, 0);
    EXPECT_EQ(data.gameAsset.MyStar, 0);
    EXPECT_EQ(data.gameAsset.MyItemCnt, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(data.gameAsset.CashItemCover, (std::array<bool, 3>{true, true, true}));
    EXPECT_TRUE(data.gameOption.GamePlayFirst);
    EXPECT_TRUE(data.gameOption.Bg_Snd);
    EXPECT_TRUE(data.gameOption.Effect_Snd);
    EXPECT_FALSE(data.IsAdFree());
}

TEST(GameData, JsonKeepsDeclarationOrderAndLeavesTheRunMapOut)
{
    GameData data;
    // Gives the run map a record with a score. The expected text has no place for it, so writing
    // the map into the root record would fail the comparison.
    data.stageSaveDatas[3].m_bestScore = 10;
    // The whole text is compared, so a renamed, added or reordered field fails here. Such a change
    // also alters what existing saves are read against.
    EXPECT_EQ(data.ToJsonText(),
              "{\"gameInfo\":{\"currentStage\":1,\"playSeconds\":0},"
              "\"gameAsset\":{\"MyGold\":0,\"MyStar\":0,\"MyReservesGold\":0,\"ExchangesStar\":0,"
              "\"MyItemCnt\":[2,2,2],\"CashItemCover\":[true,true,true],\"FreeRewardnowindex\":0},"
              "\"gameOption\":{\"GamePlayFirst\":true,\"AdsFree\":false,\"RateRecodeChk\":false,\"Bg_Snd\":true,"
              "\"Effect_Snd\":true},"
              "\"gameAchivenment\":{\"ClearStageIndex\":0,\"StarIndex\":0,\"ComboIndex\":0,\"ClearPointIndex\":0,"
              "\"BestScore\":0}}");
}

TEST(GameData, MissingKeysKeepDefaultsAndListsReplaceThem)
{
    std::string error;
    // The text opens with a UTF-8 byte order mark, which must not stop the parser. A null part
    // keeps its defaults and an unknown key is ignored.
    const auto data = GameData::FromJsonText(
        "\xEF\xBB\xBF{\"gameAsset\":{\"MyGold\":9,\"MyItemCnt\":[7,8,9,10],\"CashItemCover\":[false]},"
        "\"gameOption\":null,\"unknown\":1}",
        error);
    ASSERT_TRUE(data.has_value()) << error;
    EXPECT_EQ(data->gameAsset.MyGold, 9);
    // The list in the text replaces the default list as a whole, even with four entries. The fixed
    // array below differs: one given value overwrites the first element and the other two stay
    // true.
    EXPECT_EQ(data->gameAsset.MyItemCnt, (std::vector<int>{7, 8, 9, 10}));
    EXPECT_EQ(data->gameAsset.CashItemCover, (std::array<bool, 3>{false, true, true}));
    EXPECT_EQ(data->gameInfo.currentStage, 1);
    EXPECT_TRUE(data->gameOption.Effect_Snd);
}

TEST(GameData, ImpossibleWalletValuesAreRepairedOnLoad)
{
    test::LogCapture log;
    std::string error;
    // Repairs keep the record usable: -50 coins become 0, 5000 in the piggy bank is cut to 3000,
    // and the booster count -1 becomes 0. The missing third count is filled with 0, not with the
    // starting 2.
    const auto data =
        GameData::FromJsonText("{\"gameAsset\":{\"MyGold\":-50,\"MyReservesGold\":5000,\"MyItemCnt\":[-1,4]}}", error);
    ASSERT_TRUE(data.has_value()) << error;
    EXPECT_EQ(data->gameAsset.MyGold, 0);
    EXPECT_EQ(data->gameAsset.MyReservesGold, 3000);
    EXPECT_EQ(data->gameAsset.MyItemCnt, (std::vector<int>{0, 4, 0}));
    EXPECT_GE(log.lines.size(), 3u);
}

TEST(GameData, SavedRecordReadsBackAfterTheStoreIsReopened)
{
    const std::filesystem::path dir = std::filesystem::path(M3_BINARY_DIR) / "test-data" / "core_save_reopen";
    // Removes what an earlier run left, so the values read below can only come from this run.
    std::filesystem::remove_all(dir);
    const GameData saved = SampleData();
    {
        // This store and its preferences are used only inside the block. The checks after it open
        // the file anew and so read what reached the disk.
        auto store = eng::SqliteKeyValueStore::Open(dir / "prefs.db", "game");
        ASSERT_NE(store, nullptr);
        SecurityPlayerPrefs prefs(*store, TestSecrets());
        ASSERT_TRUE(saved.SaveData(prefs));
        // A separate GameData is enough, since the stage record is saved under its own entry. This
        // object's root is not saved, so it does not overwrite the sample.
        GameData run;
        run.SSD_GetData(prefs, 12).SetBestScore(prefs, 777, true);
    }
    auto store = eng::SqliteKeyValueStore::Open(dir / "prefs.db", "game");
    ASSERT_NE(store, nullptr);
    SecurityPlayerPrefs prefs(*store, TestSecrets());
    const auto loaded = GameData::LoadData(prefs);
    ASSERT_TRUE(loaded.has_value());
    ExpectSameRoot(*loaded, saved);
    const auto stage = GameData::SSD_Load(prefs, 12);
    ASSERT_TRUE(stage.has_value());
    EXPECT_EQ(stage->m_stageIdx, 12);
    EXPECT_EQ(stage->m_bestScore, 777);
}

TEST(GameData, NoEntryGivesNoneWithoutBackupOrLog)
{
    eng::MemoryKeyValueStore store;
    SecurityPlayerPrefs prefs(store, TestSecrets());
    test::LogCapture log;
    EXPECT_FALSE(GameData::LoadData(prefs).has_value());
    // The stored text \"-1\" counts as no entry too: the load gives nothing, but makes no backup
    // and logs nothing, unlike a damaged entry.
    prefs.SetString("GameData", "-1");
    EXPECT_FALSE(GameData::LoadData(prefs).has_value());
    EXPECT_EQ(GameData::LoadOrNew(prefs).gameInfo.currentStage, 1);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_FALSE(store.Has(PlayerPrefsRecords::BackupStoreKey(prefs, "GameData", 1)));
}

// One way to damage the entry. The spoil function must leave a value under the stored name of
// \"GameData\", because the test reads it back before loading.
struct Unreadable
{
    const char* name;
    void (*spoil)(eng::MemoryKeyValueStore& store, SecurityPlayerPrefs& prefs);
};

class GameDataUnreadable : public ::testing::TestWithParam<Unreadable>
{
};

TEST_P(GameDataUnreadable, IsBackedUpBeforeDefaultsAreSaved)
{
    eng::MemoryKeyValueStore store;
    SecurityPlayerPrefs prefs(store, TestSecrets());
    GetParam().spoil(store, prefs);
    const std::string entry = prefs.StoredKeyName("GameData");
    // Taken in its raw stored form before the load, so that the backup can be compared with
    // exactly what was there.
    const std::string original = *store.Get(entry);

    test::LogCapture log;
    EXPECT_FALSE(GameData::LoadData(prefs).has_value());
    const std::string backup = PlayerPrefsRecords::BackupStoreKey(prefs, "GameData", 1);
    EXPECT_EQ(store.Get(backup), original);
    EXPECT_TRUE(log.Contains("\"GameData\" cannot be used"));
    EXPECT_TRUE(log.Contains("backup 1"));
    EXPECT_GE(store.FlushCount(), 1); // the backup is on disk before anything replaces the entry

    // Start-up goes on with defaults and saves them; the raw copy stays, and a second failed load adds no copy.
    GameData fresh = GameData::LoadOrNew(prefs);
    // LoadOrNew has just met the same damaged entry again and returned defaults. This save
    // overwrites the entry, after which only backup 1 still holds the original, and the last check
    // finds a record that loads.
    ASSERT_TRUE(fresh.SaveData(prefs));
    EXPECT_EQ(store.Get(backup), original);
    EXPECT_FALSE(store.Has(PlayerPrefsRecords::BackupStoreKey(prefs, "GameData", 2)));
    EXPECT_TRUE(GameData::LoadData(prefs).has_value());
}

// The first three cases damage the stored form itself. The other four go through SetString, so the
// entry decrypts and its digest matches, and only the JSON reading can reject it. The count
// 3000000000 is well-formed JSON but above the 32-bit maximum of 2147483647, so it is refused
// rather than cut down.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameDataUnreadable,
    ::testing::Values(Unreadable{"digest_mismatch",
                                 [](eng::MemoryKeyValueStore& store, SecurityPlayerPrefs& prefs)
                                 {
                                     // The text says 5 coins but the digest appended to it belongs
                                     // to a text with 6. Decryption works, so only the digest
                                     // comparison can notice.
                                     const std::string plain = "{\"gameAsset\":{\"MyGold\":5}}";
                                     store.Set(prefs.StoredKeyName("GameData"),
                                               prefs.Encrypt(plain + SecurityPlayerPrefs::MakeHash(
                                                                         "{\"gameAsset\":{\"MyGold\":6}}")));
                                 }},
                      Unreadable{"bad_base64", [](eng::MemoryKeyValueStore& store, SecurityPlayerPrefs& prefs)
                                 { store.Set(prefs.StoredKeyName("GameData"), "not base64!"); }},
                      Unreadable{"foreign_key",
                                 [](eng::MemoryKeyValueStore& store, SecurityPlayerPrefs& prefs)
                                 {
                                     // Saves a valid record with a different key, then moves its
                                     // stored value under the name that the tested preferences
                                     // look up. Taking the first element relies on the other store
                                     // holding just this one entry.
                                     eng::MemoryKeyValueStore other;
                                     SecurityPlayerPrefs foreign(other, test::OtherSecrets());
                                     SampleData().SaveData(foreign);
                                     store.Set(prefs.StoredKeyName("GameData"), other.All().begin()->second);
                                 }},
                      Unreadable{"wrong_type", [](eng::MemoryKeyValueStore&, SecurityPlayerPrefs& prefs)
                                 { prefs.SetString("GameData", "{\"gameAsset\":{\"MyGold\":\"lots\"}}"); }},
                      Unreadable{"part_not_an_object", [](eng::MemoryKeyValueStore&, SecurityPlayerPrefs& prefs)
                                 { prefs.SetString("GameData", "{\"gameInfo\":[1]}"); }},
                      Unreadable{"count_beyond_32_bits", [](eng::MemoryKeyValueStore&, SecurityPlayerPrefs& prefs)
                                 { prefs.SetString("GameData", "{\"gameAsset\":{\"MyItemCnt\":[1,2,3000000000]}}"); }},
                      Unreadable{"not_json", [](eng::MemoryKeyValueStore&, SecurityPlayerPrefs& prefs)
                                 { prefs.SetString("GameData", "{\"gameInfo\":"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameData, UnreadableStageRecordIsBackedUpToo)
{
    eng::MemoryKeyValueStore store;
    SecurityPlayerPrefs prefs(store, TestSecrets());
    // Valid JSON, but an array where a record has to be an object.
    prefs.SetString("SSD_4", "[]");
    GameData data;
    // The caller still gets a usable record: a fresh one that carries the requested stage number,
    // while the damaged text goes to the backup.
    StageSaveData& stage = data.SSD_GetData(prefs, 4);
    EXPECT_EQ(stage.m_stageIdx, 4);
    EXPECT_EQ(stage.m_totalPlayCnt, 0);
    EXPECT_TRUE(store.Has(PlayerPrefsRecords::BackupStoreKey(prefs, "SSD_4", 1)));
}

TEST(GameData, UnusableEntryHasTheStoreFileCopiedAsideBeforeAnythingIsWritten)
{
    test::RecordingStore store;
    SecurityPlayerPrefs prefs(store, TestSecrets());
    prefs.SetString("GameData", "{\"gameInfo\":[1]}");
    // SetString has recorded operations of its own. Without this the first entry would be that
    // write, not the first thing the load does.
    store.ops.clear();

    test::LogCapture log;
    EXPECT_FALSE(GameData::LoadData(prefs).has_value());
    // Stops the test here if nothing was recorded, since front() on an empty list is undefined.
    ASSERT_FALSE(store.ops.empty());
    EXPECT_EQ(store.ops.front(), "copy aside");
    EXPECT_EQ(std::count(store.ops.begin(), store.ops.end(), "copy aside"), 1);
    EXPECT_TRUE(log.Contains("the store is copied to store.db.damaged-copy"));

    // The same damage found again at the next start is kept already: no second copy.
    store.ops.clear();
    // The entry is still the damaged one, as loading does not replace it. The load fails again but
    // recognises the existing backup.
    EXPECT_FALSE(GameData::LoadData(prefs).has_value());
    EXPECT_EQ(std::count(store.ops.begin(), store.ops.end(), "copy aside"), 0);
    EXPECT_TRUE(log.Contains("already kept as backup 1"));
}

TEST(GameData, AStoreThatCannotBeReadIsNotTakenForAFirstStart)
{
    test::RecordingStore store;
    SecurityPlayerPrefs prefs(store, TestSecrets());
    // Accepts any text, so the outcomes below depend on reading the store and not on parsing.
    const auto parse = [](std::string_view, std::string&) { return true; };
    EXPECT_EQ(PlayerPrefsRecords::LoadText(prefs, "GameData", parse), PlayerPrefsRecords::Outcome::Absent);

    store.unreadable = true;
    test::LogCapture log;
    const auto read = prefs.ReadSecurityValue("GameData");
    ASSERT_FALSE(read.Ok());
    EXPECT_EQ(read.Error(), PrefsReadError::StoreUnreadable);
    // Absent would let the caller treat this as a first start and save defaults over a record that
    // may still exist. Unusable keeps the two cases apart.
    EXPECT_EQ(PlayerPrefsRecords::LoadText(prefs, "GameData", parse), PlayerPrefsRecords::Outcome::Unusable);
    EXPECT_TRUE(log.Contains("\"GameData\" cannot be read"));
    // The recorded operations include copying aside, so this also shows that a store that fails
    // its reads is not copied.
    EXPECT_TRUE(store.ops.empty()); // nothing written over what may still be there
    EXPECT_EQ(prefs.GetInt("CurrenLanguage", 4), 4);
}

// One saved value and what it must become. The field function picks the record type to parse and
// the member to return, so one test body serves root and stage records alike.
struct OutOfRange
{
    const char* name;
    const char* json;
    int (*field)(const std::string& json, std::string& error); // the value after loading, -999 when it did not load
    int expected;
    bool logged;
};

// -999 marks a text that did not load. No case expects it, so a failed load cannot pass for a
// repaired value.
int LoadedStage(const std::string& json, std::string& error)
{
    const auto data = GameData::FromJsonText(json, error);
    return data ? data->gameInfo.currentStage : -999;
}

int LoadedStars(const std::string& json, std::string& error)
{
    const auto stage = StageSaveData::FromJsonText(json, error);
    return stage ? stage->m_bestStartCnt : -999;
}

int LoadedPlays(const std::string& json, std::string& error)
{
    const auto stage = StageSaveData::FromJsonText(json, error);
    return stage ? stage->m_totalPlayCnt : -999;
}

class SavedValueOutOfRange : public ::testing::TestWithParam<OutOfRange>
{
};

TEST_P(SavedValueOutOfRange, IsBroughtToWhatTheGameCanShowWithALogLine)
{
    test::LogCapture log;
    std::string error;
    EXPECT_EQ(GetParam().field(GetParam().json, error), GetParam().expected) << error;
    // Exactly one line for a repaired value and none for a value in range, so an untouched save
    // does not fill the log.
    EXPECT_EQ(log.lines.size(), GetParam().logged ? 1u : 0u);
}

// The ranges shown are 1 to 300 for the stage, 0 to 3 for stars and 0 upwards for plays. For
// example, stage 2147483647 becomes 300 with a log line, while 300 itself passes without one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedValueOutOfRange,
    ::testing::Values(OutOfRange{"stage_max_int", "{\"gameInfo\":{\"currentStage\":2147483647}}", LoadedStage, 300,
                                 true},
                      OutOfRange{"stage_zero", "{\"gameInfo\":{\"currentStage\":0}}", LoadedStage, 1, true},
                      OutOfRange{"stage_last", "{\"gameInfo\":{\"currentStage\":300}}", LoadedStage, 300, false},
                      OutOfRange{"stars_99", "{\"m_stageIdx\":3,\"m_bestStartCnt\":99}", LoadedStars, 3, true},
                      OutOfRange{"stars_negative", "{\"m_bestStartCnt\":-2}", LoadedStars, 0, true},
                      OutOfRange{"stars_three", "{\"m_bestStartCnt\":3}", LoadedStars, 3, false},
                      OutOfRange{"plays_negative", "{\"m_totalPlayCnt\":-7}", LoadedPlays, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StageSaveData, CountersAndBestValuesSaveOnlyWhenAskedAndRaised)
{
    eng::MemoryKeyValueStore store;
    SecurityPlayerPrefs prefs(store, TestSecrets());
    GameData data;
    StageSaveData& stage = data.SSD_GetData(prefs, 7);
    // Both calls give the same object, so changes made through the reference are changes to the
    // record held in data.
    EXPECT_EQ(&stage, &data.SSD_GetData(prefs, 7));
    EXPECT_FALSE(store.Has(prefs.StoredKeyName("SSD_7"))); // a new record is not written by itself

    EXPECT_EQ(stage.TotalPlayCntPlus(prefs, false), 1);
    EXPECT_EQ(store.FlushCount(), 0);
    EXPECT_EQ(stage.TotalPlayCntPlus(prefs, true), 2);
    EXPECT_EQ(stage.TotalClearCntPlus(prefs, true), 1);
    EXPECT_EQ(stage.TotalFailCntPlus(prefs, true), 1);
    // Four counter calls were made but only three asked for a save, hence three flushes.
    EXPECT_EQ(store.FlushCount(), 3);

    stage.SetBestScore(prefs, 1000, true);
    const int flushes = store.FlushCount();
    // 900 does not beat 1000, and 0 stars do not beat 0, so neither call changes or saves anything
    // although both ask for it.
    stage.SetBestScore(prefs, 900, true);
    stage.SetBestStarCount(prefs, 0, true);
    EXPECT_EQ(stage.m_bestScore, 1000);
    EXPECT_EQ(store.FlushCount(), flushes);
    stage.SetBestStarCount(prefs, 2, false);
    EXPECT_EQ(stage.m_bestStartCnt, 2);
    EXPECT_EQ(store.FlushCount(), flushes);

    // True adds a failure and false sets the count back to 0, so this counts failures in a row:
    // two here, then none.
    stage.SetFailCount(prefs, true, false);
    stage.SetFailCount(prefs, true, false);
    EXPECT_EQ(stage.m_failCnt, 2);
    // Saving writes the whole record. The star count of 2, raised earlier without a save, reaches
    // the store here, which is why the stored copy equals the live one below.
    stage.SetFailCount(prefs, false, true);
    EXPECT_EQ(stage.m_failCnt, 0);

    const auto stored = GameData::SSD_Load(prefs, 7);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, stage);
}

TEST(GameDataSave, CarriesTheRunsStageRecordsAndAppliesThem)
{
    eng::MemoryKeyValueStore store;
    SecurityPlayerPrefs prefs(store, TestSecrets());
    GameData data = SampleData();
    // Each returned reference is used at once and not kept. The two stages get different fields,
    // so a mix-up between the records would show at the end.
    data.SSD_GetData(prefs, 7).m_bestScore = 70;
    data.SSD_GetData(prefs, 2).m_bestStartCnt = 3;

    const GameDataSave bundle(data);
    ASSERT_TRUE(bundle.stageSaveDatas.has_value());
    ASSERT_EQ(bundle.stageSaveDatas->size(), 2u);

    std::string error;
    const auto read = GameDataSave::FromJsonText(bundle.ToJsonText(), error);
    ASSERT_TRUE(read.has_value()) << error;
    ASSERT_TRUE(read->gameData.has_value());
    ExpectSameRoot(*read->gameData, data);
    ASSERT_EQ(read->stageSaveDatas->size(), 2u);

    // A second, empty store, so what is loaded from it can only have been written by
    // SavePlayerPrefs.
    eng::MemoryKeyValueStore other;
    SecurityPlayerPrefs target(other, TestSecrets());
    ASSERT_TRUE(read->SavePlayerPrefs(target));
    ExpectSameRoot(*GameData::LoadData(target), data);
    EXPECT_EQ(GameData::SSD_Load(target, 7)->m_bestScore, 70);
    EXPECT_EQ(GameData::SSD_Load(target, 2)->m_bestStartCnt, 3);

    // Both parts of the bundle are optional. An absent part stays absent when written back,
    // instead of turning into a default record that could overwrite a real one.
    const auto empty = GameDataSave::FromJsonText("{}", error);
    ASSERT_TRUE(empty.has_value());
    EXPECT_FALSE(empty->gameData.has_value());
    EXPECT_EQ(empty->ToJsonText(), "{}");
    // One wrong type inside a single stage record rejects the whole bundle, so nothing is applied
    // in part.
    EXPECT_FALSE(GameDataSave::FromJsonText("{\"stageSaveDatas\":[{\"m_bestScore\":\"x\"}]}", error).has_value());
}

} // namespace
} // namespace m3
