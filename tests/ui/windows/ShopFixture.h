#pragma once
// The wallet fixture with the shipped shop table and the sandbox store, whose questions open the shipped store
// window; the shop's own windows are shipped too.
#include <functional>
#include <string>

#include "core/GameManager.h"
#include "core/TableDataManager.h"
#include "services/SandboxStore.h"
#include "ui/windows/StoreWindow.h"
#include "ui/windows/WindowFixture.h"

namespace m3::test
{

class ShopFixture : public WalletWindowFixture
{
protected:
    TableDataManager* tables = TableDataManager::Instance();
    SandboxStore* sandbox = nullptr;

    void SetUp() override
    {
        WalletWindowFixture::SetUp();
        Ship({"shop_window", "store_window", "notice_window", "two_button_window"});
        tables->m_ShopList.clear();
        tables->Load_Shop(ShippedFile("Table/01_store.txt"));
        game->tables = tables;
        game->GameDataLoad();
        sandbox = &scene.Create("Store").Add<SandboxStore>();
        sandbox->confirm = [this](const SandboxStore::Request& r, std::function<void(bool)> answer)
        {
            auto* w = wm->Open<StoreWindow>(WindowIds::store_window, true);
            ASSERT_NE(w, nullptr);
            w->SetUI(r.title, r.price, std::move(answer));
        };
        game->store = sandbox;
    }
    void TearDown() override { tables->m_ShopList.clear(); }
    // Confirms the store's open question and lets it answer.
    void Confirm()
    {
        auto* confirm = wm->GetWindow<StoreWindow>(WindowIds::store_window);
        ASSERT_TRUE(confirm && wm->IsActive(WindowIds::store_window));
        confirm->StoreConfirm();
        Frames(40);
    }
};

} // namespace m3::test
