#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace eng
{

using TextureId = std::uint32_t; // 0 = none (drawn as a plain coloured shape)

enum class DrawSpace : std::uint8_t
{
    World, // world units through the world camera (y up)
    Ui,    // canvas units through the UI camera (y up, origin at the canvas centre)
};

struct Vertex
{
    Vec2 pos; // in the command's space
    Color color;
    Vec2 uv; // texture coordinates 0..1
};

// One draw call. Smaller z is nearer to the viewer and drawn later; equal z keeps submission (sibling) order.
struct DrawCommand
{
    TextureId texture = 0;
    DrawSpace space = DrawSpace::World;
    float z = 0.0f;
    std::uint32_t order = 0; // submission order, set by DrawList
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool hasClip = false; // clip rectangle in the command's space
    Rect clip;
    bool masked = false;   // hidden wherever a mask of its space lies nearer than it (see DrawMask)
    std::uint32_t tag = 0; // free for the submitter (tests count draws by tag)
};

// A rectangle that hides the masked draws behind it, as a quad written only to a depth buffer would: a masked
// command whose z is greater (farther) than the mask's is not drawn where the two overlap. The order of masks
// and draws does not matter, and unmasked draws ignore masks.
struct DrawMask
{
    DrawSpace space = DrawSpace::World;
    Rect rect; // in its space: x, y = the lower-left corner
    float z = 0.0f;
};

// The frame's geometry. Buffers keep their capacity between frames, so a steady frame allocates nothing.
class DrawList
{
public:
    void Clear()
    {
        m_commands.clear();
        m_vertices.clear();
        m_indices.clear();
        m_masks.clear();
        m_maskedDraws = false;
    }
    void AddMask(const DrawMask& mask) { m_masks.push_back(mask); }
    [[nodiscard]] const std::vector<DrawMask>& Masks() const { return m_masks; }
    // Commands added while this is on are masked (the scene sets it for the objects marked maskable).
    void SetMaskedDraws(bool on) { m_maskedDraws = on; }
    [[nodiscard]] bool MaskedDraws() const { return m_maskedDraws; }
    // A quad from four corners in order bottom-left, bottom-right, top-right, top-left; uv spans the texture rect.
    DrawCommand& AddQuad(TextureId texture, DrawSpace space, float z, const Vec2 (&corners)[4], Color color,
                         Rect uv = {0.0f, 0.0f, 1.0f, 1.0f})
    {
        const Vertex v[4] = {{corners[0], color, {uv.x, uv.y + uv.h}},
                             {corners[1], color, {uv.x + uv.w, uv.y + uv.h}},
                             {corners[2], color, {uv.x + uv.w, uv.y}},
                             {corners[3], color, {uv.x, uv.y}}};
        static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
        return AddMesh(texture, space, z, v, kIdx);
    }
    DrawCommand& AddMesh(TextureId texture, DrawSpace space, float z, std::span<const Vertex> vertices,
                         std::span<const int> indices)
    {
        DrawCommand& c = m_commands.emplace_back();
        c.texture = texture;
        c.space = space;
        c.z = z;
        c.masked = m_maskedDraws;
        c.order = static_cast<std::uint32_t>(m_commands.size() - 1);
        c.firstVertex = static_cast<std::uint32_t>(m_vertices.size());
        c.vertexCount = static_cast<std::uint32_t>(vertices.size());
        c.firstIndex = static_cast<std::uint32_t>(m_indices.size());
        c.indexCount = static_cast<std::uint32_t>(indices.size());
        m_vertices.insert(m_vertices.end(), vertices.begin(), vertices.end());
        m_indices.insert(m_indices.end(), indices.begin(), indices.end());
        return c;
    }
    [[nodiscard]] const std::vector<DrawCommand>& Commands() const { return m_commands; }
    [[nodiscard]] std::vector<DrawCommand>& Commands() { return m_commands; }
    [[nodiscard]] const std::vector<Vertex>& Vertices() const { return m_vertices; }
    // The vertices a command added, to finish them in place (a mesh copied in once, then moved and tinted).
    [[nodiscard]] std::span<Vertex> VerticesOf(const DrawCommand& c)
    {
        return std::span<Vertex>(m_vertices).subspan(c.firstVertex, c.vertexCount);
    }
    [[nodiscard]] const std::vector<int>& Indices() const { return m_indices; } // relative to firstVertex

private:
    std::vector<DrawCommand> m_commands;
    std::vector<Vertex> m_vertices;
    std::vector<int> m_indices;
    std::vector<DrawMask> m_masks;
    bool m_maskedDraws = false;
};

} // namespace eng
