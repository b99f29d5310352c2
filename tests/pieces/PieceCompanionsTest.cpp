#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "board/PlayContext.h"
#include "engine/core/Random.h"
#include "engine/scene/Object.h"
#include "engine/scene/SpriteRenderer.h"
#include "pieces/ItemEyeAni.h"
#include "pieces/ShadowPos.h"
#include "support/PlayHarness.h"

namespace
{

// However the piece turns, its shadow keeps the offset it was made with in world space.
TEST(ShadowPos, TheShadowKeepsItsWorldOffsetUnderASpinningPiece)
{
    test::PlayHarness h;
    eng::Object& piece = h.Scene().Create("piece");
    eng::Object& shadow = h.Scene().Create("shadow", &piece);
    shadow.SetLocalPosition({0.05f, -0.08f, 0.1f});
    shadow.Add<m3::ShadowPos>();
    for (const float angle : {0.0f, 30.0f, 90.0f, 180.0f, 275.0f, -45.0f, 720.0f + 60.0f})
    {
        piece.SetLocalEuler({0.0f, 0.0f, angle});
        h.Step();
        const eng::Vec3 offset = shadow.WorldPosition() - piece.WorldPosition();
        EXPECT_NEAR(offset.x, 0.05f, 1e-4f) << angle;
        EXPECT_NEAR(offset.y, -0.08f, 1e-4f) << angle;
        EXPECT_NEAR(shadow.LocalPosition().z, 0.1f, 1e-6f) << angle;
    }
}

// The eyes stay open for a draw of the close range, then closed for a draw of the open range, on and on; a colour
// picks its sprites (the first for an index beyond a list) and opens or closes them at even odds.
TEST(ItemEyeAni, TheEyesBlinkForRandomTimesInTheirRangesAndTakeTheColoursSprites)
{
    test::PlayHarness h;
    eng::ScriptedRandom eyes;
    m3::PlayContext::For(h.Scene()).SetEffectRandom(&eyes);
    eyes.PushFloat(4.0f); // open for 4 s
    eyes.PushFloat(2.0f); // closed for 2 s
    eyes.PushFloat(3.0f); // open for 3 s

    eng::Object& root = h.Scene().Create("eyes");
    root.SetActive(false);
    auto& open = h.Scene().Create("open", &root).Add<eng::SpriteRenderer>();
    auto& close = h.Scene().Create("close", &root).Add<eng::SpriteRenderer>();
    auto& ani = root.Add<m3::ItemEyeAni>();
    ani.m_openSprite = {"eyes/open_red", "eyes/open_blue"};
    ani.m_closeSprite = {"eyes/close_red"};
    root.SetActive(true);

    auto shownAt = [&](float seconds)
    {
        h.Step(static_cast<int>(std::lround(seconds * 60.0f)));
        return ani.IsOpen();
    };
    EXPECT_TRUE(shownAt(3.9f));
    EXPECT_FALSE(shownAt(0.2f)); // 4.1 s
    EXPECT_FALSE(open.visible);
    EXPECT_TRUE(close.visible);
    EXPECT_FALSE(shownAt(1.8f)); // 5.9 s
    EXPECT_TRUE(shownAt(0.2f));  // 6.1 s
    EXPECT_TRUE(shownAt(2.8f));  // 8.9 s
    EXPECT_FALSE(shownAt(0.2f)); // 9.1 s

    eyes.PushInt(1); // odd: closed
    ani.SetColor(1);
    EXPECT_EQ(open.sprite, "eyes/open_blue");
    EXPECT_EQ(close.sprite, "eyes/close_red"); // beyond the close list: its first
    EXPECT_FALSE(ani.IsOpen());
    eyes.PushInt(0);
    ani.SetColor(7);
    EXPECT_EQ(open.sprite, "eyes/open_red");
    EXPECT_TRUE(ani.IsOpen());
}

} // namespace
