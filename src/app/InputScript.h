#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng
{
class InputQueue;
}

namespace m3
{

// Input events by frame, for --script. One event a line; '#' starts a comment:
//   <frame> down|move|up <x> <y>         the pointer, in logical screen pixels (540 x 960, y down)
//   <frame> swap <x1> <y1> <x2> <y2>     drag the piece of board cell (x1, y1) onto cell (x2, y2)
//   <frame> key <name>                   a key, e.g. "Back" (or "Escape", the same key)
//   <frame> tap <name>                   press at the centre of the first active UI object of that name, release
//                                        on the next frame; an absent object is one log line and nothing else
//   <frame> press <x> <y>                press board cell (x, y) and release it on the next frame, as a booster aims
// A malformed line (coordinates included: finite and within a million pixels or cells) is skipped with a log line
// naming it. A script file is read only when it is a regular file of at most kMaxScriptBytes.
class InputScript
{
public:
    struct Event
    {
        long long frame = 0;
        enum class Kind : std::uint8_t
        {
            Down,
            Move,
            Up,
            Swap,
            Key,
            Tap,
            Press
        } kind = Kind::Down;
        eng::Vec2 a;     // down, move, up: the point; press and swap: the (first) cell
        eng::Vec2 b;     // swap: the second cell
        std::string key; // key: the key's name; tap: the object's name
    };

    static constexpr std::size_t kMaxScriptBytes = std::size_t{4} << 20;

    [[nodiscard]] static InputScript Parse(std::string_view text);
    [[nodiscard]] static std::optional<InputScript> Load(const std::string& file); // nullopt when unreadable

    // Board cell -> logical screen pixels; without it swap lines do nothing.
    std::function<std::optional<eng::Vec2>(int x, int y)> cellToScreen;

    // UI object name -> the centre of the first active one, in logical screen pixels; nullopt when there is none.
    // Without it tap lines do nothing.
    std::function<std::optional<eng::Vec2>(std::string_view name)> uiObjectToScreen;

    // Queues the events of this frame. A swap becomes a press on the first cell, a move onto the second and a
    // release there, spread over three frames as a finger would.
    void Feed(long long frame, eng::InputQueue& queue);
    [[nodiscard]] const std::vector<Event>& Events() const { return m_events; }

private:
    std::vector<Event> m_events;
    std::vector<Event> m_followUps; // the later parts of swaps
    std::size_t m_next = 0;
};

} // namespace m3
