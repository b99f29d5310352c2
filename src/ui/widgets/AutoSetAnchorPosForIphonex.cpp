/*
 * Runs once on first activation: finds the nearest canvas, matches its exact screen size against
 * two orientations and, on a match, turns device pixels into canvas units for the rectangle's
 * offsets.
 */
#include "ui/widgets/AutoSetAnchorPosForIphonex.h"

#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace m3
{

void AutoSetAnchorPosForIphonex::OnActivated()
{
    if (m_done) return;
    m_done = true;
    Apply();
}

void AutoSetAnchorPosForIphonex::Apply()
{
    if (!mCanvas)
        for (eng::Object* o = &GetObject(); o && !mCanvas; o = o->Parent())
            mCanvas = o->Get<eng::Canvas>();
    auto* rect = GetObject().Get<eng::RectTransform>();
    if (!mCanvas || !rect) return;
    const eng::Vec2 screen = mCanvas->ScreenSize();
    const float h = mCanvas->referenceResolution.y;
    constexpr float kNotch = 132.0f; // device pixels of the notch and of the home bar
    if (screen.x == 1125.0f && screen.y == 2436.0f)
    {
        // Pixels scale by reference height over screen height: with h = 1218, 132 pixels become 66
        // units, taken off both the bottom and the top.
        rect->SetOffsetMin({0.0f, h * kNotch / 2436.0f});
        rect->SetOffsetMax({0.0f, -h * kNotch / 2436.0f});
    }
    else if (screen.x == 2436.0f && screen.y == 1125.0f)
    {
        rect->SetOffsetMin({h / 1125.0f * kNotch, h * 0.056f});
        rect->SetOffsetMax({-h / 1125.0f * kNotch, 0.0f});
    }
}

} // namespace m3
