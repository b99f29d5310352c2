/*
 * Wears a cover down and, once it is at 0, clears the cell's hidden flag and passes a hit to the
 * stele there. The stele ignores that hit while another of its covers has defence left.
 */
#include "obstacles/SteleHidePanel.h"

#include "board/Board.h"
#include "effects/EffectManager.h"
#include "obstacles/StelePanel.h"

namespace m3
{

void SteleHidePanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    SetSprite(def);
}

void SteleHidePanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    if (!Wear())
    {
        if (Complete) Complete(false, this);
        return;
    }
    if (EffectManager* fx = Effects()) fx->SteleHideEffect(CellPos(), Defence);
    PlaySound("w_crush");
    // The stele looks only for covers above 0, so this one no longer holds it back.
    if (Defence == 0) CheckSteleClear();
    if (Complete) Complete(true, this);
}

void SteleHidePanel::CheckSteleClear()
{
    if (!m_Board) return;
    m_Board->IsSteleHide = false;
    if (StelePanel* stele = m_Board->GetPanel<StelePanel>()) stele->Brust(nullptr, [](bool, Panel*) {});
}

} // namespace m3
