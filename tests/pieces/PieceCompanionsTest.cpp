#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "board/Board.h"
#include "board/PlayContext.h"
#include "engine/core/Random.h"
#include "engine/scene/Object.h"
#include "engine/scene/SpriteRenderer.h"
#include "pieces/Item.h"
#include "pieces/ItemEyeAni.h"
#include "pieces/ItemManager.h"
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

// ---- On the shipped templates ----------------------------------------------------------------------------------

namespace pieces
{

using test::PlayHarness;

// A board of plain pieces of every colour with no match on it and one move left (so no shuffle).
constexpr std::string_view kQuietBoard = "R R G B P O\nB P R Y O G\nR Y G B P O\nB P O R Y G";

m3::ItemEyeAni* EyesOf(m3::Item& piece) { return piece.GetObject().GetInChildren<m3::ItemEyeAni>(true); }

bool SpriteFileExists(const std::string& name)
{
    return std::filesystem::exists(std::filesystem::path(M3_SOURCE_DIR) / "assets/sprites" / (name + ".svg"));
}

// Each colour of plain piece wears its own pair of eyes, both drawn, one shown; recolouring the piece (as the
// magic-colour tile does) dresses the eyes for the new colour.
TEST(PieceFaces, EachPlainColourWearsItsOwnEyesAndARecolourChangesThem)
{
    PlayHarness h;
    ASSERT_TRUE(h.LoadMap(kQuietBoard));
    const std::map<m3::ColorType, std::string> names = {
        {m3::ColorType::RED, "red"},   {m3::ColorType::YELLOW, "yellow"}, {m3::ColorType::GREEN, "green"},
        {m3::ColorType::BLUE, "blue"}, {m3::ColorType::PURPLE, "purple"}, {m3::ColorType::ORANGE, "orange"}};
    std::set<m3::ColorType> seen;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
        {
            m3::Item* piece = h.ItemAt(x, y);
            ASSERT_NE(piece, nullptr);
            ASSERT_TRUE(names.contains(piece->m_Color));
            const std::string& name = names.at(piece->m_Color);
            SCOPED_TRACE(name);
            seen.insert(piece->m_Color);
            m3::ItemEyeAni* eyes = EyesOf(*piece);
            ASSERT_NE(eyes, nullptr);
            ASSERT_NE(eyes->m_open, nullptr);
            ASSERT_NE(eyes->m_close, nullptr);
            EXPECT_EQ(eyes->m_open->sprite, "bits/eyes_open_" + name);
            EXPECT_EQ(eyes->m_close->sprite, "bits/eyes_close_" + name);
            EXPECT_TRUE(SpriteFileExists(eyes->m_open->sprite)) << eyes->m_open->sprite;
            EXPECT_TRUE(SpriteFileExists(eyes->m_close->sprite)) << eyes->m_close->sprite;
            EXPECT_NE(eyes->m_open->visible, eyes->m_close->visible);
            EXPECT_EQ(eyes->m_open->visible, eyes->IsOpen());
            // The eyes sit on the picture: they hide, scale and turn with it.
            EXPECT_EQ(eyes->GetObject().Parent(), &piece->m_SpriteRender->GetObject());
        }
    EXPECT_EQ(seen.size(), names.size());

    m3::Item* red = h.ItemAt(0, 0);
    red->SetColor(m3::ColorType::PURPLE);
    EXPECT_EQ(EyesOf(*red)->m_open->sprite, "bits/eyes_open_purple");
    EXPECT_EQ(EyesOf(*red)->m_close->sprite, "bits/eyes_close_purple");
}

// On a board at rest every face blinks within the open time, and every blink is short, also the first one of a
// piece whose eyes were closed when its colour was set. Blinking takes nothing from the play's random numbers.
TEST(PieceFaces, FacesOnAQuietBoardBlinkBrieflyWithoutDrawingThePlaysNumbers)
{
    PlayHarness h({.scripted = true});
    ASSERT_TRUE(h.LoadMap(kQuietBoard));
    std::vector<m3::ItemEyeAni*> faces;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            faces.push_back(EyesOf(*h.ItemAt(x, y)));
    h.Scripted().PushInt(3);
    h.Scripted().PushInt(1);

    constexpr int kFrames = 9 * 60;
    std::vector<int> closedRun(faces.size(), 0);
    std::vector<int> openRun(faces.size(), 0);
    std::vector<int> blinks(faces.size(), 0);
    int longestClosed = 0;
    int longestOpen = 0;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        for (std::size_t i = 0; i < faces.size(); ++i)
        {
            const bool open = faces[i]->IsOpen();
            ASSERT_EQ(faces[i]->m_open->visible, open);
            ASSERT_EQ(faces[i]->m_close->visible, !open);
            if (open && closedRun[i] > 0) ++blinks[i];
            (open ? openRun : closedRun)[i] += 1;
            (open ? closedRun : openRun)[i] = 0;
            longestClosed = std::max(longestClosed, closedRun[i]);
            longestOpen = std::max(longestOpen, openRun[i]);
        }
        h.Step();
    }
    for (std::size_t i = 0; i < faces.size(); ++i)
        EXPECT_GE(blinks[i], 1) << "face " << i << " never blinked in 9 s";
    EXPECT_LE(longestClosed, 60 * 3 / 10 + 1) << "a blink is a moment, not a nap";
    EXPECT_LE(longestOpen, 5 * 60 + 1);

