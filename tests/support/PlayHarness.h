#pragma once
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "board/IMatchUi.h"
#include "board/IMatchWindows.h"
#include "board/IPlayServices.h"
#include "board/IPlaySound.h"
#include "board/PlayScene.h"
#include "core/IAnalytics.h"
#include "core/SceneContext.h"
#include "engine/core/Random.h"
#include "engine/scene/Engine.h"
#include "stage/Stage.h"

namespace m3
{
class Board;
class Item;
} // namespace m3

namespace test
{

// Records what the play shows on the screen.
class RecordingUi final : public m3::IMatchUi
{
public:
    struct ScoreTextCall
    {
        int score;
        eng::Vec3 pos;
        m3::ColorType color;
    };
    void ScoreText(int score, eng::Vec3 worldPos, m3::ColorType color) override
    {
        scoreTexts.push_back({score, worldPos, color});
    }
    void ScoreUpdate(int score) override { lastScore = score; }
    void CashItemUse(m3::Board& cell) override { cashItemCells.push_back(&cell); }
    [[nodiscard]] bool IsTutorial() const override { return tutorial; }
    void MoveCountSetting(int moves) override { movesShown.push_back(moves); }
    void MoveWarning() override { ++moveWarnings; }
    void MissionUpdate(int slot, const m3::MissionInfo& goal) override { goalUpdates.emplace_back(slot, goal.count); }
    [[nodiscard]] bool SetComboText(int combo) override
    {
        combos.push_back(combo);
        return combo > 3;
    }
    void SetShuffling() override { ++shuffles; }
    void SetBonusTime() override { ++bonusBanners; }
    void StageClearEvent(std::function<void()> done) override
    {
        ++clearBanners;
        if (done) done();
    }
    void SetMatchPause(bool shown) override { matchPause.push_back(shown); }
    void MovePlusAni(int count, std::function<void()> done) override
    {
        movePlus.push_back(count);
        if (done) done();
    }
    void OnGameClear(int score, int stars) override { cleared.push_back({score, stars}); }
    void OnGameFail(m3::FailType why) override { failed.push_back(why); }
    void JellyMon_Select(bool on) override { jellyMonSelects.push_back(on); }
    void SetBackground(int stageIndex) override { backgrounds.push_back(stageIndex); }
    [[nodiscard]] int CashUseCount(int index) const override
    {
        return index >= 0 && index < 3 ? cashUse[static_cast<std::size_t>(index)] : 0;
    }

    std::vector<ScoreTextCall> scoreTexts;
    std::vector<int> movesShown;
    int moveWarnings = 0;
    std::vector<std::pair<int, int>> goalUpdates; // (slot, shown count)
    std::vector<int> combos;
    int shuffles = 0;
    int bonusBanners = 0;
    int clearBanners = 0;
    std::vector<bool> matchPause;             // the skip overlay shown (true) and hidden (false), in order
    std::vector<int> movePlus;                // added-moves animations, by count
    std::vector<std::pair<int, int>> cleared; // (score, stars)
    std::vector<m3::FailType> failed;
    std::vector<m3::Board*> cashItemCells;
    std::vector<bool> jellyMonSelects;
    int lastScore = 0;
    bool tutorial = false;
    std::vector<int> backgrounds;
    std::array<int, 3> cashUse{};
};

// Records what the play reports to the services, as "Name(a,b)" lines in call order, and plays a stage record and
// a real clock that tests set.
class RecordingServices final : public m3::IPlayServices
{
public:
    void NowPlayStage(int stage) override { Log("NowPlayStage", {stage}); }
    void Service_AchivenmentCompare_Combo(int combo) override { Log("Achivenment_Combo", {combo}); }
    [[nodiscard]] int TotalPlayCnt(int) const override { return plays; }
    int TotalPlayCntPlus(int) override { return ++plays; }
    int TotalClearCntPlus(int) override { return ++clears; }
    int TotalFailCntPlus(int stage) override
    {
        Log("SaveFail", {stage});
        return ++fails;
    }
    void SaveStageRecord(int stage) override { Log("SaveStageRecord", {stage}); }
    [[nodiscard]] int CurrentStage() const override { return currentStage; }
    [[nodiscard]] int GetDayCounter() const override { return days; }
    [[nodiscard]] m3::IAnalytics* Analytics() override { return &m_analytics; }
    [[nodiscard]] double RealtimeSinceStartup() const override { return now; }

