/*
 * Runs a fold-out option menu with its sound switches, window buttons and play button. A click on
 * the icon goes through moveToOption to OpenOptionMenu, which animates the buttons and the icon;
 * opening a window through OpenAndClose folds the menu again. The sound switches change the shared
 * SoundManager and the game data first, and RefreshCovers then reads the SoundManager back, so the
 * covers follow the real state. Objects are looked up by handle at each use, and a missing one is
 * skipped.
 */
#include "core/MenuManager.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "core/SoundSwitches.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"

namespace m3
{

eng::Object* MenuManager::ObjectOf(eng::ObjectHandle h) const { return GetScene().Get(h); }

void MenuManager::OnCreated() { RefreshCovers(); }

void MenuManager::OnActivated()
{
    // The covers again too: the wiring comes after creation, and the pause window may have flipped a switch.
    RefreshCovers();
    OpenOptionMenu(false);
}

void MenuManager::RefreshCovers()
{
    if (!sound) return;
    const auto show = [this](int entry, bool on)
    {
        const auto at = static_cast<std::size_t>(entry);
        // The cover lists are scene data and may be shorter than the number of switches, so each
        // index is checked against its own list.
        if (at < m_OptionCoverObjs.size())
            if (eng::Object* off = ObjectOf(m_OptionCoverObjs[at])) off->SetActive(!on);
        if (at < m_OptionCoverObjs2.size())
            if (eng::Object* shown = ObjectOf(m_OptionCoverObjs2[at])) shown->SetActive(on);
    };
    show(kMusicCover, sound->isBGM);
    show(kEffectCover, sound->isEffect);
}

void MenuManager::moveToOption()
{
    RefreshCovers();
    OpenOptionMenu(!isOpen);
}

void MenuManager::OpenOptionMenu(bool open)
{
    // Asking for the present state does nothing, so running moves are not restarted.
    if (isOpen == open) return;
    isOpen = open;
    eng::TweenRunner& tweens = GetScene().Tweens();
    eng::Object* container = ObjectOf(m_Option);
    // The container has to be visible before its buttons move; on closing it stays visible until
    // the last move ends.
    if (open && container) container->SetActive(true);
    const std::size_t count = m_OptionObjs.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        eng::Object* button = ObjectOf(m_OptionObjs[i]);
        if (!button) continue;
        // A move still running from the opposite direction would fight the new one over the same
        // position.
        tweens.KillTarget(button->Key());
        eng::Vec3 end = button->LocalPosition();
        // Opening puts button 0 at height 120, button 1 at 240 and button 2 at 360; closing brings
        // them all back to 0.
        end.y = open ? kButtonStep * static_cast<float>(i + 1) : 0.0f;
        eng::Tween move = eng::LocalMoveTo(*button, end, kButtonDelay * static_cast<float>(i));
        move.SetEase(eng::Ease::OutQuart);
        // The last button has the longest move (0.3 s for the fourth), so its end marks the end of
        // the whole fold.
        if (!open && i + 1 == count)
            move.OnComplete(
                [this]
                {
                    // Only when the fan is still closing: a reopen during the move keeps it shown.
                    if (isOpen) return;
                    if (eng::Object* o = ObjectOf(m_Option)) o->SetActive(false);
                });
        tweens.Play(std::move(move));
    }
    // With no buttons there is no move whose end could hide the container.
    if (!open && count == 0 && container) container->SetActive(false);
    if (eng::Object* icon = ObjectOf(m_OptionImage))
    {
        tweens.KillTarget(icon->Key());
        tweens.Play(
            eng::LocalRotateTo(*icon, {0.0f, 0.0f, open ? 180.0f : 0.0f}, kIconTurnTime).SetEase(eng::Ease::OutQuart));
    }
}

void MenuManager::OpenAndClose(std::string_view window)
{
    if (openWindow) openWindow(window);
    OpenOptionMenu(false);
}

void MenuManager::moveToGameCenter() { OpenAndClose("game_center_window"); }
void MenuManager::moveToShop() { OpenAndClose("shop_window"); }
void MenuManager::OpenOptionPopup() { OpenAndClose("option_window"); }
void MenuManager::OnExitClick()
{
    // Unlike the other window buttons, this one leaves the fan as it is.
    if (openWindow) openWindow("game_quit_window");
}

void MenuManager::EffectSoundSetting()
{
    if (!sound || !game) return;
    (void)SoundSwitches::EffectSoundSetting(*sound, game->m_GameData, game->prefs);
    // This must follow the switch, because the covers are read from the sound manager's new state.
    RefreshCovers();
}

void MenuManager::BGSoundSetting()
{
    if (!sound || !game) return;
    // The menu stops the music at once; turned on again it is the map's own track.
    (void)SoundSwitches::BGSoundSetting(*sound, game->m_GameData, game->prefs, 0.0f, "intro_bgm");
    RefreshCovers();
}

void MenuManager::StartBtn()
{
    if (!game) return;
    // std::clamp needs its lower bound not to exceed its upper one, so a lastStage of 0 counts as
    // 1.
    const int last = std::max(1, game->lastStage);
    const int current = std::clamp(game->m_GameData.gameInfo.currentStage, 1, last);
    const bool atEnd = isLastStage ? isLastStage() : current - 1 >= last;
    if (atEnd) return;
    game->SetGameState(GAMESTATE::ThreeMatch);
    game->GameStart(current); // the stage after the last completed one
}

} // namespace m3
