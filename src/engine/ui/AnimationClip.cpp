/*
 * Turns a parsed JSON document into an AnimationClip, or into a message that says where the
 * document is wrong. FromJson reads the name and length first, because later messages quote the
 * name and events are checked against the length. It then hands each track to ReadTrack and reads
 * the events itself. Loading is all or nothing: the first failure ends it and no partial clip gets
 * out. Types are checked before values are fetched, so bad input ends in a message and not in a
 * json exception.
 */
#include "engine/ui/AnimationClip.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace eng
{

// ReadTrack sizes its keys by this width and Animator::Sample reads the same number of slots, so a
// new property has to be added in both places.
int AnimPropertyWidth(AnimProperty p)
{
    // With no default label, a compiler can warn when a new property has no case here.
    switch (p)
    {
    case AnimProperty::Position:
    case AnimProperty::Scale:
    case AnimProperty::Rotation:
        return 3;
    case AnimProperty::Color:
        return 4;
    case AnimProperty::Alpha:
    case AnimProperty::Active:
        return 1;
    case AnimProperty::AnchoredPosition:
    case AnimProperty::SizeDelta:
        return 2;
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return 1;
}

namespace
{

// Refuses misspelt optional keys, which would otherwise be ignored: "lop" instead of "loop" would
// load as a clip that does not loop. The value must be an object, as it.key() throws for array
// iterators.
bool OnlyKeys(const nlohmann::json& j, std::initializer_list<std::string_view> allowed, const std::string& where,
              std::string& error)
{
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
        {
            error = where + ": unknown key '" + it.key() + "'";
            return false;
        }
    return true;
}

// Writes path and property into out as it goes, so after a false return out may be half filled;
// FromJson drops it then.
bool ReadTrack(const nlohmann::json& j, const std::string& where, AnimationTrack& out, std::string& error)
{
    if (!j.is_object())
    {
        error = where + ": a track must be an object";
        return false;
    }
    if (!OnlyKeys(j, {"path", "property", "keys"}, where, error)) return false;
    // contains() has to come first: operator[] on a const json object is undefined for a missing
    // key.
    if (j.contains("path"))
    {
        if (!j["path"].is_string())
        {
            error = where + ": 'path' must be a text";
            return false;
        }
        out.path = j["path"].get<std::string>();
    }
    // A missing property, one that is not a text and an unknown name all become nullopt and share
    // the message below.
    const auto prop = j.contains("property") && j["property"].is_string()
                          ? AnimPropertyFromName(j["property"].get<std::string>())
                          : std::nullopt;
    if (!prop)
    {
        error = where + ": 'property' must be one of position, scale, rotation, color, alpha, active, "
                        "anchoredPosition, sizeDelta";
        return false;
    }
    out.property = *prop;
    const int width = AnimPropertyWidth(*prop);
    // An empty list is refused too, so a loaded track has at least one key to sample.
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
    {
        error = where + ": 'keys' must be a list of [time, values...]";
        return false;
    }
    std::vector<AnimationKey> keys;
    for (const nlohmann::json& k : j["keys"])
    {
        // The time takes the first place, so a position key has four numbers, as in [0.5, 10, 20,
        // 0], and an alpha key has two, as in [0.5, 1].
        if (!k.is_array() || static_cast<int>(k.size()) != width + 1 ||
            !std::all_of(k.begin(), k.end(), [](const nlohmann::json& v) { return v.is_number(); }))
        {
            error = where + ": each key is [time, " + std::to_string(width) + " number(s)]";
            return false;
        }
        AnimationKey key;
        key.time = k[0].get<float>();
        // If blended, keys of 0 at 0 s and 1 at 1 s would pass the 0.5 threshold in
        // Animator::Sample halfway and switch the object on half a second early.
        if (*prop == AnimProperty::Active) key.curve = KeyCurve::Stepped; // switches, never blends
        for (int i = 0; i < width; ++i)
            key.value[static_cast<std::size_t>(i)] = k[static_cast<std::size_t>(i + 1)].get<float>();
        // Equal times are allowed: 0, 1, 1 loads, while 0, 1, 0.5 fails.
        if (!keys.empty() && key.time < keys.back().time)
        {
            error = where + ": key times must not decrease";
            return false;
        }
        keys.push_back(key);
    }
    out.keys = Curve<std::array<float, 4>>(std::move(keys));
    return true;
}

} // namespace

std::optional<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j, std::string& error)
{
    if (!j.is_object())
    {
        error = "a clip must be an object";
        return std::nullopt;
    }
    if (!OnlyKeys(j, {"name", "length", "loop", "tracks", "events"}, "clip", error)) return std::nullopt;
    AnimationClip clip;
    if (j.contains("name"))
    {
        if (!j["name"].is_string())
        {
            error = "clip: 'name' must be a text";
            return std::nullopt;
        }
        clip.name = j["name"].get<std::string>();
    }
    // Prefix for the messages from here on, such as "clip 'open' track 2"; track and event numbers
    // count from 0.
    const std::string where = "clip '" + clip.name + "'";
    // Length is required, and 0 is valid: a clip that does not loop then counts as ended as soon
    // as it is entered.
    if (!j.contains("length") || !j["length"].is_number() || j["length"].get<float>() < 0.0f)
    {
        error = where + ": 'length' must be a number of seconds, 0 or more";
        return std::nullopt;
    }
    clip.length = j["length"].get<float>();
    if (j.contains("loop"))
    {
        if (!j["loop"].is_boolean())
        {
            error = where + ": 'loop' must be true or false";
            return std::nullopt;
        }
        clip.loop = j["loop"].get<bool>();
    }
    if (j.contains("tracks"))
    {
        if (!j["tracks"].is_array())
        {
            error = where + ": 'tracks' must be a list";
            return std::nullopt;
        }
        for (std::size_t i = 0; i < j["tracks"].size(); ++i)
        {
            AnimationTrack t;
            if (!ReadTrack(j["tracks"][i], where + " track " + std::to_string(i), t, error)) return std::nullopt;
            clip.tracks.push_back(std::move(t));
        }
    }
    if (j.contains("events"))
    {
        if (!j["events"].is_array())
        {
            error = where + ": 'events' must be a list";
            return std::nullopt;
        }
        for (std::size_t i = 0; i < j["events"].size(); ++i)
        {
            const nlohmann::json& e = j["events"][i];
            const std::string at = where + " event " + std::to_string(i);
            // A value that is not an object never reaches OnlyKeys, so an error still empty inside
            // the block means that case; for an unknown key OnlyKeys has already written the text.
            if (!e.is_object() || !OnlyKeys(e, {"time", "function", "argument"}, at, error))
            {
                if (error.empty()) error = at + ": an event must be an object";
                return std::nullopt;
            }
            if (!e.contains("time") || !e["time"].is_number() || !e.contains("function") || !e["function"].is_string())
            {
                error = at + ": needs a 'time' (number) and a 'function' (text)";
                return std::nullopt;
            }
            AnimationEvent ev;
            ev.time = e["time"].get<float>();
            ev.function = e["function"].get<std::string>();
            if (e.contains("argument"))
            {
                const nlohmann::json& a = e["argument"];
                // Handlers take text, so other JSON values are passed on in their written form: 3
                // becomes "3" and true becomes "true".
                ev.argument = a.is_string() ? a.get<std::string>() : a.dump();
            }
            // Both ends belong to the clip, so an event may sit exactly at its length.
            if (ev.time < 0.0f || ev.time > clip.length)
            {
                error = at + ": time " + std::to_string(ev.time) + " lies outside the clip";
                return std::nullopt;
            }
            clip.events.push_back(std::move(ev));
        }
        // Animator::FireRange stops at the first event past its range, so it needs them in time
        // order. The stable sort keeps events of equal time in the order they were written.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    return clip;
}

} // namespace eng
