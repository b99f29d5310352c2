#pragma once
#include <string>

#include "engine/render/IRenderer.h"

namespace eng
{

class Resources;

// Looks sprites up as resource "<folder>/<name>" (plain SVG/PNG files, or packed archives opened with the
// archive password). `resources` is borrowed and must outlive the lookup; the password is never logged.
[[nodiscard]] SpriteLookup ResourceSpriteLookup(const Resources& resources, std::string folder,
                                                std::string archivePassword);

} // namespace eng
