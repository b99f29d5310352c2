#pragma once
#include <cstdint>
#include <string_view>

namespace eng
{

// A font a label asks for by name (a file name under the font folders, or a path), ahead of the script chains.
// Names are interned, so a style holding one copies without allocating; the same name always gives the same ref.
class FontRef
{
public:
    FontRef() = default;                                       // none: the script chains alone
    [[nodiscard]] static FontRef Named(std::string_view name); // "" gives none
    [[nodiscard]] std::string_view Name() const;               // "" for none
    [[nodiscard]] std::uint16_t Id() const { return m_id; }
    explicit operator bool() const { return m_id != 0; }
    friend bool operator==(FontRef, FontRef) = default;

private:
    std::uint16_t m_id = 0;
};

} // namespace eng
