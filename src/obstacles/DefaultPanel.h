#pragma once
#include "obstacles/Panel.h"

namespace m3
{

// The plain board tile under a cell (not a layer); defence -1 draws a checkerboard of its two sprites.
class DefaultPanel final : public eng::ComponentT<DefaultPanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::Default;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
    void SetSprite(int def) override;
};

} // namespace m3
