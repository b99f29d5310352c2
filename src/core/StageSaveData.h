#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace m3
{

class SecurityPlayerPrefs;

// One stage's results, saved under "SSD_" + stage number.
struct StageSaveData
{
    static constexpr int kMaxStars = 3;

    int m_stageIdx = 0; // the stage number (also the key's suffix)
    int m_bestScore = 0;
    int m_bestStartCnt = 0; // best number of stars, 0 to kMaxStars
    int m_failCnt = 0;      // failures in a row since the last clear
    int m_totalPlayCnt = 0; // stage ends counted
    int m_totalClearCnt = 0;
    int m_totalFailCnt = 0;

    [[nodiscard]] static std::string KeyFor(int stage); // "SSD_12" for stage 12

    bool Save(SecurityPlayerPrefs& prefs) const; // written and flushed; false when the flush failed

    // Each adds 1, saves when asked and returns the new count.
    int TotalPlayCntPlus(SecurityPlayerPrefs& prefs, bool save);
    int TotalClearCntPlus(SecurityPlayerPrefs& prefs, bool save);
    int TotalFailCntPlus(SecurityPlayerPrefs& prefs, bool save);
    // Raise the best value only when the new one is higher; save only when asked and raised.
    void SetBestStarCount(SecurityPlayerPrefs& prefs, int starCount, bool save);
    void SetBestScore(SecurityPlayerPrefs& prefs, int bestScore, bool save);
    // A failure lengthens the streak, anything else ends it; saves when asked.
    void SetFailCount(SecurityPlayerPrefs& prefs, bool isFail, bool save);

    void ToJson(nlohmann::ordered_json& out) const;
    [[nodiscard]] bool FromJson(const nlohmann::ordered_json& in, std::string& error);
    [[nodiscard]] std::string ToJsonText() const;
    [[nodiscard]] static std::optional<StageSaveData> FromJsonText(std::string_view text, std::string& error);
    friend bool operator==(const StageSaveData&, const StageSaveData&) = default;
};

} // namespace m3
