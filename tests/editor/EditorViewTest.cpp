#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "editor/view/EditorView.h"

namespace m3::editor
{
namespace
{

namespace fs = std::filesystem;

// The window opens on a shipped stage, draws a few frames and writes its last one; closing it by the frame limit
// neither saves nor starts the game.
TEST(EditorView, DrawsAStageAndClosesWithoutSavingOrPlaying)
{
    const fs::path dir = fs::temp_directory_path() / ("m3-editor-view-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    EditorViewOptions o;
    o.assetsDir = fs::path(M3_SOURCE_DIR) / "assets";
    o.outDir = dir / "out";
    o.stage = 1;
    o.frames = 3;
    o.screenshot = (dir / "shot.png").string();
    fs::create_directories(dir);
    std::optional<EditorPlay> play;
    EXPECT_EQ(RunEditorView(o, play), 0);
    EXPECT_FALSE(play.has_value());
    ASSERT_TRUE(fs::exists(o.screenshot));
    EXPECT_GT(fs::file_size(o.screenshot), 1000u);
    EXPECT_FALSE(fs::exists(o.outDir));
    fs::remove_all(dir);
}

} // namespace
} // namespace m3::editor
