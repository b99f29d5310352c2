#pragma once
#include <string>
#include <string_view>

namespace m3
{

// Turns logical-order text into display order for a left-to-right text component: Arabic letters take their
// joined presentation forms and right-to-left runs are reversed, while digits and Latin runs keep their order.
// Each line (split at line feeds) is its own paragraph whose direction follows its first strong character.
class RightToLeftText
{
public:
    [[nodiscard]] static std::string ToDisplayOrder(std::string_view utf8);
};

} // namespace m3
