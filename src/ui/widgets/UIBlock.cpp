#include "ui/widgets/UIBlock.h"

#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace m3
{
namespace
{

constexpr float kPitch = 0.72f; // the board's cell pitch in world units

// Puts `bar` so that its lower edge (raise) or upper edge (lower) lies on the world line y.
void PlaceBar(eng::Object& bar, float worldY, bool raise)
{
    const eng::Canvas* canvas = eng::Canvas::Of(bar);
    eng::RectTransform* rt = bar.Get<eng::RectTransform>();
    eng::Object* parent = bar.Parent();
    if (!canvas || !rt || !parent) return;
    const float y = canvas->WorldToLocal(*parent, {0.0f, worldY}).y;
    const eng::Rect parentRect = eng::RectTransform::ParentRectOf(parent);
    const float anchorY = parentRect.y + parentRect.h * (rt->AnchorMin().y + rt->AnchorMax().y) * 0.5f;
    const float half = rt->Size().y * 0.5f;
    // The pivot is taken as the bar's centre: placed on the line, then moved by half its height.
    rt->SetAnchoredPosition({0.0f, y - anchorY + (raise ? half : -half)});
}

} // namespace

std::pair<float, float> UIBlock::Lines(float fieldWorldY, int emptyTop, int emptyBottom)
{
    const float top = fieldWorldY + kPitch * 0.5f - kPitch * static_cast<float>(emptyTop);
    const float bottom = fieldWorldY + kPitch * 0.5f - 9.0f * kPitch + kPitch * static_cast<float>(emptyBottom);
    return {top, bottom};
}

void UIBlock::Fit()
{
    if (!fieldY) return;
    const auto [t, b] = emptyRows ? emptyRows() : std::pair<int, int>{0, 0};
    const auto [top, bottom] = Lines(fieldY(), t, b);
    if (Top_spr) PlaceBar(*Top_spr, top, true);
    if (Bottom_spr) PlaceBar(*Bottom_spr, bottom, false);
}

} // namespace m3
