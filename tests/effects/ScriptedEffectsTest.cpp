// The scripted effects' own behaviours that carry weight: when the twin line's trails fade and when it goes
// back, how often the lightning redraws and how its midpoint swings, what the blink shows on a sprite, on a piece
// whose picture changes and on a skeleton.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "board/PlayContext.h"
#include "effects/EffectTemplates.h"
#include "effects/EffectsFixture.h"
#include "effects/RainbowConvertEffect.h"
#include "effects/SignEffect.h"
#include "effects/SkeletonClone.h"
#include "effects/SkeletonCloneRenderer.h"
#include "effects/TwinLineEffect.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/ISkeletonSource.h"
#include "engine/skeleton/SkeletonData.h"
#include "pieces/NormalItem.h"

namespace m3::test
{
namespace
{

// Builds the twin line directly in the scene, so that each test picks the fade length and the
// trails' starting alpha itself.
struct ScriptedEffects : EffectsFixture
{
    // A twin line object as the template lays it out: four lines, two halves each, a streak under each half.
    TwinLineEffect& MakeTwinLine(float scaleOut, float trailAlpha)
    {
        eng::Object& root = scene.Create("PF_TwinLineEffect", &field);
        for (int i = 0; i < 4; ++i)
        {
            // These names form the paths the tests look up, such as "Line0/alpha/Trail"; renaming
            // a level here means changing those paths too.
            eng::Object& line = scene.Create("Line" + std::to_string(i), &root);
            for (const char* name : {"alpha", "beta"})
            {
                eng::Object& half = scene.Create(name, &line);
                // Every half starts red, so a shot of another colour shows whether the sprite was
                // really exchanged.
                half.Add<eng::SpriteRenderer>().sprite = "fx/line_red";
                eng::Object& trail = scene.Create("Trail", &half);
                trail.Add<eng::SpriteRenderer>().color = {1.0f, 1.0f, 1.0f, trailAlpha};
            }
        }
        TwinLineEffect effect;
        effect.scale_out = scaleOut;
        // The order is part of the setup: colour number c uses entry c - 1, so blue, the fourth
        // entry, belongs to colour 4.
        for (const char* c : {"red", "yellow", "green", "blue", "purple", "orange"})
            effect.m_ListLineSpr.push_back(std::string("fx/line_") + c);
        return root.Add<TwinLineEffect>(effect);
    }

