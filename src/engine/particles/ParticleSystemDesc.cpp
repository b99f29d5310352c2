/*
 * Builds a ParticleSystemDesc from JSON, checking types, names and ranges on the way. FromJsonText
 * parses the text and passes the result to FromJson, which starts from the defaults and fills the
 * fields through a single Reader. The Reader does not stop at a bad value: it keeps the first
 * error, later reads carry on, and FromJson tests for failure once at the end. A partly filled
 * desc is therefore never returned, and the order of the reads decides which error is logged.
 */
#include "engine/particles/ParticleSystemDesc.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/JsonParse.h"
#include "engine/core/Log.h"

namespace eng
{

namespace
{

constexpr std::string_view kTag = "Particles";
// Serves as an open bound: comparing against it lets any ordinary number through.
constexpr float kInf = std::numeric_limits<float>::infinity();

using Json = nlohmann::json;

// Matching is exact, including case. A new enum value needs a row here and a larger array size, or
// its name is rejected as unknown.
constexpr std::array<std::pair<ParticleShapeType, std::string_view>, 4> kShapeNames{{
    {ParticleShapeType::Point, "Point"},
    {ParticleShapeType::Circle, "Circle"},
    {ParticleShapeType::Cone, "Cone"},
    {ParticleShapeType::Box, "Box"},
}};
constexpr std::array<std::pair<ParticleSpace, std::string_view>, 2> kSpaceNames{{
    {ParticleSpace::Local, "Local"},
    {ParticleSpace::World, "World"},
}};
constexpr std::array<std::pair<ParticleFrameMode, std::string_view>, 3> kFrameModeNames{{
    {ParticleFrameMode::Constant, "Constant"},
    {ParticleFrameMode::RandomBetween, "RandomBetween"},
    {ParticleFrameMode::Curve, "Curve"},
}};

// Searches the table in order and returns nullopt when no row matches, leaving the caller to
// decide whether that is an error.
template <class E, std::size_t N>
std::optional<E> FromName(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view name)
{
    for (auto [value, text] : table)
        if (text == name) return value;
    return std::nullopt;
}

// Walks one object and remembers the first bad key, so the caller logs exactly one line.
class Reader
{
public:
    // An empty message stands for success; this holds because Fail writes at least the quotes
    // around the key.
    [[nodiscard]] bool Failed() const { return !m_error.empty(); }
    [[nodiscard]] const std::string& Error() const { return m_error; }

    // Later calls change nothing, so a follow-on error cannot hide the first. It returns void,
    // which lets the readers report and leave in one statement with return Fail(...).
    void Fail(std::string key, std::string_view why)
    {
        if (m_error.empty()) m_error = "\"" + std::move(key) + "\": " + std::string(why);
    }

