#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "stage/ItemType.h"
#include "stage/PanelType.h"

namespace m3::editor
{

class EBoard;
struct Comp;

// One sprite of the editor's grid. The rectangle is in cells from the grid's top-left corner, y downwards.
struct SpriteDraw
{
    std::string sprite;
    float x = 0, y = 0, w = 1, h = 1;
    float rotationZ = 0;   // degrees, counter-clockwise on screen, about the rectangle's centre
    bool flippedX = false; // mirrored top to bottom before the turn
    std::uint32_t tint = ~0u;
    bool operator==(const SpriteDraw&) const = default;
};

// Which of the game's sprites a cell shows, read from the game's own piece, panel and board templates, so that the
// editor picks the picture the play would pick for each kind, strength, colour and belt shape.
class GameLooks
{
public:
    // Reads assets/templates (pieces/, panels/, board/Board.json); kinds whose template is missing draw nothing.
    [[nodiscard]] static GameLooks FromTemplates(const std::filesystem::path& templatesDir);

    // The sprites of all 81 cells, layer by layer (bases of every cell first, then steles, floors, blocks, pieces,
    // covers, markers, fall arrows), so a picture that spans several cells lies under the layers above it.
    [[nodiscard]] std::vector<SpriteDraw> Draws(const std::array<EBoard, 81>& cells) const;
    // The picture of a palette entry, as a cell would show it; empty for an entry without one (the focus mark,
    // the list fall).
    [[nodiscard]] std::string SpriteOf(const Comp& entry) const;

private:
    struct Look
    {
        std::string sprite;             // the template's own picture
        std::vector<std::string> list;  // by strength (panels) or colour (pieces)
        float size = 1;                 // in cells
        float dx = 0, dy = 0;           // centre offset in cells, y downwards
        std::vector<SpriteDraw> extras; // fixed parts drawn over it (a creator's handle), relative to the cell
        std::vector<std::string> eyes;  // a plain piece's open eyes by colour
    };
    void DrawPanel(std::vector<SpriteDraw>& out, const EBoard& cell, PanelType type, int defence) const;

    std::map<PanelType, Look> m_panels;
    std::map<ItemType, Look> m_items;
    std::array<std::string, 4> m_arrows; // by fall direction U, D, L, R
    float m_arrowSize = 0.7f;
};

} // namespace m3::editor
