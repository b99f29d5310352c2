/*
 * Turns pointer events into hover and press flags, from which ApplyTint picks the tint of the
 * object's Graphic. The enter, exit, down and up handlers settle flags and tint before raising
 * their event, so listeners see the new state. LateUpdate reapplies the tint, which picks up a
 * canvas group above being locked or unlocked.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiAncestry.h"

namespace eng
{

// Members left out of the list take their defaults, so a copy of a held button starts neither
// pressed nor hovered.
Button::Button(const Button& other)
    : ComponentT<Button>(other), UiPointerHandler(other), normalTint(other.normalTint),
      highlightedTint(other.highlightedTint), pressedTint(other.pressedTint), disabledTint(other.disabledTint),
      interactable(other.interactable)
{
}

void Button::SetInteractable(bool value)
{
    interactable = value;
    if (!value) m_pressed = false;
    ApplyTint();
}

bool Button::IsInteractable() const
{
    if (!interactable) return false;
    // Asked every frame for every button shown: the groups above are looked for again only when the tree's shape
    // changed, and then only their flags are read.
    const Object& o = GetObject();
    const std::uint64_t shape = o.GetScene().ShapeVersion();
    // The null m_groupsOf forces the first search even if the shape version equals the initial 0.
    if (m_groupsOf != &o || m_groupsShape != shape)
    {
        m_groupsOf = &o;
        m_groupsShape = shape;
        CanvasGroupsAbove(o, m_groups);
    }
    for (const CanvasGroup* g : m_groups)
        if (!g->interactable) return false;
    return true;
}

void Button::ApplyTint()
{
    // Run every frame for every button shown: the graphic is looked up once (components are never taken off).
    if (m_graphicOf != &GetObject())
    {
        m_graphic = GetObject().Get<Graphic>();
        // Recorded only on success, so a Graphic added later is still found.
        if (m_graphic) m_graphicOf = &GetObject();
    }
    Graphic* g = m_graphic;
    if (!g) return;
    // The order is the priority: a button both pressed and hovered shows pressedTint.
    if (!IsInteractable())
        g->SetTint(disabledTint);
    else if (m_pressed)
        g->SetTint(pressedTint);
    else if (m_hovered)
        g->SetTint(highlightedTint);
    else
        g->SetTint(normalTint);
}

void Button::Click()
{
    if (IsInteractable()) onClick();
}

void Button::OnUiPointerEnter(const UiPointerEvent&)
{
    // Kept even while locked, so unlocking under a resting pointer highlights at once.
    m_hovered = true;
    if (!IsInteractable()) return;
    ApplyTint();
    onPointerEnter();
}

void Button::OnUiPointerExit(const UiPointerEvent&)
{
    m_hovered = false;
    if (!IsInteractable()) return;
    ApplyTint();
    onPointerExit();
}

void Button::OnUiPointerDown(const UiPointerEvent&)
{
    if (!IsInteractable()) return;
    m_pressed = true;
    ApplyTint();
    onPointerDown();
}

void Button::OnUiPointerUp(const UiPointerEvent&)
{
    // Cleared before the check, so a lock during a press leaves nothing stuck; onPointerUp follows
    // only an accepted press.
    const bool was = m_pressed;
    m_pressed = false;
    if (!IsInteractable()) return;
    ApplyTint();
    if (was) onPointerUp();
}

void Button::OnUiPointerClick(const UiPointerEvent&) { Click(); }

void Button::OnActivated() { ApplyTint(); }

void Button::OnDeactivated()
{
    m_pressed = false;
    m_hovered = false;
}

void Button::LateUpdate(const FrameTime&) { ApplyTint(); }

} // namespace eng
