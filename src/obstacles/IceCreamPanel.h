#pragma once
#include "board/LiveCounted.h"
#include "obstacles/Panel.h"

namespace m3
{

// An ice-cream block in place of a piece: hits wear it down, and while none is hit it grows into a neighbour
// (the ice-cream step). Active ones are counted; a bottle cage over it shields it.
class IceCreamPanel final : public eng::ComponentT<IceCreamPanel, LiveCounted<Panel, LiveKind::IceCream>>
{
public:
    static constexpr PanelClass kKind = PanelClass::IceCream;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
    void MissionApply() override;
    // A block was damaged since the ice-cream step last looked (kept in the scene's context).
    [[nodiscard]] static bool& m_IceCreamBrust(PlayContext& ctx);
};

} // namespace m3