    [[nodiscard]] static eng::SpriteRenderer* TrailOf(TwinLineEffect& e, const char* path)
    {
        // Neither lookup is checked for null, so the path must name an existing child with a
        // sprite renderer.
        return e.GetObject().FindChild(path)->Get<eng::SpriteRenderer>();
    }
};

TEST_F(ScriptedEffects, TwinLineTrailsFadeOverTheLastSixTenthsAndTheShotReturnsHalfASecondLater)
{
    TwinLineEffect& e = MakeTwinLine(0.6f, 1.0f);
    // The slide lasts 1.0 s and scale_out is 0.6, so the fade starts at 1.0 - 0.6 = 0.4 s. The z
    // of 5 is there to be ignored.
    e.LineXEffect({1.0f, 2.0f, 5.0f}, ColorType::BLUE, 1.0f);
    EXPECT_FLOAT_EQ(e.GetObject().WorldPosition().z, TwinLineEffect::kDepth) << "the z is fixed";
    EXPECT_EQ(e.GetObject().FindChild("Line0/alpha")->Get<eng::SpriteRenderer>()->sprite, "fx/line_blue");
    eng::SpriteRenderer* trail = TrailOf(e, "Line0/alpha/Trail");
    EXPECT_TRUE(trail->visible);
    EXPECT_FLOAT_EQ(trail->color.b, mgr.PieceColor(ColorType::BLUE).b);
    StepSeconds(0.38f);
    EXPECT_FLOAT_EQ(trail->color.a, 1.0f) << "no fade before 0.4 s";
    // Now at 0.38 + 0.12 = 0.50 s, a tenth of a second into the fade. The wide limits check that
    // it is under way without fixing its curve.
    StepSeconds(0.12f);
    EXPECT_GT(trail->color.a, 0.05f);
    EXPECT_LT(trail->color.a, 0.95f) << "fading from 0.4 s";
    // 1.02 s in total, just past the slide but well before the return at 1.0 + 0.5 = 1.5 s, so the
    // line is hidden while the root stays active.
    StepSeconds(0.52f);
    EXPECT_FALSE(e.GetObject().FindChild("Line0")->ActiveSelf()) << "hidden when the slide is over";
    EXPECT_EQ(e.GetObject().FindChild("Line0/alpha")->LocalPosition().y, 0.0f) << "the used line is reset";
    EXPECT_TRUE(e.GetObject().ActiveSelf());
    // 1.52 s in total.
    StepSeconds(0.5f);
    EXPECT_FALSE(e.GetObject().ActiveSelf()) << "back in the pool 0.5 s after the slide";
}

TEST_F(ScriptedEffects, TwinLineWithoutFadeKeepsTheTrailAlphaAndAColourlessShotDrawsOneColour)
{
    TwinLineEffect& e = MakeTwinLine(0.0f, 0.5f);
    // Two generators with the same seed give the same numbers, so if the next draw of both still
    // agrees, the effect took nothing from the play's generator. The range is wide to make a
    // chance match very unlikely.
    eng::SeededRandom play{5};
    PlayContext::For(scene).SetRandom(&play);
    e.LineCEffect({}, ColorType::None, 1.0f);
    eng::SeededRandom untouched{5};
    EXPECT_EQ(play.Range(0, 1 << 30), untouched.Range(0, 1 << 30)) << "the colour is not drawn from the play's numbers";
    eng::SpriteRenderer* trail = TrailOf(e, "Line2/beta/Trail");
    StepSeconds(0.9f);
    EXPECT_FLOAT_EQ(trail->color.a, 0.5f) << "only red, green and blue change";
    // One colour for the sprites and the trails of both diagonals.
    const std::string sprite = e.GetObject().FindChild("Line2/alpha")->Get<eng::SpriteRenderer>()->sprite;
    // The diagonal shot uses Line2 and Line3; comparing a half of one with the opposite half of
    // the other covers both lines and both halves.
    EXPECT_EQ(e.GetObject().FindChild("Line3/beta")->Get<eng::SpriteRenderer>()->sprite, sprite);
    // The colour was picked at random, so it is worked back from the sprite's place in the list.
    // Zero means the sprite is not in the list at all.
    int colour = 0;
    for (int c = 1; c <= 6; ++c)
        if (sprite == e.m_ListLineSpr[static_cast<std::size_t>(c - 1)]) colour = c;
    ASSERT_NE(colour, 0) << sprite;
    EXPECT_FLOAT_EQ(TrailOf(e, "Line3/alpha/Trail")->color.g, mgr.PieceColor(static_cast<ColorType>(colour)).g);
    // 0.9 + 0.62 = 1.52 s: without a fade the return time is the same as with one.
    StepSeconds(0.62f);
    EXPECT_FALSE(e.GetObject().ActiveSelf()) << "it still returns after 1.5 s";
}

TEST_F(ScriptedEffects, TwinLineWithAShortSpriteListOrMissingLinesStillPlays)
{
    TwinLineEffect& e = MakeTwinLine(0.6f, 1.0f);
    // Purple is the fifth colour and would need entry 4, which a list of two does not have.
    e.m_ListLineSpr.resize(2); // red and yellow only
    e.lineObjects.resize(1);   // the row only
    // The column's line is no longer in the list, so this call has nothing to show; the row shot
    // after it must still work.
    e.LineYEffect({}, ColorType::PURPLE, 1.0f);
    e.LineXEffect({}, ColorType::PURPLE, 1.0f);
    EXPECT_EQ(e.GetObject().FindChild("Line0/alpha")->Get<eng::SpriteRenderer>()->sprite, "fx/line_red")
        << "a colour past the list keeps the sprite";
    StepSeconds(1.6f);
    EXPECT_FALSE(e.GetObject().ActiveSelf());
}

// Adds a lightning effect and its two end points. The tests move only the end point "to", so the
// direction and length of the line follow from that one position.
struct Lightning : ScriptedEffects
{
    RainbowConvertEffect& Make(float vibration)
    {
        eng::Object& o = scene.Create("PF_RainbowConvertEffect", &field);
        RainbowConvertEffect e;
        e.Vibration = vibration;
        e.LineCol = 4;
        return o.Add<RainbowConvertEffect>(e);
    }
    // Member initialisers run after the base fixture is built, so the scene and the field already
    // exist here.
    eng::Object& from = scene.Create("from", &field);
    eng::Object& to = scene.Create("to", &field);
};

TEST_F(Lightning, CallbackRunsOnceAtItsTimeRedrawsEveryDurationAndReturnsAfterThreeTenthsMore)
{
    to.SetWorldPosition({3.0f, 0.0f, 0.0f});
    RainbowConvertEffect& e = Make(0.0f);
    int calls = 0;
    double at = -1.0;
    // The first 0.4 is the running time in seconds, the second the range the midpoint may swing
    // in. With Vibration 0 the range has no part in this test.
    e.SetInfo(from, to, 0.4f, 0.4f, RainbowConvertEffect::None,
              [&]
              {
                  ++calls;
                  at = scene.Time().time;
              });
    // No frame has been stepped yet, so SetInfo itself must have drawn the line: one end, the
    // midpoint and the other end.
    EXPECT_EQ(e.linePointCount, 3) << "drawn at once";
    EXPECT_NEAR(e.linePoints[0].z, -1.0f, 1e-5f) << "the stored ends one unit in front";
    // 0.6 s lies between the callback at 0.4 s and the return at 0.4 + 0.3 = 0.7 s, so the line is
    // gone while the object is still active.
    StepSeconds(0.6f);
    EXPECT_EQ(calls, 1);
    // The callback can only run on a frame, so a frame and a half at sixty per second is allowed.
    EXPECT_NEAR(at, 0.4, 1.5 / 60.0);
    EXPECT_EQ(e.linePointCount, 0) << "the line goes with the callback";
    // About every 0.05 s while it runs: 0.4 s / 0.05 s, give or take the frame rounding.
    EXPECT_GE(e.Redraws(), 6);
    EXPECT_LE(e.Redraws(), 10);
    EXPECT_TRUE(e.GetObject().ActiveSelf());
    StepSeconds(0.12f);
    EXPECT_FALSE(e.GetObject().ActiveSelf()) << "back 0.3 s after its time";
    // Checked again after the return, which must not run the callback a second time.
    EXPECT_EQ(calls, 1);
}

TEST_F(Lightning, VibrationSwingsTheMidpointByItsShareOfTheRangeAndTurnsAtTheBounds)
{
    to.SetWorldPosition({2.0f, 0.0f, 0.0f}); // along x: the sideways offset is the midpoint's y
    RainbowConvertEffect& e = Make(0.5f);
    e.SetInfo(from, to, 2.0f, 0.4f, RainbowConvertEffect::None, {});
    // The step is Vibration times the range, 0.5 * 0.4 = 0.2. Either sign is accepted, as the
    // swing may start to either side.
    EXPECT_NEAR(std::fabs(e.LineRangeLen), 0.2f, 1e-5f);
    float last = e.linePoints[1].y;
    int turns = 0;
    // Ninety frames are about 1.5 s, inside the 2 s running time, so the midpoint exists on each
    // frame read here.
    for (int frame = 0; frame < 90; ++frame)
    {
        engine.Step();
        const float now = e.linePoints[1].y;
        ASSERT_LE(std::fabs(now), 0.4f + 1e-5f);
        const float step = std::fabs(now - last);
        // The line is redrawn less often than once a frame, so frames on which the midpoint stood
        // still are skipped.
        if (step > 1e-6f)
        {
            // A full step of 0.2, or less where the bound clamps it.
            EXPECT_LE(step, 0.2f + 1e-4f);
            // Counts an arrival at either bound, once per arrival, because a midpoint resting
            // there has no step.
            if (std::fabs(std::fabs(now) - 0.4f) < 1e-5f) ++turns;
        }
        last = now;
    }
    // From bound to bound is 0.8, four steps of 0.2, or about 0.2 s at a redraw every 0.05 s. Two
    // arrivals in 1.5 s is therefore a loose minimum.
    EXPECT_GE(turns, 2) << "it reaches the bounds and comes back";
}

TEST_F(Lightning, ASheetWithoutRowsOrColumnsIsRefusedWhenItsTemplateLoads)
{
    eng::TemplateLoader loader;
    RegisterEffectComponents(loader, random);
    const auto dir = std::filesystem::path(::testing::TempDir()) / "m3-lightning-sheet";
    std::filesystem::create_directories(dir);
    // Each text has one zero and one valid count, so rows and columns are shown to be checked
    // separately.
    for (const char* bad : {R"("LineRow": 0, "LineCol": 4)", R"("LineRow": 1, "LineCol": 0)"})
    {
        // The stream is a temporary that closes at the end of the statement, so the whole file is
        // on disk before the loader opens it.
        std::ofstream(dir / "bolt.json") << R"({"name": "bolt", "components": [{"type": "RainbowConvertEffect",
            "properties": {)" << bad << "}}]}";
        EXPECT_FALSE(loader.LoadFile(scene, dir / "bolt.json", &field)) << bad;
    }
    std::ofstream(dir / "bolt.json") << R"({"name": "bolt", "components": [{"type": "RainbowConvertEffect",
        "properties": {"LineRow": 2, "LineCol": 3}}]})";
    auto good = loader.LoadFile(scene, dir / "bolt.json", &field);
    ASSERT_TRUE(good);
    RainbowConvertEffect* e = good.Value()->Get<RainbowConvertEffect>();
    e->SetInfo(from, to, 0.1f, 0.4f, RainbowConvertEffect::None, {});
    // Two rows of three columns make six offsets. The last, index 5 = 1 * 3 + 2, is column 2 of 3
    // and row 1 of 2, hence (2/3, 1/2).
    ASSERT_EQ(e->LineOffset.size(), 6u) << "one offset per frame of the sheet";
    EXPECT_FLOAT_EQ(e->LineOffset[5].x, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(e->LineOffset[5].y, 0.5f);
    std::filesystem::remove_all(dir);
}

