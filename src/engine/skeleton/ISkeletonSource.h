#pragma once
#include <string_view>

#include "engine/skeleton/Skeleton.h"

namespace eng
{

class AnimationState;

// What a skeleton-animated component offers the effects: its skeleton, its animation state, where it draws and
// the animation it starts with. The blink copies its mesh; the starting-animation player plays on it.
class ISkeletonSource
{
public:
    virtual ~ISkeletonSource() = default;
    [[nodiscard]] virtual Skeleton* SourceSkeleton() = 0;                // null while none is loaded
    [[nodiscard]] virtual AnimationState* SourceAnimation() = 0;         // null while none is loaded
    [[nodiscard]] virtual SkeletonTransform SourcePlacement() const = 0; // in world units
    [[nodiscard]] virtual float SourceDepth() const = 0;                 // the z it draws at
    [[nodiscard]] virtual std::string_view StartingAnimation() const { return {}; }
};

} // namespace eng
