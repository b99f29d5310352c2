#pragma once
#include "obstacles/Panel.h"

namespace m3
{

// A 2 × 2 jewel tree; one object serves its four cells.
class JewelTreePanel final : public eng::ComponentT<JewelTreePanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::JewelTree;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
};

} // namespace m3
