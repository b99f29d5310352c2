#pragma once
#include "engine/core/Math.h"
#include "engine/render/Camera2D.h"
#include "engine/render/DrawList.h"
#include "engine/render/Letterbox.h"
#include "engine/scene/Component.h"

namespace eng
{

class Object;
class Scene;
struct UiContext;

// The root of a UI tree, on a root object at the canvas origin. Its rectangle is the canvas, centred on the
// origin; the scaler fits the reference resolution to the screen, matching its width, its height or a blend. The
// object's world z places the whole canvas among the world's draws (smaller is nearer: -100 lies in front of the
// board). Conversions go world <-> screen through the world camera and screen <-> canvas through the UI camera.
class Canvas final : public ComponentT<Canvas>
{
public:
    UiContext* context = nullptr;                            // borrowed; may be null
    Vec2 referenceResolution{kLogicalWidth, kLogicalHeight}; // canvas units the layouts are made for
    float matchWidthOrHeight = 0.0f;                         // 0 = keep the width, 1 = keep the height
    DrawSpace space = DrawSpace::Ui;                         // World: the canvas lies in the world, one unit = one unit

    void SetScreenSize(Vec2 logicalPixels); // 540 x 960 unless told; lays everything out again
    [[nodiscard]] Vec2 ScreenSize() const { return m_screen; }
    [[nodiscard]] float ScaleFactor() const; // screen pixels per canvas unit
    [[nodiscard]] Vec2 Size() const;         // canvas units
    [[nodiscard]] Rect GetRect() const;      // centred on the origin
    [[nodiscard]] Camera2D UiCamera() const; // what the renderer draws Ui commands through
    void SetWorldCamera(const Camera2D& camera) { m_world = camera; }
    [[nodiscard]] const Camera2D& WorldCamera() const { return m_world; }
    [[nodiscard]] Camera2D SpaceCamera() const; // the camera of the canvas's own space

    [[nodiscard]] Vec2 WorldToScreen(Vec2 world) const;
    [[nodiscard]] Vec2 ScreenToWorld(Vec2 screen) const;
    [[nodiscard]] Vec2 ScreenToCanvas(Vec2 screen) const; // a point of the canvas's space (what Ui draws use)
    [[nodiscard]] Vec2 CanvasToScreen(Vec2 point) const;
    [[nodiscard]] Vec2 WorldToCanvas(Vec2 world) const; // through the shared screen
    [[nodiscard]] Vec2 CanvasToWorld(Vec2 point) const;
    // A point of the object's local space (a rectangle's) to and from the screen.
    [[nodiscard]] Vec2 ScreenToLocal(const Object& o, Vec2 screen) const;
    [[nodiscard]] Vec2 LocalToScreen(const Object& o, Vec2 local) const;
    [[nodiscard]] Vec2 WorldToLocal(const Object& o, Vec2 world) const;

    void Layout();                    // lays out every rectangle of the canvas
    void Draw(DrawContext&) override; // runs before the canvas's children draw: lays them out when due

    [[nodiscard]] static Canvas* Of(const Object& o); // the canvas of o (o's own or an ancestor's); may be null
    // The UI camera the renderer should use for the scene: its first active screen-space canvas's, else one for
    // the reference portrait canvas.
    [[nodiscard]] static Camera2D SceneUiCamera(const Scene& scene);

private:
    Vec2 m_screen{kLogicalWidth, kLogicalHeight};
    Camera2D m_world;
    bool m_laidOut = false; // Layout() ran; then at this shape of the scene and this size:
    std::uint64_t m_laidOutShape = 0;
    Vec2 m_laidOutSize;
};

} // namespace eng
