/*
 * Scores a bonus piece by a multiplier kept in the MatchManager and turns its sprite once on Init.
 */
#include "pieces/BonusItem.h"

#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"

namespace m3
{

int BonusItem::GetDestoryScore(bool combo)
{
    (void)combo;
    if (m_scoredUse != 0 && m_scoredUse == BindSerial()) return m_score;
    MatchManager* mm = Ctx().Match();
    if (!mm) return DestoryScore;
    // Read before it grows: with BonusComboCnt at 3 this use scores 3 × DestoryScore and leaves 4
    // for the next piece.
    m_score = DestoryScore * mm->BonusComboCnt;
    ++mm->BonusComboCnt;
    m_scoredUse = BindSerial();
    return m_score;
}

void BonusItem::Init(Board* board, ItemType type, ColorType color)
{
    Item::Init(board, type, color);
    if (!m_SpriteRotate) return;
    eng::Object* sprite = SpriteObject();
    if (!sprite || sprite == &GetObject()) return;
    sprite->SetLocalEuler({});
    // Both directions end a full turn from zero, so the sprite comes to rest upright.
    const float turn = Ctx().EffectRandom().Range(0, 2) == 0 ? 360.0f : -360.0f;
    GetScene().Tweens().Play(eng::LocalRotateTo(*sprite, {0.0f, 0.0f, turn}, 0.4f).SetEase(eng::Ease::OutCubic));
}

} // namespace m3
