#pragma once

namespace m3
{

// One step of an achievement ladder.
struct ServiceAchivement
{
    int type = 0;  // the ladder kind (GameManager's Achivenment value)
    int value = 0; // threshold of the step
};

} // namespace m3
