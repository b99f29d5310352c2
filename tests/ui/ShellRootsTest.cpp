#include "ui/ShellRoots.h"

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/SceneContext.h"
#include "core/TableDataManager.h"
#include "engine/scene/Engine.h"
#include "ui/PlainText.h"

namespace
{

// The shell's read-outs come from the text table in the chosen language; before the table is loaded (the save
// loads first) the loading bar shows its figure alone rather than a missing-text marker.
TEST(ShellRoots, TheReadOutsSpeakTheChosenLanguageAndTheBarShowsOnlyItsFigureBeforeTheTexts)
{
    eng::Engine engine;
    m3::SceneContext context{engine.GetScene()};
    m3::SceneContext::Bind bound{context};
    eng::Scene& scene = engine.GetScene();
    m3::GameManager& game = scene.Create("GameManager").Add<m3::GameManager>();
    game.m_GameData.gameInfo.currentStage = 4;
    m3::TableDataManager tables;
    m3::UI_Main& main = scene.Create("UI_Main").Add<m3::UI_Main>();
    m3::UI_WorldMap& map = scene.Create("UI_WorldMap").Add<m3::UI_WorldMap>();
    m3::PlainText& mainLabel = scene.Create("label").Add<m3::PlainText>();
    m3::PlainText& mapLabel = scene.Create("label").Add<m3::PlainText>();
    main.label = &mainLabel;
    main.tables = &tables;
    map.label = &mapLabel;
    map.tables = &tables;
    map.game = &game;

    main.ProgressLoading();
    EXPECT_EQ(mainLabel.Text(), "");
    main.ProgressState();
    EXPECT_EQ(mainLabel.Text(), "25%");

    // id|ko|en|ja|...: only the columns the test reads matter, but a row needs all 22.
    std::string rows;
    const auto row = [&rows](int id, const std::string& ko, const std::string& en, const std::string& fr)
    {
        rows += std::to_string(id) + "|" + ko + "|" + en;
        for (int column = 2; column < 22; ++column)
            rows += "|" + (column == 10 ? fr : en);
        rows += "\n";
    };
    row(m3::kTextLoading, "로딩 중", "Loading", "Chargement");
    row(m3::kTextLoadingPercent, "로딩 중 {0}%", "Loading {0}%", "Chargement {0} %");
    row(m3::kTextWorldMapStage, "스테이지 {0}", "Stage {0}", "Niveau {0}");
    tables.Load_LocalizingTable(rows);
    tables.LocalTextSetting("fr");
    main.ProgressState();
    EXPECT_EQ(mainLabel.Text(), "Chargement 50 %");
    map.StartUI();
    EXPECT_EQ(mapLabel.Text(), "Niveau 4");
    tables.LocalTextSetting("ko");
    main.ProgressLoading();
    EXPECT_EQ(mainLabel.Text(), "로딩 중");
    map.StartUI();
    EXPECT_EQ(mapLabel.Text(), "스테이지 4");
}

} // namespace
