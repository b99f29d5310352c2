#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/skeleton/Skin.h"

namespace eng
{

struct BoneData
{
    std::string name;
    int parent = -1; // index of an earlier bone; -1 for a root
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f; // degrees, counter-clockwise
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};

// Slots are drawn in list order, the first one at the back.
struct SlotData
{
    std::string name;
    int bone = 0;
    Color color;
    std::string attachment; // the setup attachment's name; empty = nothing shown
};

// A sprite placed on a slot's bone: a width × height quad centred on (x, y) of the bone, turned and scaled.
struct AttachmentData
{
    std::string sprite;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float width = 1.0f;
    float height = 1.0f;
    Color color;
};

// Timeline keys: translate and scale keys hold a Vec2, rotate keys an angle, colour keys a Color; each key's curve
// says whether it leads linearly or stepped into the next.
using Vec2Key = CurveKey<Vec2>;
using FloatKey = CurveKey<float>;
using ColorKey = CurveKey<Color>;

struct AttachmentKey
{
    float time = 0.0f;
    std::string name; // empty hides the slot
};

// Keys are relative to the setup pose: translate and rotate add to it, scale multiplies it.
struct BoneTimeline
{
    int bone = 0;
    Curve<Vec2> translate;
    Curve<float> rotate; // degrees, interpolated as written (0 to 360 is one full turn)
    Curve<Vec2> scale;
};

// Slot keys replace the setup values.
struct SlotTimeline
{
    int slot = 0;
    Curve<Color> color;
    std::vector<AttachmentKey> attachment;
};

struct SkeletonEventData
{
    float time = 0.0f;
    std::string name;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

struct SkeletonAnimation
{
    std::string name;
    float duration = 0.0f; // the given duration, else the last key's time
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
    std::vector<SkeletonEventData> events; // sorted by time
};

enum class SkeletonError : std::uint8_t
{
    BadJson,       // not JSON, or not an object where one is needed
    BadValue,      // a wrong type or an impossible number
    DuplicateName, // two bones, slots or animations of one name
    UnknownBone,
    UnknownParent, // also a parent listed after its child
    UnknownSlot,
};

struct SkeletonLoadError
{
    SkeletonError code = SkeletonError::BadJson;
    std::string name; // the unknown or doubled name; for a bad value, where it sits; empty for bad JSON
};

// A skeleton as authored: read-only once loaded and shared by every Skeleton and AnimationState made from it,
// which borrow it (keep it alive and in place while they live).
class SkeletonData
{
public:
    static constexpr std::string_view kDefaultSkin = "default";

    // Loads our JSON format. Any error logs one warning naming what is wrong and returns it; nothing throws.
    [[nodiscard]] static Result<SkeletonData, SkeletonLoadError> FromJsonText(std::string_view text);
    [[nodiscard]] static Result<SkeletonData, SkeletonLoadError> FromJson(const nlohmann::json& json);

    [[nodiscard]] int FindBone(std::string_view name) const;                           // -1 when absent
    [[nodiscard]] int FindSlot(std::string_view name) const;                           // -1 when absent
    [[nodiscard]] const Skin* FindSkin(std::string_view name) const;                   // null when absent
    [[nodiscard]] const SkeletonAnimation* FindAnimation(std::string_view name) const; // null when absent
    [[nodiscard]] const Skin* DefaultSkin() const { return FindSkin(kDefaultSkin); }   // null when absent
    // The data's own copy of an attachment name used by `slot` in some skin; empty when no skin has it.
    [[nodiscard]] std::string_view InternAttachmentName(int slot, std::string_view name) const;

    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<AttachmentData> attachments;
    std::vector<Skin> skins;
    std::vector<SkeletonAnimation> animations;
};

} // namespace eng
