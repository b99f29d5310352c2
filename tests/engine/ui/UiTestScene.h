#pragma once
#include "engine/render/Camera2D.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace uitest
{

// A 540 x 960 canvas in front of the world (z -100) with a world camera of 100 px per unit centred on the origin.
inline eng::Canvas& MakeCanvas(eng::Scene& scene, eng::UiContext* context = nullptr)
{
    eng::Object& root = scene.Create("Canvas");
    root.SetLocalPosition({0.0f, 0.0f, -100.0f});
    eng::Canvas& canvas = root.Add<eng::Canvas>();
    canvas.context = context;
    canvas.SetWorldCamera(eng::Camera2D({0.0f, 0.0f}, 4.8f));
    return canvas;
}

// An object under parent with a rectangle centred at `centre` (parent's centre-relative units) of `size`.
inline eng::Object& MakeRect(eng::Scene& scene, eng::Object& parent, const char* name, eng::Vec2 centre, eng::Vec2 size)
{
    eng::Object& o = scene.Create(name, &parent);
    o.Add<eng::RectTransform>(eng::RectLayout{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, centre, size});
    return o;
}

inline eng::Object& MakeStretched(eng::Scene& scene, eng::Object& parent, const char* name)
{
    eng::Object& o = scene.Create(name, &parent);
    o.Add<eng::RectTransform>(eng::RectLayout{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {}});
    return o;
}

// Canvas centre-relative units to screen pixels for the default 540 x 960 canvas.
inline eng::Vec2 Screen(eng::Vec2 canvasPoint) { return {270.0f + canvasPoint.x, 480.0f - canvasPoint.y}; }

} // namespace uitest
