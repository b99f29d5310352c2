/*
 * Folds two independent window conditions into one answer and reports only the events that flip
 * it.
 */
#include "engine/platform/BackgroundState.h"

namespace eng
{

std::optional<bool> BackgroundState::Apply(AppEventKind event)
{
    const bool before = InBackground();
    switch (event)
    {
    case AppEventKind::FocusLost:
        m_focused = false;
        break;
    case AppEventKind::FocusGained:
        m_focused = true;
        break;
    case AppEventKind::Minimized:
        m_minimized = true;
        break;
    case AppEventKind::Restored:
        m_minimized = false;
        break;
    case AppEventKind::Quit:
        break;
    }
    const bool now = InBackground();
    // Minimising a window that has already lost the focus changes a flag but not the combined
    // answer, so nothing is reported.
    if (now == before) return std::nullopt;
    return now;
}

} // namespace eng
