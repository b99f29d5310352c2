#pragma once
#include "pieces/Item.h"

namespace m3
{

// A piece that counts down the moves and ends the stage at zero.
class TimeBombItem final : public eng::ComponentT<TimeBombItem, Item>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::TimeBomb; }
    void Brust(ItemCallback Complete) override;
    void OnActivated() override;
    void OnDeactivated() override;
    [[nodiscard]] static int m_Count(); // active objects of this kind in the current scene
};

} // namespace m3
