#pragma once
#include <string_view>

#include "stage/ColorType.h"

namespace eng
{
class Object;
class SkeletonRenderer;
} // namespace eng

namespace m3
{

// What the skeletal creatures share about their bodies: finding one among the piece's parts, building its skin
// from a base and a colour, and putting it back to rest.
struct SkeletonBody
{
    // The skeleton on the part of that name below root; null when the template has none.
    [[nodiscard]] static eng::SkeletonRenderer* Find(const eng::Object& root, std::string_view part);
    // The colour's skin name ("red" … "orange"); empty for no colour.
    [[nodiscard]] static std::string_view ColourSkin(ColorType color);
    // base plus the colour's skin (only the base for no colour), applied in the setup pose.
    static void SetSkin(eng::SkeletonRenderer* body, std::string_view base, ColorType color);
    // Opaque white, no animation, the setup pose.
    static void Rest(eng::SkeletonRenderer* body);
    // Shows or hides the body's object.
    static void Show(eng::SkeletonRenderer* body, bool on);
};

} // namespace m3
