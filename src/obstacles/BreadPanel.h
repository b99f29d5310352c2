#pragma once
#include "obstacles/Panel.h"

namespace m3
{

// A block that hits wear down.
class BreadPanel final : public eng::ComponentT<BreadPanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::Bread;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
};

} // namespace m3
