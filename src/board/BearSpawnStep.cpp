#include "board/BearSpawnStep.h"

#include "board/MatchManager.h"

namespace m3
{

void BearSpawnStep::Step_Play() { SpecialItemStep_After(); }

} // namespace m3
