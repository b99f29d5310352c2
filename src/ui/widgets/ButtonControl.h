#pragma once
#include <cstdint>
#include <map>
#include <utility>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace eng
{
class Button;
}

namespace m3
{

// Button feedback: the target grows a little under the pointer and while pressed, and BtnDisableSet greys the
// button and everything drawn below it out (and gives the remembered colours back).
class ButtonControl final : public eng::ComponentT<ButtonControl>
{
public:
    using Key = std::pair<std::uint32_t, std::uint32_t>; // an element's object handle

    ButtonControl() = default;
    ButtonControl(const ButtonControl& other); // settings only: the copy finds its own button and target
    ButtonControl& operator=(const ButtonControl&) = delete;

    eng::Button* m_button = nullptr;          // the object's own when unset (borrowed: it must live as long)
    eng::ObjectHandle m_target;               // what scales; the button's object when the button is found here
    bool m_sound = true;                      // kept for the layouts; nothing plays a sound from it
    eng::Vec3 m_hover{1.1f, 1.1f, 1.1f};      // scale under the pointer
    eng::Vec3 m_pressed{1.05f, 1.05f, 1.05f}; // scale while pressed
    float m_duration = 0.2f;                  // seconds of each scale change
    eng::Vec3 m_scale{1.0f, 1.0f, 1.0f};      // the resting scale; the button's own scale when found at set-up
    eng::Color m_disableImageColor{117.0f / 255.0f, 117.0f / 255.0f, 117.0f / 255.0f, 1.0f};
    eng::Color m_disableTextColor{1.0f, 1.0f, 1.0f, 1.0f};
    eng::Color m_disableTextEffectColor{117.0f / 255.0f, 117.0f / 255.0f, 117.0f / 255.0f, 1.0f};

    void BtnDisableSet(bool b); // false greys out, true restores the colours remembered at the first call
    [[nodiscard]] bool IsInit() const { return m_isInit; }

    void OnActivated() override { Init(); }

private:
    void Init();
    void ScaleTo(eng::Vec3 scale);
    void Remember();

    bool m_isInit = false;
    bool m_defInit = false; // the colours were remembered
    std::map<Key, eng::Color> m_defImageColors;
    std::map<Key, eng::Color> m_defTextColors;
    std::map<Key, eng::Color> m_defTextEffectColors; // outline colours
    eng::TweenId m_tween;
};

} // namespace m3
