#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

namespace m3
{

// The rounded outline around the playfield: one textured band of constant width along the outer edge of every
// group of connected board tiles and the edge of every enclosed hole, built once per stage.
class Border final : public eng::ComponentT<Border>
{
public:
    struct Point
    {
        int x = 0;
        int y = 0;
        friend bool operator==(Point, Point) = default;
    };
    struct MeshInfo
    {
        int x = 0;
        int y = 0;
        bool Exist = false;
        int Label = 0;
    };
    // The work grid: rows minY..maxY, columns 0..maxX, row by row.
    struct ListMeshInfo
    {
        int minY = 0;
        int maxX = 0;
        int maxY = 0;
        std::vector<MeshInfo> cells;
        [[nodiscard]] MeshInfo* Item(int x, int y); // null outside the grid
        [[nodiscard]] const MeshInfo* Item(int x, int y) const;
    };
    enum class LineOffset
    {
        Centered = 0,
        Inner = 1,
        Outer = 2
    };
    // A strip: two vertices per point, texture u along the line, v across it.
    struct Mesh
    {
        std::vector<eng::Vec3> vertices;
        std::vector<eng::Vec2> uv;
        std::vector<int> triangles;
    };

    float BlockPixel = 72.0f; // cell pitch, hundredths of a world unit (the board's 0.72)
    float round = 7.0f;
    float lineWidth = 15.0f;
    float lineUVScale = 3.0f;
    const char* sprite = "board/outline";
    eng::Color color{1.0f, 1.0f, 1.0f, 1.0f};

    void SetBorderMesh(const std::vector<std::pair<int, int>>& points);
    [[nodiscard]] const Mesh& GetMesh() const { return m_mesh; }
    void Draw(eng::DrawContext& context) override;

    [[nodiscard]] static Mesh CreateBorderMesh(const std::vector<Point>& points, float blockSize, float radius,
                                               float width, float uvScale);
    static int ConnectedComponentLabeling(ListMeshInfo& grid, bool dir8);
    [[nodiscard]] static std::optional<std::vector<Point>> DetectingMarchingSquares(const ListMeshInfo& grid,
                                                                                    int label);
    [[nodiscard]] static int CheckMarchingSquare(const ListMeshInfo& grid, int x, int y, int label);
    [[nodiscard]] static std::vector<eng::Vec3> MakeRound(const std::vector<eng::Vec3>& points, float radius);
    [[nodiscard]] static Mesh CreateLineMesh(const std::vector<eng::Vec3>& points, float width, float uvScale,
                                             bool flipY, bool closed, bool isHole, LineOffset offset);
    // The strip cut where u passes a whole number, each piece's u brought into 0..1: the renderer's geometry has
    // no texture repeat. A piece reaches `overlap` (strip units) into the next one of its segment. Positions keep
    // the strip's space.
    static void SplitAtWholeU(const Mesh& mesh, std::vector<eng::Vertex>& vertices, std::vector<int>& indices,
                              float overlap = 0.0f);
    // The pixel size (length, width) the band's texture is rasterised at for one repeat, at this many output
    // pixels per world unit.
    [[nodiscard]] std::pair<int, int> BandPixels(float worldPixelsPerUnit) const;

private:
    Mesh m_mesh;
    std::vector<eng::Vertex> m_local; // the split strip, rows mirrored to the board's
    std::vector<int> m_indices;
    std::vector<eng::Vertex> m_frame; // reused each frame
    std::uint32_t m_texture = 0;
    int m_textureW = 0; // the size it was rasterised at
    int m_textureH = 0;
};

} // namespace m3
