/*
 * Turns script text into a list of events sorted by frame, then replays it as pointer and key
 * input. Load reads the file and hands its text to Parse; Feed walks the sorted list with m_next,
 * which only moves forward, so an event is used once. Taps, presses and swaps queue their first
 * part at once and leave the rest in m_followUps. Feed has to be called once for each frame, in
 * rising order, because a follow-up goes out only when its exact frame comes up. The two lookup
 * callbacks must be set before the first event that needs them falls due.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/input/InputQueue.h"

namespace m3
{
namespace
{

// Far beyond any screen or board, and small enough that every later conversion to int is defined.
constexpr float kMaxCoordinate = 1.0e6f;

bool IsCoordinate(eng::Vec2 p)
{
    // The bound is inclusive: 1000000 passes, 1000001 does not. Feed casts cell coordinates to
    // int, which is undefined for NaN or values out of range.
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxCoordinate &&
           std::fabs(p.y) <= kMaxCoordinate;
}

} // namespace

// Parsing as a whole cannot be refused: bad lines drop out one by one, and empty text gives a
// script without events.
InputScript InputScript::Parse(std::string_view text)
{
    InputScript script;
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(in, line))
    {
        // Counted before blank lines are skipped, so the number in the warning matches the line in
        // the file.
        ++number;
        // The cut comes before the words are split, so a key or object name cannot contain '#'.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        Event e;
        std::string verb;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue; // blank or comment-only
        // A fractional frame is refused too: "3.5 down 1 2" reads frame 3 and then the verb ".5",
        // which matches no branch.
        bool ok = static_cast<bool>(words >> e.frame) && static_cast<bool>(words >> verb) && e.frame >= 0;
        if (ok && (verb == "down" || verb == "move" || verb == "up"))
        {
            e.kind = verb == "down" ? Event::Kind::Down : verb == "move" ? Event::Kind::Move : Event::Kind::Up;
            ok = static_cast<bool>(words >> e.a.x >> e.a.y) && IsCoordinate(e.a);
        }
        else if (ok && verb == "swap")
        {
            e.kind = Event::Kind::Swap;
            ok = static_cast<bool>(words >> e.a.x >> e.a.y >> e.b.x >> e.b.y) && IsCoordinate(e.a) && IsCoordinate(e.b);
        }
        else if (ok && verb == "press")
        {
            e.kind = Event::Kind::Press;
            ok = static_cast<bool>(words >> e.a.x >> e.a.y) && IsCoordinate(e.a);
        }
        else if (ok && (verb == "key" || verb == "tap"))
        {
            e.kind = verb == "key" ? Event::Kind::Key : Event::Kind::Tap;
            // Reads a single word, so a name with a space in it leaves a second word behind and
            // the line is refused below.
            ok = static_cast<bool>(words >> e.key);
        }
        else
        {
            ok = false;
        }
        std::string extra;
        // Leftover words refuse the whole line: "10 down 5 6 7" is skipped, not taken as a press
        // at (5, 6).
        if (ok && (words >> extra)) ok = false;
        if (!ok)
        {
            eng::LogWarn("script", "line " + std::to_string(number) + " is not an event, skipped: " + line);
            continue;
        }
        script.m_events.push_back(std::move(e));
    }
    // Feed stops at the first event of a later frame, so the list must be in order. The stable
    // sort keeps lines of the same frame as written, so a down and an up on frame 5 do not trade
    // places.
    std::stable_sort(script.m_events.begin(), script.m_events.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& file)
{
    // A FIFO or a device (/dev/zero) is refused without being read, and a real file past the cap is not read.
    auto text = eng::ReadWholeFile(file, kMaxScriptBytes);
    if (!text)
    {
        eng::LogError("script", "cannot read the input script " + file + " (" +
                                    std::string(eng::FileReadErrorText(text.Error())) +
                                    (text.Error() == eng::FileReadError::TooLarge
                                         ? ", more than " + std::to_string(kMaxScriptBytes >> 20) + " MiB"
                                         : "") +
                                    ")");
        return std::nullopt;
    }
    // A readable file without one valid line still gives a script, just an empty one; nullopt is
    // kept for read failures.
    return Parse(text.Value());
}

void InputScript::Feed(long long frame, eng::InputQueue& queue)
{
    // One pass: what is due goes out in order, the rest closes up behind it (erasing one by one made a flood of
    // swaps in one frame quadratic).
    auto kept = m_followUps.begin();
    // Follow-ups go out before this frame's own events. With taps on frames 10 and 11, frame 11
    // queues the release of the first before the press of the second.
    for (Event& f : m_followUps)
    {
        if (f.frame == frame)
            queue.PushPointer(f.kind == Event::Kind::Move ? eng::PointerPhase::Move : eng::PointerPhase::Up, f.a);
        else
            *kept++ = f;
    }
    m_followUps.erase(kept, m_followUps.end());
    while (m_next < m_events.size() && m_events[m_next].frame <= frame)
    {
        const Event& e = m_events[m_next++];
        if (e.frame < frame) continue; // the run started past it
        switch (e.kind)
        {
        case Event::Kind::Down:
            queue.PushPointer(eng::PointerPhase::Down, e.a);
            break;
        case Event::Kind::Move:
            queue.PushPointer(eng::PointerPhase::Move, e.a);
            break;
        case Event::Kind::Up:
            queue.PushPointer(eng::PointerPhase::Up, e.a);
            break;
        case Event::Kind::Key:
            // Escape is the back key, in a script as on the keyboard.
            queue.PushKey(e.key == "Escape" ? std::string("Back") : e.key);
            break;
        case Event::Kind::Tap:
        {
            // The lookup runs on the frame the tap is due, so the object has to be active by then.
            // The test of the callback matters because calling an empty std::function throws.
            const auto at = uiObjectToScreen ? uiObjectToScreen(e.key) : std::nullopt;
            if (!at)
            {
                eng::LogWarn("script",
                             "tap at frame " + std::to_string(e.frame) + ": no active UI object named " + e.key);
                break;
            }
            queue.PushPointer(eng::PointerPhase::Down, *at);
            // The release reuses the point found now, even if the object moves or goes away
            // meanwhile. Adding here is fine, as the loop over m_followUps has already ended.
            m_followUps.push_back({frame + 1, Event::Kind::Up, *at, {}, {}});
            break;
        }
        case Event::Kind::Press:
        {
            // The cast drops the fraction, so "press 2.9 4" aims at cell (2, 4).
            const auto at =
                cellToScreen ? cellToScreen(static_cast<int>(e.a.x), static_cast<int>(e.a.y)) : std::nullopt;
            if (!at)
            {
                eng::LogWarn("script", "press at frame " + std::to_string(e.frame) + " names no board cell");
                break;
            }
            queue.PushPointer(eng::PointerPhase::Down, *at);
            m_followUps.push_back({frame + 1, Event::Kind::Up, *at, {}, {}});
            break;
        }
        case Event::Kind::Swap:
        {
            const auto from =
                cellToScreen ? cellToScreen(static_cast<int>(e.a.x), static_cast<int>(e.a.y)) : std::nullopt;
            const auto to =
                cellToScreen ? cellToScreen(static_cast<int>(e.b.x), static_cast<int>(e.b.y)) : std::nullopt;
            // Both cells are resolved before anything is queued, so a bad second cell cannot leave
            // the pointer held down.
            if (!from || !to)
            {
                eng::LogWarn("script", "swap at frame " + std::to_string(e.frame) + " names no board cell");
                break;
            }
            queue.PushPointer(eng::PointerPhase::Down, *from);
            // A swap on frame 10 presses on 10, moves on 11 and releases on 12.
            Event move{frame + 1, Event::Kind::Move, *to, {}, {}};
            Event up{frame + 2, Event::Kind::Up, *to, {}, {}};
            m_followUps.push_back(move);
            m_followUps.push_back(up);
            break;
        }
        }
    }
}

} // namespace m3
