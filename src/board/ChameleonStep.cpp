/*
 * Recolours the chameleons and holds the turn until their animations end. Step_Play starts a
 * Change for each chameleon found and counts it in AnimCnt; each tween's completion lowers the
 * count, and Step_Process moves on to MagicColor at zero. With no chameleons, Step_Play goes there
 * directly.
 */
#include "board/ChameleonStep.h"

#include "board/Board.h"
#include "board/MatchManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/Tweens.h"
#include "pieces/ChameleonItem.h"

namespace m3
{

void ChameleonStep::Step_Play()
{
    m_running = false;
    if (ChameleonItem::m_Count() <= 0)
    {
        MatchMgr->SetStep(StepType::MagicColor);
        return;
    }
    AnimCnt = 0;
    m_running = true;
    MatchMgr->PlayEffectSound("chameleon_changed");
    for (Board* cell : MatchMgr->m_ListBoard)
    {
        board = cell;
        Item* piece = cell ? cell->GetItem() : nullptr;
        if (!piece || piece->m_ItemType != ItemType::Chameleon) continue;
        // Counted before Change starts the tween whose completion takes it off again. If the loop
        // finds no chameleon, the count stays 0 and the next Step_Process moves on.
        ++AnimCnt;
        Change(*cell, *piece);
    }
    board = nullptr;
}

void ChameleonStep::Step_Process()
{
    // m_running makes the step change happen once per turn, however often this is called
    // afterwards.
    if (!m_running || AnimCnt > 0) return;
    m_running = false;
    MatchMgr->SetStep(StepType::MagicColor);
}

void ChameleonStep::Change(Board& cell, Item& piece)
{
    const int changing = ChameleonItem::kChangingSprite;
    // The copy must be made before SetColorRandomOther, while the piece still has its old colour.
    Item* copy = cell.CreateItem(ItemType::Chameleon, piece.m_Color);
    if (copy)
    {
        copy->GetObject().SetWorldPosition(piece.GetObject().WorldPosition());
        copy->GetObject().SetLocalEuler(piece.GetObject().LocalEuler());
        copy->SetSprite(static_cast<int>(piece.m_Color) + changing);
    }
    piece.SetColorRandomOther();
    piece.SetSprite(static_cast<int>(piece.m_Color) + changing);
    // Starts at alpha 0, so the new look fades in while the copy fades out.
    if (piece.m_SpriteRender) piece.m_SpriteRender->color = m_Change_Color;

    eng::Tween change = eng::Sequence();
    if (eng::SpriteRenderer* sr = piece.m_SpriteRender)
        change.Insert(0.0f, eng::AlphaTo(sr->GetObject(), m_Origin_Color.a, kChangeSeconds));
    if (copy && copy->m_SpriteRender)
    {
        eng::Object& cs = copy->m_SpriteRender->GetObject();
        change.Insert(0.0f, eng::AlphaTo(cs, 0.0f, kChangeSeconds));
        change.Insert(0.0f, eng::ScaleTo(cs, 1.3f, kChangeSeconds * 0.5f));
        change.Insert(kChangeSeconds * 0.5f, eng::ScaleTo(cs, 1.0f, kChangeSeconds * 0.5f));
    }
    else
    {
        // Without this the sequence would be empty when the piece has no sprite either.
        change.AppendInterval(kChangeSeconds);
    }
    // Aimed at the cell, which outlives its pieces: the change always ends and always lowers the count.
    change.OnComplete(
        [this, &cell, pieceRef = Ref<Item>(&piece), copyRef = Ref<Item>(copy)]
        {
            // Either piece may be gone by now, hence the checked references; the count is lowered
            // regardless.
            if (Item* p = pieceRef.Get())
            {
                p->SetSprite(static_cast<int>(p->m_Color) - 1);
                if (p->m_SpriteRender) p->m_SpriteRender->color = m_Origin_Color;
            }
            if (Item* c = copyRef.Get())
            {
                if (c->m_SpriteRender)
                {
                    c->m_SpriteRender->color = m_Origin_Color;
                    c->m_SpriteRender->GetObject().SetLocalScale({1.0f, 1.0f, 1.0f});
                }
                c->Destroy();
            }
            cell.IsMatchingCheck = true;
            --AnimCnt;
        });
    change.SetTarget(cell.GetObject().Key());
    cell.GetScene().Tweens().Play(std::move(change));
}

} // namespace m3
