/*
 * Counts frames in Update until the token is due, hands it out once, and passes a delivered sender
 * straight to its callback.
 */
#include "services/LocalPushMessaging.h"

#include <random>

namespace m3
{
namespace
{

std::string RandomToken()
{
    std::random_device device;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 8; ++i)
    {
        // One 32-bit draw gives eight hex digits, lowest four bits first, so eight draws make the
        // 64.
        unsigned int v = device();
        for (int k = 0; k < 8; ++k, v >>= 4)
            token += kHex[v & 0xF];
    }
    return token;
}

} // namespace

void LocalPushMessaging::Update(const eng::FrameTime&)
{
    if (m_sent || ++m_frames < tokenDelayFrames) return;
    m_sent = true;
    const std::string token = makeToken ? makeToken() : RandomToken();
    if (onTokenReceived) onTokenReceived(token);
}

void LocalPushMessaging::Deliver(std::string_view sender)
{
    if (onMessageReceived) onMessageReceived(sender);
}

} // namespace m3
