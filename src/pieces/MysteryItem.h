#pragma once
#include "board/LiveCounted.h"
#include "pieces/Item.h"
#include "pieces/ItemKindTraits.h"

namespace m3
{

// A piece that turns into a random outcome when it bursts.
class MysteryItem final : public eng::ComponentT<MysteryItem, LiveCounted<Item, LiveKindOf(ItemType::Mystery)>>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Mystery; }
    void Brust(ItemCallback Complete) override;
    [[nodiscard]] bool CheckCombine(ItemType type) override;          // false: only a partner runs a combination
    void CombineBrust(ItemType type, ItemCallback Complete) override; // stores the partner, completes at once
};

} // namespace m3
