#include "engine/ui/ModalDimmer.h"

#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"

namespace eng
{

void ModalDimmer::DrawGraphic(const DrawArgs& args)
{
    // The canvas's rectangle in the dimmer's own space (the canvas sits at the root, so undo the chain below it).
    const Rect c = args.canvas.GetRect();
    const Affine toLocal = args.world.Inverse() * args.canvas.GetObject().WorldMatrix();
    const Vec3 a = toLocal.Apply({c.x, c.y, 0.0f});
    const Vec3 b = toLocal.Apply({c.x + c.w, c.y + c.h, 0.0f});
    EmitQuad(args, 0, {a.x, a.y, b.x - a.x, b.y - a.y}, {0.0f, 0.0f, 1.0f, 1.0f}, args.color);
}

} // namespace eng
