#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/Animator.h"

namespace m3
{

// Drives a button's animation states: its idle state ("Button", or "Button_Special" for a special offer), the
// appear state "Button_Display", a press "Button_press" when the special look ends, and a pop flag while the
// game runs. The clips end their one-shot states through the event hooks.
class ButtonAniManager final : public eng::ComponentT<ButtonAniManager>, public eng::IAnimationEventReceiver
{
public:
    ButtonAniManager() = default;
    ButtonAniManager(const ButtonAniManager& other); // the settings; the copy finds its own animator
    ButtonAniManager& operator=(const ButtonAniManager&) = delete;

    bool m_special_ani = false;
    bool default_ani = false;
    bool button_diplay = false;
    bool button_pop = false;
    eng::Animator* m_animator = nullptr; // the object's, found when created (borrowed)

    [[nodiscard]] bool special_ani() const { return m_special_ani; }
    void set_special_ani(bool value); // leaving the special look plays the press first
    void Init();
    void SetPressAni();
    void SetPressAniEnd();
    void ButtonDisplayEnd();
    void EndButtonPop();

    bool OnAnimationEvent(std::string_view function, std::string_view argument) override;
    void OnCreated() override;
    void OnActivated() override { Init(); }
};

} // namespace m3
