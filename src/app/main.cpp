#include <cstdlib>
#include <optional>

#include "app/App.h"
#include "app/Options.h"
#include "editor/view/EditorView.h"
#include "engine/storage/DataDir.h"

namespace
{

// The editor runs in its own window first; when the designer presses Play, the game starts on the stage it wrote.
std::optional<int> RunEditorFirst(m3::Options& options)
{
    m3::editor::EditorViewOptions view;
    view.overrideDir = options.assetsDir;
    const char* root = std::getenv("M3_ASSETS_ROOT");
    view.assetsDir = (root && *root) ? std::filesystem::path(root) : std::filesystem::path(M3_SOURCE_DIR "/assets");
    const std::filesystem::path data =
        options.dataDir.empty() ? eng::DefaultDataDir("m3") : std::filesystem::path(options.dataDir);
    view.outDir = options.editorOut.empty() ? data / "editor" : std::filesystem::path(options.editorOut);
    view.stage = options.stage.value_or(1);
    view.frames = options.frames;
    view.screenshot = options.screenshot;
    std::optional<m3::editor::EditorPlay> play;
    const int code = m3::editor::RunEditorView(view, play);
    if (!play) return code;
    options.assetsDir = play->assetsDir.string();
    options.stage = play->stage;
    options.frames.reset();
    options.screenshot.clear();
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    m3::Options options;
    if (auto code = m3::ParseOptions(argc, argv, options)) return *code;
    // Editor and game take turns: Play in the editor starts the game on the edited stage, and the game's editor
    // button comes back to the editor on the stage it was playing (which then reads the stage Play wrote).
    for (;;)
    {
        if (options.editor)
            if (auto code = RunEditorFirst(options)) return *code;
        std::optional<int> editorStage;
        const int code = m3::RunApp(options, &editorStage);
        if (!editorStage) return code;
        options.editor = true;
        options.stage = *editorStage;
    }
}
