#pragma once
#include "ui/windows/BackBaseWindow.h"

namespace eng
{
class Object;
}

namespace m3
{

// The pause in a stage: the two sound switches, replay, quit to the map and resume.
class PauseWindow final : public eng::ComponentT<PauseWindow, BackBaseWindow>
{
public:
    static constexpr int kReplayCountsAFailAt = 5; // replaying with this many moves left or fewer counts a failure

    // The on and off pictures of the two switches (borrowed parts of the layout).
    eng::Object* m_effectOff = nullptr;
    eng::Object* m_effectOn = nullptr;
    eng::Object* m_bgSoundOff = nullptr;
    eng::Object* m_bgSoundOn = nullptr;

    PauseWindow() = default;
    PauseWindow(const PauseWindow& other) : eng::ComponentT<PauseWindow, BackBaseWindow>(other) {}

    void OnCreated() override;
    void OnInit() override;
    void OnActivated() override;
    void BackButtonClick() override { resumeClick(); }
    [[nodiscard]] bool LocksBoardTouch() const override { return true; }

    void resumeClick();
    void EffectSoundSetting();
    void BGSoundSetting();
    void Replay();
    void QuitClick();

private:
    void ShowSwitches();
};

} // namespace m3
