#pragma once
#include <string_view>

namespace eng
{

// SIGTERM, SIGINT and SIGHUP become a quit request that the frame loop reads, so the game ends in order (its quit save
// runs) instead of being killed mid-frame. A second signal ends the process at once, as a stuck quit should.
//
// Install after the window library is started (it installs handlers of its own, which this replaces). An ignored
// SIGINT stays ignored (a program started in the background by a shell keeps out of its terminal's Ctrl-C).
// The three signals are unblocked, so one sent before the install (or kept blocked by the parent) still arrives.
void InstallQuitSignals();
// The signal that asked to quit (SIGTERM, SIGINT or SIGHUP), or 0. Safe to call at any time.
[[nodiscard]] int QuitSignalReceived();
[[nodiscard]] std::string_view QuitSignalName(int signal); // "SIGTERM", "SIGINT", "SIGHUP" for the log

} // namespace eng
