#pragma once
#include "board/LiveCounted.h"
#include "pieces/Item.h"

namespace m3
{

// A key that opens a bottle cage.
class KeyItem final : public eng::ComponentT<KeyItem, LiveCounted<Item, LiveKind::Key>>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Key; }
    void Brust(ItemCallback Complete) override;
};

} // namespace m3
