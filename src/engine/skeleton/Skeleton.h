#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/skeleton/Skin.h"

namespace eng
{

class SkeletonData;

// A 2D affine map p' = (a·x + b·y + x0, c·x + d·y + y0): a bone's world transform or the skeleton's placement.
struct SkeletonAffine
{
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float x = 0.0f;
    float y = 0.0f;

    [[nodiscard]] Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + x, c * p.x + d * p.y + y}; }
    [[nodiscard]] float Rotation() const;                                              // degrees of the local x axis
    friend SkeletonAffine operator*(const SkeletonAffine& l, const SkeletonAffine& r); // l after r
    [[nodiscard]] static SkeletonAffine Trs(float x, float y, float rotation, float scaleX, float scaleY);
};

// Where the whole skeleton is drawn.
struct SkeletonTransform
{
    Vec2 position;
    Vec2 scale{1.0f, 1.0f}; // a negative x mirrors
    float rotation = 0.0f;  // degrees, counter-clockwise
};

struct BonePose
{
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

struct SlotState
{
    Color color;
    std::string_view attachment; // points into the skeleton's data; empty = nothing shown
};

// A copy of a skeleton's current geometry, one part per drawn attachment (indices relative to the part's first
// vertex, as DrawList::AddMesh takes them). The buffers keep their capacity between copies.
struct SkeletonMesh
{
    struct Part
    {
        TextureId texture = 0;
        std::uint32_t firstVertex = 0;
        std::uint32_t vertexCount = 0;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::vector<Part> parts;

    void Clear()
    {
        vertices.clear();
        indices.clear();
        parts.clear();
    }
    void SetColor(Color color); // one flat colour for every vertex (a silhouette-like copy)
    void Draw(DrawList& list, DrawSpace space, float z, std::uint32_t tag = 0) const; // one command per part
};

// One posed instance of a skeleton: bone poses, slot colours and attachments, a skin and an overall colour.
class Skeleton final
{
public:
    using TextureResolver = std::function<TextureId(std::string_view spriteName)>;

    explicit Skeleton(const SkeletonData& data); // data is borrowed; it must outlive the skeleton
    [[nodiscard]] const SkeletonData& Data() const { return m_data; }

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose(); // setup colours and attachments

    // Skins. Attachments are looked up in the current skin, then in the data's "default" skin.
    [[nodiscard]] bool HasSkin(std::string_view name) const;
    bool SetSkin(std::string_view name);                           // false (logged) and unchanged when unknown
    bool SetCombinedSkin(std::span<const std::string_view> names); // the union; false (logged) when any is unknown
    bool AddSkin(std::string_view name);                           // adds a named skin into the current one
    void SetSkin(Skin skin);                                       // a skin the caller built
    [[nodiscard]] const Skin& CurrentSkin() const { return m_skin; }

    void SetColor(Color color) { m_color = color; }
    [[nodiscard]] Color GetColor() const { return m_color; }

    [[nodiscard]] int FindBone(std::string_view name) const; // -1 when absent
    [[nodiscard]] int FindSlot(std::string_view name) const; // -1 when absent
    [[nodiscard]] BonePose& Bone(int index) { return m_bones[static_cast<std::size_t>(index)]; }
    [[nodiscard]] const BonePose& Bone(int index) const { return m_bones[static_cast<std::size_t>(index)]; }
    [[nodiscard]] SlotState& Slot(int index) { return m_slots[static_cast<std::size_t>(index)]; }
    [[nodiscard]] const SlotState& Slot(int index) const { return m_slots[static_cast<std::size_t>(index)]; }
    // Shows a named attachment (one some skin has for the slot) or nothing (empty name); false when unknown.
    bool SetAttachment(int slot, std::string_view name);

    void UpdateWorldTransform(); // bone world transforms from the local poses, in skeleton space
    [[nodiscard]] const SkeletonAffine& BoneWorld(int index) const { return m_world[static_cast<std::size_t>(index)]; }

    void SetDrawSpace(DrawSpace space) { m_space = space; } // World unless the skeleton sits on a UI canvas
    // Sprites are resolved lazily, once per attachment, through this callback.
    void SetTextureResolver(TextureResolver resolver);
    // Poses the bones and submits one quad per slot whose attachment is shown and not fully transparent.
    void Draw(DrawList& list, const SkeletonTransform& transform, float z, std::uint32_t tag = 0);
    // The same geometry into the caller's buffers (cleared first), for effects that copy the look.
    void CopyGeometry(SkeletonMesh& out, const SkeletonTransform& transform);

private:
    // Calls emit(texture, corners, colour) for each visible attachment, back to front.
    template <class F> void ForEachQuad(const SkeletonTransform& transform, F&& emit);
    [[nodiscard]] int FindAttachment(int slot, std::string_view name) const;
    [[nodiscard]] TextureId TextureOf(int attachment);

    const SkeletonData& m_data;
    Skin m_skin;
    Color m_color;
    DrawSpace m_space = DrawSpace::World;
    std::vector<BonePose> m_bones;
    std::vector<SkeletonAffine> m_world;
    std::vector<SlotState> m_slots;
    TextureResolver m_resolver;
    std::vector<TextureId> m_textures;      // per attachment of the data
    std::vector<std::uint8_t> m_isResolved; // per attachment of the data
};

} // namespace eng
