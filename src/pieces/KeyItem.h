#pragma once
#include "pieces/Item.h"

namespace m3
{

// A key that opens a bottle cage.
class KeyItem final : public eng::ComponentT<KeyItem, Item>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Key; }
    void Brust(ItemCallback Complete) override;
    void OnActivated() override;
    void OnDeactivated() override;
    [[nodiscard]] static int m_Count(); // active objects of this kind in the current scene
};

} // namespace m3
