#pragma once
#include <span>

#include "engine/render/DrawList.h"
#include "engine/scene/Affine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/UiAncestry.h"

namespace eng
{

class Canvas;
class RectTransform;

// Base of every drawn UI element: its colour (the target of ColorTo and AlphaTo), a tint that buttons set for
// their states (multiplied in, never tweened), and whether the pointer can hit it. It draws through the object's
// world transform in its canvas's space, at the object's world z, clipped by the masks above it; elements that
// share a z draw in hierarchy order, so a later sibling is on top.
class Graphic : public Component, public IColorTarget
{
public:
    Color color;
    bool raycastTarget = true;
    std::uint32_t tag = 0; // copied onto every draw command (tests count draws by tag)

    [[nodiscard]] Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
    [[nodiscard]] Color Tint() const { return m_tint; }
    void SetTint(Color c) { m_tint = c; }

    void Draw(DrawContext& context) final;
    // Whether a point of the object's local space hits the element (masks are checked by the caller).
    [[nodiscard]] virtual bool HitsLocal(Vec2 local) const;
    [[nodiscard]] Rect LocalRect() const; // the RectTransform's rectangle; empty without one

protected:
    struct DrawArgs
    {
        DrawContext& context;
        const Canvas& canvas;
        Affine world;
        Rect rect; // local
        DrawSpace space;
        float z;
        Color color; // colour x tint x group alpha
        bool hasClip;
        Rect clip;
        std::uint32_t tag;
    };
    virtual void DrawGraphic(const DrawArgs& args) = 0;

    // A quad over a local rectangle with a texture part (uv y runs down the texture).
    static DrawCommand& EmitQuad(const DrawArgs& args, TextureId texture, const Rect& local, const Rect& uv, Color c);
    // A quad from four local corners (lower-left, lower-right, upper-right, upper-left).
    static DrawCommand& EmitCorners(const DrawArgs& args, TextureId texture, const Vec2 (&local)[4], const Rect& uv,
                                    Color c);
    // A mesh of local vertices (their positions are transformed here).
    static DrawCommand& EmitMesh(const DrawArgs& args, TextureId texture, std::span<Vertex> localVertices,
                                 std::span<const int> indices);
    // The same for a mesh kept as it is, its colours multiplied by `tint`: copied into the list once and finished
    // there, with no copy of its own per draw.
    static DrawCommand& EmitMeshTinted(const DrawArgs& args, TextureId texture, std::span<const Vertex> localVertices,
                                       std::span<const int> indices, Color tint);
    static void Finish(const DrawArgs& args, DrawCommand& cmd);

private:
    Color m_tint;
    mutable const RectTransform* m_rect = nullptr; // LocalRect's, found on m_rectOf
    mutable const Object* m_rectOf = nullptr;
    mutable std::uint64_t m_rectShape = 0;
    UiAncestryCache m_ancestry; // what the element inherits, worked out once while the tree keeps its shape
};

[[nodiscard]] inline Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

} // namespace eng
