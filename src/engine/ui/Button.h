#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiPointerHandler.h"

namespace eng
{

class CanvasGroup;
class Graphic;

// A clickable element. Its own Graphic is the target of the state tints (normal, highlighted, pressed, disabled);
// a press that ends over it clicks. Not interactable (itself or through a canvas group above it): no click and no
// feedback events, and the disabled tint. Handlers are not copied with the object (they would point at the
// template's owners).
class Button final : public ComponentT<Button>, public UiPointerHandler
{
public:
    Button() = default;
    Button(const Button& other);
    Button& operator=(const Button&) = delete;

    Color normalTint{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedTint{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedTint{0.85f, 0.85f, 0.85f, 1.0f};
    Color disabledTint{117.0f / 255.0f, 117.0f / 255.0f, 117.0f / 255.0f, 1.0f};

    Event<> onClick;
    Event<> onPointerEnter;
    Event<> onPointerExit;
    Event<> onPointerDown;
    Event<> onPointerUp;

    bool interactable = true; // own flag; SetInteractable also refreshes the look at once
    void SetInteractable(bool value);
    [[nodiscard]] bool IsInteractable() const; // own flag and every canvas group above
    [[nodiscard]] bool IsPressed() const { return m_pressed; }
    [[nodiscard]] bool IsHovered() const { return m_hovered; }
    void Click(); // what a click does, from code (only while interactable)

    [[nodiscard]] bool WantsHover() const override { return true; }
    [[nodiscard]] bool WantsPress() const override { return true; }
    void OnUiPointerEnter(const UiPointerEvent&) override;
    void OnUiPointerExit(const UiPointerEvent&) override;
    void OnUiPointerDown(const UiPointerEvent&) override;
    void OnUiPointerUp(const UiPointerEvent&) override;
    void OnUiPointerClick(const UiPointerEvent&) override;
    void OnActivated() override;
    void OnDeactivated() override;
    void LateUpdate(const FrameTime&) override; // keeps the tint in step with groups above

private:
    void ApplyTint();

    bool m_pressed = false;
    bool m_hovered = false;
    Graphic* m_graphic = nullptr; // the object's graphic, found for m_graphicOf (a copy finds its own)
    const Object* m_graphicOf = nullptr;
    // The canvas groups from this object up to its canvas, found at the scene's shape m_groupsShape: a group is a
    // component, so a new one, or a new parent, changes the shape. A copy finds its own.
    mutable std::vector<const CanvasGroup*> m_groups;
    mutable std::uint64_t m_groupsShape = 0;
    mutable const Object* m_groupsOf = nullptr;
};

} // namespace eng
