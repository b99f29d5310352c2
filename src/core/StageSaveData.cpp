/*
 * Keeps one stage's counters and best values and turns them into JSON and back. The methods that
 * change a value update the field in memory first and write the whole record through Save only
 * when asked, so a caller can make several changes and save with the last one. Reading runs the
 * other way: the text is parsed, the fields are read by name, and the counts are then brought into
 * range.
 */
#include "core/StageSaveData.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "core/PlayerPrefsRecords.h"
#include "core/SaveJson.h"

namespace m3
{

namespace
{

// Stops at the largest int, since one more step would be signed overflow, which is undefined:
// 2147483646 becomes 2147483647 and stays there.
int PlusOne(int& counter)
{
    if (counter < std::numeric_limits<int>::max()) ++counter;
    return counter;
}

} // namespace

std::string StageSaveData::KeyFor(int stage) { return "SSD_" + std::to_string(stage); }

bool StageSaveData::Save(SecurityPlayerPrefs& prefs) const
{
    // The key comes from m_stageIdx, so that must be set before saving: a record left at 0 is
    // written under "SSD_0".
    return SaveToPlayerPrefs(prefs, KeyFor(m_stageIdx), *this);
}

int StageSaveData::TotalPlayCntPlus(SecurityPlayerPrefs& prefs, bool save)
{
    PlusOne(m_totalPlayCnt);
    if (save) (void)Save(prefs);
    return m_totalPlayCnt;
}

int StageSaveData::TotalClearCntPlus(SecurityPlayerPrefs& prefs, bool save)
{
    PlusOne(m_totalClearCnt);
    if (save) (void)Save(prefs);
    return m_totalClearCnt;
}

int StageSaveData::TotalFailCntPlus(SecurityPlayerPrefs& prefs, bool save)
{
    PlusOne(m_totalFailCnt);
    if (save) (void)Save(prefs);
    return m_totalFailCnt;
}

void StageSaveData::SetBestStarCount(SecurityPlayerPrefs& prefs, int starCount, bool save)
{
    // An equal result returns here too: with a best of 2, another 2 writes nothing even when save
    // is true.
    if (starCount <= m_bestStartCnt) return;
    m_bestStartCnt = starCount;
    if (save) (void)Save(prefs);
}

void StageSaveData::SetBestScore(SecurityPlayerPrefs& prefs, int bestScore, bool save)
{
    if (bestScore <= m_bestScore) return;
    m_bestScore = bestScore;
    if (save) (void)Save(prefs);
}

void StageSaveData::SetFailCount(SecurityPlayerPrefs& prefs, bool isFail, bool save)
{
    // Fail, fail, clear gives 1, 2, 0 here; m_totalFailCnt is not touched and is counted by
    // TotalFailCntPlus.
    if (isFail)
        PlusOne(m_failCnt);
    else
        m_failCnt = 0;
    if (save) (void)Save(prefs);
}

void StageSaveData::ToJson(nlohmann::ordered_json& out) const
{
    out = nlohmann::ordered_json::object();
    out["m_stageIdx"] = m_stageIdx;
    out["m_bestScore"] = m_bestScore;
    out["m_bestStartCnt"] = m_bestStartCnt;
    out["m_failCnt"] = m_failCnt;
    out["m_totalPlayCnt"] = m_totalPlayCnt;
    out["m_totalClearCnt"] = m_totalClearCnt;
    out["m_totalFailCnt"] = m_totalFailCnt;
}

bool StageSaveData::FromJson(const nlohmann::ordered_json& in, std::string& error)
{
    // The chain stops at the first read that fails, so later fields keep their old values and the
    // record may be half updated.
    const bool fits = SaveJson::ReadInt(in, "m_stageIdx", m_stageIdx, error) &&
                      SaveJson::ReadInt(in, "m_bestScore", m_bestScore, error) &&
                      SaveJson::ReadInt(in, "m_bestStartCnt", m_bestStartCnt, error) &&
                      SaveJson::ReadInt(in, "m_failCnt", m_failCnt, error) &&
                      SaveJson::ReadInt(in, "m_totalPlayCnt", m_totalPlayCnt, error) &&
                      SaveJson::ReadInt(in, "m_totalClearCnt", m_totalClearCnt, error) &&
                      SaveJson::ReadInt(in, "m_totalFailCnt", m_totalFailCnt, error);
    if (!fits) return false;
    constexpr int kMax = std::numeric_limits<int>::max();
    // A star count of 7 becomes 3 and one of -1 becomes 0; where the upper limit is kMax, only
    // negative values can change.
    SaveJson::Clamp(m_bestStartCnt, 0, kMaxStars, "m_bestStartCnt");
    SaveJson::Clamp(m_bestScore, 0, kMax, "m_bestScore");
    SaveJson::Clamp(m_failCnt, 0, kMax, "m_failCnt");
    SaveJson::Clamp(m_totalPlayCnt, 0, kMax, "m_totalPlayCnt");
    SaveJson::Clamp(m_totalClearCnt, 0, kMax, "m_totalClearCnt");
    SaveJson::Clamp(m_totalFailCnt, 0, kMax, "m_totalFailCnt");
    return true;
}

std::string StageSaveData::ToJsonText() const
{
    nlohmann::ordered_json json;
    ToJson(json);
    return SaveJson::Dump(json);
}

std::optional<StageSaveData> StageSaveData::FromJsonText(std::string_view text, std::string& error)
{
    nlohmann::ordered_json json;
    StageSaveData record;
    // The record is local, so a half-read one is dropped on failure and the caller gets nullopt.
    if (!SaveJson::Parse(text, json, error) || !record.FromJson(json, error)) return std::nullopt;
    return record;
}

} // namespace m3
