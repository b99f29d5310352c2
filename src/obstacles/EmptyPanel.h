#pragma once
#include "obstacles/Panel.h"

namespace m3
{

// A hole outside the playfield: never hit.
class EmptyPanel final : public eng::ComponentT<EmptyPanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::Empty;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
};

} // namespace m3
