#pragma once
#include "stage/MissionKind.h"
#include "stage/MissionType.h"

namespace m3
{

// One goal of a stage.
struct MissionInfo
{
    MissionType type = MissionType::OrderN;
    MissionKind kind = MissionKind::None;
    int count = 0; // goal count

    void Copy(const MissionInfo& other) // takes the three fields of other
    {
        type = other.type;
        kind = other.kind;
        count = other.count;
    }

    friend bool operator==(const MissionInfo&, const MissionInfo&) = default;
};

} // namespace m3
