#pragma once
#include "pieces/Item.h"

namespace m3
{

// A piece that turns into a random outcome when it bursts.
class MysteryItem final : public eng::ComponentT<MysteryItem, Item>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Mystery; }
    void Brust(ItemCallback Complete) override;
    [[nodiscard]] bool CheckCombine(ItemType type) override;          // false: only a partner runs a combination
    void CombineBrust(ItemType type, ItemCallback Complete) override; // stores the partner, completes at once
    void OnActivated() override;
    void OnDeactivated() override;
    [[nodiscard]] static int m_Count(); // active objects of this kind in the current scene
};

} // namespace m3
