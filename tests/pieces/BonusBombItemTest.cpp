/*
 * Checks how bonus pieces turn their base score into points, and how a new one spins its sprite.
 * The multiplier is match->BonusComboCnt, shared by both bonus kinds used here. A piece's first
 * GetDestoryScore multiplies by the current count and raises it; asking again returns the kept
 * score until the pool hands the piece out anew.
 */
#include "pieces/BonusBombItem.h"

#include "abilities/AbilityFixture.h"
#include "pieces/BonusCrossItem.h"

namespace m3::test
{
namespace
{

using BonusBombItemTest = AbilityFixture;

TEST_F(BonusBombItemTest, ConsecutiveBonusPiecesScoreOneTwoThreeTimesAndAskingAgainKeepsTheScore)
{
    match->BonusComboCnt = 1; // bonus time starts the multiplier at 1
    Item* first = Put(0, 0, ItemType::BonusBomb, ColorType::None);
    Item* second = Put(1, 0, ItemType::BonusCross, ColorType::None);
    Item* third = Put(2, 0, ItemType::BonusBomb, ColorType::None);
    for (Item* piece : {first, second, third})
        piece->DestoryScore = 100;

    EXPECT_EQ(first->GetDestoryScore(true), 100);
    EXPECT_EQ(first->GetDestoryScore(false), 100) << "the same burst asked twice scores the same";
    EXPECT_EQ(match->BonusComboCnt, 2) << "and raises the multiplier only once";
    EXPECT_EQ(second->GetDestoryScore(true), 200);
    EXPECT_EQ(third->GetDestoryScore(true), 300);
    // Three pieces raised the count once each, 1 + 3 = 4; the repeated question added nothing.
    EXPECT_EQ(match->BonusComboCnt, 4);
}

TEST_F(BonusBombItemTest, ReusedPieceScoresWithTheNewMultiplier)
{
    match->BonusComboCnt = 1;
    Item* piece = Put(4, 4, ItemType::BonusBomb, ColorType::None);
    piece->DestoryScore = 50;
    EXPECT_EQ(piece->GetDestoryScore(true), 50);
    Cell(4, 4)->ItemDestroy();
    Item* again = Put(4, 4, ItemType::BonusBomb, ColorType::None);
    ASSERT_EQ(again, piece);
    // DestoryScore is still 50 and the count is now 2, so 50 * 2 = 100; a score kept from the
    // first use would give 50.
    EXPECT_EQ(again->GetDestoryScore(true), 100);
}

TEST_F(BonusBombItemTest, CreatedPieceTurnsItsSpriteOnce)
{
    // The way it turns only shows: drawn from the effects' source, never from the play's.
    eng::ScriptedRandom look;
    look.PushInt(1); // the turn goes the negative way
    PlayContext::For(scene).SetEffectRandom(&look);
    random.PushInt(0); // would turn it the positive way
    Item* piece = Put(3, 3, ItemType::BonusBomb, ColorType::None);
    eng::Object& sprite = piece->m_SpriteRender->GetObject();
    RunSeconds(0.2f);
    EXPECT_LT(sprite.LocalEuler().z, 0.0f);
    // 0.2 s + 0.3 s = 0.5 s, by when the full turn is done.
    RunSeconds(0.3f);
    EXPECT_NEAR(sprite.LocalEuler().z, -360.0f, 1e-3f);
}

} // namespace
} // namespace m3::test
