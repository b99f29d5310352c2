/*
 * Combines the component's own switch with the object's active state and calls the OnEnabled and
 * OnDisabled hooks. Enabling on an inactive object leaves OnEnabled to a later OnActivated.
 */
#include "ui/widgets/WorldObjectAnimation.h"

#include "engine/scene/Object.h"

namespace m3
{

void WorldObjectAnimation::SetLoop(bool isLoop)
{
    if (!IsCantLoop) IsLoop = isLoop;
}

bool WorldObjectAnimation::Running() const { return m_enabled && GetObject().ActiveInHierarchy(); }

void WorldObjectAnimation::Enable()
{
    if (m_enabled) return;
    m_enabled = true;
    if (GetObject().ActiveInHierarchy()) OnEnabled();
}

void WorldObjectAnimation::Disable()
{
    if (!m_enabled) return;
    // Read before m_enabled is cleared, since Running would be false afterwards.
    const bool wasRunning = Running();
    m_enabled = false;
    if (wasRunning) OnDisabled();
}

void WorldObjectAnimation::OnActivated()
{
    if (m_enabled) OnEnabled();
}

void WorldObjectAnimation::OnDeactivated()
{
    if (m_enabled) OnDisabled();
}

} // namespace m3
