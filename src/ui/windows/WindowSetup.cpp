/*
 * Builds the scene's pop-up manager in one call and tells it which class stands behind each window
 * id. The object tree comes first, a canvas root with a full-screen dimmer under it; then the
 * manager component goes on the root and is pointed at both. No window is made here: registration
 * hands over a factory per id, which the manager uses when a layout loads without a window
 * component on its root. An id that depends on its factory must therefore be registered before it
 * is first opened.
 */
#include "ui/windows/WindowSetup.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ModalDimmer.h"
#include "engine/ui/RectTransform.h"
#include "ui/windows/AchievementsWindow.h"
#include "ui/windows/AdRemoveWindow.h"
#include "ui/windows/AdRewardWindow.h"
#include "ui/windows/AgreementWindow.h"
#include "ui/windows/ConsentWindow.h"
#include "ui/windows/DailyRewardWindow.h"
#include "ui/windows/GameCenterWindow.h"
#include "ui/windows/GameContinueWindow.h"
#include "ui/windows/GameOverWindow.h"
#include "ui/windows/GameQuitWindow.h"
#include "ui/windows/GameResultWindow.h"
#include "ui/windows/GameinfoWindow.h"
#include "ui/windows/ItemBuyWindow.h"
#include "ui/windows/LanguageWindow.h"
#include "ui/windows/LeaderboardsWindow.h"
#include "ui/windows/MissionWindow.h"
#include "ui/windows/NoticeWindow.h"
#include "ui/windows/OneButtonWindow.h"
#include "ui/windows/OptionWindow.h"
#include "ui/windows/PauseWindow.h"
#include "ui/windows/RateWindow.h"
#include "ui/windows/ReservesCoinWindow.h"
#include "ui/windows/ShopWindow.h"
#include "ui/windows/StoreWindow.h"
#include "ui/windows/TwoButtonWindow.h"
#include "ui/windows/WindowManager.h"

namespace m3
{

WindowManager& BuildWindowManager(eng::Scene& scene, eng::UiContext* ui, IWindowLayouts* layouts)
{
    eng::Object& root = scene.Create("WindowManager");
    root.SetLocalPosition({0.0f, 0.0f, -200.0f}); // windows lie in front of the head-up display and the screens
    eng::Canvas& canvas = root.Add<eng::Canvas>();
    canvas.context = ui;
    eng::Object& dimmer = scene.Create("Background", &root);
    eng::RectTransform::Ensure(dimmer).Stretch();
    dimmer.Add<eng::ModalDimmer>();
    dimmer.SetActive(false);
    WindowManager& manager = root.Add<WindowManager>();
    // The manager's own object is the window root, so loaded windows become siblings of the
    // dimmer. The manager needs that to slide the dimmer directly under the topmost window.
    manager.m_windowRoot = &root;
    manager.m_background = &dimmer;
    // Borrowed, so the layouts must outlive the manager; OwnLayouts is the way to hand over
    // ownership instead. With null the classes below are still registered.
    manager.layouts = layouts;
    RegisterWindowClasses(manager);
    return manager;
}

void RegisterWindowClasses(WindowManager& manager)
{
    // Class and id must match on each line: a wrong pair still compiles, but Open<T> then looks
    // for a component the window does not have and returns null. Running the list twice is
    // harmless, since a later factory replaces the earlier one.
    manager.RegisterWindow<NoticeWindow>(WindowIds::notice_window);
    manager.RegisterWindow<OneButtonWindow>(WindowIds::one_button_window);
    manager.RegisterWindow<TwoButtonWindow>(WindowIds::two_button_window);
    manager.RegisterWindow<MissionWindow>(WindowIds::mission_window);
    manager.RegisterWindow<GameContinueWindow>(WindowIds::game_continue_window);
    manager.RegisterWindow<GameOverWindow>(WindowIds::game_over_window);
    manager.RegisterWindow<PauseWindow>(WindowIds::pause_window);
    manager.RegisterWindow<ItemBuyWindow>(WindowIds::item_buy_window);
    manager.RegisterWindow<GameResultWindow>(WindowIds::game_result_window);
    manager.RegisterWindow<AchievementsWindow>(WindowIds::achievements_window);
    manager.RegisterWindow<LeaderboardsWindow>(WindowIds::leaderboards_window);
    manager.RegisterWindow<OptionWindow>(WindowIds::option_window);
    manager.RegisterWindow<LanguageWindow>(WindowIds::language_window);
    manager.RegisterWindow<GameinfoWindow>(WindowIds::game_info_window);
    manager.RegisterWindow<RateWindow>(WindowIds::rate_window);
    manager.RegisterWindow<GameQuitWindow>(WindowIds::game_quit_window);
    manager.RegisterWindow<AgreementWindow>(WindowIds::agreement_window);
    manager.RegisterWindow<GameCenterWindow>(WindowIds::game_center_window);
    manager.RegisterWindow<ConsentWindow>(WindowIds::consent_window);
    manager.RegisterWindow<ShopWindow>(WindowIds::shop_window);
    manager.RegisterWindow<StoreWindow>(WindowIds::store_window);
    manager.RegisterWindow<AdRewardWindow>(WindowIds::ad_reward_window);
    manager.RegisterWindow<DailyRewardWindow>(WindowIds::daily_reward_window);
    // The id is named differently from the class here, so look this window up by ad_free_window.
    manager.RegisterWindow<AdRemoveWindow>(WindowIds::ad_free_window);
    manager.RegisterWindow<ReservesCoinWindow>(WindowIds::reserves_coin_window);
}

} // namespace m3
