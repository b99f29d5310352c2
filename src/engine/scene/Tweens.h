#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace eng
{

// What colour and alpha tweens act on: the first component of the object that implements it.
class IColorTarget
{
public:
    virtual ~IColorTarget() = default;
    [[nodiscard]] virtual Color GetColor() const = 0;
    virtual void SetColor(Color c) = 0;
};

// Tweens of an object's transform and colour. Each is targeted at the object (kill-by-target finds it) and does
// nothing once the object is gone.
[[nodiscard]] Tween MoveTo(Object& o, Vec3 worldEnd, float duration);
[[nodiscard]] Tween LocalMoveTo(Object& o, Vec3 localEnd, float duration);
[[nodiscard]] Tween MoveToAtSpeed(Object& o, Vec3 worldEnd, float unitsPerSecond); // duration from distance
[[nodiscard]] Tween JumpTo(Object& o, Vec3 worldEnd, float jumpPower, int jumps, float duration);
[[nodiscard]] Tween ScaleTo(Object& o, Vec3 end, float duration);
[[nodiscard]] Tween ScaleTo(Object& o, float end, float duration);
enum class Axis : std::uint8_t
{
    X,
    Y,
    Z
};
[[nodiscard]] Tween ScaleAxisTo(Object& o, Axis axis, float end, float duration);
// Local Euler angles interpolated as numbers, so 0 -> 720 turns twice.
[[nodiscard]] Tween LocalRotateTo(Object& o, Vec3 eulerEnd, float duration);
// Shakes the local position around where it was, fading out; deterministic.
[[nodiscard]] Tween ShakePosition(Object& o, float duration, Vec3 strength, int vibrato = 10);
[[nodiscard]] Tween ShakeRotation(Object& o, float duration, Vec3 strength, int vibrato = 10);
[[nodiscard]] Tween ColorTo(Object& o, Color end, float duration);
[[nodiscard]] Tween AlphaTo(Object& o, float end, float duration);

} // namespace eng
