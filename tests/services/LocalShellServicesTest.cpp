/*
 * Steps a LocalShellServices by hand with Tick and checks that a permission request and a consent
 * callback are each answered on the second tick, once.
 */
#include <gtest/gtest.h>

#include "services/LocalShellServices.h"

namespace
{

TEST(LocalShellServices, AnswersComeAFewFramesLaterInOrder)
{
    m3::LocalShellServices s;
    s.answerDelayFrames = 2;
    int consent = 0;
    s.RequestNotificationPermission();
    s.AdConsent([&] { ++consent; });
    s.Tick();
    EXPECT_EQ(s.NotificationPermissionStatus(), m3::NotificationPermission::Pending);
    EXPECT_EQ(consent, 0);
    s.Tick();
    EXPECT_EQ(s.NotificationPermissionStatus(), m3::NotificationPermission::Allowed);
    EXPECT_EQ(consent, 1);
    s.Tick();
    EXPECT_EQ(consent, 1); // once

    // The flag is set before the new request; two more ticks then turn the earlier Allowed into
    // Denied.
    s.allowNotifications = false; // told to fail
    s.RequestNotificationPermission();
    s.Tick();
    s.Tick();
    EXPECT_EQ(s.NotificationPermissionStatus(), m3::NotificationPermission::Denied);
    EXPECT_EQ(s.requests, (std::vector<std::string>{"RequestNotificationPermission", "AdConsent",
                                                    "RequestNotificationPermission"}));
}

} // namespace
