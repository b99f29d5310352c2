#pragma once
#include <functional>
#include <string>

#include "engine/routine/Routine.h"

namespace eng
{
class UiText;
}

namespace m3
{

// The coin read-outs' count-up after a gain: the text grows, runs through the gain in whole steps, one a frame,
// in plain digits, and a frame later settles on the real total with separators at its resting size.
namespace CoinCountUp
{
// The step for a gain: 20 below 100, 50 below 500, 200 up to 5,000, 1,000 below 50,000, 10,000 below 500,000,
// else 50,000.
[[nodiscard]] int Step(int amount);
// Runs on text (borrowed; it must outlive the routine) from `from` over `amount`; total() gives the final text.
eng::Routine Run(eng::UiText* text, int from, int amount, int countingSize, int restSize,
                 std::function<std::string()> total);
} // namespace CoinCountUp

} // namespace m3
