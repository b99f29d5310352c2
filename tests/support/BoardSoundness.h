#pragma once
#include <gtest/gtest.h>

namespace test
{

class PlayHarness;

// What must hold whenever the board waits for the player: no cell busy, no match left standing, every piece in
// exactly one cell and linked back to it, no live piece outside the cells, and the live counts of the throttled
// kinds equal to what the board holds.
[[nodiscard]] ::testing::AssertionResult BoardIsSound(PlayHarness& h);

} // namespace test
