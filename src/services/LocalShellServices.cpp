#include "services/LocalShellServices.h"

namespace m3
{

void LocalShellServices::Later(std::function<void()> fn) { m_pending.push_back({answerDelayFrames, std::move(fn)}); }

void LocalShellServices::Tick()
{
    // Answers may queue further answers; those wait for the next frame.
    const std::size_t n = m_pending.size();
    for (std::size_t i = 0; i < n && !m_pending.empty(); ++i)
    {
        Pending p = std::move(m_pending.front());
        m_pending.pop_front();
        if (--p.frames > 0)
        {
            m_pending.push_back(std::move(p));
            continue;
        }
        if (p.fn) p.fn();
    }
}

void LocalShellServices::OpenAgreementWindow(std::function<void()> onAgreed)
{
    requests.emplace_back("OpenAgreementWindow");
    if (openAgreement)
    {
        openAgreement(std::move(onAgreed));
        return;
    }
    Later(std::move(onAgreed)); // no window to ask in: the terms count as accepted
}

bool LocalShellServices::OpenUrl(std::string_view url) { return eng::OpenLink(urlOpener, url); }

void LocalShellServices::QuitApplication()
{
    requests.emplace_back("QuitApplication");
    if (onQuit) onQuit();
}

void LocalShellServices::RestartGame()
{
    requests.emplace_back("RestartGame");
    if (onRestart) onRestart();
}

void LocalShellServices::RequestNotificationPermission()
{
    requests.emplace_back("RequestNotificationPermission");
    m_permission = NotificationPermission::Pending;
    Later([this]
          { m_permission = allowNotifications ? NotificationPermission::Allowed : NotificationPermission::Denied; });
}

void LocalShellServices::AdConsent(std::function<void()> onDone)
{
    requests.emplace_back("AdConsent");
    Later(std::move(onDone));
}

} // namespace m3
