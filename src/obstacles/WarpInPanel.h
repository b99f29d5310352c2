#pragma once
#include "obstacles/Panel.h"

namespace m3
{

// Entrance of a warp; a hit reports damage but changes nothing.
class WarpInPanel final : public eng::ComponentT<WarpInPanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::WarpIn;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
    void PlayEffect() override;
};

} // namespace m3
