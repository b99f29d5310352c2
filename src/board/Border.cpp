/*
 * Builds the textured band around the board's tiles and draws it. SetBorderMesh starts the build:
 * CreateBorderMesh marks the tiles in a grid, labels connected cells, walks each label's edge by
 * marching squares, rounds the corners and lays a strip along the loop, then does the same for
 * enclosed gaps. SplitAtWholeU cuts the strips into pieces for the renderer. Draw transforms the
 * stored pieces and keeps the texture at the right size, so changed size fields alter the geometry
 * only after another SetBorderMesh call.
 */
#include "board/Border.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace m3
{
namespace
{

eng::Vec3 Sub(eng::Vec3 a, eng::Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
eng::Vec3 Add(eng::Vec3 a, eng::Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
eng::Vec3 Mul(eng::Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Len(eng::Vec3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
float Dot(eng::Vec3 a, eng::Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A vector of length 1e-5 or less gives zero instead of a division by almost nothing; MakeRound
// tests for that zero.
eng::Vec3 Unit(eng::Vec3 a)
{
    const float l = Len(a);
    return l > 1e-5f ? Mul(a, 1.0f / l) : eng::Vec3{};
}
eng::Vec3 Side(eng::Vec3 d) { return Unit({-d.y, d.x, 0.0f}); } // (0, 0, -1) x d

constexpr float kCutOverlap = 0.015f; // world units: a little over a pixel at the board's size

} // namespace

Border::MeshInfo* Border::ListMeshInfo::Item(int x, int y)
{
    if (x < 0 || x > maxX || y < minY || y > maxY) return nullptr;
    // Rows start at minY and hold maxX + 1 cells: with minY = 2 and maxX = 4, cell (1, 3) is index
    // 1 * 5 + 1 = 6.
    return &cells[static_cast<std::size_t>((y - minY) * (maxX + 1) + x)];
}

const Border::MeshInfo* Border::ListMeshInfo::Item(int x, int y) const
{
    return const_cast<ListMeshInfo*>(this)->Item(x, y);
}

// The first pass gives a cell the lowest label among its visited neighbours and records which
// labels touch; the last one swaps each label for the lowest in its set. Labels must be 0 on
// entry. The result is the highest label left, not a count, since merged labels leave gaps.
int Border::ConnectedComponentLabeling(ListMeshInfo& grid, bool dir8)
{
    std::map<int, std::set<int>> table;
    int next = 1;
    for (MeshInfo& c : grid.cells)
    {
        if (!c.Exist) continue;
        std::set<int> seen;
        auto look = [&](int x, int y)
        {
            if (const MeshInfo* n = grid.Item(x, y); n && n->Label != 0) seen.insert(n->Label);
        };
        // Cells come row by row, so the neighbours above and to the left are labelled already; the
        // others will look back at this cell.
        look(c.x, c.y - 1);
        look(c.x - 1, c.y);
        if (dir8)
        {
            look(c.x + 1, c.y - 1);
            look(c.x - 1, c.y - 1);
        }
        if (seen.empty())
        {
            c.Label = next;
            table[next] = {next};
            ++next;
            continue;
        }
        c.Label = *seen.begin();
        for (int l : seen)
            table[l].insert(seen.begin(), seen.end());
    }
    // Passes on links made through a third label. If 1 and 3 touch and 2 and 3 touch, the set of 3
    // is {1, 2, 3}; handing it to 2 lets label 2 become 1.
    for (auto& [k, entry] : table)
        for (int j : std::set<int>(entry))
            if (j != k) table[j].insert(entry.begin(), entry.end());
    int highest = 0;
    for (MeshInfo& c : grid.cells)
        if (c.Label != 0)
        {
            c.Label = *table[c.Label].begin();
            highest = std::max(highest, c.Label);
        }
    return highest;
}

// Packs the four cells around a corner point into bits: 1 for (x, y), 2 for (x + 1, y), 4 for (x +
// 1, y + 1), 8 for (x, y + 1). Cells outside the grid count as unset, so an outline can run along
// the grid's rim.
int Border::CheckMarchingSquare(const ListMeshInfo& grid, int x, int y, int label)
{
    auto set = [&](int cx, int cy)
    {
        const MeshInfo* c = grid.Item(cx, cy);
        return c && c->Exist && c->Label == label;
    };
    return (set(x, y) ? 1 : 0) | (set(x + 1, y) ? 2 : 0) | (set(x + 1, y + 1) ? 4 : 0) | (set(x, y + 1) ? 8 : 0);
}

// Walks a label's outline from corner to corner until it is back at the start, which is stored
// again as the last point. The lone cell (0, 0) gives (-1, -1), (0, -1), (0, 0), (-1, 0), (-1,
// -1). A label that no cell carries gives nullopt, so callers may try labels lost in a merge.
std::optional<std::vector<Border::Point>> Border::DetectingMarchingSquares(const ListMeshInfo& grid, int label)
{
    const auto first = std::find_if(grid.cells.begin(), grid.cells.end(),
                                    [label](const MeshInfo& c) { return c.Exist && c.Label == label; });
    if (first == grid.cells.end()) return std::nullopt;
    // In row order no cell of this label comes before the first one, so the other three cells of
    // this square are unset: the case is 4 and the walk sets off to the right.
    const Point s{first->x - 1, first->y - 1};
    const int startCase = CheckMarchingSquare(grid, s.x, s.y, label);
    if (startCase == 0 || startCase == 15) return std::nullopt;
    enum class Move
    {
        None,
        Left,
        Up,
        Right,
        Down
    };
    std::vector<Point> trace{s};
    Point p = s;
    Move last = Move::None;
    // A closed walk visits each grid point at most four times; more means the grid is not what the walk expects.
    const std::size_t limit = 4 * (grid.cells.size() + 2 * static_cast<std::size_t>(grid.maxX + grid.maxY) + 8);
    do
    {
        Move m = Move::None;
        switch (CheckMarchingSquare(grid, p.x, p.y, label))
        {
        case 1:
        case 3:
        case 7:
            m = Move::Left;
            break;
        case 2:
        case 6:
        case 14:
            m = Move::Up;
            break;
        case 4:
        case 12:
        case 13:
            m = Move::Right;
            break;
        case 8:
        case 9:
        case 11:
            m = Move::Down;
            break;
        // Two cells touch only at this corner, so the square alone does not tell the way. Coming
        // Down turns Right and coming Up turns Left, which leads across to the other cell and
        // keeps both in one loop.
        case 5:
            m = last == Move::Down ? Move::Right : Move::Left;
            break;
        case 10:
            m = last == Move::Left ? Move::Down : Move::Up;
            break;
        default:
            return std::nullopt; // 0 or 15: no edge here
        }
        if (m == Move::Left) --p.x;
        if (m == Move::Right) ++p.x;
        if (m == Move::Up) --p.y;
        if (m == Move::Down) ++p.y;
        last = m;
        trace.push_back(p);
        if (trace.size() > limit) return std::nullopt;
    } while (!(p == s));
    return trace;
}

// Replaces each right-angled corner of a closed loop with three points. For r = 0.07 and a corner
// at (0, 0) with neighbours towards (-1, 0) and (0, 1), they are (-0.07, 0), (-0.021, 0.021) and
// (0, 0.07). Keep r under half the distance between points, or the cuts of two adjacent corners
// overlap.
std::vector<eng::Vec3> Border::MakeRound(const std::vector<eng::Vec3>& points, float r)
{
    std::vector<eng::Vec3> out;
    const std::size_t n = points.size();
    if (n < 3) return points;
    std::size_t firstRounded = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        if (i == n - 1)
        {
            out.push_back(out[firstRounded]); // the loop stays closed
            break;
        }
        const eng::Vec3 p = points[i];
        // The last point repeats the first, so the one before point 0 is n - 2.
        const eng::Vec3 prev = points[i == 0 ? n - 2 : i - 1];
        const eng::Vec3 next = points[i + 1];
        const eng::Vec3 dPrev = Unit(Sub(prev, p));
        const eng::Vec3 dNext = Unit(Sub(next, p));
        // A dot product near 0 means a right angle; a straight run gives -1 and passes through.
        // The length tests exclude coinciding points, whose zero direction would give 0 as well.
        if (std::fabs(Dot(dPrev, dNext)) < 0.1f && Len(dPrev) > 0.0f && Len(dNext) > 0.0f)
        {
            out.push_back(Add(p, Mul(dPrev, r)));
            out.push_back(Add(p, Mul(Add(dPrev, dNext), r * 0.3f)));
            out.push_back(Add(p, Mul(dNext, r)));
        }
        else
            out.push_back(p);
    }
    return out;
}

// Point k owns vertices 2k and 2k + 1, one on each edge of the band, so n points make n - 1 quads.
// SplitAtWholeU depends on this vertex and index order.
Border::Mesh Border::CreateLineMesh(const std::vector<eng::Vec3>& p, float w, float uvScale, bool flipY, bool closed,
                                    bool isHole, LineOffset offset)
{
    Mesh mesh;
    const std::size_t n = p.size();
    if (n < 2) return mesh;
    for (std::size_t k = 0; k + 1 < n; ++k)
    {
        const int a = static_cast<int>(2 * k);
        mesh.triangles.insert(mesh.triangles.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    std::vector<float> dist(n, 0.0f);
    for (std::size_t k = 1; k < n; ++k)
        dist[k] = dist[k - 1] + Len(Sub(p[k], p[k - 1]));
    const float total = dist[n - 1];
    // Rounding the length gives a whole number of repeats when uvScale is whole, so the pattern
    // meets itself where the loop closes. A length of 2.75 at scale 3 gives 3 * 3 = 9 repeats. A
    // length under 0.5 gives none, and SplitAtWholeU then drops the strip.
    const float repeats = std::round(total) * uvScale;
    eng::Vec3 prevSide = closed ? Side(Sub(p[n - 1], p[n - 2])) : eng::Vec3{};
    for (std::size_t k = 0; k < n; ++k)
    {
        // On a closed line the last point lies on the first, so p[1] continues the loop. With
        // prevSide seeded from the last segment, both ends get the same miter and the band closes
        // without a notch.
        const eng::Vec3 d = k + 1 < n ? Sub(p[k + 1], p[k]) : Sub(p[1], p[k]);
        const eng::Vec3 s = Side(d);
        const eng::Vec3 m = Unit(Add(prevSide, s));
        const float u = total > 1e-6f ? dist[k] * repeats / total : 0.0f;
        eng::Vec3 v0, v1;
        if (offset == LineOffset::Centered)
        {
            // sin of the angle between the direction and the miter; near zero (a reversal) keeps half the width.
            const eng::Vec3 du = Unit(d);
            const float c = std::clamp(Dot(du, m), -1.0f, 1.0f);
            const float sinA = std::sqrt(std::max(0.0f, 1.0f - c * c));
            // Dividing by the sine lengthens the miter so that the band keeps its width across a
            // bend. For w = 0.15 at a right angle the sine is 0.707 and the offset 0.106 instead
            // of 0.075.
            const eng::Vec3 o = Mul(m, sinA > 1e-3f ? (w * 0.5f) / sinA : w * 0.5f);
            v0 = Sub(p[k], o);
            v1 = Add(p[k], o);
            // The walk keeps the labelled cells on the v1 side. For a hole those are the gap, so
            // the swap keeps v1 towards the tiles and the texture the same way round on both kinds
            // of outline.
            if (isHole) std::swap(v0, v1);
        }
        else if (offset == LineOffset::Inner)
        {
            v0 = Sub(p[k], Mul(m, w));
            v1 = p[k];
        }
        else
        {
            v0 = p[k];
            v1 = Add(p[k], Mul(m, w));
        }
        mesh.vertices.push_back(v0);
        mesh.vertices.push_back(v1);
        mesh.uv.push_back({u, flipY ? 1.0f : 0.0f});
        mesh.uv.push_back({u, flipY ? 0.0f : 1.0f});
        prevSide = s;
    }
    return mesh;
}

// Labels one grid twice: tiles, joined diagonally too, then gaps, joined only along their sides.
// The difference matters where two tiles meet at a corner: a diagonal link between gaps would let
// a hole leak out there.
Border::Mesh Border::CreateBorderMesh(const std::vector<Point>& points, float blockSize, float radius, float width,
                                      float uvScale)
{
    Mesh all;
    if (points.empty()) return all; // no playfield, no outline
    ListMeshInfo grid;
    grid.minY = points[0].y;
    grid.maxY = points[0].y;
    grid.maxX = points[0].x;
    for (const Point& pt : points)
    {
        if (pt.x < 0 || pt.y < 0) continue;
        grid.minY = std::min(grid.minY, pt.y);
        grid.maxY = std::max(grid.maxY, pt.y);
        grid.maxX = std::max(grid.maxX, pt.x);
    }
    for (int y = grid.minY; y <= grid.maxY; ++y)
        for (int x = 0; x <= grid.maxX; ++x)
            grid.cells.push_back({x, y, false, 0});
    auto mark = [&](bool exist)
    {
        for (const Point& pt : points)
            if (MeshInfo* c = grid.Item(pt.x, pt.y)) c->Exist = exist;
    };
    const float h = blockSize * 0.5f;
    auto strip = [&](const std::vector<Point>& trace, bool isHole)
    {
        std::vector<eng::Vec3> loop;
        loop.reserve(trace.size());
        // Cell (0, 0) is centred on the origin and corner g lies half a block past the centre of
        // cell g. With blocks of 0.72, corner -1 is at -0.36 and corner 0 at 0.36.
        for (const Point& g : trace)
            loop.push_back({h + blockSize * static_cast<float>(g.x), h + blockSize * static_cast<float>(g.y), 0.0f});
        const Mesh m =
            CreateLineMesh(MakeRound(loop, radius), width, uvScale, false, true, isHole, LineOffset::Centered);
        // Each strip numbers its vertices from 0, so its indices move up by the count already
        // stored, taken before the insert.
        const int base = static_cast<int>(all.vertices.size());
        all.vertices.insert(all.vertices.end(), m.vertices.begin(), m.vertices.end());
        all.uv.insert(all.uv.end(), m.uv.begin(), m.uv.end());
        for (int t : m.triangles)
            all.triangles.push_back(base + t);
    };
    mark(true);
    const int groups = ConnectedComponentLabeling(grid, true);
    for (int label = 1; label <= groups; ++label)
        if (auto trace = DetectingMarchingSquares(grid, label)) strip(*trace, false);

    // The labelling looks at a neighbour's Label, not at Exist, so labels left on tiles would join
    // up with the gaps. Clear them before the second run.
    for (MeshInfo& c : grid.cells)
    {
        c.Label = 0;
        c.Exist = true;
    }
    mark(false);
    const int holes = ConnectedComponentLabeling(grid, false);
    std::set<int> kept;
    for (int l = 1; l <= holes; ++l)
        kept.insert(l);
    // A gap that reaches the grid's rim is open to the outside and gets no outline of its own.
    // Tiles have label 0 here, which is not in kept.
    for (const MeshInfo& c : grid.cells)
        if (c.x == 0 || c.x == grid.maxX || c.y == grid.minY || c.y == grid.maxY) kept.erase(c.Label);
    for (int label : kept)
        if (auto trace = DetectingMarchingSquares(grid, label)) strip(*trace, true);
    return all;
}

// A segment with u from 0.8 to 2.3 becomes three pieces, with u 0.8 to 1, 0 to 1 and 0 to 0.3.
// Pieces share no vertices, because u must jump from 1 back to 0 at a cut.
void Border::SplitAtWholeU(const Mesh& mesh, std::vector<eng::Vertex>& vertices, std::vector<int>& indices,
                           float overlap)
{
    vertices.clear();
    indices.clear();
    const eng::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    auto lerp = [](eng::Vec3 a, eng::Vec3 b, float t) {
        return eng::Vec2{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    };
    // Each quad of the strip is (2k, 2k+1) to (2k+2, 2k+3), the triangles of one segment.
    for (std::size_t t = 0; t + 5 < mesh.triangles.size(); t += 6)
    {
        const auto a = static_cast<std::size_t>(mesh.triangles[t]);
        const eng::Vec3 a0 = mesh.vertices[a], a1 = mesh.vertices[a + 1];
        const eng::Vec3 b0 = mesh.vertices[a + 2], b1 = mesh.vertices[a + 3];
        const float u0 = mesh.uv[a].x, u1 = mesh.uv[a + 2].x;
        const float v0 = mesh.uv[a].y, v1 = mesh.uv[a + 1].y;
        if (!(u1 > u0)) continue; // a zero-length segment draws nothing
        const float length = std::hypot(b0.x - a0.x, b0.y - a0.y) + 1e-6f;
        float from = u0;
        while (from < u1 - 1e-5f)
        {
            // The small offset counts a start just under a whole number as that number, so
            // rounding errors make no sliver pieces.
            const float base = std::floor(from + 1e-5f);
            const float to = std::min(u1, base + 1.0f);
            const float ta = (from - u0) / (u1 - u0);
            // A cut inside a segment overlaps the next piece a little: a rasteriser that turns an upright piece
            // into a whole-pixel rectangle would otherwise leave a gap there, a stripe across the band.
            const float tb = std::min(1.0f, (to - u0) / (u1 - u0) + (to < u1 ? overlap / length : 0.0f));
            const float ua = from - base, ub = to - base;
            const int i = static_cast<int>(vertices.size());
            vertices.push_back({lerp(a0, b0, ta), white, {ua, v0}});
            vertices.push_back({lerp(a1, b1, ta), white, {ua, v1}});
            vertices.push_back({lerp(a0, b0, tb), white, {ub, v0}});
            vertices.push_back({lerp(a1, b1, tb), white, {ub, v1}});
            indices.insert(indices.end(), {i, i + 1, i + 2, i + 1, i + 3, i + 2});
            // The next piece starts at the cut itself, not at the end of the overlap, so the
            // overlaps do not add up.
            from = to;
        }
    }
}

// Size fields are in hundredths of a world unit, so 72 becomes 0.72; lineUVScale goes in unscaled.
// An empty list leaves no vertices, and Draw then returns at once.
void Border::SetBorderMesh(const std::vector<std::pair<int, int>>& points)
{
    std::vector<Point> list;
    list.reserve(points.size());
    for (const auto& [x, y] : points)
        if (std::find(list.begin(), list.end(), Point{x, y}) == list.end()) list.push_back({x, y});
    m_mesh = CreateBorderMesh(list, BlockPixel * 0.01f, round * 0.01f, lineWidth * 0.01f, lineUVScale);
    SplitAtWholeU(m_mesh, m_local, m_indices, kCutOverlap);
    for (eng::Vertex& v : m_local)
        v.pos.y = -v.pos.y; // traced rows grow upward; the board's rows grow downward
    // Draw adds one entry per local vertex, so this reserve spares it from growing the buffer.
    m_frame.reserve(m_local.size());
}

// At 100 pixels per unit, the default 1/3 by 0.15 band gives 33 by 15 pixels. At 10 both sides are
// raised to the minimum of 4.
std::pair<int, int> Border::BandPixels(float worldPixelsPerUnit) const
{
    // One texel per output pixel: a repeat of the band (1 / lineUVScale long, lineWidth wide) rasterised at the
    // size it is drawn, so its pattern is neither squeezed nor thinned into stripes by the filter.
    const float repeat = lineUVScale > 0.0f ? 1.0f / lineUVScale : 1.0f;
    const auto px = [&](float units)
    { return std::clamp(static_cast<int>(std::lround(units * worldPixelsPerUnit)), 4, 1024); };
    return {px(repeat), px(lineWidth * 0.01f)};
}

void Border::Draw(eng::DrawContext& context)
{
    if (m_local.empty()) return;
    const auto m = GetObject().WorldMatrix();
    if (context.texture)
    {
        // Rotation does not change this length. The one factor serves both texture sides, which
        // suits an object scaled uniformly.
        const float scale = std::hypot(m.m[0][0], m.m[1][0]);
        const auto [w, h] = BandPixels(context.worldPixelsPerUnit * context.pixelScale * scale);
        // Asks for a new texture only when the pixel size changes or there is no handle yet, not
        // on each frame.
        if (w != m_textureW || h != m_textureH || m_texture == 0)
        {
            m_texture = context.texture(sprite, w, h);
            m_textureW = w;
            m_textureH = h;
        }
    }
    // Each piece's u spans 0..1; a rasteriser that maps u = 1 one texel past the edge would read the next row
    // there and draw a stripe across the band at every cut. Half a texel in from both edges nothing is lost.
    const float inset = m_textureW > 0 ? 0.5f / static_cast<float>(m_textureW) : 0.0f;
    m_frame.clear();
    for (const eng::Vertex& v : m_local)
    {
        const eng::Vec3 p = m.Apply({v.pos.x, v.pos.y, 0.0f});
        // The colour is read here on each draw, so a change shows without a rebuild. For a texture
        // 33 pixels long the inset is 0.015, and u runs from 0.015 to 0.985.
        m_frame.push_back({{p.x, p.y}, color, {inset + v.uv.x * (1.0f - 2.0f * inset), v.uv.y}});
    }
    context.list.AddMesh(m_texture, eng::DrawSpace::World, m.t.z, m_frame, m_indices);
}

} // namespace m3
