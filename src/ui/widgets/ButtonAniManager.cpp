/*
 * Chooses which state a button's animator plays from four flags, and clears the one-shot bools
 * when clips report their end. Init is the hub: activation, a change of the special look and the
 * end of a pop all run it, so it must stay repeatable. Without an animator nothing plays, though
 * the flags still change.
 */
#include "ui/widgets/ButtonAniManager.h"

#include "core/GameManager.h"
#include "engine/scene/Object.h"

namespace m3
{

ButtonAniManager::ButtonAniManager(const ButtonAniManager& other)
    : eng::ComponentT<ButtonAniManager>(other), m_special_ani(other.m_special_ani), default_ani(other.default_ani),
      button_diplay(other.button_diplay), button_pop(other.button_pop)
{
}

void ButtonAniManager::OnCreated() { m_animator = GetObject().Get<eng::Animator>(); }

void ButtonAniManager::Init()
{
    if (!m_animator) return;
    if (m_animator->GetBool("BUTTON_PRESS")) m_animator->SetBool("BUTTON_PRESS", false);
    // default_ani wins when both flags are set; with neither, no idle state is requested.
    if (default_ani)
        m_animator->Play("Button");
    else if (m_special_ani)
        m_animator->Play("Button_Special");
    if (button_diplay) m_animator->Play("Button_Display");
    if (GameManager::Instance() && button_pop) m_animator->SetBool("BUTTON_POP", true);
}

void ButtonAniManager::set_special_ani(bool value)
{
    if (m_special_ani && !value) SetPressAni();
    m_special_ani = value;
    Init();
}

void ButtonAniManager::SetPressAni()
{
    if (!m_animator) return;
    m_animator->SetBool("BUTTON_PRESS", true);
    m_animator->Play("Button_press");
}

void ButtonAniManager::SetPressAniEnd()
{
    if (m_animator) m_animator->SetBool("BUTTON_PRESS", false);
}

void ButtonAniManager::ButtonDisplayEnd()
{
    if (m_animator) m_animator->SetBool("BUTTON_DISPLAY", false);
}

void ButtonAniManager::EndButtonPop()
{
    if (m_animator) m_animator->SetBool("BUTTON_POP", false);
    // Cleared before Init, which could otherwise raise BUTTON_POP again; default_ani is then set
    // so that Init picks the idle state matching m_special_ani.
    button_pop = false;
    default_ani = !m_special_ani;
    Init();
}

bool ButtonAniManager::OnAnimationEvent(std::string_view function, std::string_view)
{
    if (function == "SetPressAniEnd")
        SetPressAniEnd();
    else if (function == "ButtonDisplayEnd")
        ButtonDisplayEnd();
    else if (function == "EndButtonPop")
        EndButtonPop();
    else
        return false;
    return true;
}

} // namespace m3
