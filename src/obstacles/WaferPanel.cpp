/*
 * Answers a hit on the wafer through the callback: true, with effect and sound, when a layer wore
 * off; false and silent when none did.
 */
#include "obstacles/WaferPanel.h"

#include "board/Board.h"
#include "effects/EffectManager.h"

namespace m3
{

void WaferPanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    SetSprite(def);
}

void WaferPanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    if (!Wear())
    {
        if (Complete) Complete(false, this);
        return;
    }
    // A missing effect manager drops just the effect; the sound and the callback still follow.
    if (EffectManager* fx = Effects()) fx->WaferEffect(CellPos(), Defence);
    PlaySound("w_crush");
    if (Complete) Complete(true, this);
}

void WaferPanel::MissionApply() { ReportMission(MissionType::Wafer, MissionKind::Wafer); }

} // namespace m3
