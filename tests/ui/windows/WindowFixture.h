#pragma once
// A window manager on a fresh scene with layouts held in memory, a game manager whose state the test picks, a
// match manager, and recording fakes for the ad manager, the tutorial, the sounds and the texts.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/MatchManager.h"
#include "core/GameManager.h"
#include "core/IAdManager.h"
#include "core/PrefsFixture.h"
#include "core/SceneContext.h"
#include "core/SecurityPlayerPrefs.h"
#include "core/UI_Base.h"
#include "engine/scene/Engine.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/ui/UiComponents.h"
#include "ui/windows/BackBaseWindow.h"
#include "ui/windows/ITutorialManager.h"
#include "ui/windows/IWindowLayouts.h"
#include "ui/windows/UiWindowLayouts.h"
#include "ui/windows/WindowManager.h"
#include "ui/windows/WindowSetup.h"

namespace m3::test
{

// A window root with a panel: no close animation.
inline constexpr const char* kPlainLayout = R"({"name": "plain", "components": [
  {"type": "RectTransform", "properties": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
 "children": [{"name": "Panel", "components": [{"type": "RectTransform", "properties": {"sizeDelta": [300, 200]}}]}]})";

// A window whose close plays a clip of 0.25 s ending in "Popup_pop" (the part moves the window up).
inline constexpr const char* kAnimatedLayout = R"({"name": "animated", "components": [
  {"type": "RectTransform", "properties": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
  {"type": "Animator", "properties": {"defaultState": "Open", "parameters": {"TO_TOP": false},
   "states": [{"name": "Open", "clip": {"length": 0.1, "tracks": [{"path": "Panel", "property": "scale",
                "keys": [[0, 0.5, 0.5, 1], [0.1, 1, 1, 1]]}]}},
              {"name": "Close", "clip": {"length": 0.25, "tracks": [{"path": "Panel", "property": "scale",
                "keys": [[0, 1, 1, 1], [0.25, 0.5, 0.5, 1]]}], "events": [{"time": 0.25, "function": "Popup_pop"}]}}],
   "transitions": [{"from": "Open", "to": "Close", "conditions": {"TO_TOP": true}}]}},
  {"type": "Child"}],
 "children": [{"name": "Panel", "components": [{"type": "RectTransform", "properties": {"sizeDelta": [300, 200]}}]}]})";

// The generic dialogs' parts, without pictures.
inline constexpr const char* kDialogLayout = R"({"name": "dialog", "components": [
  {"type": "RectTransform", "properties": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
 "children": [{"name": "Panel", "components": [{"type": "RectTransform", "properties": {"sizeDelta": [460, 480]}}],
  "children": [
   {"name": "Ribbon", "children": [{"name": "Title", "components": [{"type": "Text"}]}]},
   {"name": "Image", "active": false, "components": [
     {"type": "RectTransform", "properties": {"anchoredPosition": [0, 100]}}, {"type": "Image"}]},
   {"name": "Count", "components": [{"type": "RectTransform", "properties": {"anchoredPosition": [0, 18]}},
     {"type": "Text"}]},
   {"name": "Body", "components": [{"type": "RectTransform", "properties": {"anchoredPosition": [0, -52]}},
     {"type": "Text"}]},
   {"name": "OkButton", "components": [{"type": "Image"}, {"type": "Button"}],
    "children": [{"name": "Label", "components": [{"type": "Text"}]}]},
   {"name": "CancelButton", "components": [{"type": "Image"}, {"type": "Button"}],
    "children": [{"name": "Label", "components": [{"type": "Text"}]}]},
   {"name": "CloseButton", "components": [{"type": "Image"}, {"type": "Button"}]}]}]})";

// Layouts by path from JSON texts; counts how often each was built.
class MemoryLayouts final : public IWindowLayouts
{
public:
    std::map<std::string, std::string> texts;
    std::map<std::string, int> built;

    MemoryLayouts()
    {
        eng::RegisterUiComponents(m_loader);
        UiWindowLayouts::RegisterWindowComponents(m_loader);
    }
    eng::Object* Template(eng::Scene& scene, std::string_view path) override
    {
        const std::string key(path);
        if (auto it = m_made.find(key); it != m_made.end())
            if (eng::Object* o = scene.Get(it->second)) return o;
        auto text = texts.find(key);
        if (text == texts.end()) return nullptr;
        if (!m_store) m_store = &scene.Create("templates");
        m_store->SetActive(false);
        auto made = m_loader.LoadText(scene, text->second, key, m_store);
        EXPECT_TRUE(made) << (made ? std::string() : made.Error().message);
        if (!made) return nullptr;
        ++built[key];
        m_made[key] = made.Value()->GetHandle();
        return made.Value();
    }

private:
    eng::TemplateLoader m_loader;
    eng::Object* m_store = nullptr;
    std::map<std::string, eng::ObjectHandle> m_made;
};

// Stands in for a window that a later screen builds: records what the manager does to it.
class RecordingWindow final : public eng::ComponentT<RecordingWindow, BackBaseWindow>
{
public:
    std::vector<std::string>* log = nullptr; // shared by the fixture
    std::string name;
    bool locks = false;
    bool closesOnBack = true;
    int inits = 0;
    int backs = 0;

    void OnInit() override { ++inits; }
    void BackButtonClick() override
    {
        ++backs;
        if (log) log->push_back("back " + name);
        if (closesOnBack) Close();
    }
    [[nodiscard]] bool LocksBoardTouch() const override { return locks; }
};

// A window the back key never reaches (like the consent window).
class PlainWindow final : public eng::ComponentT<PlainWindow, BaseWindow>
{
public:
    int inits = 0;
    void OnInit() override { ++inits; }
};

