#pragma once
#include "obstacles/WarpPanel.h"

namespace m3
{

// Exit of a warp.
class WarpOutPanel final : public eng::ComponentT<WarpOutPanel, WarpPanel>
{
public:
    static constexpr PanelClass kKind = PanelClass::WarpOut;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
};

} // namespace m3
