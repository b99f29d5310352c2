#pragma once
#include <cstdint>
#include <string>

#include "StageDescription.h"
#include "engine/core/Result.h"
#include "stage/Stage.h"

namespace m3
{

// Makes a stage record from its description; the seed fills in what the description leaves open (where holes,
// obstacles and pieces go), mirrored left to right. The record comes back only when the game's own checks take
// it: its file text reads back through the loader to the same record.
//
// Words (see tools/stage/stages.txt): shape= colors= moves= goal= layer= piece= spawn= food= bears= belt=
// warp= gravity= creator= stele= cake= jeweltree= hint= bombcount= icecream= difficulty=.
class StageMaker
{
public:
    [[nodiscard]] static eng::Result<Stage, std::string> Make(const StageDescription& description, std::uint32_t seed);
};

} // namespace m3
