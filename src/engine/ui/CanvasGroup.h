#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Tweens.h"

namespace eng
{

// Fades and locks a whole subtree: its alpha multiplies every UI element below, and it can make them ignore the
// pointer. As a colour target (alpha only) it lets AlphaTo fade a window as one.
class CanvasGroup final : public ComponentT<CanvasGroup>, public IColorTarget
{
public:
    float alpha = 1.0f;
    bool interactable = true;   // false: buttons below act as disabled
    bool blocksRaycasts = true; // false: the pointer passes through everything below

    [[nodiscard]] Color GetColor() const override { return {1.0f, 1.0f, 1.0f, alpha}; }
    void SetColor(Color c) override { alpha = c.a; }
};

} // namespace eng