struct Blink : ScriptedEffects
{
    SignEffect& Make()
    {
        eng::Object& o = scene.Create("PF_SignEffect", &field);
        // Starts hidden, which lets the skeleton test see that the blink left it off.
        o.Add<eng::SpriteRenderer>().visible = false;
        return o.Add<SignEffect>();
    }
};

TEST_F(Blink, OnASpriteItFlashesADarkCopyThenGoesBack)
{
    eng::Object& target = scene.Create("piece", &field);
    target.SetWorldPosition({1.0f, 1.0f, 0.0f});
    auto& sprite = target.Add<eng::SpriteRenderer>();
    sprite.sprite = "pieces/bomb_red";
    SignEffect& e = Make();
    e.Play(sprite, 0.5f, 1.0f);
    EXPECT_EQ(e.GetObject().Parent(), &target) << "it follows its target";
    // The target is at z 0 and the copy 0.01 nearer to the viewer, so the two do not share a
    // depth.
    EXPECT_NEAR(e.GetObject().WorldPosition().z, -0.01f, 1e-5f);
    EXPECT_EQ(e.m_Sr->sprite, "pieces/bomb_red");
    EXPECT_EQ(e.m_Sr->size, (eng::Vec2{SignEffect::kCell, SignEffect::kCell}));
    EXPECT_FLOAT_EQ(e.m_Sr->color.r, 0.0f);
    // The flash turns every 0.1 s: dark at 0, light at 0.1, dark at 0.2. The limits of 0.9 and 0.1
    // leave room for frame rounding.
    StepSeconds(0.1f);
    EXPECT_GT(e.m_Sr->color.r, 0.9f) << "light after 0.1 s";
    StepSeconds(0.1f);
    EXPECT_LT(e.m_Sr->color.r, 0.1f) << "and dark again";
    // 0.52 s in total, just past the 0.5 s the blink was given.
    StepSeconds(0.32f);
    EXPECT_FALSE(e.GetObject().ActiveSelf());
}

