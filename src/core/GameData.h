#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/GameAchivenment.h"
#include "core/GameAsset.h"
#include "core/GameInfo.h"
#include "core/GameOption.h"
#include "core/StageSaveData.h"

namespace m3
{

class SecurityPlayerPrefs;

// The save root, under "GameData". Its owner (the game shell) keeps it for the whole run; the stage records read
// or created during the run are kept here too, but each is stored under its own key.
struct GameData
{
    static constexpr std::string_view kKey = "GameData";
    static constexpr std::string_view sd_key = "SSD_"; // prefix of the stage record keys

    GameInfo gameInfo;
    GameAsset gameAsset;
    GameOption gameOption;
    GameAchivenment gameAchivenment;
    std::map<int, StageSaveData> stageSaveDatas; // not stored with the root

    // nullopt when there is no usable entry (an unusable one has been backed up, see PlayerPrefsRecords).
    [[nodiscard]] static std::optional<GameData> LoadData(SecurityPlayerPrefs& prefs);
    // LoadData, or a fresh record with the defaults.
    [[nodiscard]] static GameData LoadOrNew(SecurityPlayerPrefs& prefs);
    bool SaveData(SecurityPlayerPrefs& prefs) const; // written and flushed; false when the flush failed

    // The run's record of a stage: from the map, else from the store, else a new zeroed one (not written until one of
    // its setters saves it). The reference stays valid for the life of this GameData.
    StageSaveData& SSD_GetData(SecurityPlayerPrefs& prefs, int stage);
    [[nodiscard]] static std::optional<StageSaveData> SSD_Load(SecurityPlayerPrefs& prefs, int stage);
    // The counters of a stage's record that an attempt's end adds (a clear is booked whole by ClearBooking).
    int CountStagePlay(SecurityPlayerPrefs& prefs, int stage);  // + 1, written with the record's next save
    int CountStageClear(SecurityPlayerPrefs& prefs, int stage); // + 1, likewise
    int CountStageFail(SecurityPlayerPrefs& prefs, int stage);  // + 1, saved
    void SetStageFailStreak(SecurityPlayerPrefs& prefs, int stage, bool failed); // saved
    bool SaveStage(SecurityPlayerPrefs& prefs, int stage); // the run's record of the stage; false: not flushed

    [[nodiscard]] bool IsAdFree() const { return gameOption.AdsFree; }

    void ToJson(nlohmann::ordered_json& out) const;
    [[nodiscard]] bool FromJson(const nlohmann::ordered_json& in, std::string& error);
    [[nodiscard]] std::string ToJsonText() const;
    [[nodiscard]] static std::optional<GameData> FromJsonText(std::string_view text, std::string& error);
};

} // namespace m3
