#pragma once
#include <cstdint>
#include <span>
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

// Left-to-right display order of consecutive runs of one line, given each run's level: run indexes.
[[nodiscard]] std::vector<int> VisualRunOrder(std::span<const std::uint8_t> runLevels);

} // namespace eng
