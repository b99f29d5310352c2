// Loader of our skeleton format. Sections: reading helpers, bones, slots, skins, animations, lookups.
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"

namespace eng
{

namespace
{

constexpr std::string_view kTag = "Skeleton";
// Stands for "no lower limit" as the default of `lo`, and is the upper limit that `Number` itself
// rejects.
constexpr float kInf = std::numeric_limits<float>::infinity();

using Json = nlohmann::json;

// Collects the first error with a readable context; every later read becomes a no-op.
class Reader
{
public:
    [[nodiscard]] bool Failed() const { return m_error.has_value(); }
    // Dereferences the optional, so it may be called only after `Failed()` has returned true.
    [[nodiscard]] const SkeletonLoadError& Error() const { return *m_error; }
    [[nodiscard]] const std::string& Message() const { return m_message; }

    // Records only the first error. `FromJson` runs its readers one after another without checking
    // in between, and a later complaint must not hide the original cause.
    void Fail(SkeletonError code, std::string name, std::string message)
    {
        if (m_error) return;
        m_error = SkeletonLoadError{code, std::move(name)};
        m_message = std::move(message);
    }
    void BadValue(const std::string& where, std::string_view why)
    {
        // `where` serves twice: it becomes the error's name for the caller and the prefix of the
        // log text, as in "bones[3]: needs a name".
        Fail(SkeletonError::BadValue, where, where + ": " + std::string(why));
    }

