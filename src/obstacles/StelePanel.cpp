/*
 * Stretches one picture over a block of cells, waits until no cover on the block has defence left,
 * then reports the stele and takes it off the board. Init empties the list of covered cells, so
 * SetSteleBoards has to follow it; with an empty list Brust finds no cover and counts the stele at
 * once. The report comes before the removal because it still needs the picture and the defence.
 */
#include "obstacles/StelePanel.h"

#include <algorithm>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "board/PlayContext.h"
#include "effects/EffectManager.h"
#include "engine/scene/SpriteRenderer.h"

namespace m3
{

void StelePanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    m_ListSteleBoard.clear();
    SetSprite(def);
    // The picture spans the whole block of its shape.
    if (m_SpriteRender)
    {
        const eng::Vec3 half = GetCorrectPos(def);
        // The offset runs from the origin cell's centre to the block's centre, with y negative
        // downwards, so one cell plus twice the offset is the block's size. Shape 4 gives 0.72 +
        // 1.44 = 2.16 by 0.72 + 0.72 = 1.44, three cells by two.
        m_SpriteRender->size = {0.72f + 2.0f * half.x, 0.72f - 2.0f * half.y};
    }
    if (eng::Object* sprite = SpriteObject(); sprite && sprite != &GetObject())
    {
        const eng::Vec3 at = GetCorrectPos(def);
        const eng::Vec3 now = sprite->LocalPosition();
        sprite->SetLocalPosition({at.x, at.y, now.z});
    }
}

eng::Vec3 StelePanel::GetCorrectPos(int shape)
{
    switch (shape)
    {
    case 1:
        return {0.36f, 0.0f, 0.0f};
    case 2:
        return {0.0f, -0.36f, 0.0f};
    case 3:
        return {0.36f, -0.36f, 0.0f};
    case 4:
        return {0.72f, -0.36f, 0.0f};
    case 5:
        return {0.36f, -0.72f, 0.0f};
    default:
        return {};
    }
}

// Width first, shape 1 covers 2 × 1 cells, 2 covers 1 × 2, 3 covers 2 × 2, 4 covers 3 × 2 and 5
// covers 2 × 3; other values cover the origin alone. The shapes must agree with GetCorrectPos, or
// the picture and the cells it stands for drift apart. Null neighbours are left out.
void StelePanel::SetSteleBoards(int shape)
{
    m_ListSteleBoard.clear();
    if (!m_Board) return;
    auto add = [this](Board* b)
    {
        if (b) m_ListSteleBoard.push_back(b);
    };
    Board* o = m_Board;
    Board* right = o->Right();
    Board* below = o->Bottom();
    Board* belowRight = o->BottomRight();
    add(o);
    switch (shape)
    {
    case 1:
        add(right);
        break;
    case 2:
        add(below);
        break;
    case 3:
        add(right);
        add(below);
        add(belowRight);
        break;
    case 4:
        add(right);
        add(right ? right->Right() : nullptr);
        add(below);
        add(belowRight);
        add(belowRight ? belowRight->Right() : nullptr);
        break;
    case 5:
        add(below);
        add(below ? below->Bottom() : nullptr);
        add(right);
        add(belowRight);
        add(belowRight ? belowRight->Bottom() : nullptr);
        break;
    default:
        break;
    }
}

void StelePanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    (void)Complete; // never completes: only the covers reach it, and they complete their own hits
    // Covers at defence 0 are passed over, since the cover that has just broken calls this before
    // it completes its own hit.
    for (const Board* cell : m_ListSteleBoard)
        if (cell->FindPanel([](const Panel& p) { return p.m_PanelType == PanelType::Stele_Hide && p.Defence > 0; }))
            return;
    Board* origin = m_Board;
    const int score = DestoryScore;
    MissionApply();
    MatchManager* mm = Ctx().Match();
    RemoveStele(); // returns this panel to the pool: nothing of it is read after
    if (mm && origin) mm->ScoreTextShow(score, origin, ColorType::None);
}

void StelePanel::RemoveStele()
{
    // The covered cells share this one object: it leaves their lists first, then its origin returns it.
    for (Board* cell : m_ListSteleBoard)
        if (cell != m_Board) std::erase_if(cell->m_listPanel, [this](const Ref<Panel>& r) { return r.Is(this); });
    if (m_Board) m_Board->PanelDestroy(this);
}

void StelePanel::MissionApply()
{
    PlayContext& ctx = Ctx();
    MissionManager* missions = ctx.Missions();
    if (!missions) return;
    eng::Object& picture = SpriteObject() ? *SpriteObject() : GetObject();
    missions->MissionApply_Stele(picture, MissionType::Stele, MissionKind::Stele, Defence);
    if (missions->GetMissionLeftCnt(MissionType::Stele, MissionKind::Stele) > 0) return;
    // The goal is met: every cover left on the board breaks at once.
    MatchManager* mm = ctx.Match();
    if (!mm) return;
    for (Board* b : mm->m_ListBoard)
    {
        Panel* cover = b ? b->GetPanel(PanelType::Stele_Hide) : nullptr;
        if (!cover) continue;
        // The effect needs the cover's defence, so it is played before the cover is given up.
        if (EffectManager* fx = Effects()) fx->SteleHideEffect(b->GetBoardPos(), cover->Defence);
        PlaySound("w_crush");
        b->PanelDestroy(cover);
        // Only one cover is taken from each cell, so the flag is worked out again from what is
        // left.
        b->IsSteleHide = b->GetPanel(PanelType::Stele_Hide) != nullptr;
    }
}

} // namespace m3
