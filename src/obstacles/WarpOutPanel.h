#pragma once
#include "obstacles/Panel.h"

namespace m3
{

// Exit of a warp; a hit reports damage but changes nothing.
class WarpOutPanel final : public eng::ComponentT<WarpOutPanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::WarpOut;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
    void PlayEffect() override;
};

} // namespace m3
