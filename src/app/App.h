#pragma once
#include <optional>

namespace m3
{

struct Options;

// Wires the engine, the services and the game for one run; returns the process exit code. With editorStage given
// and the editor available (a developer build, or options.editor), the stage screen shows the editor button; a
// press ends the run and leaves the stage being played in *editorStage.
[[nodiscard]] int RunApp(const Options& options, std::optional<int>* editorStage = nullptr);

} // namespace m3
