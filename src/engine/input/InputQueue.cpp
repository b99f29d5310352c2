/*
 * Collects input events in arrival order until a frame takes them as one batch. The Push methods
 * only append; the pointer state and the quit flag change in Take, so they match what the caller
 * has received.
 */
#include "engine/input/InputQueue.h"

namespace eng
{

void InputQueue::Push(InputEvent e) { m_pending.push_back(std::move(e)); }

void InputQueue::PushPointer(PointerPhase phase, Vec2 position, PointerButton button)
{
    m_pending.emplace_back(std::in_place_type<PointerEvent>, PointerEvent{phase, position, button});
}

void InputQueue::PushKey(std::string name, KeyPhase phase)
{
    m_pending.emplace_back(std::in_place_type<KeyEvent>, KeyEvent{std::move(name), phase});
}

void InputQueue::PushApp(AppEventKind kind) { m_pending.emplace_back(std::in_place_type<AppEvent>, AppEvent{kind}); }

void InputQueue::Take(std::vector<InputEvent>& out)
{
    out.clear();
    out.swap(m_pending); // the caller's buffer is reused as the next frame's queue
    for (const InputEvent& e : out)
    {
        if (const auto* p = std::get_if<PointerEvent>(&e)) m_pointer.Apply(*p);
        // The flag is never reset here, so it outlasts the batch that carried the Quit.
        if (const auto* a = std::get_if<AppEvent>(&e); a != nullptr && a->kind == AppEventKind::Quit) m_hasQuit = true;
    }
}

std::vector<InputEvent> InputQueue::Take()
{
    std::vector<InputEvent> out;
    Take(out);
    return out;
}

} // namespace eng