    // An absent key leaves `out` as it was, so the caller's default stands. A present key must be
    // a number, so null is an error here, unlike in `String`. `lo` is inclusive: with 0 as the
    // limit, 0 passes and -0.5 fails.
    void Number(const Json& obj, const char* key, float& out, const std::string& where, float lo = -kInf)
    {
        if (Failed()) return;
        const auto it = obj.find(key);
        if (it == obj.end()) return;
        if (!it->is_number()) return BadValue(where, std::string("\"") + key + "\" expects a number");
        const float f = it->get<float>();
        // The test is negated as a whole because NaN fails every comparison. Written as `f < lo ||
        // f >= kInf` it would let NaN through into the transforms.
        if (!(f >= lo && f < kInf)) return BadValue(where, std::string("\"") + key + "\" is out of range");
        out = f;
    }
    void String(const Json& obj, const char* key, std::string& out, const std::string& where)
    {
        if (Failed()) return;
        const auto it = obj.find(key);
        // An explicit null counts as absent, so "attachment": null reads the same as leaving the
        // key out.
        if (it == obj.end() || it->is_null()) return;
        if (!it->is_string()) return BadValue(where, std::string("\"") + key + "\" expects a string");
        out = it->get<std::string>();
    }
    void ColorValue(const Json& obj, const char* key, Color& out, const std::string& where)
    {
        if (Failed()) return;
        const auto it = obj.find(key);
        if (it == obj.end()) return;
        if (!it->is_array() || it->size() < 3 || it->size() > 4)
            return BadValue(where, std::string("\"") + key + "\" expects [r, g, b] or [r, g, b, a]");
        // Alpha starts at 1, so a three-channel colour is opaque: [1, 0.5, 0] becomes (1, 0.5, 0,
        // 1). `out` is written only after every channel has passed, so a bad list never leaves a
        // half-read colour.
        float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (std::size_t i = 0; i < it->size(); ++i)
        {
            const Json& v = (*it)[i];
            if (!v.is_number() || v.get<float>() < 0.0f || v.get<float>() > 1.0f)
                return BadValue(where, std::string("\"") + key + "\" channels run from 0 to 1");
            c[i] = v.get<float>();
        }
        out = {c[0], c[1], c[2], c[3]};
    }
    // A missing, null or empty "curve" leaves `out` at the key's default; any other text must be
    // one of the two known names. `BadValue` therefore only fires for a name that was really
    // given.
    void Curve(const Json& obj, KeyCurve& out, const std::string& where)
    {
        std::string name;
        String(obj, "curve", name, where);
        if (Failed() || name.empty()) return;
        if (name == "linear")
            out = KeyCurve::Linear;
        else if (name == "stepped")
            out = KeyCurve::Stepped;
        else
            BadValue(where, "unknown curve \"" + name + "\"");
    }
    // The array under `key`, or null (absent); a non-array fails.
    const Json* List(const Json& obj, const char* key, const std::string& where)
    {
        if (Failed()) return nullptr;
        const auto it = obj.find(key);
        if (it == obj.end()) return nullptr;
        if (!it->is_array())
        {
            BadValue(where, std::string("\"") + key + "\" expects a list");
            return nullptr;
        }
        return &*it;
    }
    const Json* Object(const Json& obj, const char* key, const std::string& where)
    {
        if (Failed()) return nullptr;
        const auto it = obj.find(key);
        if (it == obj.end()) return nullptr;
        if (!it->is_object())
        {
            BadValue(where, std::string("\"") + key + "\" expects an object");
            return nullptr;
        }
        return &*it;
    }
    // Reads the keys of a timeline: each an object with "time" and whatever `read` takes from it. Timeline keys
    // must be in time order (a misordered curve is an authoring slip worth hearing about); events need not be.
    template <class K, class F>
    void Keys(const Json& obj, const char* key, std::vector<K>& out, const std::string& where, F read,
              bool isOrderRequired = true)
    {
        const Json* list = List(obj, key, where);
        if (!list) return;
        const std::string at = where + " " + key;
        for (const Json& k : *list)
        {
            if (!k.is_object()) return BadValue(at, "keys are objects");
            // A fresh value for each key, so fields that a key leaves out take their defaults and
            // not the values of the key before.
            K value{};
            Number(k, "time", value.time, at, 0.0f);
            // Runs even when the time was bad. That does no harm because the callbacks read
            // through this same Reader, whose reads do nothing after an error; the check below
            // then drops the key.
            read(k, value, at);
            if (Failed()) return;
            // Only a falling time is refused, so equal times are allowed: 0, 0.5, 0.5 passes,
            // while 0.5, 0.2 fails. The comparison is with the last accepted key, which is why
            // `out` should start empty.
            if (isOrderRequired && !out.empty() && value.time < out.back().time)
                return BadValue(at, "key times must not fall");
            out.push_back(std::move(value));
        }
    }

private:
    std::optional<SkeletonLoadError> m_error;
    std::string m_message;
};

// Fills `d.bones` in file order, so a bone's index is its position in the list. Slots and
// animations refer to bones by that index, which means the order must not change afterwards.
void ReadBones(Reader& r, const Json& json, SkeletonData& d)
{
    const Json* list = r.List(json, "bones", "skeleton");
    if (!list) return;
    for (std::size_t i = 0; i < list->size() && !r.Failed(); ++i)
    {
        const Json& b = (*list)[i];
        const std::string where = "bones[" + std::to_string(i) + "]";
        if (!b.is_object()) return r.BadValue(where, "expects an object");
        BoneData bone;
        r.String(b, "name", bone.name, where);
        // An empty name is refused here, and `ReadSlots` relies on it: a slot without a bone then
        // looks up "" and finds nothing.
        if (!r.Failed() && bone.name.empty()) return r.BadValue(where, "needs a name");
        const std::string at = "bone \"" + bone.name + "\"";
        // Searches only the bones accepted so far, since the current one is not yet in the list.
        // For the same reason a bone that names itself as parent is reported as an unknown parent.
        if (d.FindBone(bone.name) >= 0)
            return r.Fail(SkeletonError::DuplicateName, bone.name, "two bones are named \"" + bone.name + "\"");
        std::string parent;
        r.String(b, "parent", parent, at);
        // A missing, null or empty parent keeps the index at -1, which makes the bone a root.
        // Several roots are allowed.
        if (!parent.empty())
        {
            // Parents come first, so world transforms can be computed in list order and no cycle can exist.
            bone.parent = d.FindBone(parent);
            if (bone.parent < 0)
                return r.Fail(SkeletonError::UnknownParent, parent,
                              at + ": unknown parent \"" + parent + "\" (a parent must be listed before its child)");
        }
        r.Number(b, "x", bone.x, at);
        r.Number(b, "y", bone.y, at);
        r.Number(b, "rotation", bone.rotation, at);
        r.Number(b, "scaleX", bone.scaleX, at);
        r.Number(b, "scaleY", bone.scaleY, at);
        // A bone with a bad number still reaches this line, but the loop condition then ends the
        // reading and `FromJson` discards `d`.
        d.bones.push_back(std::move(bone));
    }
}

// Needs `ReadBones` to have run, because the bone name is turned into an index here. List order is
// kept, as it is also the drawing order.
void ReadSlots(Reader& r, const Json& json, SkeletonData& d)
{
    const Json* list = r.List(json, "slots", "skeleton");
    if (!list) return;
    for (std::size_t i = 0; i < list->size() && !r.Failed(); ++i)
    {
        const Json& s = (*list)[i];
        const std::string where = "slots[" + std::to_string(i) + "]";
        if (!s.is_object()) return r.BadValue(where, "expects an object");
        SlotData slot;
        std::string bone;
        r.String(s, "name", slot.name, where);
        r.String(s, "bone", bone, where);
        // Both strings must be known good before the lookups below; otherwise a "bone" of the
        // wrong type would go on as an empty name.
        if (r.Failed()) return;
        if (slot.name.empty()) return r.BadValue(where, "needs a name");
        const std::string at = "slot \"" + slot.name + "\"";
        if (d.FindSlot(slot.name) >= 0)
            return r.Fail(SkeletonError::DuplicateName, slot.name, "two slots are named \"" + slot.name + "\"");
        // "bone" is required: left out, it stays empty, matches no bone and is reported as an
        // unknown bone.
        slot.bone = d.FindBone(bone);
        if (slot.bone < 0) return r.Fail(SkeletonError::UnknownBone, bone, at + ": unknown bone \"" + bone + "\"");
        r.ColorValue(s, "color", slot.color, at);
        r.String(s, "attachment", slot.attachment, at);
        d.slots.push_back(std::move(slot));
    }
}

// "skins": {skin: {slot: {attachment name: {sprite, x, y, rotation, scaleX, scaleY, width, height, color}}}}
void ReadSkins(Reader& r, const Json& json, SkeletonData& d)
{
    const Json* skins = r.Object(json, "skins", "skeleton");
    if (!skins) return;
    // `nlohmann::json` keeps object members sorted by key, so skins and their attachments are
    // numbered in name order, not in the order of the file.
    for (const auto& [skinName, slots] : skins->items())
    {
        const std::string at = "skin \"" + skinName + "\"";
        if (!slots.is_object()) return r.BadValue(at, "expects an object of slots");
        Skin skin(skinName);
        for (const auto& [slotName, entries] : slots.items())
        {
            const int slot = d.FindSlot(slotName);
            if (slot < 0)
                return r.Fail(SkeletonError::UnknownSlot, slotName, at + ": unknown slot \"" + slotName + "\"");
            if (!entries.is_object()) return r.BadValue(at, "slot \"" + slotName + "\" expects an object");
            for (const auto& [name, a] : entries.items())
            {
                const std::string where = at + " attachment \"" + name + "\"";
                if (!a.is_object()) return r.BadValue(where, "expects an object");
                AttachmentData att;
                r.String(a, "sprite", att.sprite, where);
                r.Number(a, "x", att.x, where);
                r.Number(a, "y", att.y, where);
                r.Number(a, "rotation", att.rotation, where);
                r.Number(a, "scaleX", att.scaleX, where);
                r.Number(a, "scaleY", att.scaleY, where);
                // Sizes may be zero but not negative. Mirroring is done with a negative scale,
                // which has no lower limit.
                r.Number(a, "width", att.width, where, 0.0f);
                r.Number(a, "height", att.height, where, 0.0f);
                r.ColorValue(a, "color", att.color, where);
                // Checked before the entry is added, so a skin never points to an attachment that
                // was only partly read.
                if (r.Failed()) return;
                // The index is the list's size before the append, so this must come before the
                // `push_back`: with 4 attachments stored, the new one gets index 4.
                skin.Add(slot, name, static_cast<int>(d.attachments.size()));
                d.attachments.push_back(std::move(att));
            }
        }
        d.skins.push_back(std::move(skin));
    }
}

void ReadVec2(Reader& r, const Json& k, Vec2Key& v, const std::string& at, float defaultValue)
{
    // The default is the value that changes nothing: 0 for translate, 1 for scale. A key that
    // gives only "x": 2 reads as (2, 0) for translate and (2, 1) for scale.
    v.value.x = v.value.y = defaultValue;
    r.Number(k, "x", v.value.x, at);
    r.Number(k, "y", v.value.y, at);
    r.Curve(k, v.curve, at);
}

// Builds the animation in a local and appends it only at the very end, after all reads have
// succeeded. Bones and slots must be loaded, because timelines store indices in place of names.
void ReadAnimation(Reader& r, const std::string& name, const Json& a, SkeletonData& d)
{
    const std::string at = "animation \"" + name + "\"";
    if (!a.is_object()) return r.BadValue(at, "expects an object");
    SkeletonAnimation anim;
    anim.name = name;
    // The latest key time over all timelines and events, gathered through `seen`. An animation
    // without keys ends with 0.
    float lastKey = 0.0f;
    auto seen = [&](float t) { lastKey = std::max(lastKey, t); };

    if (const Json* bones = r.Object(a, "bones", at))
        for (const auto& [boneName, tl] : bones->items())
        {
            BoneTimeline timeline;
            timeline.bone = d.FindBone(boneName);
            if (timeline.bone < 0)
                return r.Fail(SkeletonError::UnknownBone, boneName, at + ": unknown bone \"" + boneName + "\"");
            const std::string where = at + " bone \"" + boneName + "\"";
            if (!tl.is_object()) return r.BadValue(where, "expects an object");
            std::vector<Vec2Key> translate, scale;
            std::vector<FloatKey> rotate;
            r.Keys(tl, "translate", translate, where,
                   [&](const Json& k, Vec2Key& v, const std::string& w) { ReadVec2(r, k, v, w, 0.0f); });
            r.Keys(tl, "scale", scale, where,
                   [&](const Json& k, Vec2Key& v, const std::string& w) { ReadVec2(r, k, v, w, 1.0f); });
            r.Keys(tl, "rotate", rotate, where,
                   [&](const Json& k, FloatKey& v, const std::string& w)
                   {
                       r.Number(k, "angle", v.value, w);
                       r.Curve(k, v.curve, w);
                   });
            if (r.Failed()) return;
            // The times have to be gathered now, because the vectors are moved into the curves
            // below and are not to be read after that.
            for (auto& k : translate)
                seen(k.time);
            for (auto& k : scale)
                seen(k.time);
            for (auto& k : rotate)
                seen(k.time);
            timeline.translate = Curve<Vec2>(std::move(translate));
            timeline.scale = Curve<Vec2>(std::move(scale));
            timeline.rotate = Curve<float>(std::move(rotate));
            anim.bones.push_back(std::move(timeline));
        }

    if (const Json* slots = r.Object(a, "slots", at))
        for (const auto& [slotName, tl] : slots->items())
        {
            SlotTimeline timeline;
            timeline.slot = d.FindSlot(slotName);
            if (timeline.slot < 0)
                return r.Fail(SkeletonError::UnknownSlot, slotName, at + ": unknown slot \"" + slotName + "\"");
            const std::string where = at + " slot \"" + slotName + "\"";
            if (!tl.is_object()) return r.BadValue(where, "expects an object");
            std::vector<ColorKey> color;
            r.Keys(tl, "color", color, where,
                   [&](const Json& k, ColorKey& v, const std::string& w)
                   {
                       r.ColorValue(k, "color", v.value, w);
                       r.Curve(k, v.curve, w);
                   });
            // Attachment names cannot be blended, so these keys stay a plain list instead of a
            // Curve. A missing or null "name" gives an empty string, which hides the slot from
            // that time on.
            r.Keys(tl, "attachment", timeline.attachment, where,
                   [&](const Json& k, AttachmentKey& v, const std::string& w) { r.String(k, "name", v.name, w); });
            if (r.Failed()) return;
            for (auto& k : color)
                seen(k.time);
            timeline.color = Curve<Color>(std::move(color));
            for (auto& k : timeline.attachment)
                seen(k.time);
            anim.slots.push_back(std::move(timeline));
        }

    r.Keys(
        a, "events", anim.events, at,
        [&](const Json& k, SkeletonEventData& e, const std::string& w)
        {
            r.String(k, "name", e.name, w);
            float i = 0.0f;
            r.Number(k, "int", i, w);
            // "int" is read as a float so that it gets the same checks as other numbers; the cast
            // cuts off the fraction, so 2.9 becomes 2.
            e.intValue = static_cast<int>(i);
            r.Number(k, "float", e.floatValue, w);
            r.String(k, "string", e.stringValue, w);
        },
        false);
    // Events may be written in any order, so they are sorted here. The sort is stable: two events
    // at 0.5 keep the order in which the file lists them.
    std::stable_sort(anim.events.begin(), anim.events.end(), [](auto& x, auto& y) { return x.time < y.time; });
    for (auto& e : anim.events)
        seen(e.time);

    // The last key's time goes in first as the fallback, and a given "duration" overwrites it:
    // keys ending at 1.2 with "duration": 2 give 2. In the reverse order the given value would be
    // lost.
    anim.duration = lastKey;
    r.Number(a, "duration", anim.duration, at, 0.0f);
    if (r.Failed()) return;
    d.animations.push_back(std::move(anim));
}

} // namespace

// Only turns text into JSON and leaves all checks of the content to `FromJson`, so both ways in
// share the same rules.
Result<SkeletonData, SkeletonLoadError> SkeletonData::FromJsonText(std::string_view text)
{
    Json json;
    std::string error;
    if (!ParseJson(text, json, error))
    {
        LogWarn(kTag, "skeleton: the JSON does not parse (" + error + ")");
        return Result<SkeletonData, SkeletonLoadError>::Fail({SkeletonError::BadJson, {}});
    }
    return FromJson(json);
}

// The order of the readers is fixed: slots look up bones, skins look up slots, and animations look
// up both. No reader runs its work after an error, and the partly filled `d` never leaves this
// function.
Result<SkeletonData, SkeletonLoadError> SkeletonData::FromJson(const nlohmann::json& json)
{
    if (!json.is_object())
    {
        LogWarn(kTag, "skeleton: expected a JSON object");
        return Result<SkeletonData, SkeletonLoadError>::Fail({SkeletonError::BadJson, {}});
    }
    SkeletonData d;
    Reader r;
    ReadBones(r, json, d);
    // A missing "bones" key and an empty list both end up here, since `ReadBones` accepts either
    // without an error.
    if (!r.Failed() && d.bones.empty()) r.BadValue("skeleton", "needs at least one bone");
    ReadSlots(r, json, d);
    ReadSkins(r, json, d);
    if (const Json* animations = r.Object(json, "animations", "skeleton"))
        for (const auto& [name, a] : animations->items())
        {
            if (r.Failed()) break;
            ReadAnimation(r, name, a, d);
        }
    if (r.Failed())
    {
        // The one place where a content error is logged. The caller gets the code and the name;
        // the full sentence goes only to the log.
        LogWarn(kTag, "skeleton: " + r.Message());
        return Result<SkeletonData, SkeletonLoadError>::Fail(r.Error());
    }
    return d;
}

// A linear search that also works on half-loaded data, which the readers use to check names while
// the list is still growing.
int SkeletonData::FindBone(std::string_view name) const
{
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlot(std::string_view name) const
{
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer refers to an element of `skins`, so adding or removing skins can leave it dangling.
const Skin* SkeletonData::FindSkin(std::string_view name) const
{
    for (const Skin& s : skins)
        if (s.Name() == name) return &s;
    return nullptr;
}

const SkeletonAnimation* SkeletonData::FindAnimation(std::string_view name) const
{
    for (const SkeletonAnimation& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

// Returns a view of the entry's own string, not of the argument, so the result stays valid after
// the caller's `name` is gone. The slot must match too; the first skin in list order that has the
// pair supplies the copy.
std::string_view SkeletonData::InternAttachmentName(int slot, std::string_view name) const
{
    for (const Skin& s : skins)
        for (const Skin::Entry& e : s.Entries())
            if (e.slot == slot && e.name == name) return e.name;
    return {};
}

} // namespace eng
