#pragma once
#include <functional>
#include <vector>

#include "engine/routine/Routine.h"
#include "ui/windows/BackBaseWindow.h"

namespace eng
{
class Object;
class UiText;
} // namespace eng

namespace m3
{

struct Stage;

// The goals before play. It closes by itself after 3 s (3 s after an ad that was on screen), by hand, or after
// a watched ad that adds three moves; play starts once its close animation has run.
class MissionWindow final : public eng::ComponentT<MissionWindow, BackBaseWindow>
{
public:
    static constexpr int kTitleText = 42;
    static constexpr int kMissionText = 43;
    static constexpr float kAutoClose = 3.0f;
    static constexpr int kAdMoves = 3;

    eng::UiText* m_title = nullptr; // borrowed parts of the layout
    eng::UiText* m_missionTxt = nullptr;
    eng::Object* m_adObject = nullptr;
    std::vector<eng::Object*> m_mission; // goal slots, each with an image and a child text
    float m_goalPitch = 96.0f;           // distance between two goal slots, read from the layout
    bool m_isReward = false;
    std::function<void()> play; // starts play; run once when the window has closed

    MissionWindow() = default;
    MissionWindow(const MissionWindow& other) : eng::ComponentT<MissionWindow, BackBaseWindow>(other) {}

    void OnCreated() override;
    void OnInit() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void Update(const eng::FrameTime&) override; // texts once the table has loaded
    void BackButtonClick() override { Click_MissionPop(); }
    [[nodiscard]] bool LocksBoardTouch() const override { return true; }

    void MissioninfoSetting(const Stage& stage);
    void Click_MissionPop();
    void AdView();
    void Mission_Pop(); // the close has ended: play starts, with the extra moves of a watched ad

private:
    eng::Routine AutoClose();
    void ApplyTexts();
    eng::RoutineId m_autoClose;
    bool m_textsApplied = false;
};

} // namespace m3
