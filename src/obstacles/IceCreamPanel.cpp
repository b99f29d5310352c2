/*
 * Wears the block by one per accepted hit and raises a flag in the play context for the ice-cream
 * step.
 */
#include "obstacles/IceCreamPanel.h"

#include "board/Board.h"
#include "board/PlayContext.h"
#include "effects/EffectManager.h"
#include "obstacles/BottleCagePanel.h"

namespace m3
{

void IceCreamPanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    SetSprite(def);
}

void IceCreamPanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    // The cage test comes first because Wear changes the defence: swapped, a shielded hit would
    // still cost a layer.
    if ((m_Board && m_Board->GetPanel<BottleCagePanel>()) || !Wear())
    {
        if (Complete) Complete(false, this);
        return;
    }
    // Wear has already lowered Defence: a block hit at 3 passes 2.
    if (EffectManager* fx = Effects()) fx->IceCreamEffect(CellPos(), Defence);
    PlaySound("icecream_removed");
    m_IceCreamBrust(Ctx()) = true;
    if (Complete) Complete(true, this);
}

void IceCreamPanel::MissionApply() { ReportMission(MissionType::IceCream, MissionKind::IceCream); }

bool& IceCreamPanel::m_IceCreamBrust(PlayContext& ctx) { return ctx.IceCreamBrust; }

} // namespace m3
