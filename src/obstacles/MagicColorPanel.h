#pragma once
#include "obstacles/Panel.h"

namespace m3
{

// A tile that recolours its piece each turn; never hit.
class MagicColorPanel final : public eng::ComponentT<MagicColorPanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::MagicColor;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
    void PlayEffect() override;
};

} // namespace m3
