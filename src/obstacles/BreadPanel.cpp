/*
 * Turns a hit on a bread block into one step of wear with effect and sound. Each way out of a hit
 * calls Complete once if it is set, with false when the block took no wear.
 */
#include "obstacles/BreadPanel.h"

#include "board/Board.h"
#include "effects/EffectManager.h"
#include "obstacles/BottleCagePanel.h"

namespace m3
{

void BreadPanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    SetSprite(def);
}

void BreadPanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    // Under a bottle cage the block is out of reach until the cage is opened.
    if (m_Board && m_Board->GetPanel<BottleCagePanel>())
    {
        if (Complete) Complete(false, this);
        return;
    }
    if (!Wear())
    {
        if (Complete) Complete(false, this);
        return;
    }
    // The shake is left out for the hit that brings defence to 0.
    if (Defence > 0) Shake(0.05f, 0.1f, 1);
    if (EffectManager* fx = Effects()) fx->BreadEffect(CellPos(), Defence);
    PlaySound("bread_destroy");
    if (Complete) Complete(true, this);
}

void BreadPanel::MissionApply() { ReportMission(MissionType::OrderN, MissionKind::Bread); }

} // namespace m3