    // A number in [lo, hi]; absent keeps `out`.
    void Number(const Json& obj, const char* key, float& out, float lo = -kInf, float hi = kInf)
    {
        const auto it = obj.find(key);
        if (it == obj.end()) return;
        ReadNumber(*it, key, out, lo, hi);
    }
    void ReadNumber(const Json& v, const std::string& key, float& out, float lo, float hi)
    {
        if (!v.is_number()) return Fail(key, "expected a number");
        const float f = v.get<float>();
        // Both bounds are inclusive, and the negated test also rejects NaN. On failure out keeps
        // the value it had.
        if (!(f >= lo && f <= hi)) return Fail(key, "out of range");
        out = f;
    }
    void Int(const Json& obj, const char* key, int& out, int lo, int hi)
    {
        const auto it = obj.find(key);
        if (it == obj.end()) return;
        // A number written as 2.0 is a floating-point value to the JSON library, so it is refused
        // here although it is whole.
        if (!it->is_number_integer()) return Fail(key, "expected an integer");
        // The value is read at 64 bits and compared before it is narrowed: 5000000000 is reported
        // as out of range instead of wrapping into some valid int.
        const auto i = it->get<std::int64_t>();
        if (i < lo || i > hi) return Fail(key, "out of range");
        out = static_cast<int>(i);
    }
    void Bool(const Json& obj, const char* key, bool& out)
    {
        const auto it = obj.find(key);
        if (it == obj.end()) return;
        if (!it->is_boolean()) return Fail(key, "expected true or false");
        out = it->get<bool>();
    }
    void String(const Json& obj, const char* key, std::string& out)
    {
        const auto it = obj.find(key);
        if (it == obj.end()) return;
        if (!it->is_string()) return Fail(key, "expected a string");
        out = it->get<std::string>();
    }
    // The table is tied to the type of out, so passing the table of another enum does not compile.
    template <class E, std::size_t N>
    void Enum(const Json& obj, const char* key, E& out, const std::array<std::pair<E, std::string_view>, N>& table)
    {
        const auto it = obj.find(key);
        if (it == obj.end()) return;
        if (!it->is_string()) return Fail(key, "expected a name");
        const auto value = FromName(table, it->get<std::string>());
        if (!value) return Fail(key, "unknown name \"" + it->get<std::string>() + "\"");
        out = *value;
    }
    // A number (constant) or {"min": a, "max": b}.
    void Range(const Json& obj, const char* key, ParticleRange& out, float lo = -kInf)
    {
        const auto it = obj.find(key);
        if (it == obj.end()) return;
        if (it->is_number())
        {
            // A rejected number leaves f at 0 and out becomes {0, 0}, but the recorded error makes
            // FromJson discard the whole desc.
            float f = 0.0f;
            ReadNumber(*it, key, f, lo, kInf);
            out = {f, f};
            return;
        }
        if (!it->is_object()) return Fail(key, "expected a number or {min, max}");
        // Starting from the current value lets one bound be left out. With a default of {1, 1},
        // {"max": 3} gives 1 to 3, while {"min": 2} alone fails, as the max of 1 lies below it.
        ParticleRange r = out;
        Number(*it, "min", r.min, lo);
        Number(*it, "max", r.max, lo);
        if (!Failed() && r.max < r.min) return Fail(key, "max below min");
        out = r;
    }
    // [r, g, b] or [r, g, b, a], channels 0..1.
    void ReadColor(const Json& v, const std::string& key, Color& out)
    {
        if (!v.is_array() || v.size() < 3 || v.size() > 4) return Fail(key, "expected [r, g, b] or [r, g, b, a]");
        // Alpha starts at 1, so a colour of three channels is opaque: [1, 0.5, 0] becomes {1, 0.5,
        // 0, 1}.
        float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (std::size_t i = 0; i < v.size(); ++i)
            ReadNumber(v[i], key, c[i], 0.0f, 1.0f);
        out = {c[0], c[1], c[2], c[3]};
    }
    // A colour (fixed) or {"min": colour, "max": colour} (random blend).
    void ColorRange(const Json& obj, const char* key, ParticleColorRange& out)
    {
        const auto it = obj.find(key);
        if (it == obj.end()) return;
        if (it->is_array())
        {
            Color c;
            ReadColor(*it, key, c);
            out = {c, c, false};
            return;
        }
        // Unlike Range, both ends are required. The checks run left to right, so the at() calls
        // below, which throw on a missing key, are reached only when both exist.
        if (!it->is_object() || !it->contains("min") || !it->contains("max"))
            return Fail(key, "expected a colour or {min, max}");
        ReadColor(it->at("min"), key, out.min);
        ReadColor(it->at("max"), key, out.max);
        out.isRandom = true;
    }
    // [{"time": t, "value": v}, ...] with times in 0..1, sorted.
    void Curve(const Json& obj, const char* key, ParticleCurve& out)
    {
        const auto it = obj.find(key);
        if (it == obj.end()) return;
        if (!it->is_array()) return Fail(key, "expected a list of keys");
        // Keys are gathered in a local list, so an early return on a malformed entry leaves out as
        // it was.
        std::vector<ParticleCurve::Key> keys;
        for (const Json& k : *it)
        {
            if (!k.is_object()) return Fail(key, "expected {time, value}");
            ParticleCurve::Key c;
            // A key without a value counts as 1, which in sizeOverLifetime means the full start
            // size.
            c.value = 1.0f;
            Number(k, "time", c.time, 0.0f, 1.0f);
            Number(k, "value", c.value);
            keys.push_back(c);
        }
        // Keys out of order are an error and are not sorted here. Two neighbours with the same
        // time pass, as in 0, 0.5, 0.5, 1.
        if (!std::is_sorted(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.time < b.time; }))
            Fail(key, "key times must rise");
        out = ParticleCurve(std::move(keys));
    }
    void Gradient(const Json& obj, const char* key, ParticleGradient& out)
    {
        const auto it = obj.find(key);
        if (it == obj.end()) return;
        if (!it->is_array()) return Fail(key, "expected a list of keys");
        std::vector<ParticleGradient::Key> keys;
        for (const Json& k : *it)
        {
            // The colour is required, since at() below would throw without it, while the time may
            // be left out.
            if (!k.is_object() || !k.contains("color")) return Fail(key, "expected {time, color}");
            ParticleGradient::Key g;
            Number(k, "time", g.time, 0.0f, 1.0f);
            ReadColor(k.at("color"), key, g.value);
            keys.push_back(g);
        }
        if (!std::is_sorted(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.time < b.time; }))
            Fail(key, "key times must rise");
        out = ParticleGradient(std::move(keys));
    }

private:
    std::string m_error;
};

} // namespace

