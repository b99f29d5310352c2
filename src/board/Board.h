#pragma once
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "board/Ref.h"
#include "board/SQR_DIR.h"
#include "core/ObjectPool.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "obstacles/Panel.h"
#include "stage/ColorType.h"
#include "stage/DROP_DIR.h"
#include "stage/ItemType.h"
#include "stage/MatchDefine.h"
#include "stage/PanelType.h"

namespace m3
{

struct Stage;
class Item;
class Panel;
class MatchManager;
class ItemManager;
class ConveyerBeltPanel;
class GravityDisplayer;
class PlayContext;

// A short list of cells kept in place (no heap), for the neighbour and line queries of the running board.
template <std::size_t N> struct CellList
{
    std::array<Board*, N> cells{};
    std::size_t count = 0;
    void push_back(Board* b) { cells[count++] = b; }
    void erase(std::size_t i) // keeps the order of the rest
    {
        std::copy(cells.begin() + static_cast<std::ptrdiff_t>(i + 1),
                  cells.begin() + static_cast<std::ptrdiff_t>(count), cells.begin() + static_cast<std::ptrdiff_t>(i));
        --count;
    }
    void clear() { count = 0; }
    void resize(std::size_t n) { count = n; } // only ever shrinks
    [[nodiscard]] Board* const* begin() const { return cells.data(); }
    [[nodiscard]] Board* const* end() const { return cells.data() + count; }
    [[nodiscard]] Board* operator[](std::size_t i) const { return cells[i]; }
    [[nodiscard]] std::size_t size() const { return count; }
    [[nodiscard]] bool empty() const { return count == 0; }
};

// Room for every cell of the grid.
using GridCells = CellList<MatchDefine::MaxX * MatchDefine::MaxY>;

// One cell of the 9 × 9 grid: at most one piece, an ordered list of layers (last = top), its fall sides and the
// marks through which matching, falling and bursting coordinate. The 81 cells are pooled and reused per stage.
class Board final : public eng::ComponentT<Board>, public PoolKeepOnRestoreAll
{
public:
    // ---- Static lists (kept in the scene's PlayContext) ----
    static void Clear();               // empties the magic-colour, bottle and ring lists (current scene)
    static void SpecialPanelDestory(); // WarpCount 0; returns warp, food exit, bear start and belt panels
    static void Clear(PlayContext& ctx);
    static void SpecialPanelDestory(PlayContext& ctx);

    // ---- Fields ----
    MatchManager* m_matchMgr = nullptr; // borrowed; set when the cell is made
    ItemManager* m_itemMgr = nullptr;   // borrowed
    int X = 0;
    int Y = 0;
    const Stage* m_stage = nullptr;      // borrowed: the stage being played
    Ref<Panel> m_defaultPanel;           // the plain tile under the cell; not a layer
    eng::Object* m_maskPrefab = nullptr; // template of the edge mask; may be null (no masks)
    eng::ObjectHandle m_maskX;
    eng::ObjectHandle m_maskY;
    std::vector<Ref<Panel>> m_listPanel; // layers, bottom first
    Ref<Item> m_item;
    bool IsMatchingCheck = false;
    bool IsCreatorEmpty = false;
    bool IsCreatorFood = false;
    bool IsCreatorSprial = false;
    bool IsCreatorTimeBomb = false;
    bool IsCreatorFoodSprial = false;
    bool IsCreatorFoodTimeBomb = false;
    bool IsCreatorSprialTimeBomb = false;
    bool IsCreatorKey = false;
    bool IsCreatorKeyFood = false;
    bool IsCreatorKeyTimeBomb = false;
    bool IsWarpInBoard = false;
    bool IsWarpOutBoard = false;
    bool IsConveyerBeltBoard = false;
    bool IsCakeBoard = false;
    bool IsJamBoard = false;
    bool IsRingBoard = false;
    bool IsSteleHide = false;
    bool IsMatchBrust = false;
    bool IsItemBrusting = false;
    bool IsPanelBrusting = false;
    int PanelBrustingCount = 0;
    bool IsDropAnim = false;
    Board* m_warpInBoard = nullptr;  // the paired entrance of an exit; null without a partner
    Board* m_warpOutBoard = nullptr; // the paired exit of an entrance
    Ref<Panel> m_warpInPanel;
    Ref<Panel> m_warpOutPanel;
    ItemType m_NextItemType = ItemType::None;
    Ref<Item> CoveyerItem;
    bool IsListDrop = false;
    std::vector<DROP_DIR> m_PossibleDropDirs;
    int SeleteDropIndex = 0;
    GravityDisplayer* m_GravityDisplayer = nullptr; // borrowed: on a child of the cell; may be null
    std::vector<Board*> MatchItemList;
    std::vector<Board*> TempList;
    SQR_DIR Side_Dir = SQR_DIR::TOPLEFT;
    std::vector<Board*> m_AroundList;
    bool m_ScoreShowing = false;
    int m_BrustScore = 0;
    bool m_ItemScoreDelay = false;
    bool m_PanelScoreDelay = false;

