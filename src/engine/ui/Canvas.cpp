#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

namespace eng
{

void Canvas::SetScreenSize(Vec2 logicalPixels)
{
    m_screen = logicalPixels;
    GetScene().ForgetDrawMemos(); // every rectangle's size hangs on it
    Layout();
}

float Canvas::ScaleFactor() const
{
    if (space == DrawSpace::World) return m_world.PixelsPerUnit();
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || m_screen.x <= 0.0f || m_screen.y <= 0.0f)
        return 1.0f; // a broken setting keeps one pixel per unit rather than dividing by zero
    // Blend in log space, so that half-way between a screen twice as wide and one twice as high is scale 1.
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float w = std::log2(m_screen.x / referenceResolution.x);
    const float h = std::log2(m_screen.y / referenceResolution.y);
    // With a 540 x 960 reference and a 1080 x 960 screen, w is 1 and h is 0: match 0 gives scale
    // 2, match 1 gives 1 and match 0.5 gives about 1.41.
    return std::exp2(w + (h - w) * match);
}

Vec2 Canvas::Size() const
{
    if (space == DrawSpace::World) return referenceResolution;
    const float s = ScaleFactor();
    return {m_screen.x / s, m_screen.y / s};
}

Rect Canvas::GetRect() const
{
    const Vec2 size = Size();
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

Camera2D Canvas::UiCamera() const { return Camera2D::ForCanvas(Size(), m_screen); }

Camera2D Canvas::SpaceCamera() const { return space == DrawSpace::World ? m_world : UiCamera(); }

Vec2 Canvas::WorldToScreen(Vec2 world) const { return m_world.ToScreen(world); }
Vec2 Canvas::ScreenToWorld(Vec2 screen) const { return m_world.FromScreen(screen); }
Vec2 Canvas::ScreenToCanvas(Vec2 screen) const { return SpaceCamera().FromScreen(screen); }
Vec2 Canvas::CanvasToScreen(Vec2 point) const { return SpaceCamera().ToScreen(point); }
// On a World canvas both steps use the world camera, so canvas and world coordinates coincide.
Vec2 Canvas::WorldToCanvas(Vec2 world) const { return ScreenToCanvas(WorldToScreen(world)); }
Vec2 Canvas::CanvasToWorld(Vec2 point) const { return ScreenToWorld(CanvasToScreen(point)); }

Vec2 Canvas::ScreenToLocal(const Object& o, Vec2 screen) const
{
    const Vec2 p = ScreenToCanvas(screen);
    const Affine m = o.WorldMatrix();
    // Taking the object's own world z brings the point back to local z 0, where LocalToScreen
    // starts, as long as the object is not tilted out of the canvas plane.
    const Vec3 local = m.Inverse().Apply({p.x, p.y, m.t.z});
    return {local.x, local.y};
}

Vec2 Canvas::LocalToScreen(const Object& o, Vec2 local) const
{
    const Vec3 p = o.WorldMatrix().Apply({local.x, local.y, 0.0f});
    return CanvasToScreen({p.x, p.y});
}

Vec2 Canvas::WorldToLocal(const Object& o, Vec2 world) const { return ScreenToLocal(o, WorldToScreen(world)); }

void Canvas::Layout()
{
    RectTransform::ApplyBelow(GetObject());
    m_laidOut = true;
    m_laidOutShape = GetScene().ShapeVersion();
    m_laidOutSize = Size();
}

void Canvas::Draw(DrawContext&)
{
    // A rectangle's setters lay it and what is shown below it out at once, and a move made by a tween is kept as
    // it stands: only a change of the tree's shape (a branch shown again, a new parent, a new rectangle) or of the
    // canvas's size leaves something for the draw to lay out. Walking the whole tree for nothing costs more than
    // drawing the few things that move on an idle screen.
    if (m_laidOut && m_laidOutShape == GetScene().ShapeVersion() && m_laidOutSize == Size()) return;
    Layout();
}

Canvas* Canvas::Of(const Object& o)
{
    // The walk starts at o itself, so the nearest canvas wins over one further up.
    for (const Object* p = &o; p; p = p->Parent())
        if (Canvas* c = p->Get<Canvas>()) return c;
    return nullptr;
}

Camera2D Canvas::SceneUiCamera(const Scene& scene)
{
    // Only root objects are looked at; a canvas on a child is not found, and World canvases are
    // passed over.
    for (const Object* root : scene.Roots())
        if (root->ActiveInHierarchy())
            if (const Canvas* c = root->Get<Canvas>(); c && c->space == DrawSpace::Ui) return c->UiCamera();
    return Camera2D::ForCanvas({kLogicalWidth, kLogicalHeight});
}

} // namespace eng