// The public lookups read the same tables as Reader::Enum, so they accept exactly the names that
// FromJson does.
std::optional<ParticleShapeType> ParticleShapeTypeFromName(std::string_view name)
{
    return FromName(kShapeNames, name);
}
std::optional<ParticleSpace> ParticleSpaceFromName(std::string_view name) { return FromName(kSpaceNames, name); }
std::optional<ParticleFrameMode> ParticleFrameModeFromName(std::string_view name)
{
    return FromName(kFrameModeNames, name);
}

Result<ParticleSystemDesc, ParticleDescError> ParticleSystemDesc::FromJsonText(std::string_view text)
{
    Json json;
    std::string error;
    // Text that does not parse gives BadJson with the parser's own message; errors in the content
    // are left to FromJson.
    if (!ParseJson(text, json, error))
    {
        LogWarn(kTag, "particle system: the JSON does not parse (" + error + ")");
        return Result<ParticleSystemDesc, ParticleDescError>::Fail(ParticleDescError::BadJson);
    }
    return FromJson(json);
}

Result<ParticleSystemDesc, ParticleDescError> ParticleSystemDesc::FromJson(const nlohmann::json& json)
{
    // Valid JSON of another kind, such as a list or a number, also counts as BadJson; BadValue is
    // kept for errors inside the object.
    if (!json.is_object())
    {
        LogWarn(kTag, "particle system: expected a JSON object");
        return Result<ParticleSystemDesc, ParticleDescError>::Fail(ParticleDescError::BadJson);
    }
    ParticleSystemDesc d;
    Reader r;
    r.Number(json, "duration", d.duration, 0.0f);
    // Number's lower bound is inclusive, so a duration of 0 gets past it and needs this test. The
    // ParticleSystem constructor raises such a value instead, for descs that were built in code.
    if (!r.Failed() && d.duration <= 0.0f) r.Fail("duration", "must be above 0");
    r.Bool(json, "loop", d.loop);
    r.Number(json, "startDelay", d.startDelay, 0.0f);
    // A lifetime of 0 is allowed; such a particle dies the first time it is aged.
    r.Range(json, "startLifetime", d.startLifetime, 0.0f);
    // No lower bound is given, so a negative speed is accepted and sends particles against their
    // shape's direction.
    r.Range(json, "startSpeed", d.startSpeed);
    r.Range(json, "startSize", d.startSize, 0.0f);
    r.Range(json, "startRotation", d.startRotation);
    r.ColorRange(json, "startColor", d.startColor);
    r.Number(json, "gravity", d.gravity);
    r.Number(json, "rateOverTime", d.rateOverTime, 0.0f);
    if (const auto it = json.find("bursts"); it != json.end())
    {
        if (!it->is_array())
            r.Fail("bursts", "expected a list");
        else
            for (const Json& b : *it)
            {
                // A wrong entry type ends the loop, since nothing can be read from it. A bad
                // number inside an entry only records the error, and the loop goes on.
                if (!b.is_object())
                {
                    r.Fail("bursts", "expected {time, count}");
                    break;
                }
                ParticleBurst burst;
                r.Number(b, "time", burst.time, 0.0f);
                r.Int(b, "count", burst.count, 0, 100000);
                d.bursts.push_back(burst);
            }
        // Unlike curve keys, bursts may be listed in any order. The stable sort keeps bursts of
        // the same time as they stand in the JSON.
        std::stable_sort(d.bursts.begin(), d.bursts.end(), [](auto& a, auto& b) { return a.time < b.time; });
    }
    if (const auto it = json.find("shape"); it != json.end())
    {
        if (!it->is_object())
            r.Fail("shape", "expected an object");
        else
        {
            // All shape fields are read and checked whatever the type is, so a bad angle fails
            // even a Box, which does not use it.
            r.Enum(*it, "type", d.shape.type, kShapeNames);
            r.Number(*it, "radius", d.shape.radius, 0.0f);
            // The angle is measured to either side of +y, so 180 already covers the full circle.
            r.Number(*it, "angle", d.shape.angle, 0.0f, 180.0f);
            if (const auto box = it->find("boxSize"); box != it->end())
            {
                // The length is checked before the elements are indexed, because indexing past the
                // end of a const JSON array is undefined.
                if (!box->is_array() || box->size() != 2)
                    r.Fail("boxSize", "expected [width, height]");
                else
                {
                    r.ReadNumber((*box)[0], "boxSize", d.shape.boxSize.x, 0.0f, kInf);
                    r.ReadNumber((*box)[1], "boxSize", d.shape.boxSize.y, 0.0f, kInf);
                }
            }
        }
    }
    r.Gradient(json, "colorOverLifetime", d.colorOverLifetime);
    r.Curve(json, "sizeOverLifetime", d.sizeOverLifetime);
    r.Range(json, "rotationSpeed", d.rotationSpeed);
    if (const auto it = json.find("textureSheet"); it != json.end())
    {
        if (!it->is_object())
            r.Fail("textureSheet", "expected an object");
        else
        {
            ParticleSheet& s = d.textureSheet;
            // Giving the object at all switches the sheet on. This has to come before the Bool
            // read, so that "enabled": false can switch it off again while the other settings are
            // kept.
            s.enabled = true;
            r.Bool(*it, "enabled", s.enabled);
            // The limits keep the arithmetic in SheetFrame within int: 1024 * 1024 is 1048576
            // tiles, and adding the largest startFrame to the last frame stays far below the int
            // maximum.
            r.Int(*it, "tilesX", s.tilesX, 1, 1024);
            r.Int(*it, "tilesY", s.tilesY, 1, 1024);
            r.Enum(*it, "frameMode", s.frameMode, kFrameModeNames);
            // The two bounds are checked one by one and not against each other; when frameMax is
            // not above frameMin, Spawn uses frameMin.
            r.Number(*it, "frameMin", s.frameMin, 0.0f, 1.0f);
            r.Number(*it, "frameMax", s.frameMax, 0.0f, 1.0f);
            r.Curve(*it, "frameCurve", s.frameCurve);
            r.Int(*it, "startFrame", s.startFrame, 0, 1024 * 1024);
        }
    }
    // The pool is reserved in full when the system is constructed, so the upper limit also bounds
    // the memory one desc can ask for.
    r.Int(json, "maxParticles", d.maxParticles, 1, 100000);
    r.Enum(json, "simulationSpace", d.simulationSpace, kSpaceNames);
    r.String(json, "sprite", d.sprite);

    // The single exit for all the reads above. A new field must be read before this point, or its
    // error would go unnoticed.
    if (r.Failed())
    {
        LogWarn(kTag, "particle system: " + r.Error());
        return Result<ParticleSystemDesc, ParticleDescError>::Fail(ParticleDescError::BadValue);
    }
    return d;
}

} // namespace eng
