#pragma once
#include "obstacles/Panel.h"

namespace m3
{

// A wall: the cell never holds a piece; never hit.
class FixedPanel final : public eng::ComponentT<FixedPanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::Fixed;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
};

} // namespace m3
