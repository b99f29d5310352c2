/*
 * Turns a UI element into draw commands. Draw gathers what the element inherits from its
 * ancestors, packs it with the colour and world matrix into one DrawArgs, and hands that to the
 * subclass's DrawGraphic. The Emit helpers then take geometry in local space, move it to the
 * canvas's space, add it to the draw list and stamp clip and tag on the command through Finish.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAncestry.h"

namespace eng
{

namespace
{
Vec2 ToCanvas(const Affine& world, Vec2 local) // a local point in the canvas's space
{
    const Vec3 p = world.Apply({local.x, local.y, 0.0f});
    return {p.x, p.y};
}
} // namespace

Rect Graphic::LocalRect() const
{
    // Asked every draw: the rectangle is looked up once, as components are never taken off an object; where there
    // is none it is looked for again only after the tree changed shape (one may have been added).
    const Object& o = GetObject();
    const std::uint64_t shape = o.GetScene().ShapeVersion();
    // A copied component starts with the cached pointers of its source, so the owner is compared
    // as well as the shape.
    if (m_rectOf != &o || (m_rect == nullptr && m_rectShape != shape))
    {
        m_rect = o.Get<RectTransform>();
        m_rectOf = &o;
        m_rectShape = shape;
    }
    return m_rect ? m_rect->GetRect() : Rect{};
}

bool Graphic::HitsLocal(Vec2 local) const { return RectContains(LocalRect(), local); }

void Graphic::Draw(DrawContext& context)
{
    const UiAncestry a = m_ancestry.Resolve(GetObject());
    if (!a.canvas) return;
    if (a.hasClip && (a.clip.w <= 0.0f || a.clip.h <= 0.0f)) return; // clipped away entirely
    Color c = Multiply(color, m_tint);
    // Only alpha takes the group's share: an alpha of 0.6 in a group at 0.5 draws at 0.3.
    c.a *= a.alpha;
    if (c.a <= 0.0f) return;
    const Affine world = GetObject().WorldMatrix();
    const DrawArgs args{context, *a.canvas, world, LocalRect(), a.canvas->space, world.t.z, c, a.hasClip, a.clip, tag};
    DrawGraphic(args);
}

void Graphic::Finish(const DrawArgs& args, DrawCommand& cmd)
{
    cmd.hasClip = args.hasClip;
    cmd.clip = args.clip;
    cmd.tag = args.tag;
}

DrawCommand& Graphic::EmitCorners(const DrawArgs& args, TextureId texture, const Vec2 (&local)[4], const Rect& uv,
                                  Color c)
{
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = ToCanvas(args.world, local[i]);
    DrawCommand& cmd = args.context.list.AddQuad(texture, args.space, args.z, corners, c, uv);
    Finish(args, cmd);
    return cmd;
}

DrawCommand& Graphic::EmitQuad(const DrawArgs& args, TextureId texture, const Rect& r, const Rect& uv, Color c)
{
    const Vec2 local[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    return EmitCorners(args, texture, local, uv, c);
}

DrawCommand& Graphic::EmitMesh(const DrawArgs& args, TextureId texture, std::span<Vertex> vertices,
                               std::span<const int> indices)
{
    // This overwrites the caller's vertices, so they must be filled with local positions again
    // before the next call, or the world matrix would be applied twice.
    for (Vertex& v : vertices)
        v.pos = ToCanvas(args.world, v.pos);
    DrawCommand& cmd = args.context.list.AddMesh(texture, args.space, args.z, vertices, indices);
    Finish(args, cmd);
    return cmd;
}

DrawCommand& Graphic::EmitMeshTinted(const DrawArgs& args, TextureId texture, std::span<const Vertex> vertices,
                                     std::span<const int> indices, Color tint)
{
    DrawCommand& cmd = args.context.list.AddMesh(texture, args.space, args.z, vertices, indices);
    // Only the list's copy is changed; the source mesh stays local and untinted, ready for the
    // next draw.
    for (Vertex& v : args.context.list.VerticesOf(cmd))
    {
        v.color = Multiply(v.color, tint);
        v.pos = ToCanvas(args.world, v.pos);
    }
    Finish(args, cmd);
    return cmd;
}

} // namespace eng
