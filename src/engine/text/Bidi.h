#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/TextStyle.h"

namespace eng
{

// Embedding levels of one paragraph (no line feeds), logical order: even = left to right, odd = right to left.
struct BidiParagraph
{
    std::vector<std::uint8_t> levels;
    bool rtl = false; // resolved paragraph direction
};

[[nodiscard]] BidiParagraph ResolveBidi(std::u32string_view paragraph, TextDirection direction);

// Logical-order UTF-8 text in display order, for a component that lays text out left to right as given: Arabic
// letters take their joined presentation forms, right-to-left runs are reversed and their brackets mirrored, while
// digits and Latin runs keep their reading order. Each line (split at line feeds; a carriage return before one
// stays put) is its own paragraph whose direction follows its first strong character. Text FriBidi cannot convert
// is returned as it came.
[[nodiscard]] std::string ToDisplayOrder(std::string_view utf8);

// Left-to-right display order of consecutive runs of one line, given each run's level: run indexes.
[[nodiscard]] std::vector<int> VisualRunOrder(std::span<const std::uint8_t> runLevels);

} // namespace eng
