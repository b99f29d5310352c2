/*
 * Passes each hit to Wear and answers true only when Wear accepts it, with effect and sound.
 */
#include "obstacles/IceCagePanel.h"

#include "board/Board.h"
#include "effects/EffectManager.h"

namespace m3
{

void IceCagePanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    SetSprite(def);
}

void IceCagePanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    if (!Wear())
    {
        if (Complete) Complete(false, this);
        return;
    }
    // Defence is read after Wear, so the effect gets the value the hit left behind.
    if (EffectManager* fx = Effects()) fx->IceCageEffect(CellPos(), Defence);
    PlaySound("ice_crush");
    if (Complete) Complete(true, this);
}

void IceCagePanel::MissionApply() { ReportMission(MissionType::OrderN, MissionKind::IceCage); }

} // namespace m3
