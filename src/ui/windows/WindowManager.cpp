// Sections: registry and loading | open and close | dimmer | back key | background | touch lock
#include "ui/windows/WindowManager.h"

#include <algorithm>
#include <string>

#include "board/MatchManager.h"
#include "core/GameManager.h"
#include "core/IAdManager.h"
#include "core/SceneContext.h"
#include "core/TableDataManager.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "ui/windows/ITutorialManager.h"
#include "ui/windows/IWindowLayouts.h"

namespace m3
{

// ---------------------------------------------------------------------------------------------------------------
// registry and loading

WindowManager::WindowManager(const WindowManager& other)
    : eng::ComponentT<WindowManager>(other), layouts(other.layouts), ads(other.ads), tutorial(other.tutorial),
      sound(other.sound), localize(other.localize), m_classes(other.m_classes)
{
}

WindowManager::~WindowManager() = default;

// Asks the current scene context at each call, so the result can be null and can differ after a
// scene change.
WindowManager* WindowManager::instance()
{
    SceneContext* context = SceneContext::Current();
    return context ? context->Find<WindowManager>() : nullptr;
}

// The copy constructor passes on only the plain layouts pointer, so the manager that owns the
// layouts must outlive its copies.
void WindowManager::OwnLayouts(std::unique_ptr<IWindowLayouts> owned)
{
    m_ownedLayouts = std::move(owned);
    layouts = m_ownedLayouts.get();
}

void WindowManager::RegisterWindow(WindowIds id, WindowFactory factory) { m_classes[id] = std::move(factory); }

// The handle tells whether the object still exists. The stored window pointer dangles once the
// object is destroyed, so it is handed out only after this check.
BaseWindow* WindowManager::Live(const Entry& e) const
{
    eng::Object* o = GetScene().Get(e.handle);
    return o ? e.window : nullptr;
}

// Finds hidden windows as well, because closing one only deactivates its object; IsActive tells
// whether it is shown.
BaseWindow* WindowManager::GetWindow(WindowIds id) const
{
    auto it = m_windowList.find(id);
    return it == m_windowList.end() ? nullptr : Live(it->second);
}

bool WindowManager::IsActive(WindowIds id) const
{
    BaseWindow* w = GetWindow(id);
    return w && w->GetObject().ActiveSelf();
}

// Returns a fresh copy under the window root, not the template itself. Null when there are no
// layouts or the template cannot be made.
eng::Object* WindowManager::Load(std::string_view path)
{
    if (!layouts)
    {
        eng::LogWarn("ui", "no window layouts: " + std::string(path) + " not loaded");
        return nullptr;
    }
    eng::Object* templ = layouts->Template(GetScene(), path);
    if (!templ) return nullptr;
    return &AddChild_No_Position(m_windowRoot, *templ);
}

eng::Object& WindowManager::AddChild_No_Position(eng::Object* parent, const eng::Object& templ)
{
    // The engine has no layers: a window draws in its canvas's space, in sibling order.
    eng::Object& copy = templ.GetScene().Instantiate(templ, parent, false);
    copy.SetName(templ.Name());
    copy.SetLocalScale({1.0f, 1.0f, 1.0f});
    copy.SetActive(true);
    return copy;
}

void WindowManager::SetActive(eng::Object* go, bool active)
{
    if (go && go->ActiveSelf() != active) go->SetActive(active);
}

// ---------------------------------------------------------------------------------------------------------------
// open and close

BaseWindow* WindowManager::OpenWindow(WindowIds id, bool isPlayEff)
{
    // A window that was closed earlier is shown again; a layout is loaded only when the id has no
    // living window.
    BaseWindow* window = GetWindow(id);
    if (!window)
    {
        const std::string path = "ui/" + std::string(WindowIdName(id));
        eng::Object* go = Load(path);
        if (!go) return nullptr;
        // A window component already in the layout takes precedence over the class registered for
        // the id.
        window = go->Get<BaseWindow>();
        if (!window)
            if (auto it = m_classes.find(id); it != m_classes.end() && it->second)
                if (std::unique_ptr<BaseWindow> made = it->second())
                {
                    // Registered before its hooks run, so that its activation already counts for the touch lock.
                    made->SetManager(this);
                    // Taken before the move below, which leaves made empty; from then on the
                    // object owns the component.
                    window = made.get();
                    m_windowList[id] = {go->GetHandle(), window};
                    go->AddComponent(std::move(made));
                }
        if (!window)
        {
            eng::LogWarn("ui", path + " has no window component and no window class is registered for it");
            GetScene().Destroy(*go);
            return nullptr;
        }
        // For a window made from a registered class this repeats the values set above; for a
        // layout's own window it is the first registration.
        window->SetManager(this);
        m_windowList[id] = {go->GetHandle(), window};
        if (window->LocksBoardTouch()) RefreshTouchLock(); // a layout's own window was shown before it was known
    }

    eng::Object& go = window->GetObject();
    SetActive(&go, true);
    if (isPlayEff && !(ads && ads->IsShowAd())) PlaySound("popup");
    if (auto* back = dynamic_cast<BackBaseWindow*>(window))
    {
        // Taken off the stack first, so that a window opened twice is listed once, moves to the
        // end and does not count its own index below.
        RemoveFromStack(back);
        // One past the highest stacked window: indices 2 and 4 give 5, and an empty stack gives 1.
        int index = 1;
        for (BackBaseWindow* w : m_backWindowList)
            if (IsLive(w)) index = std::max(index, w->GetObject().SiblingIndex() + 1);
        go.SetSiblingIndex(index);
        m_backWindowList.push_back(back);
        m_backHandles.push_back(go.GetHandle());
    }
    // Runs at each opening, also for a reused window, when it is already active and on the stack.
    // The dimmer is placed last, so it follows the final order.
    window->OnInit();
    BackgroundSetting();
    return window;
}

void WindowManager::Close(BaseWindow* win)
{
    if (!win) return;
    // The object is hidden, not destroyed, and its entry stays in m_windowList for the next
    // opening.
    SetActive(&win->GetObject(), false);
    PlaySound("popup");
    RemoveFromStack(win);
    BackgroundSetting();
}

// Hides the shown windows without the closing sound and places the dimmer once, after the loop.
void WindowManager::CloseAll()
{
    for (auto& [id, entry] : m_windowList)
    {
        BaseWindow* w = Live(entry);
        if (!w || !w->GetObject().ActiveSelf()) continue;
        SetActive(&w->GetObject(), false);
        RemoveFromStack(w);
    }
    BackgroundSetting();
}

// Entry i of m_backWindowList and entry i of m_backHandles belong to the same window, so both are
// erased together. Walking from the back keeps the indices still to be visited valid after an
// erase.
void WindowManager::RemoveFromStack(const BaseWindow* w)
{
    for (std::size_t i = m_backWindowList.size(); i-- > 0;)
        if (m_backWindowList[i] == w)
        {
            m_backWindowList.erase(m_backWindowList.begin() + static_cast<std::ptrdiff_t>(i));
            m_backHandles.erase(m_backHandles.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

// Compares the pointer without following it, since the window may be gone. A window that is not on
// the stack counts as not live.
bool WindowManager::IsLive(const BackBaseWindow* w) const
{
    for (std::size_t i = 0; i < m_backWindowList.size(); ++i)
        if (m_backWindowList[i] == w) return GetScene().Get(m_backHandles[i]) != nullptr;
    return false;
}

// The last stacked window that exists and is active. Stale entries are skipped but stay listed;
// OnBackKey drops them.
BackBaseWindow* WindowManager::Top() const
{
    for (std::size_t i = m_backWindowList.size(); i-- > 0;)
        if (eng::Object* o = GetScene().Get(m_backHandles[i]); o && o->ActiveSelf()) return m_backWindowList[i];
    return nullptr;
}

std::vector<WindowIds> WindowManager::OpenWindows() const
{
    std::vector<std::pair<int, WindowIds>> shown;
    for (const auto& [id, entry] : m_windowList)
        if (const BaseWindow* w = Live(entry); w && w->GetObject().ActiveSelf())
            shown.emplace_back(w->GetObject().SiblingIndex(), id);
    std::sort(shown.begin(), shown.end()); // the windows share one parent: sibling order is drawing order
    std::vector<WindowIds> ids;
    for (const auto& [index, id] : shown)
        ids.push_back(id);
    return ids;
}

// ---------------------------------------------------------------------------------------------------------------
// dimmer

void WindowManager::BackgroundSetting()
{
    if (!m_background) return;
    // Stale entries alone leave nothing to dim: a shade over nothing would only swallow the player's touches.
    BackBaseWindow* top = Top();
    SetActive(m_background, top != nullptr);
    // Sibling indices can be compared only between children of the same parent.
    if (!top || top->GetObject().Parent() != m_background->Parent()) return;
    // Directly under the top window in the real child order: hidden windows may lie anywhere between the stacked
    // ones, so "stack count - 1" would not always land there.
    const int dim = m_background->SiblingIndex();
    const int at = top->GetObject().SiblingIndex();
    // Moving the dimmer from below the window shifts the window down by one, hence at - 1. Dimmer
    // 0 and window 3: the dimmer goes to 2 and the window stays at 3. Dimmer 3 and window 1: the
    // dimmer takes 1 and pushes the window to 2.
    m_background->SetSiblingIndex(dim < at ? at - 1 : at);
}

// ---------------------------------------------------------------------------------------------------------------
// back key

std::optional<GAMESTATE> WindowManager::State() const
{
    const GameManager* game = GameManager::Instance();
    if (!game) return std::nullopt;
    return game->GetGameState();
}

// One press is used by the first that applies: a running tutorial, then the stacked windows, then
// the game state.
void WindowManager::OnBackKey()
{
    if (tutorial && tutorial->isTutorial())
    {
        tutorial->OnClick_Skip();
        return;
    }
    if (!m_backWindowList.empty())
    {
        while (!m_backWindowList.empty())
        {
            BackBaseWindow* w = m_backWindowList.back();
            eng::Object* o = GetScene().Get(m_backHandles.back());
            if (o && o->ActiveSelf())
            {
                // The entry is not popped here; taking it off the stack is left to the window's
                // own closing. The click may change both lists, so the loop must not go on after
                // it.
                w->BackButtonClick();
                return;
            }
            m_backWindowList.pop_back(); // a stale entry: gone, or hidden by other means
            m_backHandles.pop_back();
        }
        // Reached when the whole stack was stale. The press ends here and does not open the quit
        // or pause window.
        BackgroundSetting();
        return;
    }
    const std::optional<GAMESTATE> state = State();
    if (!state) return;
    if (*state == GAMESTATE::Main || *state == GAMESTATE::WorldMap)
    {
        Open(WindowIds::game_quit_window);
        return;
    }
    const MatchManager* match = MatchManager::Instance();
    if (!match) return;
    // During a match the pause window opens while the board waits with no swap under way, or once
    // the game is cleared; otherwise the key does nothing.
    if ((match->m_StepType == StepType::Wait && !match->isSwitching) || match->m_MatchState == MatchState::GameClear)
        Open(WindowIds::pause_window);
}

void WindowManager::OnActivated() { GetScene().SetBackKeyHandler(this); }

void WindowManager::OnDeactivated()
{
    // Another manager may have taken over the back key meanwhile, so the handler is cleared only
    // if it is still this one.
    if (&GetScene().BackKeyHandler() == this) GetScene().SetBackKeyHandler(nullptr);
}

// ---------------------------------------------------------------------------------------------------------------
// background

void WindowManager::OnApplicationPause(bool pause)
{
    if (pause)
    {
        isPause = true;
        return;
    }
    // A resume counts only after a pause was seen, and only once.
    if (!isPause) return;
    isPause = false;
    // With an ad showing, setNotAd set or the shop shown, coming back brings up neither an ad nor
    // the pause window.
    if ((ads && ads->IsShowAd()) || setNotAd || IsActive(WindowIds::shop_window)) return;
    // True only when ads is set, which the unchecked ads calls below rely on.
    const bool interstitial = ads && ads->IsInterstitial();
    if (State() == GAMESTATE::ThreeMatch)
    {
        const MatchManager* match = MatchManager::Instance();
        if ((tutorial && tutorial->isTutorial()) || !match || match->m_MatchState != MatchState::Playing) return;
        if (interstitial)
        {
            // The ad answers frames later: the pause window opens only if this manager's scene still runs.
            const std::uint64_t sceneId = GetScene().Id();
            // The callback captures the scene id and a handle instead of this, which may be
            // destroyed by then. The id is compared first, because the handle belongs to that
            // scene alone.
            const eng::ObjectHandle self = GetObject().GetHandle();
            ads->ShowInterstitial(
                [sceneId, self]
                {
                    eng::Scene* scene = SceneContext::CurrentScene();
                    eng::Object* o = scene && scene->Id() == sceneId ? scene->Get(self) : nullptr;
                    if (WindowManager* wm = o ? o->Get<WindowManager>() : nullptr) wm->Open(WindowIds::pause_window);
                });
        }
        else
            Open(WindowIds::pause_window);
        // Keeps a match from going on to the plain interstitial below.
        return;
    }
    if (interstitial) ads->ShowInterstitial({});
}

// ---------------------------------------------------------------------------------------------------------------
// touch lock

void WindowManager::RefreshTouchLock()
{
    // Worked out anew from the shown windows instead of counted, so extra calls do no harm: with
    // two locking windows shown, hiding one still leaves locked true.
    bool locked = false;
    for (const auto& [id, entry] : m_windowList)
        if (const BaseWindow* w = Live(entry); w && w->GetObject().ActiveSelf() && w->LocksBoardTouch()) locked = true;
    MatchManager* match = State() == GAMESTATE::ThreeMatch ? MatchManager::Instance() : nullptr;
    if (!match)
    {
        // Outside a match there is no board to release, so the lock is forgotten and not carried
        // into the next one.
        m_touchLocked = false;
        return;
    }
    // Touch is given back only if a lock was set here before; with no lock then or now, the
    // board's touch state is left alone.
    if (locked)
        match->SetTouchState(TouchState::NotTouch);
    else if (m_touchLocked)
        match->SetTouchState(TouchState::Switching);
    m_touchLocked = locked;
}

// The localize hook takes precedence over the table; with neither, the text is empty.
std::string WindowManager::LocalizeText(int id) const
{
    if (localize) return localize(id);
    const TableDataManager* tables = TableDataManager::Instance();
    return tables ? tables->GetLocalizeText(id) : std::string();
}

void WindowManager::PlaySound(std::string_view clip) const
{
    if (sound) sound(clip);
}

} // namespace m3
