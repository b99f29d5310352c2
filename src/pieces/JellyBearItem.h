#pragma once
#include "pieces/Item.h"

namespace m3
{

// A jelly bear that climbs to the top of the board.
class JellyBearItem final : public eng::ComponentT<JellyBearItem, Item>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::JellyBear; }
    void Brust(ItemCallback Complete) override;
    void OnActivated() override;
    void OnDeactivated() override;
    [[nodiscard]] static int m_Count(); // active objects of this kind in the current scene
};

} // namespace m3
