#pragma once
#include "pieces/Item.h"

namespace m3
{

// A creature that eats the pieces matched with it.
class JellyMon final : public eng::ComponentT<JellyMon, Item>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::JellyMon; }
    void Brust(ItemCallback Complete) override;
    // Throws the selected JellyMon onto a cell; the creature rules are not in yet, so nothing moves.
    static void JellyMonDrop(Board* board);
};

} // namespace m3
