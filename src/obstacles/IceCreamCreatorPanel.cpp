/*
 * Answers every hit with false and keeps its sprite turning.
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
        // Scaled by dt, so the speed is the same at any frame rate: a 0.02 s frame adds 2 degrees.
        e.z += 100.0f * t.dt;
        sprite->SetLocalEuler(e);
    }
}

} // namespace m3
