#pragma once
#include <vector>

#include "engine/input/InputEvents.h"
#include "engine/input/PointerState.h"

namespace eng
{

// Input waiting for the next frame's dispatch, filled by the SDL backend or directly by scripts and tests.
// Events come out in the order they went in; the pointer state follows the events taken so far.
class InputQueue
{
public:
    void Push(InputEvent e);
    void PushPointer(PointerPhase phase, Vec2 position, PointerButton button = PointerButton::Primary);
    void PushKey(std::string name, KeyPhase phase = KeyPhase::Down);
    void PushApp(AppEventKind kind);

    // Moves every pending event into `out` (cleared first) and applies the pointer events to Pointer().
    void Take(std::vector<InputEvent>& out);
    [[nodiscard]] std::vector<InputEvent> Take();
    void Clear() { m_pending.clear(); }
    [[nodiscard]] bool IsEmpty() const { return m_pending.empty(); }
    [[nodiscard]] std::size_t Size() const { return m_pending.size(); }
    [[nodiscard]] const PointerState& Pointer() const { return m_pointer; }
    [[nodiscard]] bool HasQuit() const { return m_hasQuit; } // a Quit event has been taken

private:
    std::vector<InputEvent> m_pending;
    PointerState m_pointer;
    bool m_hasQuit = false;
};

} // namespace eng
