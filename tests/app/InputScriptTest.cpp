/*
 * Drives the input script from text to queued events without a running app. Each script is parsed
 * first, then fed frame by frame into an input queue that is emptied after every frame, so the
 * tests can tell on which frame an event came. Places on screen come from callbacks that the tests
 * set between parsing and feeding. Lines that cannot be used are counted through a log sink, which
 * has to be alive before the parse because the warnings are raised there. The last test covers
 * loading from disk and which paths are refused.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "engine/core/Log.h"
#include "engine/input/InputQueue.h"

namespace
{

// Starts from a new vector on each call, so the result holds just what was queued since the call
// before.
std::vector<eng::InputEvent> Take(eng::InputQueue& q)
{
    std::vector<eng::InputEvent> out;
    q.Take(out);
    return out;
}

// A swap is one script event but three inputs on successive frames: press on the first cell, move
// to the second, release.
TEST(InputScript, EventsFireOnTheirFrameAndSwapsBecomeADrag)
{
    int warnings = 0;
    eng::ScopedLogSink sink([&](eng::LogLevel l, std::string_view, std::string_view)
                            { warnings += l == eng::LogLevel::Warning; });
    // The bad lines are an unknown verb, a frame that is not a number and a down without its
    // second coordinate. Parsing goes on past each of them.
    m3::InputScript s = m3::InputScript::Parse("# a comment\n"
                                               "2 down 10 20\n"
                                               "3 up 10 20   # trailing comment\n"
                                               "5 swap 1 1 2 1\n"
                                               "6 key Back\n"
                                               "7 jump 1 2\n"
                                               "x down 1 2\n"
                                               "8 down 1\n");
    EXPECT_EQ(warnings, 3); // the three bad lines, each skipped
    ASSERT_EQ(s.Events().size(), 4u);
    // Sixty units to a cell: the swap from (1, 1) to (2, 1) presses at (60, 60) and drags to (120,
    // 60).
    s.cellToScreen = [](int x, int y) { return std::optional<eng::Vec2>({x * 60.0f, y * 60.0f}); };
    eng::InputQueue q;
    std::vector<std::vector<eng::InputEvent>> frames;
    // Runs one frame past the swap's release on frame 7, to show that nothing is left over.
    for (long long f = 0; f <= 8; ++f)
    {
        s.Feed(f, q);
        frames.push_back(Take(q));
    }
    ASSERT_EQ(frames[2].size(), 1u);
    EXPECT_EQ(std::get<eng::PointerEvent>(frames[2][0]).phase, eng::PointerPhase::Down);
    EXPECT_EQ(std::get<eng::PointerEvent>(frames[3][0]).phase, eng::PointerPhase::Up);
    const auto& press = std::get<eng::PointerEvent>(frames[5][0]);
    EXPECT_EQ(press.phase, eng::PointerPhase::Down);
    EXPECT_EQ(press.position, (eng::Vec2{60, 60}));
    // The order matters for the indexes below: the running swap's move is queued ahead of the key
    // that falls due on the same frame.
    ASSERT_EQ(frames[6].size(), 2u); // the drag onto (2, 1) and the key
    EXPECT_EQ(std::get<eng::PointerEvent>(frames[6][0]).position, (eng::Vec2{120, 60}));
    EXPECT_TRUE(std::get<eng::KeyEvent>(frames[6][1]).IsBack());
    EXPECT_EQ(std::get<eng::PointerEvent>(frames[7][0]).phase, eng::PointerPhase::Up);
    EXPECT_TRUE(frames[8].empty());
}

// A tap presses where the named object is when its frame comes (a window may have moved it), releases there on
// the next frame, and an absent object costs one log line and no input at all.
TEST(InputScript, TapPressesTheNamedObjectsCentreAndAnAbsentOneIsOneLogLine)
{
    std::vector<std::string> warnings;
    eng::ScopedLogSink sink(
        [&](eng::LogLevel l, std::string_view, std::string_view m)
        {
            if (l == eng::LogLevel::Warning) warnings.emplace_back(m);
        });
    m3::InputScript s = m3::InputScript::Parse("1 tap ConsentAcceptAll\n"
                                               "3 tap Nowhere\n"
                                               "4 tap\n"
                                               "5 tap A B\n");
    EXPECT_EQ(warnings.size(), 2u); // a tap names exactly one object
    ASSERT_EQ(s.Events().size(), 2u);
    eng::Vec2 button{100.0f, 200.0f};
    // Captures the position by reference, so moving the button later changes the answer without
    // setting the callback again.
    s.uiObjectToScreen = [&](std::string_view name) -> std::optional<eng::Vec2>
    {
        if (name == "ConsentAcceptAll") return button;
        return std::nullopt;
    };
    eng::InputQueue q;
    std::vector<std::vector<eng::InputEvent>> frames;
    // Drops the two parse warnings, so the count at the end covers feeding alone.
    warnings.clear();
    for (long long f = 0; f <= 4; ++f)
    {
        if (f == 1) button = {120.0f, 240.0f}; // where it is at its frame, not when the script was read
        s.Feed(f, q);
        frames.push_back(Take(q));
    }
    ASSERT_EQ(frames[1].size(), 1u);
    EXPECT_EQ(std::get<eng::PointerEvent>(frames[1][0]).phase, eng::PointerPhase::Down);
    EXPECT_EQ(std::get<eng::PointerEvent>(frames[1][0]).position, (eng::Vec2{120.0f, 240.0f}));
    ASSERT_EQ(frames[2].size(), 1u);
    EXPECT_EQ(std::get<eng::PointerEvent>(frames[2][0]).phase, eng::PointerPhase::Up);
    EXPECT_EQ(std::get<eng::PointerEvent>(frames[2][0]).position, (eng::Vec2{120.0f, 240.0f}));
    EXPECT_TRUE(frames[3].empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Nowhere"), std::string::npos);
}

// The warning count is not reset here: one comes from parsing the short line, the second from
// feeding the press on cell (9, 9).
TEST(InputScript, APressGoesDownAndUpOnItsCellAndAMissingCellIsALogLine)
{
    int warnings = 0;
    eng::ScopedLogSink sink([&](eng::LogLevel l, std::string_view, std::string_view)
                            { warnings += l == eng::LogLevel::Warning; });
    m3::InputScript s = m3::InputScript::Parse("1 press 3 4\n"
                                               "4 press 9 9\n"
                                               "5 press 2\n");
    EXPECT_EQ(warnings, 1) << "a press needs both cell coordinates";
    ASSERT_EQ(s.Events().size(), 2u);
    s.cellToScreen = [](int x, int y) -> std::optional<eng::Vec2>
    {
        if (x > 8 || y > 8) return std::nullopt;
        return eng::Vec2{x * 60.0f, y * 60.0f};
    };
    eng::InputQueue q;
    std::vector<std::vector<eng::InputEvent>> frames;
    for (long long f = 0; f <= 5; ++f)
    {
        s.Feed(f, q);
        frames.push_back(Take(q));
    }
    ASSERT_EQ(frames[1].size(), 1u);
    EXPECT_EQ(std::get<eng::PointerEvent>(frames[1][0]).phase, eng::PointerPhase::Down);
    // Cell (3, 4) at sixty units each: 3 * 60 = 180 and 4 * 60 = 240.
    EXPECT_EQ(std::get<eng::PointerEvent>(frames[1][0]).position, (eng::Vec2{180, 240}));
    ASSERT_EQ(frames[2].size(), 1u);
    EXPECT_EQ(std::get<eng::PointerEvent>(frames[2][0]).phase, eng::PointerPhase::Up);
    EXPECT_EQ(std::get<eng::PointerEvent>(frames[2][0]).position, (eng::Vec2{180, 240}));
    EXPECT_TRUE(frames[4].empty()) << "no cell (9, 9): nothing is pressed";
    EXPECT_EQ(warnings, 2);
}

TEST(InputScript, CoordinatesBeyondAnyScreenOrBoardAreSkippedLines)
{
    int warnings = 0;
    eng::ScopedLogSink sink([&](eng::LogLevel l, std::string_view, std::string_view)
                            { warnings += l == eng::LogLevel::Warning; });
    // The numbers are well formed, so size alone rules them out: 3e38 still fits a float and -2e9
    // a 32-bit int. The limits hold for cells and for screen points, and negative values count
    // too.
    const auto s = m3::InputScript::Parse("0 swap 3e38 0 1 0\n"
                                          "1 swap 0 0 1 -2e9\n"
                                          "2 down 5e10 10\n"
                                          "3 move 10 -1e7\n"
                                          "4 swap 1 2 1 3\n"
                                          "5 down 539.5 959\n");
    EXPECT_EQ(warnings, 4);
    ASSERT_EQ(s.Events().size(), 2u);
    // The first event kept is the one for frame 4, so the four lines before it left nothing
    // behind.
    EXPECT_EQ(s.Events()[0].frame, 4);
    // 539.5 has an exact float value, so comparing for equality works, and the fraction is kept.
    EXPECT_EQ(s.Events()[1].a, (eng::Vec2{539.5f, 959.0f}));
}

// Every refused path must give an empty result and exactly one error that names the path, whatever
// the reason for refusing it.
TEST(InputScript, OnlyARegularFileWithinTheCapIsRead)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("m3-script-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0); // no writer: a plain open would wait for ever
    // One byte over the cap. The content is a single comment, which would parse without trouble,
    // so the size is the reason for refusal.
    std::ofstream(dir / "big", std::ios::binary) << std::string(m3::InputScript::kMaxScriptBytes + 1, '#');
    std::ofstream(dir / "ok", std::ios::binary) << "0 down 1 2\n" << std::string(1000, '#');
    std::vector<std::string> errors;
    eng::ScopedLogSink sink(
        [&](eng::LogLevel l, std::string_view, std::string_view m)
        {
            if (l == eng::LogLevel::Error) errors.emplace_back(m);
        });
    // A device that never ends, a pipe, an oversized file, a directory and a path that does not
    // exist.
    for (const fs::path& file : {fs::path("/dev/zero"), dir / "fifo", dir / "big", dir, dir / "absent"})
    {
        SCOPED_TRACE(file.string());
        // Cleared for each path, so that one error is expected per file and not a running total.
        errors.clear();
        EXPECT_FALSE(m3::InputScript::Load(file.string()).has_value());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file.string()), std::string::npos);
    }
    const auto ok = m3::InputScript::Load((dir / "ok").string());
    ASSERT_TRUE(ok.has_value());
    // The long comment after the first line adds no event.
    EXPECT_EQ(ok->Events().size(), 1u);
    fs::remove_all(dir);
}

} // namespace
