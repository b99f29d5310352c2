#pragma once

namespace m3
{

// The gift box that may float over a stage. The play only re-arms it when a stage starts; the box itself watches
// the turn machine for a quiet moment to fly in.
class IRewardBox
{
public:
    virtual ~IRewardBox() = default;
    virtual void ReStart() = 0; // a new attempt: decide whether this one has a box, and when it comes
};

} // namespace m3
