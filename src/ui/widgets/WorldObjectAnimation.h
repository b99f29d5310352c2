#pragma once
#include "engine/scene/Component.h"

namespace m3
{

// Base of the animations of scene objects (the rocking ones). Enable and Disable switch the component itself
// on and off; it only runs while it is on and its object is active.
class WorldObjectAnimation : public eng::Component
{
public:
    bool m_IsPlay = false;
    bool IsCantLoop = false; // SetLoop leaves IsLoop alone
    bool IsLoop = false;

    [[nodiscard]] virtual bool IsPlay() const = 0;
    virtual void Actor() = 0; // starts the animation

    void SetLoop(bool isLoop);
    [[nodiscard]] bool Active() const { return m_enabled; }
    void Enable();
    void Disable();

    void OnActivated() override;
    void OnDeactivated() override;

protected:
    [[nodiscard]] bool Running() const; // on, and the object is active
    virtual void OnEnabled() {}         // it started running
    virtual void OnDisabled() {}        // it stopped running

private:
    bool m_enabled = true;
};

} // namespace m3
