#pragma once
#include "board/LiveCounted.h"
#include "pieces/Item.h"
#include "pieces/ItemKindTraits.h"

namespace m3
{

// A key that opens a bottle cage.
class KeyItem final : public eng::ComponentT<KeyItem, LiveCounted<Item, LiveKindOf(ItemType::Key)>>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Key; }
    void Brust(ItemCallback Complete) override;
};

} // namespace m3
