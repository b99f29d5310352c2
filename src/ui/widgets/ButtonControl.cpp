/*
 * Wires a button's pointer events to scale tweens and swaps the colours of the images and texts
 * below it. Init runs on activation or at the first BtnDisableSet, whichever comes first, and
 * settles the button, the target and the resting scale that the handlers use. BtnDisableSet then
 * has Remember record the colours before it changes them. Only colours change there; whether the
 * button is interactable is left to the caller.
 */
#include "ui/widgets/ButtonControl.h"

#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace m3
{
namespace
{

// The key names the object, not the component, so images, texts and outlines need separate maps:
// an image and a text on one object would otherwise collide.
ButtonControl::Key KeyOf(const eng::Component& c)
{
    const eng::ObjectHandle h = c.GetObject().GetHandle();
    return {h.index, h.gen};
}

} // namespace

ButtonControl::ButtonControl(const ButtonControl& other)
    : eng::ComponentT<ButtonControl>(other), m_sound(other.m_sound), m_hover(other.m_hover), m_pressed(other.m_pressed),
      m_duration(other.m_duration), m_scale(other.m_scale), m_disableImageColor(other.m_disableImageColor),
      m_disableTextColor(other.m_disableTextColor), m_disableTextEffectColor(other.m_disableTextEffectColor)
{
}

void ButtonControl::Init()
{
    // A second run would subscribe the handlers twice.
    if (m_isInit) return;
    m_isInit = true;
    if (!m_button)
    {
        m_button = GetObject().Get<eng::Button>();
        if (m_button)
        {
            // Taken only when the button is found here; a button assigned beforehand keeps the
            // m_scale and m_target set with it.
            m_scale = GetObject().LocalScale();
            m_target = GetObject().GetHandle();
        }
    }
    if (m_button)
    {
        // The button goes with this object, so the handlers never outlive what they point at.
        m_button->onPointerEnter.Subscribe([this] { ScaleTo(m_hover); });
        m_button->onPointerDown.Subscribe([this] { ScaleTo(m_pressed); });
        m_button->onPointerExit.Subscribe([this] { ScaleTo(m_scale); });
        // Release goes to the resting scale even with the pointer still over the button: by
        // default 1.1 on enter, 1.05 on press, then 1.
        m_button->onPointerUp.Subscribe([this] { ScaleTo(m_scale); });
    }
    if (eng::Object* target = GetScene().Get(m_target)) target->SetLocalScale(m_scale);
}

void ButtonControl::ScaleTo(eng::Vec3 scale)
{
    if (!m_button || !m_button->IsInteractable()) return;
    eng::Object* target = GetScene().Get(m_target);
    if (!target) return;
    eng::TweenRunner& tweens = GetScene().Tweens();
    // Stops the running change first, so that two tweens do not pull at the same scale.
    tweens.Kill(m_tween);
    m_tween = tweens.Play(eng::ScaleTo(*target, scale, m_duration).SetEase(eng::Ease::InOutSine));
}

void ButtonControl::Remember()
{
    if (m_defInit) return;
    m_defInit = true;
    // Below the button's object, hidden parts too: a badge shown later is greyed with the rest.
    eng::Object& root = m_button ? m_button->GetObject() : GetObject();
    root.ForEachInChildren<eng::UiImage>([this](eng::UiImage& img) { m_defImageColors.emplace(KeyOf(img), img.color); },
                                         true);
    root.ForEachInChildren<eng::UiText>(
        [this](eng::UiText& text)
        {
            m_defTextColors.emplace(KeyOf(text), text.color);
            if (text.style.outlinePx > 0) m_defTextEffectColors.emplace(KeyOf(text), text.style.outlineColor);
        },
        true);
}

void ButtonControl::BtnDisableSet(bool b)
{
    Init();
    Remember();
    eng::Object& root = m_button ? m_button->GetObject() : GetObject();
    const auto remembered = [](const std::map<Key, eng::Color>& colors, const eng::Component& c) -> const eng::Color*
    {
        const auto it = colors.find(KeyOf(c));
        // Null means nothing was remembered for that element, and the restore then leaves its
        // colour alone.
        return it == colors.end() ? nullptr : &it->second;
    };
    root.ForEachInChildren<eng::UiImage>(
        [&](eng::UiImage& img)
        {
            if (!b)
                img.color = m_disableImageColor;
            else if (const eng::Color* c = remembered(m_defImageColors, img))
                img.color = *c;
        },
        true);
    root.ForEachInChildren<eng::UiText>(
        [&](eng::UiText& text)
        {
            if (!b)
            {
                text.color = m_disableTextColor;
                if (text.style.outlinePx > 0) text.style.outlineColor = m_disableTextEffectColor;
                return;
            }
            if (const eng::Color* c = remembered(m_defTextColors, text)) text.color = *c;
            if (const eng::Color* c = remembered(m_defTextEffectColors, text)) text.style.outlineColor = *c;
        },
        true);
}

} // namespace m3
