#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiPointerHandler.h"

namespace eng
{

// A full-canvas shade behind a modal window. While active it takes every press, drag and wheel over the whole
// screen, so nothing drawn before it (lower siblings, the board) is touched. Drawn over the canvas's rectangle,
// whatever its own rectangle says.
class ModalDimmer final : public ComponentT<ModalDimmer, Graphic>, public UiPointerHandler
{
public:
    ModalDimmer() { color = {0.0f, 0.0f, 0.0f, 0.6f}; }
    ModalDimmer(const ModalDimmer& other) : ComponentT<ModalDimmer, Graphic>(other), UiPointerHandler(other) {}
    ModalDimmer& operator=(const ModalDimmer&) = delete;

    Event<> onClick; // a tap on the shade itself; not copied

    [[nodiscard]] bool HitsLocal(Vec2) const override { return true; }
    [[nodiscard]] bool WantsPress() const override { return true; }
    [[nodiscard]] bool WantsDrag() const override { return true; }
    [[nodiscard]] bool WantsScroll() const override { return true; }
    void OnUiPointerClick(const UiPointerEvent&) override { onClick(); }

protected:
    void DrawGraphic(const DrawArgs& args) override;
};

} // namespace eng