TEST_F(Blink, OnAPieceItShowsTheNewPictureFromTheFrameAfterItChanges)
{
    eng::Object& piece = scene.Create("piece", &field);
    eng::Object& picture = scene.Create("sprite", &piece);
    picture.Add<eng::SpriteRenderer>().sprite = "pieces/normal_red";
    Item& item = piece.Add<NormalItem>();
    // Nothing in this test assigns m_SpriteRender; the item has to find the renderer on its child.
    ASSERT_NE(item.m_SpriteRender, nullptr);
    SignEffect& e = Make();
    e.Play(item, 0.5f, 1.0f);
    EXPECT_EQ(e.m_Sr->sprite, "pieces/normal_red");
    // The picture is changed without telling the blink, which must notice it by itself on the next
    // frame.
    item.m_SpriteRender->sprite = "pieces/line_x_red";
    engine.Step();
    EXPECT_EQ(e.m_Sr->sprite, "pieces/line_x_red");
    EXPECT_EQ(e.m_Sr->size, (eng::Vec2{SignEffect::kCell, SignEffect::kCell})) << "still one cell";
    StepSeconds(0.5f);
    EXPECT_FALSE(e.GetObject().ActiveSelf());
    EXPECT_FALSE(e.m_Item) << "the piece is forgotten";
}

