#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "stage/EnumNames.h"

namespace m3
{

// Neighbour direction on the grid (y grows downward). Not stored in files; the names serve logs and tests.
enum class SQR_DIR : std::uint8_t
{
    NONE = 0,
    TOP = 1,
    BOTTOM = 2,
    LEFT = 3,
    RIGHT = 4,
    TOPRIGHT = 5,
    TOPLEFT = 6,
    BOTTOMLEFT = 7,
    BOTTOMRIGHT = 8,
};

inline constexpr EnumNameTable<SQR_DIR, 9> kSQR_DIRNames{{
    {SQR_DIR::NONE, "NONE"},
    {SQR_DIR::TOP, "TOP"},
    {SQR_DIR::BOTTOM, "BOTTOM"},
    {SQR_DIR::LEFT, "LEFT"},
    {SQR_DIR::RIGHT, "RIGHT"},
    {SQR_DIR::TOPRIGHT, "TOPRIGHT"},
    {SQR_DIR::TOPLEFT, "TOPLEFT"},
    {SQR_DIR::BOTTOMLEFT, "BOTTOMLEFT"},
    {SQR_DIR::BOTTOMRIGHT, "BOTTOMRIGHT"},
}};

[[nodiscard]] constexpr auto EnumValues(SQR_DIR) { return EnumValuesOf(kSQR_DIRNames); }

[[nodiscard]] constexpr std::string_view SQR_DIRName(SQR_DIR value) { return EnumToName(kSQR_DIRNames, value); }

struct GridStep
{
    int dx = 0;
    int dy = 0;
};

// The grid offset of a direction; (0, 0) for NONE.
[[nodiscard]] constexpr GridStep StepOf(SQR_DIR dir)
{
    constexpr std::array<GridStep, 9> kSteps{
        {{0, 0}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}}};
    return kSteps[static_cast<std::size_t>(dir)];
}

} // namespace m3
