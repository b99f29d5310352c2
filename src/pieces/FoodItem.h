#pragma once
#include "board/LiveCounted.h"
#include "pieces/Item.h"
#include "pieces/ItemKind.h"
#include "pieces/ItemKindTraits.h"
#include "stage/MissionKind.h"

namespace m3
{

// A food piece carried down to a food exit, where the cell takes it and it counts for its food goal. It never
// bursts on the board.
class FoodItem final : public eng::ComponentT<FoodItem, LiveCounted<Item, LiveKindOf(ItemType::Misson_Food1)>>
{
public:
    static constexpr float kTakeSeconds = 0.5f; // shown in front of everything before it counts

    eng::Object* m_Effect = nullptr; // borrowed: the marker child named "Effect"; may be null

    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return IsFoodType(type); }
    void OnCreated() override;
    void Init(Board* board, ItemType type, ColorType color) override;
    void Brust(ItemCallback Complete) override; // completes at once
    void Take(ItemCallback Complete) override;  // completes once, also when the piece goes mid-take
    void MissionApply() override;
    void OnDeactivated() override;
    [[nodiscard]] static MissionKind GoalKind(ItemType type); // None for a kind that is no food

private:
    eng::Routine Co_Take();
    ItemCallback m_takeComplete; // pending completion of a take
};

} // namespace m3
