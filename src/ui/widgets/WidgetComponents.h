#pragma once

namespace eng
{
class TemplateLoader;
}

namespace m3
{

// Registers the game's widgets with a template loader, so layouts name them: FontManager, TextLocalization,
// ButtonControl, ButtonAniManager, ScaleAni, AniText, dailyrewardgoldani, AlphaAnimator, ColorAnimator,
// RotateAnimator, ScaleAnimator, ArchedText, UIMask, UI2DSpriteAnimationEx, UI2DSpriteAnimationWithMask, Rocking,
// ImageShadow (m_shadow names a sibling), BackgroundScrolling (its tiles are its children),
// AdsMediumHightController, AutoSetAnchorPosForIphonex. Their properties are the widgets' fields by name (curves
// as [[time, value, inTangent, outTangent], ...], loop types by name); an unknown one fails the load.
void RegisterWidgetComponents(eng::TemplateLoader& loader);

} // namespace m3
