#pragma once
#include "obstacles/Panel.h"

namespace m3
{

// An ice cage over a piece: holds it in place until hits wear the ice away.
class IceCagePanel final : public eng::ComponentT<IceCagePanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::IceCage;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
    void MissionApply() override;
};

} // namespace m3
