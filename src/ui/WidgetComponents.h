#pragma once

namespace eng
{
class TemplateLoader;
}

namespace m3
{

// Registers the game's widgets with a template loader, so layouts name them: FontManager, TextLocalization,
// ButtonControl. Their properties are the widgets' fields by name; an unknown one fails the load.
void RegisterWidgetComponents(eng::TemplateLoader& loader);

} // namespace m3
