#pragma once
#include <cstdint>
#include <string>

#include "StageDescription.h"
#include "engine/core/Result.h"
#include "stage/Stage.h"

namespace m3
{

// Makes a stage record from its description; the seed (or the line's own seed=) fills in what the description
// leaves open (where holes, obstacles and pieces go), mirrored about the board's own middle. The record comes
// back only when the game's own checks take it: its file text reads back through the loader to the same record.
// A misspelt value or region is refused with the stage, its line and the word named. Every word is documented in
// tools/stage/README.md.
class StageMaker
{
public:
    [[nodiscard]] static eng::Result<Stage, std::string> Make(const StageDescription& description, std::uint32_t seed);
};

} // namespace m3
