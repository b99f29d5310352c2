#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Options.h"
#include "core/GameData.h"
#include "core/SecurityPlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "engine/storage/SqliteKeyValueStore.h"

namespace {

nlohmann::json RunHeadless(const std::filesystem::path& data, const std::filesystem::path& dump, int frames)
{
    m3::Options o;
    o.headless = true;
    o.frames = frames;
    o.dataDir = data.string();
    o.dumpState = dump.string();
    EXPECT_EQ(m3::RunApp(o), 0);
    std::ifstream in(dump);
    return nlohmann::json::parse(in, nullptr, false);
}

// The save record as the game reads it back from the data folder.
std::string StoredGameData(const std::filesystem::path& data)
{
    auto store = eng::SqliteKeyValueStore::Open(data / "m3.db", "game");
    const eng::Settings settings = eng::Settings::Load(M3_SOURCE_DIR "/assets/config/settings.json");
    const auto secrets = m3::SecurityPlayerPrefs::Secrets::FromSettings(settings);
    if (!store || !secrets) return "no store";
    m3::SecurityPlayerPrefs prefs(*store, *secrets);
    const auto record = m3::GameData::LoadData(prefs);
    return record ? record->ToJsonText() : "no save";
}

TEST(App, FirstStartPlaysStageOneAndTheNextGoesToTheMapKeepingTheSave)
{
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "m3-app-test";
    std::filesystem::remove_all(dir);
    const nlohmann::json first = RunHeadless(dir / "data", dir / "1.json", 300);
    EXPECT_EQ(first.value("state", ""), "ThreeMatch");
    EXPECT_EQ(first.value("frames", 0), 300);
    const nlohmann::json second = RunHeadless(dir / "data", dir / "2.json", 300);
    EXPECT_EQ(second.value("state", ""), "WorldMap");
    const nlohmann::json third = RunHeadless(dir / "data", dir / "3.json", 300);
    EXPECT_EQ(third["wallet"], second["wallet"]);
    const std::string saved = StoredGameData(dir / "data");
    EXPECT_NE(saved.find("\"GamePlayFirst\":false"), std::string::npos) << saved;
    RunHeadless(dir / "data", dir / "4.json", 300);
    EXPECT_EQ(StoredGameData(dir / "data"), saved);   // a run that plays nothing keeps the record as it was
    std::filesystem::remove_all(dir);
}

} // namespace
