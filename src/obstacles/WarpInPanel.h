#pragma once
#include "obstacles/WarpPanel.h"

namespace m3
{

// Entrance of a warp.
class WarpInPanel final : public eng::ComponentT<WarpInPanel, WarpPanel>
{
public:
    static constexpr PanelClass kKind = PanelClass::WarpIn;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
};

} // namespace m3
