#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "stage/ColorType.h"

namespace m3
{

// Which screen a tutorial target points at; only the stage screen's targets are shown.
enum class UIType : std::uint8_t
{
    WorldMap = 0,
    ThreeMatch = 1,
    Popup = 2
};
inline constexpr std::array<std::pair<UIType, std::string_view>, 3> kUITypeNames{
    {{UIType::WorldMap, "WorldMap"}, {UIType::ThreeMatch, "ThreeMatch"}, {UIType::Popup, "Popup"}}};

// Where the guide stands beside the talk box, and the side the box slides in from.
enum class TutorialCharacterPosition : std::uint8_t
{
    None = 0,
    Left = 1,
    Right = 2
};
inline constexpr std::array<std::pair<TutorialCharacterPosition, std::string_view>, 3> kCharacterPositionNames{
    {{TutorialCharacterPosition::None, "None"},
     {TutorialCharacterPosition::Left, "Left"},
     {TutorialCharacterPosition::Right, "Right"}}};

// A board cell a page opens.
struct BoardInfo
{
    bool touch = false;   // one of the cells of the swap to make
    eng::Vec2 coordinate; // column and row (truncated)
    eng::Vec2 addPos;     // hole offset in layer units; +x right, +y down
    eng::Vec2 addSize;    // added hole size in layer units
    bool focus = false;   // the cell's piece gets the board focus

    [[nodiscard]] int X() const { return static_cast<int>(coordinate.x); }
    [[nodiscard]] int Y() const { return static_cast<int>(coordinate.y); }
};

// A head-up display element a page opens.
struct TargetInfo
{
    bool touch = false; // the finger points here
    bool arrow = false; // the arrow points here
    UIType type = UIType::ThreeMatch;
    int index = 0;   // which anchor of the page
    eng::Vec2 bound; // hole size
    eng::Vec2 pos;   // hole offset
};

// A colour a page puts on a board piece as it shows, so that the swap it teaches makes its match whatever the
// random fill gave the cells around it.
struct PaintInfo
{
    eng::Vec2 coordinate;
    ColorType color = ColorType::RED;
};

// One page of a stage's tutorial.
struct TutorialInfo
{
    int m_Stage = 0;
    int m_Page = 0; // pages 0 to 10 of a stage are used, in list order
    std::vector<BoardInfo> List_MaskBoard;
    std::vector<TargetInfo> List_MaskTarget;
    TutorialCharacterPosition CharacterPosition = TutorialCharacterPosition::Right;
    float m_TalkBox_Hight = 0.0f; // local y of the talk box
    bool m_ArrowBottom = false;   // the arrow sits below its target
    bool m_DisableSkipBtn = false;
    bool m_MaskAll = false;   // a hole over every board cell in use
    int m_TextTableIndex = 0; // text id of the talk box; below 1: no talk box
    std::vector<ColorType> List_Seed;
    std::vector<PaintInfo> List_Paint;

    [[nodiscard]] int TouchCount() const;
};

// A head-up display element a target of the page (Stage, Page) with that Index points at: a path below the
// display's layout root.
struct TutorialTarget
{
    int Stage = 0;
    int Page = 0;
    int Index = 0;
    std::string Obj;
};

// Every tutorial of the game, as the content file gives it.
struct TutorialBook
{
    std::vector<TutorialInfo> List_TutoInfo;
    std::vector<int> TutorialItemUnlockStage; // entry i: the stage whose tutorial unlocks booster i
    std::vector<TutorialTarget> List_Tutorial_Target;
};

// Reads the content file: an object with the three lists. Unknown keys, wrong types and unknown names are
// refused with the path of the bad value.
[[nodiscard]] eng::Result<TutorialBook, std::string> ReadTutorialBook(std::string_view text);

} // namespace m3
