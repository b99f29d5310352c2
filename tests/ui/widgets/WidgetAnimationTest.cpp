/*
 * Runs the widgets in a real engine and compares what they leave on their objects with values
 * worked out by hand. Each test builds a Stage, puts its objects together in code or from a JSON
 * layout, and, where time matters, steps to chosen moments and samples there. Many objects are
 * kept inactive until their fields are set, because the widgets pick up their settings and start
 * when they are shown. The last tests cover sprite lookup and layout loading, which need no
 * frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/ObjectPool.h"
#include "core/SceneContext.h"
#include "engine/scene/Engine.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/widgets/AdsMediumHightController.h"
#include "ui/widgets/AniText.h"
#include "ui/widgets/ArchedText.h"
#include "ui/widgets/AtlasManager.h"
#include "ui/widgets/AutoSetAnchorPosForIphonex.h"
#include "ui/widgets/BackgroundScrolling.h"
#include "ui/widgets/ButtonAniManager.h"
#include "ui/widgets/ButtonControl.h"
#include "ui/widgets/ImageShadow.h"
#include "ui/widgets/Rocking.h"
#include "ui/widgets/RotateAnimator.h"
#include "ui/widgets/ScaleAni.h"
#include "ui/widgets/TextLocalization.h"
#include "ui/widgets/UIMask.h"
#include "ui/widgets/WidgetComponents.h"

namespace
{

// A fresh engine with its scene bound as the current context, stepped in 60 Hz frames to times since the start.
struct Stage
{
    // The order of these members matters: each is built from the ones above it, and they are
    // destroyed in reverse, so the binding ends before the context goes and the context goes
    // before the engine that owns the scene.
    eng::Engine engine;
    eng::Scene& scene = engine.GetScene();
    m3::SceneContext context{scene};
    m3::SceneContext::Bind bound{context};
    int frames = 0;
    void To(float seconds)
    {
        // Times are absolute and rounded to the nearest frame: 1.15 s is frame 69. A time already
        // reached steps nothing, so the samples of a test must be in rising order.
        const int target = static_cast<int>(seconds * 60.0f + 0.5f);
        for (; frames < target; ++frames)
            engine.Step();
    }
    eng::Object& Load(const std::string& json)
    {
        // A layout can only use types its loader knows. The layouts here mix engine components
        // such as Animator and Text with the widgets, so both sets are registered.
        eng::TemplateLoader loader;
        eng::RegisterUiComponents(loader);
        m3::RegisterWidgetComponents(loader);
        auto made = loader.LoadText(scene, json, "test", nullptr);
        EXPECT_TRUE(made) << made.Error().message;
        return *made.Value();
    }
};

TEST(AniText, HoldsOneSecondFadesInThreeTenthsThenGoesBackToThePool)
{
    Stage s;
    s.scene.Create("ObjectPool").Add<m3::ObjectPool>();
    eng::Object& templ = s.scene.Create("Popup");
    templ.SetActive(false);
    templ.Add<eng::UiText>();
    templ.Add<m3::AniText>();
    auto* popup = m3::ObjectPool::Instance()->GetObject<m3::AniText>(&templ, nullptr);
    ASSERT_NE(popup, nullptr);
    eng::Object& o = popup->GetObject();
    // Scale and alpha are spoilt on purpose: a pooled object comes back in whatever state its last
    // use left it, so Play has to reset both.
    o.SetLocalScale({2.0f, 2.0f, 1.0f});
    o.Get<eng::UiText>()->color.a = 0.2f;
    popup->Play();
    EXPECT_FLOAT_EQ(o.LocalScale().x, 1.0f);
    // The fade runs from 1.0 s to 1.3 s. At 1.15 s half of it is over, which leaves 0.5; at 1.25 s
    // it is 0.25 / 0.3 through, which leaves 1/6. By 1.35 s the object is hidden, so its alpha is
    // not read.
    const struct
    {
        float t;
        float alpha;
        bool shown;
    } samples[] = {
        {0.5f, 1.0f, true}, {1.0f, 1.0f, true}, {1.15f, 0.5f, true}, {1.25f, 1.0f / 6.0f, true}, {1.35f, 0.0f, false}};
    for (const auto& x : samples)
    {
        s.To(x.t);
        EXPECT_EQ(o.ActiveSelf(), x.shown) << x.t;
        if (x.shown)
        {
            // One frame of the fade changes alpha by 1 / 18, about 0.056, so this tolerance does
            // not let the fade slip by a whole frame.
            EXPECT_NEAR(o.Get<eng::UiText>()->color.a, x.alpha, 0.02f) << x.t;
        }
    }

    // Taken again and played: a fresh run, and a second Play restarts the hold.
    auto* again = m3::ObjectPool::Instance()->GetObject<m3::AniText>(&templ, nullptr);
    // The pool hands out the object that went back to it, so o still refers to the popup being
    // played.
    ASSERT_EQ(again, popup);
    again->Play();
    s.To(2.2f);
    // The run begun at 1.35 s would fade from 2.35 s and be gone by 2.65 s. Played again at 2.2 s,
    // it holds until 3.2 s and is gone by 3.5 s; the samples at 3.15 s and 3.6 s lie on either
    // side of that.
    again->Play();
    s.To(3.15f);
    EXPECT_TRUE(o.ActiveSelf());
    EXPECT_NEAR(o.Get<eng::UiText>()->color.a, 1.0f, 0.02f); // still held: the second play started it over
    s.To(3.6f);
    EXPECT_FALSE(o.ActiveSelf());
}

// The clip's events raise and lower the pulse flag at their times, every loop.
TEST(ScaleAni, TheClipsEventsSetTheFlagAtTheirTimes)
{
    Stage s;
    // The clip moves nothing and only carries events. The animator plays it, and the ScaleAni on
    // the same object answers the two function names by setting the animator's flag.
    eng::Object& o = s.Load(R"({"name": "Pulse", "components": [
        {"type": "Animator", "properties": {"defaultState": "Idle", "parameters": {"SCALE_CHK": false},
          "states": [{"name": "Idle", "clip": {"length": 1.0, "loop": true, "events": [
              {"time": 0.25, "function": "ScaleAnichk"}, {"time": 0.75, "function": "Scaleidlechk"}]}}]}},
        {"type": "ScaleAni"}]})");
    const auto* animator = o.Get<eng::Animator>();
    // The flag rises at 0.25 s and falls at 0.75 s, then again at 1.25 s and 1.75 s. The sample at
    // 1.2 s shows that the start of a new loop does not raise it by itself.
    const struct
    {
        float t;
        bool flag;
    } samples[] = {{0.2f, false}, {0.3f, true}, {0.7f, true}, {0.8f, false},
                   {1.2f, false}, {1.3f, true}, {1.8f, false}};
    for (const auto& x : samples)
    {
        s.To(x.t);
        EXPECT_EQ(animator->GetBool(m3::ScaleAni::kFlag), x.flag) << x.t;
    }
}

TEST(ButtonAniManager, StatesFollowTheSpecialLookAndThePop)
{
    Stage s;
    // Made before the button is shown, because the pop flag depends on the game running.
    s.scene.Create("GameManager").Add<m3::GameManager>();
    // The animator does not play on enable and Button is listed first, so finding Button_Special
    // after activation shows that the button manager chose the state.
    eng::Object& o = s.Load(R"({"name": "Offer", "active": false, "components": [
        {"type": "Animator", "properties": {"playOnEnable": false,
          "parameters": {"BUTTON_PRESS": false, "BUTTON_DISPLAY": true, "BUTTON_POP": false},
          "states": [{"name": "Button"}, {"name": "Button_Special"}, {"name": "Button_Display"},
                     {"name": "Button_press"}]}},
        {"type": "ButtonAniManager", "properties": {"m_special_ani": true, "button_pop": true}}]})");
    o.SetActive(true);
    auto* animator = o.Get<eng::Animator>();
    auto* button = o.Get<m3::ButtonAniManager>();
    EXPECT_EQ(animator->CurrentState(), "Button_Special");
    EXPECT_TRUE(animator->GetBool("BUTTON_POP")); // the game runs: the pop shows

    button->set_special_ani(false); // leaving the special look presses first
    EXPECT_EQ(animator->CurrentState(), "Button_press");
    EXPECT_FALSE(animator->GetBool("BUTTON_PRESS")); // Init takes the press flag down again

    button->EndButtonPop(); // the pop's clip ended: back to the plain idle state
    EXPECT_FALSE(animator->GetBool("BUTTON_POP"));
    EXPECT_FALSE(button->button_pop);
    EXPECT_TRUE(button->default_ani);
    EXPECT_EQ(animator->CurrentState(), "Button");

    // None of the states has a clip that could raise this event, so it is passed in by hand. The
    // true result says that the widget knows the name.
    EXPECT_TRUE(button->OnAnimationEvent("ButtonDisplayEnd", ""));
    EXPECT_FALSE(animator->GetBool("BUTTON_DISPLAY"));
    button->set_special_ani(true); // not from true to false: no press
    EXPECT_EQ(animator->CurrentState(), "Button");
}

// One cycle is DelayTime + 2 x RepeatTime: wait, swing to the minimum, swing to the maximum, again.
TEST(Rocking, SwingsOnItsTimesAndStopsWhenHidden)
{
    // With these times the first swing starts at 0.75 s, reaches -10 at 1.0 s and 10 at 1.25 s.
    // The next wait ends at 1.75 s, which puts the second minimum at 2.0 s, a full cycle of 0.5 +
    // 2 x 0.25 = 1 s after the first.
    Stage s;
    eng::Object& o = s.scene.Create("bell");
    o.SetActive(false);
    o.SetLocalPosition({3.0f, 4.0f, 0.0f});
    auto& rock = o.Add<m3::Rocking>();
    rock.RotateZ_Min = -10;
    rock.RotateZ_Max = 10;
    rock.DelayTime = 0.5f;
    rock.RepeatTime = 0.25f;
    rock.IsLoop = true;
    o.SetActive(true);
    EXPECT_TRUE(rock.IsPlay());
    // Each wait of a frame-stepped routine ends on a whole frame, so a turn may come a frame or two late.
    s.To(0.7f);
    EXPECT_FLOAT_EQ(o.LocalEuler().z, 0.0f); // still waiting out DelayTime + RepeatTime
    const auto lowestBetween = [&](float from, float to)
    {
        // The search goes frame by frame and replaces the result only for a strictly lower angle,
        // so the time kept is that of the first frame at the minimum, even if the angle stays
        // there.
        std::pair<float, float> lowest{1e9f, 0.0f}; // angle, time
        for (s.To(from); s.frames < static_cast<int>(to * 60.0f); s.To((s.frames + 1) / 60.0f))
            if (o.LocalEuler().z < lowest.first) lowest = {o.LocalEuler().z, s.frames / 60.0f};
        return lowest;
    };
    const auto first = lowestBetween(0.7f, 1.2f);
    EXPECT_NEAR(first.first, -10.0f, 0.01f);
    EXPECT_NEAR(first.second, 1.0f, 0.05f);
    s.To(1.5f);
    EXPECT_FLOAT_EQ(o.LocalEuler().z, 10.0f); // held at the top during the next DelayTime
    const auto second = lowestBetween(1.6f, 2.2f);
    EXPECT_NEAR(second.first, -10.0f, 0.01f);
    EXPECT_NEAR(second.second - first.second, 1.0f, 0.05f); // one cycle: DelayTime + 2 x RepeatTime

    // Moved while shown, so that hiding has something to undo: the object returns to x = 3, where
    // it was placed before it was first shown.
    o.SetLocalPosition({9.0f, 9.0f, 0.0f});
    o.SetActive(false);
    EXPECT_FALSE(rock.IsPlay());
    EXPECT_FLOAT_EQ(o.LocalPosition().x, 3.0f); // the place it was made at
    rock.SetLoop(false);
    o.SetActive(true);
    EXPECT_FALSE(rock.IsPlay()); // not looping: nothing starts by itself
    rock.Actor();
    EXPECT_TRUE(rock.IsPlay());
    // To takes a time since the start, so the wait is added to the present one. 1.4 s outlasts the
    // 1.25 s from a start to the top of the swing, with some frames to spare.
    s.To(s.frames / 60.0f + 1.4f);
    EXPECT_FALSE(rock.IsPlay()); // one swing, then idle
    EXPECT_NEAR(o.LocalEuler().z, 10.0f, 0.5f);

    // This flag outranks SetLoop: asking for a loop leaves IsLoop false.
    rock.IsCantLoop = true;
    rock.SetLoop(true);
    EXPECT_FALSE(rock.IsLoop);
    rock.Disable();
    rock.Actor();
    EXPECT_FALSE(rock.IsPlay()); // switched off: it does not run
}

TEST(ImageShadow, DropsAwayAndComesBackEachTimeItIsShown)
{
    Stage s;
    eng::Object& parent = s.scene.Create("slot");
    eng::Object& shadow = s.scene.Create("Shadow", &parent);
    eng::Object& icon = s.scene.Create("Icon", &parent);
    icon.SetActive(false);
    icon.SetLocalPosition({0.0f, 1.0f, 0.0f});
    icon.SetLocalScale({2.0f, 2.0f, 1.0f});
    auto& image = icon.Add<m3::ImageShadow>();
    // The shadow is given by name and is the icon's sibling, not its child. It is hidden first, so
    // that its showing up can only come from the icon being activated.
    image.m_shadowName = "Shadow";
    shadow.SetActive(false);
    icon.SetActive(true);
    EXPECT_TRUE(shadow.ActiveSelf());
    // The drop starts a frame after the object is shown: 0.2 at 0.5 s later, back at 0 after 0.5 s more.
    const struct
    {
        // Heights are in world units, measured from the icon at y = 1. Halfway into the drop the
        // shadow is 0.1 lower, at 0.9; at the bottom it is at 0.8; then it rises through 0.9 to
        // 1.0 again. The extra 1 / 60 in the times is the frame the drop starts late.
        float t;
        float y;
    } samples[] = {
        {0.25f + 1.0f / 60.0f, 0.9f}, {0.5f + 1.0f / 60.0f, 0.8f}, {0.75f + 1.0f / 60.0f, 0.9f}, {1.2f, 1.0f}};
    for (const auto& x : samples)
    {
        s.To(x.t);
        EXPECT_NEAR(shadow.WorldPosition().y, x.y, 0.01f) << x.t;
    }
    // The shadow is drawn at nine tenths of the icon's scale: 2 x 0.9 = 1.8.
    EXPECT_FLOAT_EQ(shadow.LocalScale().x, 1.8f);
    icon.SetActive(false);
    EXPECT_FALSE(shadow.ActiveSelf());
}

TEST(BackgroundScrolling, TilesStayEdgeToEdgeAndWrapAroundTheViewport)
{
    Stage s;
    eng::Object& canvas = s.scene.Create("Canvas");
    canvas.Add<eng::Canvas>();
    eng::Object& view = s.scene.Create("View", &canvas);
    view.Add<eng::RectTransform>(eng::RectLayout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100.0f, 100.0f}});
    view.SetActive(false);
    // All three tiles are made at the centre of the view, so the spacing of 100 found below is the
    // widget's work and not the layout's.
    for (int i = 0; i < 3; ++i)
        s.scene.Create("Tile" + std::to_string(i), &view)
            .Add<eng::RectTransform>(eng::RectLayout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100.0f, 100.0f}});
    auto& scroll = view.Add<m3::BackgroundScrolling>();
    scroll.m_speed = 100.0f;
    view.SetActive(true);
    s.To(0.1f);
    const std::vector<eng::Object*> tiles = view.Children();
    EXPECT_NEAR(tiles[1]->LocalPosition().x - tiles[0]->LocalPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(tiles[2]->LocalPosition().x - tiles[1]->LocalPosition().x, 100.0f, 1e-3f);
    bool wrapped = false;
    // Forty steps of 0.1 s at speed 100 move the tiles by about 400. A full round of three tiles
    // is 300, so every tile has to wrap at least once.
    for (int step = 0; step < 40; ++step)
    {
        s.To(0.1f + 0.1f * static_cast<float>(step + 1));
        std::vector<float> xs;
        for (const eng::Object* t : tiles)
            xs.push_back(t->LocalPosition().x);
        // The first tile starts leftmost and moves left, so it can get beyond 150 only by being
        // put back: from -100, where it has just left the view, by three widths to about 200.
        wrapped = wrapped || xs[0] > 150.0f;
        // Wrapping changes which tile is leftmost, so the gaps are measured between sorted
        // positions. The slack of 2.5 covers one frame of movement, 100 / 60 or about 1.7.
        std::sort(xs.begin(), xs.end());
        // Edge to edge, give or take the one step in which a tile is put back instead of moved.
        EXPECT_NEAR(xs[1] - xs[0], 100.0f, 2.5f) << step;
        EXPECT_NEAR(xs[2] - xs[1], 100.0f, 2.5f) << step;
        EXPECT_GE(xs[0], -102.5f) << "a tile fully out on the left is put back on the right";
    }
    EXPECT_TRUE(wrapped);
}

TEST(AutoSetAnchorPosForIphonex, InsetsOnlyTheNotchedScreens)
{
    // Offsets are in canvas units. Upright, 132 of 2436 pixels become 1920 x 132 / 2436, about
    // 104, at top and bottom. On its side, both ends are inset by 1920 / 1125 x 132, about 225,
    // and the bottom by 1920 x 0.056, about 107.5, while the top keeps 0. The last screen has no
    // notch and gets no inset.
    const struct
    {
        eng::Vec2 screen;
        eng::Vec2 min, max;
    } cases[] = {
        {{1125.0f, 2436.0f}, {0.0f, 1920.0f * 132.0f / 2436.0f}, {0.0f, -1920.0f * 132.0f / 2436.0f}},
        {{2436.0f, 1125.0f}, {1920.0f / 1125.0f * 132.0f, 1920.0f * 0.056f}, {-1920.0f / 1125.0f * 132.0f, 0.0f}},
        {{1080.0f, 1920.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}}};
    for (const auto& c : cases)
    {
        Stage s;
        eng::Object& root = s.scene.Create("Canvas");
        auto& canvas = root.Add<eng::Canvas>();
        canvas.referenceResolution = {1080.0f, 1920.0f};
        canvas.SetScreenSize(c.screen);
        eng::Object& safe = s.scene.Create("Safe", &root);
        safe.SetActive(false);
        auto& rect = safe.Add<eng::RectTransform>();
        // On a stretched rect the offsets are distances from the parent's edges, so an inset is
        // positive in OffsetMin and negative in OffsetMax.
        rect.Stretch();
        safe.Add<m3::AutoSetAnchorPosForIphonex>();
        safe.SetActive(true);
        EXPECT_NEAR(rect.OffsetMin().x, c.min.x, 0.01f) << c.screen.x;
        EXPECT_NEAR(rect.OffsetMin().y, c.min.y, 0.01f) << c.screen.x;
        EXPECT_NEAR(rect.OffsetMax().x, c.max.x, 0.01f) << c.screen.x;
        EXPECT_NEAR(rect.OffsetMax().y, c.max.y, 0.01f) << c.screen.x;
    }
    EXPECT_NEAR(1920.0f * 132.0f / 2436.0f, 104.0f, 0.1f); // about 104 units top and bottom
}

TEST(AdsMediumHightController, KeepsTheObjectAboveTheMediumRectangle)
{
    Stage s;
    eng::Object& o = s.scene.Create("content");
    auto& c = o.Add<m3::AdsMediumHightController>();
    c.heightHalf = 100.0f;
    c.offset = 10.0f;
    float height = 0.0f;
    bool adFree = false;
    // The widget asks these functions for its values, so changing the two locals and stepping one
    // frame is enough to move the object.
    c.bannerMediumHeight = [&height] { return height; };
    c.isAdFree = [&adFree] { return adFree; };
    // While a banner shows, y is height - 568 + heightHalf + offset: 300 - 568 + 110 = -158. A
    // height of 0 or an ad-free player puts the object back at 0, the latter even with a height of
    // 400.
    const struct
    {
        float height;
        bool adFree;
        float y;
    } steps[] = {{300.0f, false, 300.0f - 568.0f + 110.0f},
                 {0.0f, false, 0.0f},
                 {250.0f, false, 250.0f - 568.0f + 110.0f},
                 {400.0f, true, 0.0f}};
    for (const auto& x : steps)
    {
        height = x.height;
        adFree = x.adFree;
        s.engine.Step();
        EXPECT_FLOAT_EQ(o.LocalPosition().y, x.y) << x.height;
    }
    // The same sum would now give 50 - 568 - 300 + 10 = -808.
    c.heightHalf = -300.0f; // a banner so small the object would leave the screen: it stays put
    height = 50.0f;
    s.engine.Step();
    EXPECT_FLOAT_EQ(o.LocalPosition().y, 0.0f);
}

TEST(AtlasManager, TheUiAtlasFirstThenTheMatchAtlasElseNone)
{
    Stage s;
    EXPECT_EQ(m3::AtlasManager::GetSprite("item_01"), "pieces/normal_red"); // built in, without an instance
    // item_01 is in both tables under different sprites, so the answer tells which atlas was asked
    // first. bomb is only in the match table and shows the fall-through to it.
    static constexpr std::pair<std::string_view, std::string_view> kUi[] = {{"item_01", "ui/red_badge"},
                                                                            {"close", "ui/close"}};
    static constexpr std::pair<std::string_view, std::string_view> kMatch[] = {{"item_01", "pieces/red"},
                                                                               {"bomb", "pieces/bomb"}};
    const m3::SpriteAtlas ui{kUi}, match{kMatch};
    auto& atlas = s.scene.Create("AtlasManager").Add<m3::AtlasManager>();
    atlas.m_uiAtlas = &ui;
    atlas.m_matchAtlas = &match;
    EXPECT_EQ(m3::AtlasManager::GetSprite("item_01"), "ui/red_badge");
    EXPECT_EQ(m3::AtlasManager::GetSprite("bomb"), "pieces/bomb");
    EXPECT_EQ(m3::AtlasManager::GetSprite("nothing"), "");
    atlas.m_uiAtlas = nullptr;
    EXPECT_EQ(m3::AtlasManager::GetSprite("bomb"), ""); // no UI atlas: no sprites at all
}

TEST(WidgetComponents, LayoutsNameEveryWidgetAndAMisspeltPropertyFailsTheLoad)
{
    Stage s;
    // Loaded inactive, so the widgets are created and given their properties without being started
    // by the load.
    eng::Object& o = s.Load(R"({"name": "All", "active": false, "children": [
        {"name": "a", "components": [{"type": "Text"}, {"type": "FontManager", "properties": {"SetBestFit": false}},
                                     {"type": "TextLocalization", "properties": {"TextIndex": 3}}]},
        {"name": "b", "components": [{"type": "Image"}, {"type": "Button"},
                                     {"type": "ButtonControl", "properties": {"m_hover": [1.2, 1.2, 1]}},
                                     {"type": "AlphaAnimator", "properties": {"from": 0, "to": 1, "m_loopType": "Restart",
                                       "m_animationCurve": [[0, 0, 0, 0], [1, 1, 2, 0]]}},
                                     {"type": "ColorAnimator", "properties": {"to": [1, 0, 0]}},
                                     {"type": "ScaleAnimator", "properties": {"m_to": [2, 2, 1], "m_loop": 3}},
                                     {"type": "RotateAnimator", "properties": {"m_to": [0, 0, 360], "m_loopType": "Incremental"}}]},
        {"name": "c", "components": [{"type": "Text"}, {"type": "ArchedText", "properties": {"curveScale": 60}},
                                     {"type": "AniText"}, {"type": "ScaleAni"}, {"type": "dailyrewardgoldani"}]},
        {"name": "d", "components": [{"type": "UIMask", "properties": {"size": [69.5, 69.5], "createBoxCollider": false}},
                                     {"type": "UI2DSpriteAnimationEx"}, {"type": "Rocking", "properties": {"RepeatTime": 0.5}}]},
        {"name": "e", "components": [{"type": "SpriteMask"}, {"type": "UI2DSpriteAnimationWithMask"},
                                     {"type": "ImageShadow", "properties": {"m_shadow": "a", "m_height": 0.3}},
                                     {"type": "BackgroundScrolling", "properties": {"m_speed": 20, "m_left": false}},
                                     {"type": "AdsMediumHightController", "properties": {"heightHalf": 80}},
                                     {"type": "AutoSetAnchorPosForIphonex"}, {"type": "ButtonAniManager"}]}]})");
    // One property of each kind is read back, among them a whole number, a vector and an enum
    // given by name, to show that the values reach the components and not just that the names are
    // accepted.
    EXPECT_EQ(o.FindChild("a")->Get<m3::TextLocalization>()->TextIndex, 3);
    EXPECT_FLOAT_EQ(o.FindChild("b")->Get<m3::ButtonControl>()->m_hover.x, 1.2f);
    EXPECT_EQ(o.FindChild("b")->Get<m3::RotateAnimator>()->m_loopType, eng::LoopType::Incremental);
    EXPECT_FLOAT_EQ(o.FindChild("c")->Get<m3::ArchedText>()->curveScale, 60.0f);
    EXPECT_FLOAT_EQ(o.FindChild("d")->Get<m3::UIMask>()->size.x, 69.5f);
    EXPECT_FLOAT_EQ(o.FindChild("e")->Get<m3::ImageShadow>()->m_height, 0.3f);

    eng::TemplateLoader loader;
    m3::RegisterWidgetComponents(loader);
    // Each layout has a single mistake: a misspelt property name, a loop type that is not known,
    // and a curve whose keys run backwards, from 1 to 0. Any of them has to fail the whole load.
    for (
        const char* bad :
        {R"({"name": "x", "components": [{"type": "Rocking", "properties": {"RepeatTme": 1}}]})",
         R"({"name": "x", "components": [{"type": "ScaleAnimator", "properties": {"m_loopType": "PingPong"}}]})",
         R"({"name": "x", "components": [{"type": "ArchedText", "properties": {"vertexCurve": [[1, 0, 0, 0], [0, 1, 0, 0]]}}]})"})
    {
        auto made = loader.LoadText(s.scene, bad, "bad", nullptr);
        EXPECT_FALSE(made) << bad;
    }
}

} // namespace
