#pragma once
#include <array>
#include <functional>
#include <vector>

#include "board/MatchEnums.h"
#include "board/Ref.h"
#include "engine/scene/Component.h"
#include "stage/ItemType.h"
#include "stage/MissionInfo.h"
#include "stage/PanelType.h"

namespace eng
{
class Object;
}

namespace m3
{

class Board;
class Item;
class MatchManager;
class IMatchUi;
class PlayContext;
struct Stage;

// The goals of the running stage: a logic copy that decides clear and fail, a display copy that follows the
// flying goal icons, the move counter, and the pacing of food pieces.
class MissionManager final : public eng::ComponentT<MissionManager>
{
public:
    enum class MoveAddType : std::uint8_t
    {
        None = 0,
        Continue = 1
    };
    static constexpr int MaxMissionCount = 4;

    [[nodiscard]] static MissionManager* Instance(); // the current scene's manager; null when none

    MatchManager* Matchmgr = nullptr; // borrowed
    IMatchUi* MatchUI = nullptr;      // borrowed; may be null
    Stage* m_stage = nullptr;         // borrowed: the match manager's stage, changed during play
    std::vector<MissionInfo> List_MsInfo_PC;
    std::vector<MissionInfo> List_MsInfo_UI;
    std::vector<MissionInfo> List_MsInfo_Food;
    std::array<int, MaxMissionCount> oder_speed{};
    bool IsTimeBombOver = false;
    Ref<Item> TimeBombOver;
    FailType m_FailType = FailType::None;
    int Jam_RemainCnt = 0;
    MoveAddType m_MoveAddtype = MoveAddType::None;
    std::vector<int> fool_indexlist;
    bool food_Spawn = false;
    int food_Interval = 0;
    int food_SpawnCnt = 0;

    void OnCreated() override;

    void MissionSetting(Stage& stage);
    void MissionApply(eng::Object& target, MissionType type, MissionKind kind);
    void MissionApply_Stele(eng::Object& target, MissionType type, MissionKind kind, int steletype);
    void MissionPlusCount(MissionType type, MissionKind kind, int cnt);
    [[nodiscard]] int GetMissionLeftCnt(MissionType type, MissionKind kind) const;
    [[nodiscard]] bool CheckMissionClear() const;
    [[nodiscard]] bool CheckMissionFail();
    void MissionFailAnimation(std::function<void()> complete);
    [[nodiscard]] bool CreatFoodItem(Board* bd, bool istop);
    void CreatFoodItemApply(ItemType type);
    void MissionInterval();
    void SequenceInit() { oder_speed.fill(0); }
    [[nodiscard]] int Stars(int score) const; // 1 to 3 for a cleared stage

    // Moves.
    void MoveLimitInit();
    void MoveLimitApply();
    void ApplyOfBonusTime(int remainmove);
    static constexpr float kMoveAddInterval = 0.15f; // between two added moves
    // Adds `add` moves one by one after the display's added-moves animation; endAction runs 0.15 s after the last.
    void MoveAddCnt(MoveAddType type, int add, std::function<void()> endAction);
    // An accepted continue: moves, time bombs and free specials by type, then play resumes.
    void ContinueBonus(GameContinueType continueType);

    // Counts read from the stage record.
    [[nodiscard]] int CheckPanelCnt(PanelType type) const;
    [[nodiscard]] int CheckPanelCnt_NotDef(PanelType type) const;
    [[nodiscard]] int CheckItemCnt(ItemType type) const;
    [[nodiscard]] int CheckIceCreamCnt() const;
    [[nodiscard]] int CheckNotJamBoard() const;

private:
    [[nodiscard]] bool FamilyCounts(MissionType type) const;
    [[nodiscard]] PlayContext& Ctx() const;
    eng::Routine FailAnimation(std::function<void()> complete);
    eng::Routine Co_MoveAdd(int add, std::function<void()> endAction);
    void ContinueBombsAndSpecials(int bombAdd, bool onlyLowBombs, int itemCount);
};

} // namespace m3
