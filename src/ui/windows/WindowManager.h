#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/UI_Base.h"
#include "engine/scene/BackKey.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "ui/windows/BackBaseWindow.h"
#include "ui/windows/BaseWindow.h"
#include "ui/windows/IWindowLayouts.h"
#include "ui/windows/WindowIds.h"

namespace m3
{

class IAdManager;
class ITutorialManager;

// Opens every pop-up by id. A window's layout ("ui/<id name>") is loaded on first use under the window root and
// kept for the rest of the run, hidden when closed. Windows that the back key can reach sit on the back stack,
// and the dimmer lies directly under the topmost of them. The manager also answers the back key, shows the pause
// window when the game comes back from the background, and keeps the board's touch lock while a window that
// needs it is shown.
//
// Window classes are registered by id: when a layout's root has no window component, the registered class is put
// on it as it loads. A layout may also carry its window component itself.
class WindowManager final : public eng::ComponentT<WindowManager>, public eng::IBackKeyHandler
{
public:
    using WindowFactory = std::function<std::unique_ptr<BaseWindow>()>;

    // Set in the scene (borrowed): the parent of every window, and the full-screen dimmer, a sibling of the windows.
    eng::Object* m_windowRoot = nullptr;
    eng::Object* m_background = nullptr;
    bool isPause = false;  // the application is in the background
    bool setNotAd = false; // while set, coming back from the background does nothing

    // Wiring (borrowed; each may be null).
    IWindowLayouts* layouts = nullptr;           // null: no window loads
    IAdManager* ads = nullptr;                   // null: there is no ad manager
    ITutorialManager* tutorial = nullptr;        // null: no tutorial runs
    std::function<void(std::string_view)> sound; // plays an effect clip; empty: silent
    std::function<std::string(int)> localize;    // text by id; empty: the table manager's

    WindowManager() = default;
    WindowManager(const WindowManager& other); // wiring only: a copy starts with no windows
    ~WindowManager() override;

    [[nodiscard]] static WindowManager* instance(); // the bound scene's manager; null when none
    // Keeps the layouts for as long as the manager lives and reads windows from them.
    void OwnLayouts(std::unique_ptr<IWindowLayouts> owned);

    void RegisterWindow(WindowIds id, WindowFactory factory); // replaces an earlier class for that id
    template <class T> void RegisterWindow(WindowIds id)
    {
        RegisterWindow(id, [] { return std::make_unique<T>(); });
    }

    // Shows the window (loading it on first use), puts it on top, runs its OnInit and returns its component T:
    // null when the window is not a T or cannot load. Opening an open window moves it to the top and runs
    // OnInit again. isPlayEff: the "popup" sound, unless an ad is on screen.
    template <class T> T* Open(WindowIds id, bool isPlayEff)
    {
        BaseWindow* w = OpenWindow(id, isPlayEff);
        return w ? w->GetObject().Get<T>() : nullptr;
    }
    void Open(WindowIds id) { (void)OpenWindow(id, true); }
    [[nodiscard]] BaseWindow* GetWindow(WindowIds id) const; // the registered window; never loads; may be null
    template <class T> [[nodiscard]] T* GetWindow(WindowIds id) const
    {
        BaseWindow* w = GetWindow(id);
        return w ? w->GetObject().Get<T>() : nullptr;
    }
    [[nodiscard]] bool IsActive(WindowIds id) const; // registered and shown
    [[nodiscard]] BackBaseWindow* Top() const;       // the topmost shown window of the back stack; may be null
    [[nodiscard]] const std::vector<BackBaseWindow*>& BackWindows() const { return m_backWindowList; } // last on top
    [[nodiscard]] std::vector<WindowIds> OpenWindows() const; // every shown window, bottom first (drawing order)

    void Close(WindowIds id) { Close(GetWindow(id)); }
    void Close(BaseWindow* win); // at once, without animation (with the "popup" sound); nothing for null
    void CloseAll();             // hides every shown window at once, silently

    // The layout at path instantiated under the window root, active; null (logged) when it does not load.
    [[nodiscard]] eng::Object* Load(std::string_view path);
    // A copy of the template under parent, placed as the template is, named like it, scale 1, active.
    static eng::Object& AddChild_No_Position(eng::Object* parent, const eng::Object& templ);
    static void SetActive(eng::Object* go, bool active); // only when go exists and its own flag differs
    void BackgroundSetting();                            // shows the dimmer under the top window, or hides it

    void OnBackKey() override;
    void OnApplicationPause(bool pause); // true: to the background; false: back
    // Whether the board takes touches follows from the shown windows: none while one that locks is shown.
    void RefreshTouchLock();
    [[nodiscard]] bool TouchLocked() const { return m_touchLocked; } // a shown window holds the board's touches

    void OnActivated() override;   // answers the scene's back key
    void OnDeactivated() override; // stops answering it

    [[nodiscard]] std::string LocalizeText(int id) const;
    void PlaySound(std::string_view clip) const;

private:
    struct Entry
    {
        eng::ObjectHandle handle;
        BaseWindow* window = nullptr;
    };
    [[nodiscard]] BaseWindow* OpenWindow(WindowIds id, bool isPlayEff);
    [[nodiscard]] BaseWindow* Live(const Entry& e) const; // null when the window's object is gone
    [[nodiscard]] bool IsLive(const BackBaseWindow* w) const;
    [[nodiscard]] std::optional<GAMESTATE> State() const;
    void RemoveFromStack(const BaseWindow* w);

    std::vector<BackBaseWindow*> m_backWindowList;
    std::vector<eng::ObjectHandle> m_backHandles; // alongside m_backWindowList: tells a window gone from one alive
    std::unordered_map<WindowIds, Entry, WindowIdComparer, WindowIdComparer> m_windowList;
    std::unordered_map<WindowIds, WindowFactory, WindowIdComparer, WindowIdComparer> m_classes;
    std::unique_ptr<IWindowLayouts> m_ownedLayouts;
    bool m_touchLocked = false; // the lock this manager put on the board
};

} // namespace m3
