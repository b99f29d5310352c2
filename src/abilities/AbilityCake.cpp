// The cake's explosion: one wave per ring around the 2 × 2 block until the whole board is hit.
#include <array>

#include "abilities/AbilityManager.h"
#include "abilities/IAbilityEffects.h"
#include "abilities/IBoardBrust.h"
#include "board/Board.h"
#include "board/PlayContext.h"
#include "engine/scene/SpriteRenderer.h"
#include "obstacles/CakePanel.h"

namespace m3
{

// `board` is the top-left cell of the cake's 2 × 2 block. With no board the callback is still
// finished, so whoever waits on it is not left hanging.
void AbilityManager::Ability_CakePanel(Board* board, AbilityCallback complete)
{
    if (!board)
    {
        Finish(complete);
        return;
    }
    StartRoutine(Co_Ability_CakePanel(board, std::move(complete)));
}

eng::Routine AbilityManager::Co_Ability_CakePanel(Board* board, AbilityCallback complete)
{
    SetSpecialEffect(true);
    const std::array<Board*, 4> cells = {board, board->Right(), board->Bottom(), board->BottomRight()};
    for (Board* c : cells)
        if (CakePanel* part = c ? c->GetPanel<CakePanel>() : nullptr; part && part->m_SpriteRender)
            Effects().SignEffect(*part->m_SpriteRender, 0.5f, 1.0f);
    co_await eng::WaitSeconds{0.5f};
    // Half of a 0.72 cell to the right and down from the top-left cell is the centre of the block.
    Effects().BombBigEffect(board->GetBoardPos() + eng::Vec3{0.36f, -0.36f, 0.0f}, {});
    co_await eng::WaitSeconds{0.3f};
    Sound("bomb");
    // The callback is finished 0.8 s in, before the first ring is hit; the special-effect flag
    // stays set until the last ring is done.
    Finish(complete);
    PlayContext& ctx = PlayContext::For(GetScene());
    ctx.CakePanelAbility = true;
    // Read once before the hits, so all rings spread jam by the same answer.
    const bool jam = board->IsJamBoard;
    // Seven rings cover the worst case on a 9 × 9 board: from a block on columns 0 and 1, column 8
    // is seven steps away.
    for (int ring = 1; ring <= 7; ++ring)
    {
        for (Board* cell : board->GetBoardAround2X2(ring, true))
        {
            if (cell->IsCakeBoard) continue;
            Hit(cell, true, 0.0f, true, false);
            if (jam && m_BoardBrust) m_BoardBrust->JamPanelCreate(*cell, 0.0f);
        }
        co_await eng::WaitSeconds{0.15f};
    }
    ctx.CakePanelAbility = false;
    SetSpecialEffect(false);
    co_await eng::NextFrame{};
}

} // namespace m3
