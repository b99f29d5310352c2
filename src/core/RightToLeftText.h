#pragma once
#include <string>
#include <string_view>

namespace m3
{

// Turns logical-order text into display order for a left-to-right text component: Arabic letters take their
// joined presentation forms and right-to-left runs are reversed, while digits and Latin runs keep their order.
// Each line (split at line feeds) is its own paragraph whose direction follows its first strong character. The
// engine's bidi layer does the work; this is the name the localisation code knows it by.
class RightToLeftText
{
public:
    [[nodiscard]] static std::string ToDisplayOrder(std::string_view utf8);
};

} // namespace m3