// A skeleton-animated obstacle: the creature of the engine's skeleton fixture.
class TestSkeleton final : public eng::ComponentT<TestSkeleton>, public eng::ISkeletonSource
{
public:
    explicit TestSkeleton(const eng::SkeletonData& data) : skeleton(data), state(data) {}
    TestSkeleton(const TestSkeleton& o) : eng::ComponentT<TestSkeleton>(o), skeleton(o.skeleton), state(o.state) {}
    eng::Skeleton* SourceSkeleton() override { return &skeleton; }
    eng::AnimationState* SourceAnimation() override { return &state; }
    eng::SkeletonTransform SourcePlacement() const override
    {
        const eng::Vec3 p = GetObject().WorldPosition();
        // A hundred skeleton units make one scene unit. The z is left out here and handed over by
        // SourceDepth.
        return {{p.x, p.y}, {0.01f, 0.01f}, 0.0f};
    }
    float SourceDepth() const override { return GetObject().WorldPosition().z; }
    void Update(const eng::FrameTime& time) override
    {
        // The order matters: advance the animation, write its pose to the bones, then compute the
        // world transforms. Otherwise the skeleton's world transforms would lag behind its pose.
        state.Update(time.dt);
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
    }
    eng::Skeleton skeleton;
    eng::AnimationState state;
};

TEST_F(Blink, OnASkeletonItShowsAFlatCopyThatFollowsTheAnimationAndGoesWithTheBlink)
{
    std::ifstream in(std::filesystem::path(M3_SOURCE_DIR) / "tests" / "fixtures" / "skeleton" / "creature.json");
    std::stringstream text;
    text << in.rdbuf();
    auto data = eng::SkeletonData::FromJsonText(text.str());
    ASSERT_TRUE(data);
    eng::Object& obstacle = scene.Create("obstacle", &field);
    // The skeleton sits on a child while Play is given the sprite of the parent, so the blink has
    // to find the skeleton below its target.
    eng::Object& body = scene.Create("body", &obstacle);
    auto& sprite = obstacle.Add<eng::SpriteRenderer>();
    TestSkeleton& skel = body.Add<TestSkeleton>(data.Value());
    // No Update has run yet, so the pose and the world transforms are prepared by hand before Play
    // reads them.
    skel.skeleton.SetToSetupPose();
    skel.skeleton.UpdateWorldTransform();
    ASSERT_TRUE(skel.state.SetAnimation(0, "play", true));

    SignEffect& e = Make();
    e.Play(sprite, 0.5f, 1.0f);
    ASSERT_NE(e.skeletonClone, nullptr);
    EXPECT_FALSE(e.m_Sr->visible) << "the sprite stays hidden for a skeleton";
    SkeletonCloneRenderer* copy = e.skeletonClone->cloneRenderer;
    ASSERT_NE(copy, nullptr);
    StepSeconds(0.05f);
    // Fatal on purpose: front() on an empty vector is undefined.
    ASSERT_FALSE(copy->meshFilter.vertices.empty());
    // Kept by value, since the vertices change with later frames.
    const eng::Vec2 first = copy->meshFilter.vertices.front().pos;
    EXPECT_LT(copy->color.r, 0.9f);
    StepSeconds(0.3f);
    const eng::Vec2 later = copy->meshFilter.vertices.front().pos;
    EXPECT_TRUE(first.x != later.x || first.y != later.y) << "the copy follows the animation";
    // 0.05 + 0.3 + 0.2 = 0.55 s, past the 0.5 s of the blink.
    StepSeconds(0.2f);
    EXPECT_FALSE(e.GetObject().ActiveSelf());
    EXPECT_EQ(e.skeletonClone->cloneRenderer, nullptr) << "the copy goes with the blink";
    EXPECT_NE(e.GetObject().Get<SkeletonClone>(), nullptr) << "the clone component stays for the next play";
}

} // namespace
} // namespace m3::test
