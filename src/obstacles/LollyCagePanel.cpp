/*
 * Shows the picture for the cage's defence and lets each hit take one layer off through Wear; a
 * hit on a cage already at 0 is answered with false.
 */
#include "obstacles/LollyCagePanel.h"

#include "board/Board.h"
#include "effects/EffectManager.h"

namespace m3
{

void LollyCagePanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    SetSprite(def);
}

void LollyCagePanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    if (!Wear())
    {
        if (Complete) Complete(false, this);
        return;
    }
    // Defence is already lowered here, so a cage set to 2 passes 1 first and 0 on its last hit.
    if (EffectManager* fx = Effects()) fx->LollyCageEffect(CellPos(), Defence);
    PlaySound("cage_destroy");
    if (Complete) Complete(true, this);
}

void LollyCagePanel::MissionApply() { ReportMission(MissionType::OrderN, MissionKind::LollyCage); }

} // namespace m3
