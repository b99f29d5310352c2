#pragma once
#include "obstacles/Panel.h"

namespace m3
{

// A cover over a buried stele: hits wear it away; when the last cover of a stele breaks, the stele counts.
class SteleHidePanel final : public eng::ComponentT<SteleHidePanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::SteleHide;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
    void CheckSteleClear(); // this cover is broken: the stele under it may now count
};

} // namespace m3
