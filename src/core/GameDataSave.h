#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameData.h"

namespace m3
{

class SecurityPlayerPrefs;

// The cloud bundle: the save root with the stage records of this run. Not itself stored in the preference store.
struct GameDataSave
{
    std::optional<GameData> gameData;
    std::optional<std::vector<StageSaveData>> stageSaveDatas;

    GameDataSave() = default;                    // empty, for the reader
    explicit GameDataSave(const GameData& data); // the root and every stage record of its run map

    // Applies a downloaded bundle: the root under "GameData", then each stage record under its own key. Records held
    // in memory are not changed; the caller reloads the root. false when a write could not be flushed.
    bool SavePlayerPrefs(SecurityPlayerPrefs& prefs) const;

    [[nodiscard]] std::string ToJsonText() const;
    [[nodiscard]] static std::optional<GameDataSave> FromJsonText(std::string_view text, std::string& error);
};

} // namespace m3