    void OnCreated() override;

    // ---- Grid ----
    [[nodiscard]] int Index() const { return X + 9 * Y; }
    [[nodiscard]] bool Equals(const Board* bd) const { return bd && bd->X == X && bd->Y == Y; }
    [[nodiscard]] Board* Top() const;
    [[nodiscard]] Board* Bottom() const;
    [[nodiscard]] Board* Left() const;
    [[nodiscard]] Board* Right() const;
    [[nodiscard]] Board* TopLeft() const;
    [[nodiscard]] Board* TopRight() const;
    [[nodiscard]] Board* BottomLeft() const;
    [[nodiscard]] Board* BottomRight() const;
    [[nodiscard]] Board* operator[](SQR_DIR dir) const;  // null for NONE and at the edge
    [[nodiscard]] Board* operator[](DROP_DIR dir) const; // U Top, D Bottom, L Left, R Right; null for List
    [[nodiscard]] Board* operator[](int dir) const;      // 0 Top, 1 Bottom, 2 Right, 3 Left; null otherwise
    // The square of cells around this one (or around the 2 × 2 block it tops), clipped to the grid. Held in place:
    // the cake's blast asks for one ring after another.
    [[nodiscard]] GridCells GetBoardAround(int range, bool onlyboundary) const;
    [[nodiscard]] GridCells GetBoardAround2X2(int range, bool onlyboundary) const;
    // The cell and the cells beyond it toward dir, up to rimit cells (0: to the edge). Held in place, as the shots of
    // the line pieces walk one of these each.
    using BoardLine = CellList<MatchDefine::MaxX + MatchDefine::MaxY>;
    [[nodiscard]] BoardLine GetBoardDir(SQR_DIR dir, int rimit) const;
    [[nodiscard]] eng::Vec3 GetBoardPos() const; // world position of the cell

    // ---- Fall sides and the drop graph ----
    [[nodiscard]] DROP_DIR DropDir() const; // the current side; List when the cell has none
    void SetDropDir(DROP_DIR dir);          // selects that side when the cell has it
    [[nodiscard]] bool IsGravityBoard() const { return m_PossibleDropDirs.size() > 1; }
    [[nodiscard]] std::vector<Board*> Drops() const; // the neighbour of each possible side; may hold nulls
    [[nodiscard]] Board* Drop() const;               // the neighbour on the current side
    [[nodiscard]] Board* DropLeft() const;
    [[nodiscard]] Board* DropRight() const;
    // At most the four side neighbours, held in place: these are asked for on every step of every fall.
    using SideCells = CellList<4>;
    [[nodiscard]] SideCells DropReference() const;
    [[nodiscard]] SideCells GravityReference() const;
    [[nodiscard]] bool GravityReferenceItemExist() const;
    [[nodiscard]] eng::Vec3 GetDropVector() const;
    [[nodiscard]] eng::Vec3 GetWarpDropVector(float z) const;
    [[nodiscard]] bool IsDropSourceOf(const Board* other) const; // other is fed from this cell on some side
    // May a piece leave sideways / has a piece arriving here nowhere further to go.
    [[nodiscard]] bool CheckLastDrop() const;