    std::vector<std::string> calls;
    int plays = 0;
    int clears = 0;
    int fails = 0;
    int currentStage = 1;
    int days = 0;
    double now = 0.0;

private:
    void Log(const char* name, std::initializer_list<int> args) { Line(calls, name, args); }
    static void Line(std::vector<std::string>& calls, const char* name, std::initializer_list<int> args)
    {
        std::string line = std::string(name) + "(";
        for (const int a : args)
            line += (line.back() == '(' ? "" : ",") + std::to_string(a);
        calls.push_back(line + ")");
    }
    // The attempt's events, into the same call list.
    struct StageEvents final : m3::IAnalytics
    {
        std::vector<std::string>& calls;
        explicit StageEvents(std::vector<std::string>& c) : calls(c) {}
        void Log(const char* name, std::initializer_list<int> args) { Line(calls, name, args); }
        void LogEvent_Enter(int stage, int n) override { Log("Enter", {stage, n}); }
        void LogEvent_Play(int stage, int n) override { Log("Play", {stage, n}); }
        void LogEvent_Clear(int stage, int c, int p) override { Log("Clear", {stage, c, p}); }
        void LogEvent_Fail(int stage, int f, int p) override { Log("Fail", {stage, f, p}); }
        void LogEvent_Continue(int stage, int n) override { Log("Continue", {stage, n}); }
        void LogEvent_Score(int stage, int n) override { Log("Score", {stage, n}); }
        void LogEvent_Star(int stage, int n) override { Log("Star", {stage, n}); }
        void LogDayCounter(int d, int stage) override { Log("DayCounter", {d, stage}); }
        void LogEvent_CashItem_H(int stage, int n) override { Log("CashItem_H", {stage, n}); }
        void LogEvent_CashItem_B(int stage, int n) override { Log("CashItem_B", {stage, n}); }
        void LogEvent_CashItem_L(int stage, int n) override { Log("CashItem_L", {stage, n}); }
        void LogEvent_PlayTime(int stage, int s) override { Log("PlayTime", {stage, s}); }
        void LogEvent_AdLocation(int stage, std::string_view location) override
        {
            calls.push_back("AdLocation(" + std::to_string(stage) + "," + std::string(location) + ")");
        }
    };
    StageEvents m_analytics{calls};
};

// Records the names of the clips played.
class RecordingSound final : public m3::IPlaySound
{
public:
    void PlayEffect(std::string_view clip) override { clips.emplace_back(clip); }
    void PlayEffect(std::string_view clip, float seconds) override
    {
        clips.emplace_back(clip);
        timed.emplace_back(clip, seconds);
    }
    void PlayBGM(std::string_view clip) override { music.emplace_back(clip); }
    void StopBGM(float fadeSeconds) override { musicStops.push_back(fadeSeconds); }
    [[nodiscard]] int Count(std::string_view clip) const;
    std::vector<std::string> clips;
    std::vector<std::pair<std::string, float>> timed; // the clips given a time, with it
    std::vector<std::string> music;
    std::vector<float> musicStops;
};

// Records the end-of-stage windows the play opens.
class RecordingWindows final : public m3::IMatchWindows
{
public:
    struct Continue
    {
        m3::GameContinueType type;
        int failCnt;
        friend bool operator==(const Continue&, const Continue&) = default;
    };
    [[nodiscard]] bool OpenMissionWindow(const m3::Stage&, std::function<void()>) override { return false; }
    void OpenGameResultWindow() override { ++results; }
    void OpenGameContinueWindow(m3::GameContinueType type, int failCnt) override
    {
        continues.push_back({type, failCnt});
    }
    void OpenGameOverWindow() override { ++gameOvers; }
    int results = 0;
    std::vector<Continue> continues;
    int gameOvers = 0;
};

struct HarnessOptions
{
    std::uint32_t seed = 1;
    bool scripted = false; // a ScriptedRandom instead of the seeded one
};

// A stage from a small text map: one line per row, tokens separated by blanks, the map in the top-left corner and
// every cell outside it a hole. Tokens: "R" "Y" "G" "B" "P" "O" a plain piece of that colour, "*" a plain piece of
// a random colour, "." an empty board cell, "#" a wall, "_" a hole, "Kind:C" a piece kind with a colour letter
// ("-" none). Suffixes: "{PanelType}" or "{PanelType:value}" or "{PanelType:value:defence}" adds a layer or
// marker; "[U]" (or D, L, R, several letters for a gravity cell, "*" for a list-drop start) sets the fall sides.
[[nodiscard]] m3::Stage StageFromMap(std::string_view map);

// A headless play scene on the real templates: fresh context, null backends, fixed 1/60 s frames.
class PlayHarness
{
public:
    explicit PlayHarness(HarnessOptions options = {});
    ~PlayHarness();
    PlayHarness(const PlayHarness&) = delete;
    PlayHarness& operator=(const PlayHarness&) = delete;