    eng::IRandom& play = m3::PlayContext::For(h.Scene()).Random();
    EXPECT_EQ(play.Range(0, 10), 3);
    EXPECT_EQ(play.Range(0, 10), 1);
}

// The dark copy that flies under a thrown piece has no face; the pooled object wears its eyes again when it next
// serves as a piece.
TEST(PieceFaces, AShadowCopyHasNoEyesAndItsNextUseHasThemAgain)
{
    PlayHarness h;
    ASSERT_TRUE(h.LoadMap(kQuietBoard));
    h.Items().Shadow = true;
    m3::Item* piece = h.ItemAt(2, 1);
    m3::Item* shadow = piece->CreateShadow();
    ASSERT_NE(shadow, nullptr);
    eng::Object& shadowObject = shadow->GetObject();
    ASSERT_NE(EyesOf(*shadow), nullptr);
    EXPECT_FALSE(EyesOf(*shadow)->GetObject().ActiveInHierarchy());
    EXPECT_TRUE(EyesOf(*piece)->GetObject().ActiveInHierarchy());
    h.Step(6 * 60);
    EXPECT_FALSE(EyesOf(*shadow)->GetObject().ActiveInHierarchy()) << "no blink brings them back";
    shadow->DestoryShadow();

    m3::Item* again = h.Cell(2, 1)->CreateItem(m3::ItemType::Normal, m3::ColorType::GREEN);
    ASSERT_EQ(&again->GetObject(), &shadowObject) << "the pool hands the same object out again";
    ASSERT_TRUE(EyesOf(*again)->GetObject().ActiveInHierarchy());
    EXPECT_EQ(EyesOf(*again)->m_open->sprite, "bits/eyes_open_green");
    again->Destroy();
}

// The bonus pieces spin once as they appear; their drop shadow stays at the same offset below and right of the
// piece all through the turn instead of circling it.
TEST(PieceShadows, ABonusPiecesShadowKeepsItsPlaceWhileThePieceSpinsIn)
{
    for (const char* kind : {"BonusBomb", "BonusCross"})
    {
        SCOPED_TRACE(kind);
        PlayHarness h;
        ASSERT_TRUE(h.LoadMap(std::string(kind) + ":- R Y\nY R G\nG Y R"));
        m3::Item* piece = h.ItemAt(0, 0);
        ASSERT_NE(piece, nullptr);
        eng::Object& sprite = piece->m_SpriteRender->GetObject();
        eng::Object* shadow = sprite.FindChild("shadow");
        ASSERT_NE(shadow, nullptr);
        ASSERT_NE(shadow->Get<m3::ShadowPos>(), nullptr);
        const eng::Vec3 rest = shadow->Get<m3::ShadowPos>()->pos;
        EXPECT_GT(rest.x, 0.02f) << "to the right";
        EXPECT_LT(rest.y, -0.02f) << "below";
        EXPECT_GT(rest.z, 0.0f) << "behind the piece";

        // A fresh use spins the picture once; the shadow's world offset from the piece never moves meanwhile.
        piece->Init(piece->m_Board, piece->m_ItemType, m3::ColorType::None);
        bool turned = false;
        for (int frame = 0; frame < 30; ++frame)
        {
            h.Step();
            const float angle = std::fmod(std::abs(sprite.LocalEuler().z), 360.0f);
            turned = turned || (angle > 30.0f && angle < 330.0f);
            // The piece also grows as it appears, and the shadow with it: the direction is what must hold.
            const eng::Vec3 offset = shadow->WorldPosition() - sprite.WorldPosition();
            const float length = std::hypot(offset.x, offset.y);
            const float restLength = std::hypot(rest.x, rest.y);
            ASSERT_GT(length, 0.0f);
            EXPECT_NEAR(offset.x / length, rest.x / restLength, 1e-3f) << "frame " << frame << ", angle " << angle;
            EXPECT_NEAR(offset.y / length, rest.y / restLength, 1e-3f) << "frame " << frame << ", angle " << angle;
        }
        EXPECT_TRUE(turned) << "the piece did not spin, so nothing was shown";
    }
}

} // namespace pieces
