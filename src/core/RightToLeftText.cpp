/*
 * Forwards the text unchanged to the engine's bidi layer.
 */
#include "core/RightToLeftText.h"

#include "engine/text/Bidi.h"

namespace m3
{

std::string RightToLeftText::ToDisplayOrder(std::string_view utf8) { return eng::ToDisplayOrder(utf8); }

} // namespace m3
