#pragma once
#include "obstacles/Panel.h"

namespace m3
{

// A wafer floor under a piece: each hit on the cell wears one layer of it.
class WaferPanel final : public eng::ComponentT<WaferPanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::Wafer;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
    void MissionApply() override;
};

} // namespace m3
