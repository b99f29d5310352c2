#pragma once
#include "pieces/Item.h"

namespace m3
{

// A piece that changes its colour each turn.
class ChameleonItem final : public eng::ComponentT<ChameleonItem, Item>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Chameleon; }
    void Brust(ItemCallback Complete) override;
    void OnActivated() override;
    void OnDeactivated() override;
    [[nodiscard]] static int m_Count(); // active objects of this kind in the current scene
};

} // namespace m3
