#pragma once
#include <array>

#include "obstacles/Panel.h"

namespace m3
{

// Jam spread over a cell's floor. It never takes hits; its tile follows the jam around it: the picture and its
// turn come from the four side neighbours, and inner corner pieces fill the corners whose diagonal has none.
class JamPanel final : public eng::ComponentT<JamPanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::Jam;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }

    // Inner corner pieces, in the order left-top, top-right, right-bottom, bottom-left (children "edge_lt",
    // "edge_tr", "edge_rb", "edge_bl"); absent ones are skipped.
    std::array<eng::Object*, 4> List_SpriteEdge{};

    void OnCreated() override;
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Create() override;           // spread here during play: fades in, counts the goal
    void MissionApply() override;     // the jam goal, once per covered cell
    void SetSprite(int def) override; // picks the tile from the neighbours (def is not used)
    void Update(const eng::FrameTime& time) override;

    [[nodiscard]] static bool IsPanel(const Board* cell); // the cell exists and has jam

    struct Tile
    {
        int sprite = 0;                // index into List_Sprite
        float rotation = 0.0f;         // degrees about the depth axis
        bool setsCorners = false;      // false: the corner pieces keep their state
        std::array<bool, 4> corners{}; // when setsCorners: left-top, top-right, right-bottom, bottom-left
    };
    // The tile for jam on the sides (top, left, right, bottom) and the diagonals (top-left, top-right,
    // bottom-right, bottom-left).
    [[nodiscard]] static Tile PickTile(bool t, bool l, bool r, bool b, bool tl, bool tr, bool br, bool bl);

private:
    int m_tile = -1;
    float m_rotation = 0.0f;
};

} // namespace m3
