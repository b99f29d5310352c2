/*
 * Gives each test an editor of its own, plus short helpers to find palette entries and read cells.
 * Plain() sets a known stage, P(), I() and Any() supply what to paint, and Layers() and Has() look
 * at the result in ed->CSD.
 */
#pragma once
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "editor/EditorManager.h"
#include "engine/resources/Resources.h"
#include "stage/DataManager.h"

namespace m3::editor::test
{

inline const std::filesystem::path kAssets = std::filesystem::path(M3_SOURCE_DIR) / "assets";

// An editor over the shipped panel templates and stages, saving into a fresh folder of its own.
class EditorFixture : public ::testing::Test
{
protected:
    // The process id keeps test processes running side by side apart, and the test name separates
    // tests within one process.
    EditorFixture()
        : saveRoot(std::filesystem::temp_directory_path() /
                   ("m3-editor-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          resources({{}, {}, kAssets}), data(resources, "", saveRoot),
          ed(std::make_unique<EditorManager>(Palette::Standard(),
                                             PanelRules::FromTemplates(kAssets / "templates" / "panels"), &data, 0, 1))
    {
    }
    // remove_all does not fail on a missing folder, so tests that save nothing end cleanly too.
    ~EditorFixture() override { std::filesystem::remove_all(saveRoot); }

    // Every cell a plain cell with a random plain piece.
    void Plain()
    {
        Stage s;
        for (std::size_t i = 0; i < static_cast<std::size_t>(kCellCount); ++i)
        {
            s.panels[i].listinfo = {PanelData{PanelType::Default_Full, -1, 0, std::nullopt}};
            s.items[i] = ItemType::Normal;
            s.colors[i] = ColorType::Rnd;
        }
        // SetStage() takes no argument, so the new stage has to be in CSD before this call.
        ed->CSD = s;
        ed->SetStage();
    }
    // Strength is part of the lookup: the tests pass -1 for the base kinds Default_Full and
    // Default_Empty.
    const Comp* P(PanelType t, int d = 1) { return ed->m_Palette.Registry().GetPanelComp(t, d); }
    const Comp* I(ItemType t, ColorType c = ColorType::Rnd) { return ed->m_Palette.Registry().GetItemComp(t, c); }
    // The first entry of a kind, whatever its strength.
    const Comp* Any(PanelType t)
    {
        for (const Comp* c : ed->m_Palette.Registry().Panels())
            if (c->m_PanelType == t) return c;
        return nullptr;
    }
    EBoard& Cell(int i) { return *ed->GetEBoard(i); }
    // A reference into the live stage, so later edits show through it; copy it to compare before
    // and after.
    const std::vector<PanelData>& Layers(int i) const { return ed->CSD.panels[static_cast<std::size_t>(i)].listinfo; }
    bool Has(int i, PanelType t) const
    {
        for (const PanelData& p : Layers(i))
            if (p.paneltype == t) return true;
        return false;
    }

    // Members are built in this order and destroyed in reverse: the editor holds a pointer to
    // data, so it must come last.
    std::filesystem::path saveRoot;
    eng::Resources resources;
    DataManager data;
    std::unique_ptr<EditorManager> ed;
};

} // namespace m3::editor::test
