#pragma once

namespace eng
{

class IRenderer;
class TextEngine;
class IRandom;

// What UI widgets borrow from the run: the renderer (text textures, sprite sizes), the text engine and the random
// source of UI particles. Any of them may be null; the widgets that need one then draw nothing (logged once).
// The context and what it points to must outlive every scene whose canvases use it.
struct UiContext
{
    IRenderer* renderer = nullptr;
    TextEngine* text = nullptr;
    IRandom* random = nullptr;
};

} // namespace eng
