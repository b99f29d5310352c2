#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace m3
{

// The desktop stand-in for the push-messaging service: a few frames after the scene starts it hands out a
// registration token made for this run (kept in memory only, as the real service keeps it), and Deliver plays an
// incoming message. Both notices come on the main thread, in the frame order.
class LocalPushMessaging final : public eng::ComponentT<LocalPushMessaging>
{
public:
    int tokenDelayFrames = 5;
    std::function<void(std::string_view token)> onTokenReceived;
    std::function<void(std::string_view sender)> onMessageReceived;
    std::function<std::string()> makeToken; // none: 64 random hex digits from the system's random device

    void Update(const eng::FrameTime&) override;
    void Deliver(std::string_view sender); // an incoming message, reported at once

private:
    int m_frames = 0;
    bool m_sent = false;
};

} // namespace m3
