#pragma once
#include <source_location>
#include <string_view>

// ENG_ASSERT(condition, "rule"): checks an invariant of our own code, never outside input (a broken stage file or
// save gets a log line and a safe default instead). A broken invariant is logged as an error naming the rule, the
// condition and the place. Then a debug build (the sanitizer test run included) aborts on the spot, where the
// debugger, the sanitizers and the failing test see the state that broke it. A release build, the shipped game,
// goes on: every place that asserts also takes a safe way past the fault (it returns or skips the step), while an
// abort on a player's phone loses the stage in play and whatever was not yet saved. The condition runs once.
// Test programs install a handler that fails the running test instead, in every build.
#define ENG_ASSERT(condition, rule) ((condition) ? void(0) : ::eng::AssertFailed(#condition, (rule)))

namespace eng
{

// True where a broken invariant aborts when no handler is set (builds without NDEBUG).
[[nodiscard]] bool AssertsAbort();
// Runs after a broken rule was logged, in place of the abort; it gets the logged line.
using AssertHandler = void (*)(std::string_view line);
// Sets the handler (null: the build's default) and returns the one it replaces. Process-wide, like the log sink.
AssertHandler SetAssertHandler(AssertHandler handler);
// Logs the broken rule, then calls the handler, or aborts when there is none and AssertsAbort(); ENG_ASSERT
// calls it.
void AssertFailed(std::string_view condition, std::string_view rule,
                  std::source_location where = std::source_location::current());

} // namespace eng