    [[nodiscard]] eng::Engine& Engine() { return m_engine; }
    [[nodiscard]] eng::Scene& Scene() { return m_engine.GetScene(); }
    [[nodiscard]] m3::PlayScene& Play() { return m_play; }
    [[nodiscard]] m3::MatchManager& Match() { return *m_play.match; }
    [[nodiscard]] m3::ItemManager& Items() { return *m_play.items; }
    [[nodiscard]] RecordingUi& Ui() { return m_ui; }
    [[nodiscard]] RecordingSound& Sound() { return m_sound; }
    // The end-of-stage windows, recorded; the play opens them once this is called (else it ends on the display).
    [[nodiscard]] RecordingWindows& UseWindows();
    [[nodiscard]] RecordingServices& Services() { return m_services; }
    [[nodiscard]] eng::ScriptedRandom& Scripted() { return m_scripted; }
    [[nodiscard]] m3::PlaySceneOptions& Options() { return m_options; }

    // Lays a stage on the board and runs the opening fill to its end. False when the set-up refused it.
    bool LoadStage(const m3::Stage& stage);
    bool LoadMap(std::string_view map) { return LoadStage(StageFromMap(map)); }

    // Starts a stage through the turn machine and runs until the player may move (the Wait step).
    bool StartStage(const m3::Stage& stage, int maxFrames = 600);
    bool StartMap(std::string_view map) { return StartStage(StageFromMap(map)); }
    // Asks for the swap of two neighbouring cells' pieces, as the touch gesture does.
    void Swap(int ax, int ay, int bx, int by);
    [[nodiscard]] bool InWait() const;

    void Step(int frames = 1);
    // Steps until pred holds; fails after maxFrames with the board in the message.
    [[nodiscard]] ::testing::AssertionResult RunUntil(const std::function<bool()>& pred, int maxFrames);

    [[nodiscard]] m3::Board* Cell(int x, int y);
    [[nodiscard]] m3::Item* ItemAt(int x, int y);
    // Pointer input over a cell (queued for the next frame, then one frame is stepped). The harness has no camera:
    // the event's screen point is its world point, so a UI test set on Engine().Pointer() sees world units.
    void Press(int x, int y);
    void MoveTo(int x, int y);
    void Release(int x, int y);
    void PressWorld(eng::Vec2 world);
    void MoveWorld(eng::Vec2 world);
    void ReleaseWorld(eng::Vec2 world);

    // The board as rows of tokens ("R", ".", "#", "Line_X:B" ...), with the marks of busy cells.
    [[nodiscard]] std::string DumpBoard();

private:
    eng::Engine m_engine;
    m3::SceneContext m_context{m_engine.GetScene()};
    m3::SceneContext::Bind m_bound{m_context};
    eng::SeededRandom m_seeded;
    eng::ScriptedRandom m_scripted;
    RecordingUi m_ui;
    RecordingSound m_sound;
    RecordingWindows m_windows;
    RecordingServices m_services;
    m3::PlaySceneOptions m_options;
    m3::PlayScene m_play;
};

} // namespace test
