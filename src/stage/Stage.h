#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "stage/ColorType.h"
#include "stage/DROP_DIR.h"
#include "stage/DifficultyType.h"
#include "stage/ItemType.h"
#include "stage/MatchDefine.h"
#include "stage/MissionInfo.h"
#include "stage/MissionType.h"
#include "stage/MysterySettingType.h"
#include "stage/Pannels.h"
#include "stage/S_TreeSettingType.h"

namespace m3
{

// One stage as its file stores it. The fields are the file's keys, in this order. Cells are indexed x + 9·y.
struct Stage
{
    using ColumnSet = std::array<bool, MatchDefine::MaxX>; // one flag per column x
    using RowSet = std::array<bool, MatchDefine::MaxY>;    // one flag per row y

    Stage();

    // Per cell the sides it is fed from, first = in use. Empty unless the stage has its own gravity (then 81).
    std::vector<std::vector<DROP_DIR>> DropDirs;
    bool isUseGravity = false;                  // own fall directions; also makes the row sets count
    std::array<Pannels, kCellCount> panels;     // per cell its layers, bottom first
    std::array<ItemType, kCellCount> items{};   // per cell the opening piece (None = no piece)
    std::array<ColorType, kCellCount> colors{}; // per cell that piece's colour (Rnd = drawn at set-up)
    std::vector<int> focus;                     // cell indices shown by the focus display
    ColumnSet defaultSpawnLine{};               // columns whose top cells spawn new pieces
    ColumnSet foodSpawnLine{};
    ColumnSet SpiralSpawnLine{};
    ColumnSet DonutSpawnLine{};
    ColumnSet TimeBombSpawnLine{};
    ColumnSet MysterySpawnLine{};
    ColumnSet ChameleonSpawnLine{};
    ColumnSet KeySpawnLine{};
    RowSet defaultSpawnLineY{}; // row sets: consulted only with isUseGravity
    RowSet foodSpawnLineY{};
    RowSet SpiralSpawnLineY{};
    RowSet DonutSpawnLineY{};
    RowSet TimeBombSpawnLineY{};
    RowSet MysterySpawnLineY{};
    RowSet ChameleonSpawnLineY{};
    RowSet KeySpawnLineY{};
    std::array<bool, MatchDefine::MaxColor> appearColor{}; // entry i puts colour i + 1 into the colour pool
    std::int64_t scoreStar1 = 0;
    std::int64_t scoreStar2 = 0;
    std::int64_t scoreStar3 = 0;
    int limit_Move = 0;                            // moves the player has
    MissionType missionType = MissionType::OrderN; // label only: the flags below select the families
    bool isOrderNMission = false;
    bool isOrderSMission = false;
    bool isWaferMission = false;
    bool isFoodMission = false;
    bool isBearMission = false;
    bool isIceCreamMission = false;
    bool isJamMission = false;
    std::vector<MissionInfo> missionInfo; // goals in display order
    int food_MaxExist = 0;
    int food_Interval = 0; // moves
    int food_SpawnCnt = 0;
    int Spiral_MinExist = 0;
    int Spiral_MaxExist = 0;
    int Spiral_Interval = 0; // moves
    int Spiral_SpawnCnt = 0;
    int Donut_MinExist = 0;
    int Donut_MaxExist = 0;
    int Donut_Interval = 0;
    int Donut_SpawnCnt = 0;
    int TimeBomb_MinExist = 0;
    int TimeBomb_MaxExist = 0;
    int TimeBomb_Interval = 0;
    int TimeBomb_SpawnCnt = 0;
    int TimeBomb_FirstCount = 15; // moves shown on a new time bomb
    int Bear_MaxExist = 0;
    int Bear_Interval = 0;
    int Bear_SpawnCnt = 0;
    int IceCream_Interval = 1; // moves between spreads of ice cream blocks
    int IceCreamCreator_Interval = 1;
    MysterySettingType Mystery_SettingType = MysterySettingType::Mystery_Basic; // row of the mystery weights
    int Mystery_MinExist = 0;
    int Mystery_MaxExist = 0;
    int Mystery_Interval = 0;
    int Mystery_SpawnCnt = 0;
    int Chameleon_MinExist = 0;
    int Chameleon_MaxExist = 0;
    int Chameleon_Interval = 0;
    int Chameleon_SpawnCnt = 0;
    int Key_MinExist = 0;
    int Key_MaxExist = 0;
    int Key_Interval = 0;
    int Key_SpawnCnt = 0;
    S_TreeSettingType S_Tree_SettingType = S_TreeSettingType::Basic; // row of the tree-drop weights
    std::array<ItemType, 4> JewelTreeItem{};                 // the pieces a full jewel tree throws, one per jewel
    std::array<ColorType, 4> JewelTreeItemColor{};           // their colours
    DifficultyType difficultyType = DifficultyType::Unknown; // label only
    std::optional<std::string> serialKey;                    // free text; none when absent
    ItemType hintItemType = ItemType::None;                  // the hint prefers this piece kind (None = any)
    ColorType hintColorType = ColorType::None;               // and this colour (None = any)

    // Every cell fed from above: DropDirs becomes 81 entries of {U}. For stages without their own gravity.
    void CreateGravity();

    friend bool operator==(const Stage&, const Stage&) = default;
};

} // namespace m3
