/*
 * Builds the shipped display and tutorial layouts in a headless play's scene and wires them to one
 * match, so that tests can drive the tutorial and look at its pages. SetUp makes both layouts
 * first, then the two controllers, and links controllers and match once both exist. The tests then
 * advance the play with Settled and read the result through Page, the recorded sounds and the fake
 * services.
 */
#pragma once
// The shipped display and tutorial layouts over a real headless play, for the tutorial's tests.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "board/MatchManager.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiLayouts.h"
#include "support/PlayHarness.h"
#include "ui/hud/QuietHudServices.h"
#include "ui/hud/UI_ThreeMatch.h"
#include "ui/tutorial/TutorialManager.h"

namespace test
{

// Booster stock and locks that count the saves of a lock change.
class FakeServices final : public QuietHudServices
{
public:
    [[nodiscard]] int GetItemCount(int) const override { return 3; }
    [[nodiscard]] bool SubItem(int, int) override { return true; }
    // at() throws for an item outside 0 to 2, so a wrong item number ends the test instead of
    // reading past the array.
    [[nodiscard]] bool IsCovered(int item) const override { return covers.at(static_cast<std::size_t>(item)); }
    void SetItemCover(int item, bool covered) override
    {
        covers.at(static_cast<std::size_t>(item)) = covered;
        // Counts each call, even one that sets a lock to the value it already has.
        ++saves;
    }
    [[nodiscard]] bool IsAdFree() const override { return true; }
    std::array<bool, 3> covers{true, true, true};
    int saves = 0;
};

class TutorialRig : public ::testing::Test
{
protected:
    explicit TutorialRig(test::HarnessOptions options = {}) : h(options) {}
    void SetUp() override
    {
        eng::RegisterUiComponents(m_loader);
        const eng::UiLayouts layouts(m_resources, m_loader);
        auto hudMade = layouts.Instantiate(h.Scene(), "ui/UI_ThreeMatch", nullptr);
        // A fatal failure here leaves SetUp and GoogleTest skips the test body, so no test runs
        // with the pointers below still null.
        ASSERT_TRUE(hudMade) << hudMade.Error().message;
        auto tutMade = layouts.Instantiate(h.Scene(), "ui/Tutorial", nullptr);
        ASSERT_TRUE(tutMade) << tutMade.Error().message;
        hudRoot = hudMade.Value();
        for (eng::Object* r : {hudRoot, tutMade.Value()})
            r->Get<eng::Canvas>()->SetWorldCamera(eng::Camera2D({0.0f, 0.0f}, 5.9f));
        hud = &h.Scene().Create("UI_ThreeMatch").Add<m3::UI_ThreeMatch>();
        hud->localize = [](int id) { return "t" + std::to_string(id); };
        hud->services = &services;
        hud->Build(*hudRoot);
        hud->StartUI();
        tut = &h.Scene().Create("TutorialManager").Add<m3::TutorialManager>();
        tut->localize = [](int id) { return "t" + std::to_string(id); };
        tut->sound = [this](std::string_view clip) { sounds.emplace_back(clip); };
        tut->Build(*tutMade.Value());
        tut->hud = hud;
        tut->hudRoot = hudRoot;
        tut->services = &services;
        tut->MatchMgr = &h.Match();
        hud->match = &h.Match();
        hud->tutorial = tut;
        for (eng::Object* r : {hudRoot, tutMade.Value()})
            r->Get<eng::Canvas>()->Layout();
        // The link back from the match comes last, when the display is built, laid out and knows
        // its tutorial.
        h.Match().m_ui = hud;
    }
    [[nodiscard]] bool Settled()
    {
        return h.RunUntil([&] { return h.InWait() && !tut->PageEnding(); }, 900);
    }
    // Gives -1 when no page is current, so a test can compare the result without a null check.
    [[nodiscard]] int Page() const { return tut->CurrentPage() ? tut->CurrentPage()->m_Page : -1; }

    // Declared first and so destroyed last; the raw pointers below refer to objects in its scene
    // and own nothing.
    test::PlayHarness h;
    eng::TemplateLoader m_loader;
    const eng::Resources m_resources{{{}, {}, M3_SOURCE_DIR "/assets"}};
    eng::Object* hudRoot = nullptr;
    m3::UI_ThreeMatch* hud = nullptr;
    m3::TutorialManager* tut = nullptr;
    FakeServices services;
    std::vector<std::string> sounds;
};

} // namespace test
