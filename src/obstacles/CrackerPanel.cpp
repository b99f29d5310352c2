#include "obstacles/CrackerPanel.h"

#include "board/Board.h"
#include "effects/EffectManager.h"
#include "obstacles/BottleCagePanel.h"
#include "pieces/Item.h"

namespace m3
{

void CrackerPanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    m_Color = SetColorSprite(def);
    // A bad colour value may be 0 or less, which would shield the layer for good: it still takes its one hit.
    if (Defence <= 0) Defence = 1;
}

void CrackerPanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    const Item* burst = arroundRoot ? arroundRoot->GetItem() : nullptr;
    const bool reached = !arroundRoot || (burst && burst->m_Color == m_Color);
    if (Defence <= 0 || !reached || (m_Board && m_Board->GetPanel<BottleCagePanel>()))
    {
        if (Complete) Complete(false, this);
        return;
    }
    Defence = 0;
    if (EffectManager* fx = Effects()) fx->CrackerEffect(CellPos(), static_cast<int>(m_Color) - 1);
    PlaySound("cracker_destroy");
    if (Complete) Complete(true, this);
}

void CrackerPanel::MissionApply() { ReportMission(MissionType::OrderN, MissionKind::Cracker); }

} // namespace m3
