#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace m3::editor
{

struct EditorViewOptions
{
    std::filesystem::path overrideDir; // plain resources searched first (may be empty)
    std::filesystem::path assetsDir;   // plain resources: stages and panel templates
    std::filesystem::path outDir;      // where saved stages go (set folders A, B, ... under it)
    int stage = 1;
    std::optional<long long> frames; // quit after this many frames
    std::string screenshot;          // PNG of the last frame
    std::string gridScreenshot;      // PNG of the grid alone in the last frame
};

// The editor's window: draws the model with ImGui and feeds it the mouse and keys. Returns the exit code; when
// the player pressed Play, playStage is the stage file folder and number to hand to the game.
struct EditorPlay
{
    std::filesystem::path assetsDir; // a folder holding Data/Stage/<stage>.json
    int stage = 0;
};
int RunEditorView(const EditorViewOptions& options, std::optional<EditorPlay>& play);

} // namespace m3::editor
