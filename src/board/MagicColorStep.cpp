/*
 * Recolours the pieces on the listed magic-colour cells, all at the same time. Step_Play starts
 * one tween sequence per cell that has both a tile and a coloured piece and counts it in AnimCnt;
 * each sequence lowers the count as it completes, and Step_Process goes on to the bear jump step
 * once none is left. With an empty list Step_Play goes on by itself.
 */
#include "board/MagicColorStep.h"

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "board/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/Tweens.h"
#include "obstacles/Panel.h"
#include "pieces/Item.h"

namespace m3
{

void MagicColorStep::Step_Play()
{
    auto& cells = MatchMgr->Ctx().ListMagicColorBoard;
    if (cells.empty())
    {
        MatchMgr->SetStep(StepType::BearJump);
        return;
    }
    AnimCnt = 0;
    // Set even if the loop skips each cell: AnimCnt then stays 0 and the next Step_Process ends
    // the step, so the turn cannot hang here.
    m_running = true;
    for (Board* cell : cells)
    {
        Item* piece = cell ? cell->GetItem() : nullptr;
        Panel* tile = cell ? cell->GetPanel(PanelType::MagicColor) : nullptr;
        if (!piece || !tile || piece->m_Color == ColorType::None) continue;
        ++AnimCnt;
        tile->PlayEffect();
        eng::Object& p = piece->GetObject();
        eng::Object* spin = tile->m_SpriteRender ? &tile->m_SpriteRender->GetObject() : nullptr;
        MatchManager* mm = MatchMgr;
        eng::Tween change = eng::Sequence();
        change.Insert(0.0f, eng::ScaleTo(p, 0.0f, 0.3f));
        change.Insert(0.0f, eng::LocalRotateTo(p, {0.0f, 0.0f, -360.0f}, 0.3f).SetEase(eng::Ease::OutCirc));
        if (spin)
            change.Insert(0.0f, eng::LocalRotateTo(*spin, {0.0f, 0.0f, -360.0f}, 0.3f).SetEase(eng::Ease::OutCirc));
        // The colour changes at 0.3 s, when the piece has shrunk to nothing, so the change itself
        // is not seen. The Ref covers a piece that is gone by then.
        change.InsertCallback(0.3f,
                              [mm, ref = Ref<Item>(piece)]
                              {
                                  mm->PlayEffectSound("mcolor");
                                  if (Item* it = ref.Get()) it->SetColorRandomOther();
                              });
        change.Insert(0.3f, eng::ScaleTo(p, 1.0f, 0.3f));
        change.Insert(0.3f, eng::LocalRotateTo(p, {0.0f, 0.0f, 0.0f}, 0.3f).SetEase(eng::Ease::InCirc));
        if (spin) change.Insert(0.3f, eng::LocalRotateTo(*spin, {0.0f, 0.0f, 0.0f}, 0.3f).SetEase(eng::Ease::InCirc));
        change.OnComplete(
            [this, cell, ref = Ref<Item>(piece), tileRef = Ref<Panel>(tile)]
            {
                if (Item* it = ref.Get())
                {
                    it->GetObject().SetLocalScale({1.0f, 1.0f, 1.0f});
                    it->GetObject().SetLocalEuler({});
                    it->ResetSprite();
                }
                if (Panel* t = tileRef.Get(); t && t->m_SpriteRender) t->m_SpriteRender->GetObject().SetLocalEuler({});
                // The new colour may complete a match, so the cell is flagged for checking.
                cell->IsMatchingCheck = true;
                --AnimCnt;
            });
        change.SetTarget(p.Key());
        piece->GetScene().Tweens().Play(std::move(change));
    }
}

void MagicColorStep::Step_Process()
{
    // Without m_running an AnimCnt of 0 would hand over again on each later call.
    if (!m_running || AnimCnt > 0) return;
    m_running = false;
    MatchMgr->SetStep(StepType::BearJump);
}

} // namespace m3
