#pragma once

namespace m3
{

struct Options;

// Wires the engine, the services and the game for one run; returns the process exit code.
[[nodiscard]] int RunApp(const Options& options);

} // namespace m3
