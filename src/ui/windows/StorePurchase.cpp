/*
 * Finds the shop row of a product and runs purchases through the game's store. Buy only hands over
 * the request; crediting happens in the callback, which captures just the product kind and looks
 * up the windows and the game when it runs. The credit that comes back then decides whether the
 * banner goes.
 */
#include "ui/windows/StorePurchase.h"

#include "core/GameManager.h"
#include "core/IAdManager.h"
#include "core/IStore.h"
#include "core/ShellServices.h"
#include "core/ShopCredit.h"
#include "core/TableDataManager.h"
#include "engine/core/Log.h"
#include "ui/windows/LevelFlow.h"
#include "ui/windows/ShopWindow.h"
#include "ui/windows/WindowManager.h"

namespace m3
{

const ShopList* StorePurchase::RowOf(ProductKind kind)
{
    const TableDataManager* tables = TableDataManager::Instance();
    const int position = ProductPosition(kind);
    // Negative positions are refused first, because the cast to std::size_t below would turn them
    // into huge indices. A position equal to the size is out too: with 11 rows, 0 to 10 are valid.
    if (!tables || position < 0 || position >= static_cast<int>(tables->m_ShopList.size())) return nullptr;
    // Points into the table's own list, so it holds only while that list is unchanged.
    return &tables->m_ShopList[static_cast<std::size_t>(position)];
}

void StorePurchase::Buy(int productKind, const std::string& title, const std::string& price)
{
    GameManager* gm = LevelFlow::Game();
    if (!gm || !gm->store)
    {
        eng::LogWarn("shop", "no store to buy from");
        return;
    }
    gm->store->Purchase(productKind, title, price,
                        [productKind](PurchaseResult result)
                        {
                            if (result != PurchaseResult::Success) return; // nothing was bought
                            WindowManager* wm = WindowManager::instance();
                            ShopWindow* shop = wm ? wm->GetWindow<ShopWindow>(WindowIds::shop_window) : nullptr;
                            GameManager* game = GameManager::Instance();
                            ShopCredit credit;
                            // At most one path runs; taking both would credit the product twice.
                            if (shop)
                                credit = shop->CreditAfterPurchase(productKind);
                            else if (game)
                                credit = game->CreditStoreProduct(productKind, true);
                            if (credit.adsFree)
                                if (IAdManager* ads = LevelFlow::Ads()) ads->BannerDestory();
                            // The purchase is kept in the cloud copy too, so a new device gets it back.
                            if (IShellServices* services = game ? game->services : nullptr)
                                services->SaveToCloudQuietly();
                        });
}

} // namespace m3
