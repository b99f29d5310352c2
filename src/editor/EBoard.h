#pragma once
#include <string>
#include <vector>

#include "editor/Palette.h"
#include "stage/ConveyerBeltInfo.h"
#include "stage/MatchDefine.h"

namespace m3
{
struct Stage;
}

namespace m3::editor
{

class EditorManager;

// What one layer image of a cell shows: the entry painted there (sprite and tint are the entry's), or nothing.
struct LayerImage
{
    bool shown = false;
    float rotationZ = 0;   // degrees
    bool flippedX = false; // turned 180 degrees about x (a corner belt running the other way)
    float x = 0, y = 0;    // local position of a marker, in cell units (80 x 80)
};

// The base image's sprite: the checkerboard pair by cell parity, or the plain-cell sprite of a strong entry.
enum class BaseSprite : std::uint8_t
{
    Spr1, // even cell index
    Spr2, // odd cell index
    Spr3, // an entry with a defence of 0 or more
};

// The belt block's sprite.
enum class BeltSprite : std::uint8_t
{
    Straight,
    Corner,
};

// One of the 81 editor cells: its layers, the placement and removal rules of each kind, and the write-back of
// the cell into the stage being edited. The cell index is X + 9 * Y with Y counted from the top.
class EBoard
{
public:
    void Init(EditorManager* mgr, int x, int y);
    // Every layer cleared and hidden, the belt record back to a fresh one. The focus mark and the arrows are
    // left to the caller.
    void Reset();

    void SetPanel(const Comp* pcomp, bool save);
    void SetPanel_Click(const Comp* pcomp);
    [[nodiscard]] std::vector<EBoard*> GetSteleBoads(int type);
    void SetItem(const Comp* icomp, bool save);
    void DeletePanel(const Comp* pcomp);
    void DeleteItem(const Comp* icomp);
    void SetEtc(const Comp* ecomp);
    void DeleteEtc(const Comp* ecomp);
    void SetDropDir(const Comp* dcomp, bool save);
    void DeleteDropDir(const Comp* dcomp);
    void IninDropDir(const std::vector<DROP_DIR>& dirs);

    [[nodiscard]] bool CheckPossbleItem(const Comp* comp) const;
    [[nodiscard]] bool CheckPossbleTogetherMission(const Comp* comp) const;
    [[nodiscard]] bool CheckPossbleItem() const;
    [[nodiscard]] bool CheckBoardMission() const;

    // Writes this cell into the edited stage: fall directions, panel records D, B, F, Un, Up, T, piece and colour.
    void SaveCopyData();

    // Belts: draws this cell's belt from its record and joins a start and an end that face each other.
    void ConveyerBeltUpdate(bool save);
    // Mouse wheel over this cell: warp numbers with control held, the free side of a belt end without.
    void OnWheel(float delta);

    // Layers, bottom to top.
    const Comp* PanelD_Comp = nullptr;
    const Comp* PanelB_Comp = nullptr;
    const Comp* PanelF_Comp = nullptr;
    const Comp* PanelUn_Comp = nullptr;
    const Comp* Item_Comp = nullptr;
    const Comp* PanelUp_Comp = nullptr;
    const Comp* PanelT_Comp = nullptr;
    const Comp* Etc_Comp = nullptr; // the focus mark

    LayerImage PanelD_Img, PanelB_Img, PanelF_Img, PanelUn_Img, Item_Img, PanelUp_Img, PanelT_Img, PanelUn_Img_Sub,
        Etc_Img;
    bool PanelB_TextShown = false;
    bool PanelT_TextShown = false;
    BaseSprite baseSprite = BaseSprite::Spr1;
    BeltSprite beltSprite = BeltSprite::Straight;
    DropEBoard Drop_EBoard;

    int PanelB_Value = 0; // index of the stele's anchor cell
    int PanelT_Value = 0; // the warp's pair number
    ConveyerBeltInfo m_ConveyerBeltInfo{};
    int X = 0, Y = 0, INDEX = 0;
    bool MouseOver = false;

private:
    [[nodiscard]] bool Allows(const Comp* c, bool together) const;
    // At least one layer is set and every set one allows a piece (or, with together, a floor goal).
    [[nodiscard]] bool EveryLayerAllows(bool together) const;
    void ClearUn();
    void ClearT();
    void ClearB();
    [[nodiscard]] Stage& CCS() const;

    EditorManager* Edit_Mgr = nullptr;
};

// The side of cell c towards cell o: by column first, then by row.
[[nodiscard]] ConveyerBeltDir GeDirOtherBoard(int c_index, int o_index);
// The side of c on which its 4-neighbour o lies.
[[nodiscard]] ConveyerBeltDir GetArroundDir(int c_index, int o_index);
[[nodiscard]] bool IsArroundBoard(int c_index, int o_index);
// The layer a panel kind lies in, bottom first: 0 D, 1 B, 2 F, 3 Un, 4 Up, 5 T.
[[nodiscard]] int LayerOf(PanelType type);
// The JSON text a belt record is stored as.
[[nodiscard]] std::string BeltJson(const ConveyerBeltInfo& info);

} // namespace m3::editor
