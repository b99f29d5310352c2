#pragma once
#include "obstacles/Panel.h"

namespace m3
{

// One quarter of a 2 × 2 cake.
class CakePanel final : public eng::ComponentT<CakePanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::Cake;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
};

} // namespace m3
