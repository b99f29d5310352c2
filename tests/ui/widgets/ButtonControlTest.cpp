/*
 * Checks how a button control greys a button with all its graphics, gives the colours back, and
 * scales the button as the pointer moves over it. A fixture builds the button with its children
 * and adds the control last, because the control remembers the state it finds. The tests then call
 * the control or send pointer events to the button, and step the engine where a scale change needs
 * time.
 */
#include "ui/widgets/ButtonControl.h"

#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiPointerHandler.h"
#include "engine/ui/UiText.h"

namespace
{

// Exact comparison is right here: the colours are copied, not calculated, so a restored one must
// match bit for bit.
bool Same(eng::Color a, eng::Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// A button with its own image, an icon image and an outlined label below it, each in its own colour.
struct ButtonFixture
{
    // The members are initialised in this order and each reference uses one above it, so the
    // engine must stay first and the root before its children.
    eng::Engine engine;
    eng::Scene& scene = engine.GetScene();
    eng::Object& root = scene.Create("Button");
    eng::UiImage& face = root.Add<eng::UiImage>();
    eng::Button& button = root.Add<eng::Button>();
    eng::Object& icon = scene.Create("Icon", &root);
    eng::UiImage& iconImage = icon.Add<eng::UiImage>();
    eng::Object& label = scene.Create("Label", &root);
    eng::UiText& text = label.Add<eng::UiText>();
    m3::ButtonControl* control = nullptr;

    ButtonFixture()
    {
        face.color = {0.9f, 0.5f, 0.1f, 1.0f};
        iconImage.color = {0.2f, 0.8f, 0.3f, 0.5f};
        text.color = {1.0f, 1.0f, 0.0f, 1.0f};
        text.style.outlinePx = 2;
        text.style.outlineColor = {0.3f, 0.1f, 0.0f, 1.0f};
        // Set before the control is added, since the control takes the scale it finds as its
        // resting scale; 0.8 rather than 1 shows that it does not assume 1.
        root.SetLocalScale({0.8f, 0.8f, 1.0f});
        control = &root.Add<m3::ButtonControl>();
    }
    void Seconds(float s)
    {
        // The added half rounds to whole frames at 60 a second: 0.1 s gives 6.5, cut to 6 steps.
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i)
            engine.Step();
    }
};

TEST(ButtonControl, GreyedTwiceAndRestoredOnceGetsTheColoursOfBeforeTheFirstGreying)
{
    ButtonFixture f;
    // Copies, not references, because the fixture's own colours are overwritten by the greying
    // below.
    const eng::Color faceColor = f.face.color, iconColor = f.iconImage.color, textColor = f.text.color,
                     outline = f.text.style.outlineColor;
    // The argument is the enabled state: false greys the button and true restores it.
    f.control->BtnDisableSet(false);
    EXPECT_TRUE(Same(f.face.color, f.control->m_disableImageColor));
    EXPECT_TRUE(Same(f.iconImage.color, f.control->m_disableImageColor));
    EXPECT_TRUE(Same(f.text.color, f.control->m_disableTextColor));
    EXPECT_TRUE(Same(f.text.style.outlineColor, f.control->m_disableTextEffectColor));
    f.control->BtnDisableSet(false); // the grey is not remembered as the colour to restore
    f.control->BtnDisableSet(true);
    EXPECT_TRUE(Same(f.face.color, faceColor));
    EXPECT_TRUE(Same(f.iconImage.color, iconColor));
    EXPECT_TRUE(Same(f.text.color, textColor));
    EXPECT_TRUE(Same(f.text.style.outlineColor, outline));

    // An element added after the first call is greyed, but has no colour to go back to.
    eng::Object& badge = f.scene.Create("Badge", &f.root);
    eng::UiImage& badgeImage = badge.Add<eng::UiImage>();
    badgeImage.color = {0.0f, 0.0f, 1.0f, 1.0f};
    f.control->BtnDisableSet(false);
    f.control->BtnDisableSet(true);
    EXPECT_TRUE(Same(badgeImage.color, f.control->m_disableImageColor));
    EXPECT_TRUE(Same(f.face.color, faceColor));
}

TEST(ButtonControl, ThePointerScalesTheButtonFromItsOwnRestingScale)
{
    ButtonFixture f;
    EXPECT_FLOAT_EQ(f.control->m_scale.x, 0.8f); // remembered at set-up
    const eng::UiPointerEvent e{};
    struct Step
    {
        void (eng::Button::*event)(const eng::UiPointerEvent&);
        float scale;
    };
    // The scales are final values, not factors on the resting 0.8, which would give 0.88 and 0.84.
    // Releasing goes straight back to 0.8 although the pointer has not left, so the second enter
    // is needed before the exit has anything to undo.
    const Step steps[] = {{&eng::Button::OnUiPointerEnter, 1.1f},
                          {&eng::Button::OnUiPointerDown, 1.05f},
                          {&eng::Button::OnUiPointerUp, 0.8f},
                          {&eng::Button::OnUiPointerEnter, 1.1f},
                          {&eng::Button::OnUiPointerExit, 0.8f}};
    for (const Step& s : steps)
    {
        (f.button.*s.event)(e);
        f.Seconds(0.1f);
        // Taken after 6 of the 12 frames, to show that the change is still under way.
        const float mid = f.root.LocalScale().x;
        f.Seconds(0.1f);
        EXPECT_NEAR(f.root.LocalScale().x, s.scale, 1e-4f);
        EXPECT_NE(mid, s.scale); // it takes the whole 0.2 s
    }

    f.button.SetInteractable(false);
    f.button.OnUiPointerEnter(e);
    f.control->BtnDisableSet(false);
    f.Seconds(0.3f);
    EXPECT_NEAR(f.root.LocalScale().x, 0.8f, 1e-4f); // no feedback on a button that cannot be pressed
}

} // namespace
