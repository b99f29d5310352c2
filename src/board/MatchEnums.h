#pragma once
#include <cstdint>
#include <string_view>

#include "stage/EnumNames.h"

namespace m3
{

// The turn steps, in the order of the step table.
enum class StepType : std::uint8_t
{
    Wait = 0,
    Shuffling = 1,
    Matching = 2,
    TimeBomb = 3,
    IceCream = 4,
    ConveyerBelt = 5,
    Chameleon = 6,
    MagicColor = 7,
    BearJump = 8,
    BearSpawn = 9,
    Mission = 10,
    Clear = 11,
    Fail = 12,
};
inline constexpr std::size_t kStepCount = 13;

inline constexpr EnumNameTable<StepType, kStepCount> kStepTypeNames{{
    {StepType::Wait, "Wait"},
    {StepType::Shuffling, "Shuffling"},
    {StepType::Matching, "Matching"},
    {StepType::TimeBomb, "TimeBomb"},
    {StepType::IceCream, "IceCream"},
    {StepType::ConveyerBelt, "ConveyerBelt"},
    {StepType::Chameleon, "Chameleon"},
    {StepType::MagicColor, "MagicColor"},
    {StepType::BearJump, "BearJump"},
    {StepType::BearSpawn, "BearSpawn"},
    {StepType::Mission, "Mission"},
    {StepType::Clear, "Clear"},
    {StepType::Fail, "Fail"},
}};

[[nodiscard]] constexpr auto EnumValues(StepType) { return EnumValuesOf(kStepTypeNames); }
[[nodiscard]] constexpr std::string_view StepTypeName(StepType v) { return EnumToName(kStepTypeNames, v); }

enum class MatchState : std::uint8_t
{
    PrepareGame = 0,
    Playing = 1,
    Shuffling = 2,
    BonusTime = 3,
    GameClear = 4,
    GameFail = 5,
};

inline constexpr EnumNameTable<MatchState, 6> kMatchStateNames{{
    {MatchState::PrepareGame, "PrepareGame"},
    {MatchState::Playing, "Playing"},
    {MatchState::Shuffling, "Shuffling"},
    {MatchState::BonusTime, "BonusTime"},
    {MatchState::GameClear, "GameClear"},
    {MatchState::GameFail, "GameFail"},
}};

[[nodiscard]] constexpr auto EnumValues(MatchState) { return EnumValuesOf(kMatchStateNames); }
[[nodiscard]] constexpr std::string_view MatchStateName(MatchState v) { return EnumToName(kMatchStateNames, v); }

// Why a stage attempt failed; chooses the window opened on GameFail.
enum class FailType : std::uint8_t
{
    None = 0,
    Limit_Move = 1,
    TimeBombOver = 2,
    ShufflingOver = 3,
};

// The continue offer after a failure: how many moves it gives, what it does to the time bombs and which free
// specials come with it.
enum class GameContinueType : std::uint8_t
{
    MovePlus = 0,            // + 5 moves; bombs at 4 or less set to 5
    MovePlus_Item1 = 1,      // the same and one bomb piece
    MovePlus_Item2 = 2,      // the same and a bomb and a rainbow
    Bomb_MovePlus = 3,       // moves raised to 5; every bomb + 5
    Bomb_MovePlus_Item1 = 4, // the same and one bomb piece
    Bomb_MovePlus_Item2 = 5, // the same and a bomb and a rainbow
};
inline constexpr int kGameContinueTypeCount = 6;

// What a touch on the board does.
enum class TouchState : std::uint8_t
{
    Switching = 0,
    CashItemUse = 1,
    JellyMonDrop = 2,
    NotTouch = 3,
};

} // namespace m3
