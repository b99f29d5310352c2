/*
 * Turns a skeleton's local pose into coloured, textured quads. Callers such as
 * AnimationState::Apply write the bone and slot arrays; Draw and CopyGeometry then both go through
 * ForEachQuad, which refreshes the bone world transforms, looks up each slot's attachment and
 * hands over its corners, so a copy matches what is drawn. Slots store attachment names rather
 * than indices, so changing the skin changes the picture without touching the pose. The bone, slot
 * and texture arrays run parallel to those in SkeletonData, which is only read here.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonData.h"

namespace eng
{

namespace
{

constexpr std::string_view kTag = "Skeleton";
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

Color Multiply(Color l, Color r) { return {l.r * r.r, l.g * r.g, l.b * r.b, l.a * r.a}; }

} // namespace

// Measures where the local x axis ends up, within -180 to 180 degrees. A negative x scale
// therefore reads as a half turn.
float SkeletonAffine::Rotation() const { return std::atan2(c, a) / kDegToRad; }

// The linear part of l also acts on r's offset before l's own offset is added, so swapping the
// operands gives a different transform.
SkeletonAffine operator*(const SkeletonAffine& l, const SkeletonAffine& r)
{
    return {l.a * r.a + l.b * r.c, l.a * r.b + l.b * r.d,       l.c * r.a + l.d * r.c,
            l.c * r.b + l.d * r.d, l.a * r.x + l.b * r.y + l.x, l.c * r.x + l.d * r.y + l.y};
}

// Scales first, then rotates, then moves. With rotation 90 and scaleX 2, the point (1, 0) lands at
// (x, y + 2).
SkeletonAffine SkeletonAffine::Trs(float x, float y, float rotation, float scaleX, float scaleY)
{
    const float cs = std::cos(rotation * kDegToRad);
    const float sn = std::sin(rotation * kDegToRad);
    return {cs * scaleX, -sn * scaleY, sn * scaleX, cs * scaleY, x, y};
}

void SkeletonMesh::SetColor(Color color)
{
    for (Vertex& v : vertices)
        v.color = color;
}

void SkeletonMesh::Draw(DrawList& list, DrawSpace space, float z, std::uint32_t tag) const
{
    // Each part gets its own slice of the vertices because its indices count from 0 within the
    // part; with the full array, every part would use the first one's vertices.
    for (const Part& p : parts)
        list.AddMesh(p.texture, space, z, std::span(vertices).subspan(p.firstVertex, p.vertexCount),
                     std::span(indices).subspan(p.firstIndex, p.indexCount))
            .tag = tag;
}

// Array sizes are taken from the data once, so its bones, slots and attachments must be complete
// by now. The two calls in the body make BoneWorld valid from the start.
Skeleton::Skeleton(const SkeletonData& data)
    : m_data(data), m_bones(data.bones.size()), m_world(data.bones.size()), m_slots(data.slots.size()),
      m_textures(data.attachments.size(), 0), m_isResolved(data.attachments.size(), 0)
{
    SetToSetupPose();
    UpdateWorldTransform();
}

void Skeleton::SetToSetupPose()
{
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose()
{
    for (std::size_t i = 0; i < m_bones.size(); ++i)
    {
        const BoneData& b = m_data.bones[i];
        m_bones[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
    }
}

// Overwrites attachments chosen with SetAttachment as well. The skin and the overall colour are
// kept.
void Skeleton::SetSlotsToSetupPose()
{
    for (std::size_t i = 0; i < m_slots.size(); ++i)
    {
        const SlotData& s = m_data.slots[i];
        m_slots[i] = {s.color, s.attachment};
    }
}

bool Skeleton::HasSkin(std::string_view name) const { return m_data.FindSkin(name) != nullptr; }

bool Skeleton::SetSkin(std::string_view name)
{
    const Skin* skin = m_data.FindSkin(name);
    if (!skin)
    {
        LogWarn(kTag, "unknown skin \"" + std::string(name) + "\"");
        return false;
    }
    // A copy, so a later AddSkin extends this skeleton's skin and leaves the shared data alone.
    m_skin = *skin;
    return true;
}

bool Skeleton::SetCombinedSkin(std::span<const std::string_view> names)
{
    // All names are checked before anything changes, so a failure keeps the current skin. It also
    // lets the second loop dereference FindSkin without a test. An empty list leaves an empty
    // skin, and lookups then fall to the default one.
    for (std::string_view name : names)
        if (!m_data.FindSkin(name))
        {
            LogWarn(kTag, "unknown skin \"" + std::string(name) + "\" in a combined skin");
            return false;
        }
    // Built in place, so a piece that changes colour reuses the storage of its last skin.
    m_skin.Clear();
    for (std::string_view name : names)
    {
        m_skin.AddSkin(*m_data.FindSkin(name));
        m_skin.AppendName(name);
    }
    return true;
}

bool Skeleton::AddSkin(std::string_view name)
{
    const Skin* skin = m_data.FindSkin(name);
    if (!skin)
    {
        LogWarn(kTag, "unknown skin \"" + std::string(name) + "\"");
        return false;
    }
    m_skin.AddSkin(*skin);
    m_skin.AppendName(name);
    return true;
}

void Skeleton::SetSkin(Skin skin) { m_skin = std::move(skin); }

int Skeleton::FindBone(std::string_view name) const { return m_data.FindBone(name); }

int Skeleton::FindSlot(std::string_view name) const { return m_data.FindSlot(name); }

bool Skeleton::SetAttachment(int slot, std::string_view name)
{
    // A bad slot is refused without a log, so the -1 of a failed FindSlot can be passed straight
    // in.
    if (slot < 0 || static_cast<std::size_t>(slot) >= m_slots.size()) return false;
    if (name.empty())
    {
        m_slots[static_cast<std::size_t>(slot)].attachment = {};
        return true;
    }
    // The slot keeps only a view, so it must point at the data's own string and not at the
    // caller's, which may be gone by the next draw. The name may belong to a skin that is not in
    // use; ForEachQuad then draws nothing for the slot.
    const std::string_view interned = m_data.InternAttachmentName(slot, name);
    if (interned.empty())
    {
        LogWarn(kTag, "no skin has attachment \"" + std::string(name) + "\" for slot \"" +
                          m_data.slots[static_cast<std::size_t>(slot)].name + "\"");
        return false;
    }
    m_slots[static_cast<std::size_t>(slot)].attachment = interned;
    return true;
}

// One forward pass is enough because parents come first. Changes to a BonePose do not show in
// BoneWorld until this runs.
void Skeleton::UpdateWorldTransform()
{
    for (std::size_t i = 0; i < m_bones.size(); ++i)
    {
        const BonePose& p = m_bones[i];
        const SkeletonAffine local = SkeletonAffine::Trs(p.x, p.y, p.rotation, p.scaleX, p.scaleY);
        const int parent = m_data.bones[i].parent; // always an earlier bone, so already up to date
        m_world[i] = parent < 0 ? local : m_world[static_cast<std::size_t>(parent)] * local;
    }
}

void Skeleton::SetTextureResolver(TextureResolver resolver)
{
    m_resolver = std::move(resolver);
    // Clearing the flags is enough: TextureOf does not read an old id while its flag is 0.
    std::fill(m_isResolved.begin(), m_isResolved.end(), 0);
}

// The fallback is decided per slot and name, so a skin that covers only some slots takes the rest
// from the default skin. -1 means neither has it.
int Skeleton::FindAttachment(int slot, std::string_view name) const
{
    const int found = m_skin.Find(slot, name);
    if (found >= 0) return found;
    const Skin* fallback = m_data.DefaultSkin();
    return fallback ? fallback->Find(slot, name) : -1;
}

// A separate flag is needed because 0 is also a possible result. A sprite that resolved to 0 is
// not asked for again until SetTextureResolver is called.
TextureId Skeleton::TextureOf(int attachment)
{
    const auto i = static_cast<std::size_t>(attachment);
    if (!m_isResolved[i])
    {
        const std::string& sprite = m_data.attachments[i].sprite;
        m_textures[i] = (m_resolver && !sprite.empty()) ? m_resolver(sprite) : 0;
        m_isResolved[i] = 1;
    }
    return m_textures[i];
}

template <class F> void Skeleton::ForEachQuad(const SkeletonTransform& transform, F&& emit)
{
    UpdateWorldTransform();
    const SkeletonAffine root = SkeletonAffine::Trs(transform.position.x, transform.position.y, transform.rotation,
                                                    transform.scale.x, transform.scale.y);
    for (std::size_t s = 0; s < m_slots.size(); ++s)
    {
        const SlotState& slot = m_slots[s];
        if (slot.attachment.empty()) continue;
        const int index = FindAttachment(static_cast<int>(s), slot.attachment);
        if (index < 0) continue;
        const AttachmentData& att = m_data.attachments[static_cast<std::size_t>(index)];
        const Color color = Multiply(Multiply(m_color, slot.color), att.color);
        // Tested on the product, so zero alpha in the skeleton, the slot or the attachment is
        // enough to hide it, and its texture is not resolved.
        if (color.a <= 0.0f) continue;
        // Read from right to left: attachment to bone, bone to skeleton, skeleton to its
        // placement.
        const SkeletonAffine m = root * m_world[static_cast<std::size_t>(m_data.slots[s].bone)] *
                                 SkeletonAffine::Trs(att.x, att.y, att.rotation, att.scaleX, att.scaleY);
        // The attachment's origin is its centre, so a width of 10 spans -5 to 5 before the
        // transform.
        const float hw = att.width * 0.5f;
        const float hh = att.height * 0.5f;
        const Vec2 corners[4] = {m.Apply({-hw, -hh}), m.Apply({hw, -hh}), m.Apply({hw, hh}), m.Apply({-hw, hh})};
        emit(TextureOf(index), corners, color);
    }
}

void Skeleton::Draw(DrawList& list, const SkeletonTransform& transform, float z, std::uint32_t tag)
{
    ForEachQuad(transform, [&](TextureId texture, const Vec2(&corners)[4], Color color)
                { list.AddQuad(texture, m_space, z, corners, color).tag = tag; });
}

void Skeleton::CopyGeometry(SkeletonMesh& out, const SkeletonTransform& transform)
{
    out.Clear();
    ForEachQuad(transform,
                [&](TextureId texture, const Vec2(&corners)[4], Color color)
                {
                    SkeletonMesh::Part part;
                    part.texture = texture;
                    // The starts are read before anything is appended. For the third quad they are
                    // vertex 8 and index 12.
                    part.firstVertex = static_cast<std::uint32_t>(out.vertices.size());
                    part.vertexCount = 4;
                    part.firstIndex = static_cast<std::uint32_t>(out.indices.size());
                    part.indexCount = 6;
                    // Same corner order and texture mapping as DrawList::AddQuad.
                    out.vertices.push_back({corners[0], color, {0.0f, 1.0f}});
                    out.vertices.push_back({corners[1], color, {1.0f, 1.0f}});
                    out.vertices.push_back({corners[2], color, {1.0f, 0.0f}});
                    out.vertices.push_back({corners[3], color, {0.0f, 0.0f}});
                    // Two triangles sharing the diagonal from corner 0 to corner 2. The numbers
                    // are not shifted by firstVertex, as SkeletonMesh::Draw passes each part's
                    // vertices separately.
                    for (int i : {0, 1, 2, 0, 2, 3})
                        out.indices.push_back(i);
                    out.parts.push_back(part);
                });
}

} // namespace eng
