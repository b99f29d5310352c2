#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace m3
{

class GameManager;
class SoundManager;

// The option fan-out menu: a menu icon that fans its buttons out upwards, the two sound switches with their
// covers, the window buttons and the play button. Its objects are scene data, bound by handle.
class MenuManager final : public eng::ComponentT<MenuManager>
{
public:
    static constexpr float kButtonStep = 120.0f; // local height between fanned-out buttons
    static constexpr float kButtonDelay = 0.1f;  // button i moves in i x this, seconds
    static constexpr float kIconTurnTime = 0.4f; // the icon turns half round, seconds
    static constexpr int kMusicCover = 0;        // entry of the cover lists per switch
    static constexpr int kEffectCover = 1;

    eng::ObjectHandle m_Option;                        // the fan's container
    std::vector<eng::ObjectHandle> m_OptionObjs;       // the fan's buttons, in order
    std::vector<eng::ObjectHandle> m_OptionCoverObjs;  // per switch: shown while it is off
    std::vector<eng::ObjectHandle> m_OptionCoverObjs2; // per switch: shown while it is on
    eng::ObjectHandle m_OptionImage;                   // the menu icon
    bool isOpen = false;

    // Wiring (borrowed; set before the menu is used). openWindow takes a window id name ("shop_window");
    // isLastStage answers whether the stage list has reached its last stage (none: the last shipped stage).
    GameManager* game = nullptr;
    SoundManager* sound = nullptr;
    std::function<void(std::string_view)> openWindow;
    std::function<bool()> isLastStage;

    void OnCreated() override;   // covers from the sound switches
    void OnActivated() override; // covers refreshed; the fan closes whenever the menu is shown again

    void moveToOption(); // the menu icon: covers refreshed, fan toggled
    void OpenOptionMenu(bool open);
    void moveToGameCenter();
    void moveToShop();
    void OpenOptionPopup();
    void EffectSoundSetting();
    void BGSoundSetting();
    void StartBtn();
    void OnExitClick();

    void RefreshCovers(); // each switch shows the cover of its state

private:
    void OpenAndClose(std::string_view window);
    [[nodiscard]] eng::Object* ObjectOf(eng::ObjectHandle h) const;
};

} // namespace m3
