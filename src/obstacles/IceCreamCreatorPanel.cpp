/*
 * Turns its sprite, answers hits with false and keeps a live count in the scene's PlayContext.
 */
#include "obstacles/IceCreamCreatorPanel.h"

#include "board/Board.h"
#include "board/PlayContext.h"

namespace m3
{

void IceCreamCreatorPanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    if (Complete) Complete(false, this);
}

void IceCreamCreatorPanel::Update(const eng::FrameTime& t)
{
    if (eng::Object* sprite = SpriteObject())
    {
        eng::Vec3 e = sprite->LocalEuler();
        // Scaling by dt keeps the speed at 100 degrees per second at any frame rate: a full turn
        // takes 3.6 s.
        e.z += 100.0f * t.dt;
        sprite->SetLocalEuler(e);
    }
}

void IceCreamCreatorPanel::OnActivated() { ++PlayContext::For(GetScene()).LiveCount(LiveKind::IceCreamCreator); }

void IceCreamCreatorPanel::OnDeactivated()
{
    Panel::OnDeactivated();
    --PlayContext::For(GetScene()).LiveCount(LiveKind::IceCreamCreator);
}

// Returns 0 when there is no current context.
int IceCreamCreatorPanel::m_Count()
{
    PlayContext* ctx = PlayContext::Current();
    return ctx ? ctx->LiveCount(LiveKind::IceCreamCreator) : 0;
}

} // namespace m3