    // ---- Piece queries (false without a piece) ----
    [[nodiscard]] Item* GetItem() const { return m_item.Get(); }
    [[nodiscard]] bool IsItemExist() const { return GetItem() != nullptr; }
    [[nodiscard]] bool IsItemMatch() const;
    [[nodiscard]] bool IsItemSwitch() const;
    [[nodiscard]] bool IsItemDrop() const;
    [[nodiscard]] bool IsItemBrust() const;
    [[nodiscard]] bool IsItemArountBrust() const;
    [[nodiscard]] bool IsItemHaveNextItem() const;

    // ---- Layer queries ----
    [[nodiscard]] bool IsPanelItemExist() const;
    [[nodiscard]] bool IsPanelItemDrop() const;
    [[nodiscard]] bool IsPanelItemMatch() const;
    [[nodiscard]] bool IsPanelItemSwitch() const;
    [[nodiscard]] bool IsPanelItemBrust() const;
    [[nodiscard]] bool IsPanelBrust() const;
    [[nodiscard]] bool IsPanelDestory() const;
    [[nodiscard]] bool IsPanelArountBrust() const;
    [[nodiscard]] bool IsPanelTogetherMission() const;
    [[nodiscard]] bool IsPanelCage() const;
    [[nodiscard]] bool IsPanelFixed() const;
    [[nodiscard]] bool IsPanelNeverMission() const;
    [[nodiscard]] bool IsPanelBrustDestroy() const;
    [[nodiscard]] bool IsNowPanelBrust() const;

    // ---- Combined state ----
    [[nodiscard]] bool IsNowItemEmpty() const;
    [[nodiscard]] bool IsNowItemMatch() const { return IsItemMatch() && IsPanelItemMatch(); }
    [[nodiscard]] bool IsNowItemSwitch() const { return IsItemSwitch() && IsPanelItemSwitch(); }
    [[nodiscard]] bool IsNowMatchSwitch() const { return IsItemMatch() && IsNowItemSwitch(); }
    [[nodiscard]] bool IsNowItemBrust() const;
    [[nodiscard]] bool IsNowPanelBrustDestroy() const { return IsPanelBrustDestroy() && !IsPanelBrusting; }
    [[nodiscard]] bool IsNowBoardBrust() const { return IsNowItemBrust() || IsNowPanelBrustDestroy(); }
    [[nodiscard]] bool IsNowItemDrop() const;
    [[nodiscard]] bool IsCondItemDrop() const;

    // ---- Layer access ----
    [[nodiscard]] Panel* GetPanel(PanelType type) const; // first from the bottom; null when none
    template <class T> [[nodiscard]] T* GetPanel() const // first layer of panel class T; null when none
    {
        for (const auto& ref : m_listPanel)
            if (Panel* p = ref.Get(); p && p->Kind() == T::kKind) return static_cast<T*>(p);
        return nullptr;
    }
    template <class Pred> [[nodiscard]] Panel* FindPanel(Pred pred) const // first live layer meeting pred
    {
        for (const auto& ref : m_listPanel)
            if (Panel* p = ref.Get(); p && pred(*p)) return p;
        return nullptr;
    }
    [[nodiscard]] Panel* TopPanel() const; // the last layer; null when none
    [[nodiscard]] ConveyerBeltPanel* GetConveyerBeltPanel() const;
    [[nodiscard]] bool IsEmptyPanel() const;          // a hole outside the playfield
    [[nodiscard]] std::vector<Panel*> Panels() const; // live layers, bottom first

    // ---- Set-up (stage start) ----
    void Init(int x, int y, const Stage& stage);
    void DefaultPanel(PanelType type, int def, int val, const std::string& addInfo);
    void MaskPanelX(float y);
    void MaskPanelY(float x);
    Panel* GenPanel(PanelType type, int def, int val, const std::string& addInfo); // null when none was made
    void GenSpecialPanel(PanelType type, int def, int val, const std::string& addInfo);
    [[nodiscard]] static float PanelDepth(PanelType type); // t/100 under the piece, t/100 - 0.5 over it

    // ---- Pieces ----
    Item* GenItem(ItemType type, ColorType color, bool falling, bool score, bool changed); // null for None
    [[nodiscard]] Item* CreateItem(ItemType type, ColorType color); // bound and placed, not put in the cell
    void MysteryChange(ColorType color);
    void ItemDestroy();
    void SetItem(Item* item); // puts a piece into the cell (no animation)

