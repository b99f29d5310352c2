#pragma once
#include "obstacles/Panel.h"

namespace m3
{

// An ice-cream block that grows each turn; active ones are counted.
class IceCreamPanel final : public eng::ComponentT<IceCreamPanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::IceCream;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
    void OnActivated() override;
    void OnDeactivated() override;
    [[nodiscard]] static int m_Count();
};

} // namespace m3
