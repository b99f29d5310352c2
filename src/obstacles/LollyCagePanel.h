#pragma once
#include "obstacles/Panel.h"

namespace m3
{

// A lolly cage over a piece: holds it in place until hits wear the cage away.
class LollyCagePanel final : public eng::ComponentT<LollyCagePanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::LollyCage;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
    void MissionApply() override;
};

} // namespace m3
