/*
 * Builds a sample screen from a layout and then fills in what the layout alone does not supply.
 * The canvas gets its context first; then come the formatted numbers, the arc effect and the grid
 * items, and one layout pass ends the build. A sample whose object or component is missing is
 * skipped, whereas a missing layout or canvas ends the build with null.
 */
#include "engine/ui/UiGallery.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollGrid.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiLayouts.h"
#include "engine/ui/UiText.h"

namespace eng
{

namespace
{

// Bends a label's characters along an arc each time it is laid out again: the glyph quads at work.
class ArcGlyphs final : public ComponentT<ArcGlyphs>
{
public:
    float bendUnits = 18.0f; // how far the middle rises above the ends

    void LateUpdate(const FrameTime&) override
    {
        UiText* text = GetObject().Get<UiText>();
        if (!text) return;
        // Rebuild comes first so that the version and the quads are current. The version test then
        // keeps quads that are already bent from being bent again on the next frame.
        text->Rebuild();
        if (text->Version() == m_bentVersion) return;
        m_bentVersion = text->Version();
        const Rect img = text->ImageRect();
        // Guards the divisions by the width below.
        if (img.w <= 0.0f) return;
        for (GlyphQuad& q : text->GlyphQuads())
        {
            const float t = (q.midX - img.x) / img.w * 2.0f - 1.0f; // -1 .. 1 across the text
            // A parabola: with bendUnits 18 the lift is 18 at the middle (t = 0), 13.5 at t = 0.5
            // and 0 at both ends.
            const float lift = bendUnits * (1.0f - t * t);
            // The slope of that parabola, with t turned back into units by half the width. For
            // width 144 and t = 1 it is -36 / 72 = -0.5, about -27 degrees.
            const float angle = std::atan(-2.0f * bendUnits * t / (img.w * 0.5f));
            const float c = std::cos(angle), s = std::sin(angle);
            for (Vec2& p : q.corners)
            {
                // Corners turn about the glyph's middle on the baseline, then move up by the lift.
                const float x = p.x - q.midX, y = p.y - q.baseline;
                p = {q.midX + x * c - y * s, q.baseline + lift + x * s + y * c};
            }
        }
    }

private:
    std::uint32_t m_bentVersion = 0;
};

void SetText(Object& root, std::string_view path, const std::string& text)
{
    if (Object* o = root.FindChild(path))
        if (UiText* t = o->Get<UiText>()) t->SetText(text);
}

} // namespace

Object* BuildUiGallery(Scene& scene, UiContext& context, const Resources& resources)
{
    TemplateLoader loader;
    RegisterUiComponents(loader);
    const UiLayouts layouts(resources, loader);
    auto made = layouts.Instantiate(scene, "ui/Gallery", nullptr);
    if (!made)
    {
        LogWarn("ui", "gallery not built: " + made.Error().message);
        return nullptr;
    }
    Object& root = *made.Value();
    Canvas* canvas = root.Get<Canvas>();
    if (!canvas)
    {
        LogWarn("ui", "gallery not built: ui/Gallery.json has no Canvas on its root");
        // Removes the objects already created, so a failed build leaves no canvas-less screen in
        // the scene.
        scene.Destroy(root);
        return nullptr;
    }
    canvas->context = &context;

    if (Object* o = root.FindChild("FillBar/Percent"))
        if (UiText* t = o->Get<UiText>()) t->SetFormatted("{0}%", 65);
    if (Object* o = root.FindChild("Numbers/Count"))
        if (UiText* t = o->Get<UiText>()) t->SetFormatted("N0", 12345);
    if (Object* o = root.FindChild("Numbers/Clock"))
        if (UiText* t = o->Get<UiText>()) t->SetFormatted("{0:00}:{1:00}", 1, 5);
    if (Object* o = root.FindChild("Numbers/Reward"))
        if (UiText* t = o->Get<UiText>()) t->SetFormatted("x{0}", 3);
    if (Object* o = root.FindChild("Numbers/Bonus"))
        if (UiText* t = o->Get<UiText>()) t->SetFormatted("+{0}", 5);
    if (Object* arched = root.FindChild("Arched")) arched->Add<ArcGlyphs>();

    if (Object* g = root.FindChild("Grid"))
        if (ScrollGrid* grid = g->Get<ScrollGrid>())
            grid->Init(30,
                       [](ScrollGrid& gr, int index, int, int) -> Object*
                       {
                           Object* item = gr.NewItem();
                           // Indices start at 0 and labels at 1, so the 30 items read 1 to 30.
                           if (item) SetText(*item, "Label", std::to_string(index + 1));
                           return item;
                       });
    canvas->Layout();
    return &root;
}

} // namespace eng