    // ---- Refill and falling ----
    bool GravityDropItemRow(Board* asker); // the refill of the chain ending in this cell
    bool TopSpawnItem();                   // spawns into this open cell from a spawn line
    bool CreatorSpawnItem(Board* top);     // a creator or warp above this open cell feeds it
    bool CreatorSpawnItem_Side(Board* side);
    void ItemDrop(Board* source, bool side); // the source's piece moves into this cell
    void ItemDropAnim(bool create, bool side);
    [[nodiscard]] Board* SideDrop();                          // the diagonal cell to take from; null when none
    [[nodiscard]] Board* GetDropBoard() const;                // the cell that feeds this one, past holes
    void ChangeDropDir();                                     // a gravity cell picks a side
    [[nodiscard]] bool IsCheckDropLine(const Board* a) const; // a feeds one of this cell's sources
    void WarpOutItemCreate(Board* entrance);                  // this exit receives a copy of the entrance's piece
    void WarpInItemDestroy(Board* entrance);                  // the entrance's piece sinks into the warp

    // ---- Bursting and layer damage ----
    void Brust(bool rangebrust, float delay, bool sound, bool comboscore);
    void CombineBrust(ItemType kind);
    void PanelBrust(Board* root); // one hit on the layers; root = the spreading cell
    void AroundBrust();
    void Take(); // collects the piece (a food at its exit)
    [[nodiscard]] bool IsJamPanelPossible() const;
    void JamPanelCreate(float delay);
    [[nodiscard]] bool JamPanelCreateCountinue(bool jam);
    void PanelDestroy(PanelType type);
    void PanelDestroy(Panel* panel);
    static void ShowSore_Init(Board* cell, ColorType color);
    [[nodiscard]] bool IsBusy() const // any of the four busy marks
    {
        return IsItemBrusting || IsPanelBrusting || PanelBrustingCount > 0 || IsDropAnim;
    }

    // ---- Matches (swap test, clean-up, shuffle) ----
    void FindMatchesHorizontal(std::vector<Board*>& list) const;
    void FindMatchesVertical(std::vector<Board*>& list) const;
    bool FindMatches2X2(ColorType color, std::vector<Board*>& list) const;
    bool FindMatches2X2(ColorType color, SQR_DIR exception, std::vector<Board*>& list) const;
    const std::vector<Board*>& FindMatchesAround();      // fills and returns MatchItemList
    [[nodiscard]] bool IsRunCell(ColorType color) const; // may continue a run of that colour
    // The cells after this one in dir whose piece can match and has the colour (this cell not included).
    void FindMatches_Dir_Recursive(SQR_DIR dir, ColorType color, std::vector<Board*>& out) const;

private:
    [[nodiscard]] Board* At(int x, int y) const;
    [[nodiscard]] bool CheckLastDrop(int depth) const;
    [[nodiscard]] PlayContext& Ctx() const;
    [[nodiscard]] eng::Vec3 DropEdgePosition(float z) const;
    [[nodiscard]] float DropRotation() const;
    void RemoveAllPanels();
    Panel* MakePanel(PanelType type); // taken from the pool under this cell and placed
    void Apply2X2(ColorType color, int quadrant, std::vector<Board*>& list, bool& found) const;
    bool GravityDropItemRow(Board* asker, int depth);
    [[nodiscard]] bool SpawnPiece(ItemType type, ColorType color); // GenItem falling in, then its fall
    eng::Routine Co_Brust(float delay, bool sound, bool comboscore);
    eng::Routine Co_CombineBrust(ItemType kind);
    eng::Routine Co_ItemBrustComplete(Ref<Item> item);
    eng::Routine Co_PanelBrustComplete(Ref<Panel> panel, bool isbrust, bool destroy);
    eng::Routine Co_ShowScore(ColorType color);
    eng::Routine Co_Take(Ref<Item> item);
    eng::Routine Co_JamCreate(float delay);
    void BackToMatching() const; // a finished burst or hit hands the turn back
};

} // namespace m3
