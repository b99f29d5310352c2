#pragma once
#include "engine/routine/Routine.h"
#include "obstacles/Panel.h"
#include "stage/ColorType.h"

namespace m3
{

// A colour ring over an empty cell: it draws in a plain piece of its colour from a cell that feeds it, turns it
// into a line piece and goes. Only the ring check and area abilities reach it; its colour comes in the defence.
class RingPanel final : public eng::ComponentT<RingPanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::Ring;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    // arroundRoot: the feeding cell whose piece is drawn in; null for an area hit. Completes at once with true.
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
    ColorType m_Color = ColorType::None;

private:
    eng::Routine Co_Ring(Board* root);
};

} // namespace m3
