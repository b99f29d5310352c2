#pragma once
#include "obstacles/Panel.h"

namespace m3
{

// Makes its cell a top spawn cell inside the board; never hit.
class CreatorEmptyPanel final : public eng::ComponentT<CreatorEmptyPanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::CreatorEmpty;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
};

} // namespace m3
