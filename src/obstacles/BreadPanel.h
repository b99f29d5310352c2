#pragma once
#include "obstacles/Panel.h"

namespace m3
{

// A bread block in place of a piece: hits wear it down; a bottle cage over it shields it.
class BreadPanel final : public eng::ComponentT<BreadPanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::Bread;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
    void MissionApply() override;
};

} // namespace m3
