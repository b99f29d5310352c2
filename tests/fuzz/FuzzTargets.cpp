#include "FuzzTargets.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/InputScript.h"
#include "core/GameData.h"
#include "core/SecurityPlayerPrefs.h"
#include "core/TableDataManager.h"
#include "engine/core/Log.h"
#include "engine/input/InputQueue.h"
#include "engine/platform/Settings.h"
#include "engine/storage/KeyValueStore.h"
#include "stage/DataManager.h"
#include "stage/ZipManager.h"

namespace m3::fuzz
{
namespace
{

std::string_view Text(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// Every rejected input logs a line: millions of them would drown the run and slow it down.
void Silence()
{
    static const bool silenced = []
    {
        eng::SetLogSink([](eng::LogLevel, std::string_view, std::string_view) {});
        return true;
    }();
    (void)silenced;
}

} // namespace

int StageLoader(const std::uint8_t* data, std::size_t size)
{
    Silence();
    std::string_view text = Text(data, size);
    std::string unzipped;
    if (text.starts_with("PK"))
    {
        // The packed form, opened with the archive password setting the game uses.
        static const std::string zipCode =
            eng::Settings::Load(M3_SOURCE_DIR "/assets/config/settings.json").GetOr("zipCode", "");
        auto entry = ZipManager::UnZipText(text, zipCode);
        if (!entry) return 0;
        unzipped = std::move(entry.Value());
        text = unzipped;
    }
    if (auto stage = DataManager::Deserialize<Stage>(text))
    {
        // What loads must also write: the editor saves what it loaded.
        (void)DataManager::Serialize(stage.Value());
        stage.Value().CreateGravity();
    }
    if (auto mystery = DataManager::Deserialize<MysteryData>(text)) mystery.Value().InitTotal();
    if (auto tree = DataManager::Deserialize<S_TreeData>(text)) tree.Value().InitTotal();
    return 0;
}

int TableParser(const std::uint8_t* data, std::size_t size)
{
    Silence();
    const std::string_view text = Text(data, size);
    TableDataManager tables;
    tables.Load_LocalizingTable(text);
    tables.Load_Shop(text);
    tables.Load_DailyReward(text);
    tables.Load_BuyGold(text);
    tables.Load_Achivement(text);
    tables.Load_FreeBoxReward(text);
    tables.Load_Configs(text);
    tables.Load_AnimalSkin(text);
    // A look-up walks the table from its start: a few rows show the text path without making a run quadratic.
    const std::size_t lookUps = std::min<std::size_t>(tables.m_LocalizingData.size(), 16);
    for (std::size_t i = 0; i < lookUps; ++i)
        (void)tables.GetLocalizeText(tables.m_LocalizingData[i].index);
    return 0;
}

int StoreDecoder(const std::uint8_t* data, std::size_t size)
{
    Silence();
    static eng::MemoryKeyValueStore store;
    static SecurityPlayerPrefs prefs(store,
                                     []
                                     {
                                         SecurityPlayerPrefs::Secrets s;
                                         s.keyA = "FuzzKeyA0123456789abcdefghijABCDEFGHIJ";
                                         s.keyB = "fuzzkeyb0123456789abcdefghijkl";
                                         s.salt = {1, 2, 3, 4, 5, 6, 7, 8};
                                         return s;
                                     }());
    store.DeleteAll();
    // A text that starts like a record is stored through the cipher, so the record readers see it whole; anything
    // else is taken as the stored form itself and meets the decoder first.
    const std::string_view text = Text(data, size);
    const bool isRecord = !text.empty() && (text.front() == '{' || text.front() == '[');
    for (const std::string_view key : {std::string_view("GameData"), std::string_view("SSD_1")})
    {
        if (isRecord)
            prefs.SetString(key, text);
        else
            store.Set(prefs.StoredKeyName(key), text);
    }
    if (auto loaded = GameData::LoadData(prefs)) (void)loaded->ToJsonText();
    (void)GameData::SSD_Load(prefs, 1);
    return 0;
}

int ScriptParser(const std::uint8_t* data, std::size_t size)
{
    Silence();
    InputScript script = InputScript::Parse(Text(data, size));
    script.cellToScreen = [](int x, int y) -> std::optional<eng::Vec2>
    {
        if (x < 0 || y < 0 || x >= 9 || y >= 9) return std::nullopt;
        return eng::Vec2{static_cast<float>(x) * 60.0f, static_cast<float>(y) * 60.0f};
    };
    eng::InputQueue queue;
    std::vector<eng::InputEvent> taken;
    // Feed every frame that holds an event, and the two after it that finish a swap; a run never gets near
    // frames past a million (over four hours), so later events are left alone.
    constexpr long long kLastFrame = 1'000'000;
    for (const InputScript::Event& e : script.Events())
        for (long long f = e.frame; f < e.frame + 3 && e.frame <= kLastFrame; ++f)
        {
            script.Feed(f, queue);
            queue.Take(taken);
            taken.clear();
        }
    return 0;
}

} // namespace m3::fuzz