struct FakeAds final : IAdManager
{
    bool showing = false;
    bool due = false;
    int shown = 0;
    std::function<void()> pendingEnd;
    [[nodiscard]] bool IsShowAd() const override { return showing; }
    [[nodiscard]] bool IsInterstitial() const override { return due; }
    void ShowInterstitial(std::function<void()> onEnd) override
    {
        ++shown;
        pendingEnd = std::move(onEnd);
    }
};

// An ad manager that can have a rewarded ad ready and answers it when the test says.
struct RewardedAds final : IAdManager
{
    bool ready = false;
    bool due = false;
    int interstitials = 0;
    std::vector<std::string> placements;
    std::function<void(bool)> pending;
    [[nodiscard]] bool IsShowAd() const override { return false; }
    [[nodiscard]] bool IsInterstitial() const override { return due; }
    void ShowInterstitial(std::function<void()> onEnd) override
    {
        ++interstitials;
        if (onEnd) onEnd();
    }
    [[nodiscard]] bool IsAdRewardedReady() const override { return ready; }
    void ShowRewardedVideo(std::string_view placement, std::function<void(bool)> onResult) override
    {
        placements.emplace_back(placement);
        pending = std::move(onResult);
    }
    // The banner calls, in order: "top hide", "bottom show", "bottom hide".
    std::vector<std::string> banners;
    bool Banner_Bottom_Show() override
    {
        banners.emplace_back("bottom show");
        return true;
    }
    void Banner_Top_Hide() override { banners.emplace_back("top hide"); }
    void Banner_Bottom_Hide() override { banners.emplace_back("bottom hide"); }
};

struct FakeTutorial final : ITutorialManager
{
    bool running = false;
    int skips = 0;
    [[nodiscard]] bool isTutorial() const override { return running; }
    void OnClick_Skip() override { ++skips; }
};

struct StateRoot final : eng::ComponentT<StateRoot, UI_Base>
{
};

class WindowFixture : public ::testing::Test
{
protected:
    eng::Engine engine;
    eng::Scene& scene = engine.GetScene();
    SceneContext context{scene};
    SceneContext::Bind bound{context};
    MemoryLayouts layouts;
    FakeAds ads;
    FakeTutorial tutorial;
    std::vector<std::string> sounds;
    std::vector<std::string> log;
    WindowManager* wm = nullptr;
    GameManager* game = nullptr;
    MatchManager* match = nullptr;

    void SetUp() override
    {
        game = &scene.Create("GameManager").Add<GameManager>();
        for (GAMESTATE s : {GAMESTATE::Main, GAMESTATE::WorldMap, GAMESTATE::ThreeMatch})
        {
            StateRoot& root = scene.Create("root", &game->GetObject()).Add<StateRoot>();
            root.m_GameState = s;
            game->m_uiRootInfo.push_back(&root);
        }
        game->SetGameState(GAMESTATE::WorldMap);
        match = &scene.Create("MatchManager").Add<MatchManager>();
        wm = &BuildWindowManager(scene, nullptr, &layouts);
        wm->sound = [this](std::string_view clip) { sounds.emplace_back(clip); };
        wm->localize = [](int id) { return "T" + std::to_string(id); };
        wm->ads = &ads;
        wm->tutorial = &tutorial;
    }

    // A layout text whose root is named like the window's id.
    void Layout(WindowIds id, const char* layout)
    {
        std::string text = layout;
        const std::string key = "\"name\": \"";
        const std::size_t at = text.find(key) + key.size();
        text.replace(at, text.find('"', at) - at, WindowIdName(id));
        layouts.texts["ui/" + std::string(WindowIdName(id))] = text;
    }
    // A recording window for id on the plain layout.
    void Fake(WindowIds id, bool locks = false, bool closesOnBack = true, const char* layout = kPlainLayout)
    {
        Layout(id, layout);
        wm->RegisterWindow(id,
                           [this, id, locks, closesOnBack]
                           {
                               auto w = std::make_unique<RecordingWindow>();
                               w->log = &log;
                               w->name = std::string(WindowIdName(id));
                               w->locks = locks;
                               w->closesOnBack = closesOnBack;
                               return w;
                           });
    }
    RecordingWindow* OpenFake(WindowIds id) { return wm->Open<RecordingWindow>(id, true); }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.Step();
    }
    // Names of the window root's active children in drawing order ("Background" for the dimmer).
    [[nodiscard]] std::vector<std::string> Shown() const
    {
        std::vector<std::string> names;
        for (eng::Object* c : wm->m_windowRoot->Children())
            if (c->ActiveSelf()) names.push_back(c->Name());
        return names;
    }
};

// A file of the shipped assets by its path below assets/ ("Table/Text.txt").
inline std::string ShippedFile(std::string_view path)
{
    std::ifstream in(std::string(M3_SOURCE_DIR) + "/assets/" + std::string(path), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A layout as the game ships it.
inline std::string AssetLayout(std::string_view name) { return ShippedFile("ui/" + std::string(name) + ".json"); }

// The fixture with a saved wallet, a rewarded-ad manager and shipped layouts for the windows named.
class WalletWindowFixture : public WindowFixture
{
protected:
    eng::MemoryKeyValueStore store;
    SecurityPlayerPrefs prefs{store, TestSecrets()};
    RewardedAds rewarded;

    void SetUp() override
    {
        WindowFixture::SetUp();
        game->prefs = &prefs;
        wm->ads = &rewarded;
    }
    void Ship(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            layouts.texts["ui/" + std::string(name)] = AssetLayout(name);
    }
};

} // namespace m3::test
