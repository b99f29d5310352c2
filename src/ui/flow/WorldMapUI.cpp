/*
 * Builds the map's top bar from its layout, fills its texts from the wallet and opens windows from
 * its buttons. Build finds the parts and binds the buttons; the owner then sets game, windows,
 * sound and random, and until it does the methods skip what they lack. The wallet is fetched again
 * for each refresh. GoldSetting, UpdateAssets and OnDeactivated share m_countUp: while it is set,
 * the running count owns the coin text.
 */
#include "ui/flow/WorldMapUI.h"

#include <string>

#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "core/PlayerAssetManager.h"
#include "core/SceneContext.h"
#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayouts.h"
#include "engine/ui/UiText.h"
#include "ui/widgets/CoinCountUp.h"
#include "ui/widgets/ScaleAnimator.h"
#include "ui/windows/StarExchange.h"
#include "ui/windows/WindowManager.h"

namespace m3
{

namespace
{

// Starts a pulse over from its rest scale, or puts it back to rest and holds it.
void Pulse(eng::Object* o, bool on)
{
    // A missing object or one without an animator is ignored, so callers may pass a layout part
    // that was not found.
    ScaleAnimator* pulse = o ? o->Get<ScaleAnimator>() : nullptr;
    if (!pulse) return;
    // Also runs when switching off, so a pulse stopped halfway does not leave the part enlarged.
    pulse->ResetToBeginning();
    if (on) pulse->PlayForward();
}

} // namespace

WorldMapUI* WorldMapUI::Instance()
{
    SceneContext* context = SceneContext::Current();
    return context ? context->Find<WorldMapUI>() : nullptr;
}

// A layout that lacks a part still yields a bar: each lookup logs the missing path and leaves
// null, and the methods test for it. Only a layout that cannot be instantiated gives null.
WorldMapUI* WorldMapUI::Build(eng::Scene& scene, const eng::UiLayouts& layouts, eng::Object* parent, eng::UiContext* ui)
{
    auto made = layouts.Instantiate(scene, kPath, parent);
    if (!made)
    {
        eng::LogWarn("ui", "no world-map bar: " + made.Error().message);
        return nullptr;
    }
    eng::Object& root = *made.Value();
    // A context already set on the canvas is kept.
    if (auto* canvas = root.Get<eng::Canvas>(); canvas && !canvas->context) canvas->context = ui;
    // Remembered so the bar ends up as active as the layout made it. Turning it on again only
    // after the parts are bound lets OnActivated find the remove-ads button.
    const bool wasActive = root.ActiveSelf();
    root.SetActive(false); // wired before it is first shown
    WorldMapUI& bar = root.Add<WorldMapUI>();
    const auto part = [&root](std::string_view path)
    {
        eng::Object* o = root.FindChild(path);
        if (!o) eng::LogWarn("ui", "the world-map bar has no " + std::string(path));
        return o;
    };
    const auto text = [&part](std::string_view path)
    {
        eng::Object* o = part(path);
        return o ? o->Get<eng::UiText>() : nullptr;
    };
    bar.m_myCoin = text("SafeArea/TopBar/Coins/Count");
    bar.m_myStar = text("SafeArea/TopBar/Stars/Count");
    bar.m_reservesCoin = text("SafeArea/TopBar/Piggy/Count");
    bar.m_reserveGoinTween = part("SafeArea/TopBar/Piggy/OnClickReservesCoin");
    bar.m_statGiftTween = part("SafeArea/TopBar/Stars/OnClickExchangesStar");
    bar.m_shopEventIcon = part("SafeArea/TopBar/Coins/OnClickCoinPlus/Sale");
    // The sale mark is both the icon that is shown and the object that pulses.
    bar.m_shopIconTween = bar.m_shopEventIcon;
    bar.m_adRemoveBtn = part("SafeArea/OnClickAdRmove");
    const std::pair<std::string_view, void (WorldMapUI::*)()> buttons[] = {
        {"SafeArea/TopBar/Coins/OnClickCoinPlus", &WorldMapUI::OnClickCoinPlus},
        {"SafeArea/TopBar/Stars/OnClickExchangesStar", &WorldMapUI::OnClickExchangesStar},
        {"SafeArea/OnClickAdRmove", &WorldMapUI::OnClickAdRmove},
        {"SafeArea/TopBar/Piggy/OnClickReservesCoin", &WorldMapUI::OnClickReservesCoin}};
    for (const auto& [path, operation] : buttons)
    {
        eng::Object* o = part(path);
        eng::Button* button = o ? o->Get<eng::Button>() : nullptr;
        // A part without a button is skipped, and the others are still bound.
        if (!button) continue;
        (void)button->onClick.Subscribe([&bar, operation = operation] { (bar.*operation)(); });
    }
    // The sale mark starts hidden with its pulse at rest; ShopEvent shows it in hot time.
    if (bar.m_shopEventIcon) bar.m_shopEventIcon->SetActive(false);
    root.SetActive(wasActive);
    return &bar;
}

void WorldMapUI::Play(std::string_view clip) const
{
    if (sound) sound(clip);
}

void WorldMapUI::OnDeactivated()
{
    // Clearing the id lets the next UpdateAssets write the coin total again; the size is reset
    // here because a count cut short does not reach its own end.
    m_countUp = {};
    if (m_myCoin) m_myCoin->style.sizePx = kRestSize;
}

void WorldMapUI::UpdateAdRemoveBtn()
{
    // With no game set the player counts as not ad-free, so the button shows.
    if (m_adRemoveBtn) m_adRemoveBtn->SetActive(!(game && game->m_GameData.IsAdFree()));
}

void WorldMapUI::UpdateAssets()
{
    std::optional<PlayerAssetManager> wallet = game ? game->Wallet() : std::nullopt;
    if (!wallet) return;
    // A count-up that runs settles on the total itself.
    if (m_myCoin && !m_countUp) m_myCoin->SetText(wallet->GetCoinSting());
    if (m_myStar) m_myStar->SetText(FormatN0(wallet->GetStar()) + "/" + FormatN0(wallet->GetMaxExchangesStar()));
    // A full piggy bank shows its amount alone; otherwise the text is the amount, a slash and the
    // maximum.
    const bool full = wallet->IsMaxReservesCoin();
    if (m_reservesCoin)
        m_reservesCoin->SetText(full ? wallet->GetReservesCoinSting()
                                     : wallet->GetReservesCoinSting() + "/" +
                                           FormatN0(PlayerAssetManager::RESERVES_COIN_MAX));
    // Each refresh starts a running pulse over from its rest scale.
    Pulse(m_reserveGoinTween, full);
    Pulse(m_statGiftTween, wallet->IsExchangesStar());
}

void WorldMapUI::ShopEvent(bool bCheck)
{
    if (!m_shopEventIcon) return;
    // Acts only on a change, so repeated calls with the same value do not restart the pulse.
    const bool shown = m_shopEventIcon->ActiveSelf();
    if (shown && !bCheck)
    {
        m_shopEventIcon->SetActive(false);
        Pulse(m_shopIconTween, false);
    }
    else if (!shown && bCheck)
    {
        m_shopEventIcon->SetActive(true);
        Pulse(m_shopIconTween, true);
    }
}

void WorldMapUI::GoldSetting(int rewardmoney)
{
    std::optional<PlayerAssetManager> wallet = game ? game->Wallet() : std::nullopt;
    if (!wallet || !m_myCoin) return;
    m_addedCoin = rewardmoney;
    // Already includes the gain: with 500 now and a gain of 120, the count runs from 380 to 500. A
    // gain larger than the total starts it at 0 instead of below.
    m_nowCoin = wallet->GetCoin();
    // With no gain, or while the bar is hidden, the total is written at once and no count starts.
    if (rewardmoney <= 0 || !GetObject().ActiveInHierarchy())
    {
        m_myCoin->SetText(wallet->GetCoinSting());
        return;
    }
    // The wallet holds the gain already: count from the total before it.
    const int from = m_nowCoin - rewardmoney > 0 ? m_nowCoin - rewardmoney : 0;
    m_moveGab = CoinCountUp::Step(rewardmoney);
    Play("coin");
    // Stops an earlier count first; two running together would both write the same text.
    StopRoutine(m_countUp);
    // The lambda captures nothing and takes its values as parameters, because a coroutine keeps
    // copies of its parameters while the captures of this temporary lambda would be gone after the
    // first suspension.
    m_countUp = StartRoutine(
        [](WorldMapUI* self, int start, int amount) -> eng::Routine
        {
            co_await CoinCountUp::Run(self->m_myCoin, start, amount, kCountingSize, kRestSize,
                                      [self]
                                      {
                                          // The wallet is read again at this point, so the final
                                          // text includes coins gained or spent during the count.
                                          std::optional<PlayerAssetManager> w =
                                              self->game ? self->game->Wallet() : std::nullopt;
                                          return w ? w->GetCoinSting() : std::string();
                                      });
            // Gives the coin text back to UpdateAssets once the count has finished.
            self->m_countUp = {};
        }(this, from, rewardmoney));
}

void WorldMapUI::OnClickCoinPlus()
{
    Play("button_click");
    if (windows) windows->Open(WindowIds::shop_window);
}

void WorldMapUI::OnClickExchangesStar()
{
    std::optional<PlayerAssetManager> wallet = game ? game->Wallet() : std::nullopt;
    // Checked before the click sound, so a tap without enough for an exchange is silent, unlike
    // the other buttons.
    if (!wallet || !wallet->IsExchangesStar() || !windows) return;
    Play("button_click");
    // Both boosters live in members, so they last beyond this call; the callback below sets them
    // back to -1 and refreshes the bar.
    StarExchange::Draw(random ? *random : m_ownRandom, m_exchangesItme0, m_exchangesItme1);
    (void)StarExchange::Open(*windows, m_exchangesItme0, m_exchangesItme1,
                             [this]
                             {
                                 m_exchangesItme0 = -1;
                                 m_exchangesItme1 = -1;
                                 UpdateAssets();
                             });
}

void WorldMapUI::OnClickAdRmove()
{
    Play("button_click");
    if (windows) windows->Open(WindowIds::ad_free_window);
}

void WorldMapUI::OnClickReservesCoin()
{
    Play("button_click");
    if (windows) windows->Open(WindowIds::reserves_coin_window);
}

} // namespace m3
