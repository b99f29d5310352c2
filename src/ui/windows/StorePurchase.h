#pragma once
#include <string>

#include "core/ProductKind.h"

namespace m3
{

struct ShopList;

// Buying a product through the platform's store, for every window that sells one (the shop's rows, the remove-ads
// offer, the piggy bank). Nothing is credited until the store answers success; then an open shop counts its coins
// up, otherwise they go straight to the wallet, and a bought ad-free state takes the banners down.
namespace StorePurchase
{
// The shop table's row that the product grants (its list position); null when the table has none.
[[nodiscard]] const ShopList* RowOf(ProductKind kind);
// Asks the store for the product; title and price are what its confirmation shows. Without a store: logged.
void Buy(int productKind, const std::string& title, const std::string& price);
} // namespace StorePurchase

} // namespace m3
