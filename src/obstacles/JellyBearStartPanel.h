#pragma once
#include "obstacles/Panel.h"

namespace m3
{

// Marker of a cell where jelly bears appear; not a layer, never hit.
class JellyBearStartPanel final : public eng::ComponentT<JellyBearStartPanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::JellyBearStart;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
};

} // namespace m3
