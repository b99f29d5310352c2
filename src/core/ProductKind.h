#pragma once

namespace m3
{

// What a shop row sells. The row that is granted for a product is fixed by its list position in the shop table.
enum class ProductKind : int
{
    none = 0,
    gold_1 = 1,
    gold_2 = 2,
    gold_3 = 3,
    gold_4 = 4,
    gold_5 = 5,
    gold_6 = 6,
    pack_1 = 7,
    pack_2 = 8,
    pack_3 = 9,
    free_ads = 100,
    coin_box = 200
};

// The shop table's list position whose row a product grants; -1 for none or an unknown value.
[[nodiscard]] constexpr int ProductPosition(ProductKind kind)
{
    const int v = static_cast<int>(kind);
    if (v >= 1 && v <= 6) return v; // the six coin packs
    if (kind == ProductKind::free_ads) return 7;
    if (v >= 7 && v <= 9) return v + 1; // the three booster packs
    if (kind == ProductKind::coin_box) return 11;
    return -1;
}

} // namespace m3
