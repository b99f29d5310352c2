#pragma once
#include "obstacles/Panel.h"

namespace m3
{

// A cover over a hidden stele.
class SteleHidePanel final : public eng::ComponentT<SteleHidePanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::SteleHide;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
};

} // namespace m3
