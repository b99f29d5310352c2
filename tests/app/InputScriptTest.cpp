#include <gtest/gtest.h>

#include "app/InputScript.h"
#include "engine/core/Log.h"
#include "engine/input/InputQueue.h"

namespace
{

std::vector<eng::InputEvent> Take(eng::InputQueue& q)
{
    std::vector<eng::InputEvent> out;
    q.Take(out);
    return out;
}

TEST(InputScript, EventsFireOnTheirFrameAndSwapsBecomeADrag)
{
    int warnings = 0;
    eng::ScopedLogSink sink([&](eng::LogLevel l, std::string_view, std::string_view)
                            { warnings += l == eng::LogLevel::Warning; });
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
    s.cellToScreen = [](int x, int y) { return std::optional<eng::Vec2>({x * 60.0f, y * 60.0f}); };
    eng::InputQueue q;
    std::vector<std::vector<eng::InputEvent>> frames;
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
    ASSERT_EQ(frames[6].size(), 2u); // the drag onto (2, 1) and the key
    EXPECT_EQ(std::get<eng::PointerEvent>(frames[6][0]).position, (eng::Vec2{120, 60}));
    EXPECT_TRUE(std::get<eng::KeyEvent>(frames[6][1]).IsBack());
    EXPECT_EQ(std::get<eng::PointerEvent>(frames[7][0]).phase, eng::PointerPhase::Up);
    EXPECT_TRUE(frames[8].empty());
}

} // namespace
