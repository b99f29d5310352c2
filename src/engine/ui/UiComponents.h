#pragma once

namespace eng
{

class TemplateLoader;

// Registers the UI component types with a template loader, by these names: RectTransform, Canvas, CanvasGroup,
// Image, Text, Button, RectMask, SpriteMask, HoleOverlay, OverlayHole, ModalDimmer, ScrollGrid, Animator,
// FrameAnimator, UiParticles. Their properties are the components' fields; an unknown property is an error, so
// a misspelt key is caught when the layout loads.
void RegisterUiComponents(TemplateLoader& loader);

} // namespace eng
