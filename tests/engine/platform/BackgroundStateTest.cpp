/*
 * Feeds sequences of window events to a background state and checks what each one reports: a
 * change of state, or nothing. Losing focus and being minimised both count as background, and the
 * app is back only when neither holds any more. That is why a restore reports nothing while the
 * focus is still lost.
 */
#include "engine/platform/BackgroundState.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace
{

using K = eng::AppEventKind;

// Each sequence of window events and the changes it reports (true: to the background, false: back).
TEST(BackgroundState, ReportsOnlyRealChanges)
{
    struct Case
    {
        const char* what;
        std::vector<K> events;
        std::vector<std::optional<bool>> reported;
    };
    const Case cases[] = {
        {"focus away and back", {K::FocusLost, K::FocusGained}, {true, false}},
        {"minimised, then restored", {K::Minimized, K::Restored}, {true, false}},
        // Minimising usually takes the focus too: one change each way.
        {"minimise with focus",
         {K::FocusLost, K::Minimized, K::Restored, K::FocusGained},
         {true, std::nullopt, std::nullopt, false}},
        {"focus back before the restore",
         {K::Minimized, K::FocusLost, K::FocusGained, K::Restored},
         {true, std::nullopt, std::nullopt, false}},
        {"repeated events",
         {K::FocusGained, K::FocusLost, K::FocusLost, K::Restored},
         {std::nullopt, true, std::nullopt, std::nullopt}},
        {"quit changes nothing", {K::Quit}, {std::nullopt}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new state for each case, because it remembers earlier events.
        eng::BackgroundState state;
        // Keeps the loop from reading past the shorter list when a case is written with uneven
        // lists.
        ASSERT_EQ(c.events.size(), c.reported.size());
        for (std::size_t i = 0; i < c.events.size(); ++i)
            EXPECT_EQ(state.Apply(c.events[i]), c.reported[i]) << "event " << i;
    }
}

} // namespace
