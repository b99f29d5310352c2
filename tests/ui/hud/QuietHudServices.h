/*
 * Stands in for the services the HUD calls out to, so queries give zero, false or null and
 * requests to open a window simply return.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ui/hud/IHudServices.h"

namespace test
{

// Services around the display that hold nothing and open nothing; fakes override what their test looks at.
class QuietHudServices : public m3::IHudServices
{
public:
    [[nodiscard]] int GetItemCount(int) const override { return 0; }
    [[nodiscard]] bool SubItem(int, int) override { return false; }
    [[nodiscard]] bool IsCovered(int) const override { return false; }
    void SetItemCover(int, bool) override {}
    [[nodiscard]] bool IsAdFree() const override { return false; }
    [[nodiscard]] m3::IAdManager* Ads() const override { return nullptr; }
    [[nodiscard]] bool WindowLocksTouch() const override { return false; }
    void OpenPauseWindow() override {}
    void OpenItemBuyWindow(int) override {}
    void OpenNotice(int) override {}
    // The callback is dropped without being run, so a test that needs the button's action
    // overrides this.
    void OpenTwoButton(int, int, int, const std::string&, std::function<void()>) override {}
    void OpenOneButton(int, int, int, const std::string&, std::function<void()>) override {}
    // Null means no list at all; an override returns a pointer to rows it keeps alive itself.
    [[nodiscard]] std::vector<m3::FreeBox>* FreeBoxRows() override { return nullptr; }
    void OpenRewardBox(int, const m3::FreeBoxPrize&) override {}
};

} // namespace test
