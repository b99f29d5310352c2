/*
 * Turns JSON text into a tree of scene objects. File loading feeds text loading, which parses and
 * hands the document to a recursive build; that step creates an object, applies its transform,
 * recurses into its children and then makes its components through factories looked up by type
 * name. A failure at any depth destroys the objects created so far on the way back up and returns
 * a message carrying the path to the faulty object. The typed readers at the top report errors
 * through a bool and a text, while the loader itself returns Result values.
 */
#include "engine/scene/TemplateLoader.h"

#include <algorithm>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"
#include "engine/core/JsonParse.h"
#include "engine/scene/Object.h"
#include "engine/scene/Pointer.h"
#include "engine/scene/PropertyReader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/WorldMask.h"

namespace eng
{

using nlohmann::json;

namespace TemplateProps
{

namespace
{

std::string Bad(const char* key, const char* what) { return std::string("\"") + key + "\" must be " + what; }

// A missing key is a success that leaves the output array as the caller filled it. Elements are
// written as they are checked, so [1, "x"] has already stored 1 when it fails; callers therefore
// pass a scratch array and copy it to the real value only on success.
bool ReadFloats(const json& p, const char* key, float* out, std::size_t minCount, std::size_t maxCount,
                std::string& error)
{
    const auto it = p.find(key);
    if (it == p.end()) return true;
    if (!it->is_array() || it->size() < minCount || it->size() > maxCount)
    {
        error = Bad(key, "an array of numbers of the right length");
        return false;
    }
    for (std::size_t i = 0; i < it->size(); ++i)
    {
        if (!(*it)[i].is_number())
        {
            error = Bad(key, "an array of numbers");
            return false;
        }
        out[i] = (*it)[i].get<float>();
    }
    return true;
}

} // namespace

bool ReadFloat(const json& p, const char* key, float& out, std::string& error)
{
    const auto it = p.find(key);
    if (it == p.end()) return true;
    // Whole numbers pass too: both 2 and 2.5 are numbers here, unlike in ReadInt.
    if (!it->is_number())
    {
        error = Bad(key, "a number");
        return false;
    }
    out = it->get<float>();
    return true;
}

bool ReadInt(const json& p, const char* key, int& out, std::string& error)
{
    const auto it = p.find(key);
    if (it == p.end()) return true;
    // The JSON type decides, not the value: 3 is accepted, but 3.0 is parsed as a floating-point
    // number and refused.
    if (!it->is_number_integer())
    {
        error = Bad(key, "an integer");
        return false;
    }
    out = it->get<int>();
    return true;
}

bool ReadBool(const json& p, const char* key, bool& out, std::string& error)
{
    const auto it = p.find(key);
    if (it == p.end()) return true;
    // There is no conversion from numbers or texts: 1 and "true" are both refused.
    if (!it->is_boolean())
    {
        error = Bad(key, "true or false");
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool ReadString(const json& p, const char* key, std::string& out, std::string& error)
{
    const auto it = p.find(key);
    if (it == p.end()) return true;
    if (!it->is_string())
    {
        error = Bad(key, "a text");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadVec2(const json& p, const char* key, Vec2& out, std::string& error)
{
    // Seeded with the current value, so that a missing key writes the same numbers back.
    float v[2] = {out.x, out.y};
    if (!ReadFloats(p, key, v, 2, 2, error)) return false;
    out = {v[0], v[1]};
    return true;
}

bool ReadVec3(const json& p, const char* key, Vec3& out, std::string& error)
{
    float v[3] = {out.x, out.y, out.z};
    if (!ReadFloats(p, key, v, 3, 3, error)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool ReadColor(const json& p, const char* key, Color& out, std::string& error)
{
    float v[4] = {out.r, out.g, out.b, 1.0f};
    if (!ReadFloats(p, key, v, 3, 4, error)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool ReadStrings(const json& p, const char* key, std::vector<std::string>& out, std::string& error)
{
    const auto it = p.find(key);
    if (it == p.end()) return true;
    if (!it->is_array())
    {
        error = Bad(key, "an array of texts");
        return false;
    }
    // Collected aside first, so a wrong element halfway through the array leaves the caller's list
    // as it was.
    std::vector<std::string> values;
    for (const auto& v : *it)
    {
        if (!v.is_string())
        {
            error = Bad(key, "an array of texts");
            return false;
        }
        values.push_back(v.get<std::string>());
    }
    out = std::move(values);
    return true;
}

} // namespace TemplateProps

namespace
{

using FactoryResult = Result<std::unique_ptr<Component>, std::string>;

// The results of the single reads are not looked at; Finish gives the verdict for all of them
// before the component is handed out. The draw space, uv and clip fields are not read from a
// template, so they keep the defaults of the class.
FactoryResult MakeSpriteRenderer(const json& p)
{
    auto c = std::make_unique<SpriteRenderer>();
    PropertyReader r(p);
    // Read as a signed number first, so that -1 can be refused below instead of wrapping to
    // 4294967295 in the unsigned field.
    int tag = 0;
    r.Read("sprite", c->sprite);
    r.Read("size", c->size);
    r.Read("pivot", c->pivot);
    r.Read("color", c->color);
    r.Read("flipX", c->flipX);
    r.Read("flipY", c->flipY);
    r.Read("visible", c->visible);
    r.Read("zOffset", c->zOffset);
    r.Read("tag", tag);
    if (!r.Finish()) return FactoryResult::Fail(r.Error());
    if (tag < 0) return FactoryResult::Fail("\"tag\" must not be negative");
    c->tag = static_cast<std::uint32_t>(tag);
    return FactoryResult(std::move(c));
}

FactoryResult MakeWorldMask(const json& p)
{
    auto c = std::make_unique<WorldMask>();
    PropertyReader r(p);
    r.Read("size", c->size);
    r.Read("depth", c->depth);
    r.Read("enabled", c->enabled);
    if (!r.Finish()) return FactoryResult::Fail(r.Error());
    return FactoryResult(std::move(c));
}

FactoryResult MakeCollider(const json& p)
{
    auto c = std::make_unique<Collider>();
    PropertyReader r(p);
    r.Read("size", c->size);
    r.Read("offset", c->offset);
    r.Read("radius", c->radius);
    r.Read("enabled", c->enabled);
    if (!r.Finish()) return FactoryResult::Fail(r.Error());
    return FactoryResult(std::move(c));
}

// The keys of the template's own structure; anything else is a misspelling.
std::string UnknownKey(const json& node, std::initializer_list<std::string_view> keys)
{
    // The JSON library keeps object keys sorted, so with several misspellings the alphabetically
    // first one is reported, whatever their order in the text.
    for (auto it = node.begin(); it != node.end(); ++it)
        if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) return it.key();
    return {};
}

} // namespace

// These types are available to each loader from the start, WorldMask included. Registering one of
// the names again swaps the factory for this loader alone, as the table is a member.
TemplateLoader::TemplateLoader()
{
    Register("SpriteRenderer", MakeSpriteRenderer);
    Register("Collider", MakeCollider);
    Register("WorldMask", MakeWorldMask);
}

void TemplateLoader::Register(std::string typeName, Factory factory)
{
    m_factories[std::move(typeName)] = std::move(factory);
}

bool TemplateLoader::IsRegistered(std::string_view typeName) const
{
    // The map is keyed by std::string and has no lookup by view, hence the temporary copy.
    return m_factories.count(std::string(typeName)) != 0;
}

Result<Object*, TemplateError> TemplateLoader::LoadText(Scene& scene, std::string_view text, std::string_view origin,
                                                        Object* parent) const
{
    json doc;
    std::string error;
    if (!ParseJson(text, doc, error))
        return Result<Object*, TemplateError>::Fail({std::string(origin) + ": not JSON (" + error + ")"});
    // The origin becomes the start of the path that Build extends with object names, so every
    // later message begins with it.
    return Build(scene, doc, std::string(origin) + ": ", parent);
}

Result<Object*, TemplateError> TemplateLoader::LoadFile(Scene& scene, const std::filesystem::path& file,
                                                        Object* parent) const
{
    const auto bytes = ReadWholeFile(file);
    if (!bytes)
        return Result<Object*, TemplateError>::Fail(
            {file.string() + ": cannot be read (" + std::string(FileReadErrorText(bytes.Error())) + ")"});
    // The file path serves as origin, so parse and build errors name the file just as the read
    // error above does.
    return LoadText(scene, bytes.Value(), file.string(), parent);
}

// Builds one object and, by recursion, everything below it. The where text holds the path so far,
// ending in a separator: the root gets "a.json: " and a child of Normal gets "a.json: Normal/".
// The caller receives a finished object or an error, with this call's own object already
// destroyed.
Result<Object*, TemplateError> TemplateLoader::Build(Scene& scene, const json& node, const std::string& where,
                                                     Object* parent) const
{
    using R = Result<Object*, TemplateError>;
    // This check and the name check come before the object is created, so they can return without
    // any clean-up. Past the creation, a failure must destroy the object as well.
    if (!node.is_object()) return R::Fail({where + "an object must be a JSON object"});
    const auto name = node.find("name");
    if (name == node.end() || !name->is_string() || name->get<std::string>().empty())
        return R::Fail({where + "an object needs a non-empty \"name\""});
    const std::string here = where + name->get<std::string>();
    auto fail = [&](Object& o, const std::string& why)
    {
        scene.Destroy(o);
        return R::Fail({here + ": " + why});
    };

    // Built inactive, so that no component hook runs on a half-made object.
    Object& o = scene.Create(name->get<std::string>(), parent);
    o.SetActive(false);

    std::string error;
    if (const std::string k = UnknownKey(node, {"name", "active", "transform", "components", "children"}); !k.empty())
        return fail(o, "unknown key \"" + k + "\" (an object takes name, active, transform, components, children)");
    bool active = true;
    if (!TemplateProps::ReadBool(node, "active", active, error)) return fail(o, error);
    if (const auto t = node.find("transform"); t != node.end())
    {
        if (!t->is_object()) return fail(o, "\"transform\" must be an object");
        if (const std::string k = UnknownKey(*t, {"position", "euler", "scale"}); !k.empty())
            return fail(o, "unknown transform key \"" + k + "\" (known: position, euler, scale)");
        // Starts from the object's present local values, so a transform that gives only "position"
        // keeps its rotation and scale. All three are read before the first one is set.
        Vec3 position = o.LocalPosition(), euler = o.LocalEuler(), scale = o.LocalScale();
        if (!TemplateProps::ReadVec3(*t, "position", position, error) ||
            !TemplateProps::ReadVec3(*t, "euler", euler, error) || !TemplateProps::ReadVec3(*t, "scale", scale, error))
            return fail(o, error);
        o.SetLocalPosition(position);
        o.SetLocalEuler(euler);
        o.SetLocalScale(scale);
    }
    if (const auto children = node.find("children"); children != node.end())
    {
        if (!children->is_array()) return fail(o, "\"children\" must be an array");
        for (const auto& child : *children)
        {
            auto built = Build(scene, child, here + "/", &o);
            if (!built)
            {
                // The child has destroyed itself and its message already holds the full path, so
                // the error is passed on unchanged. Going through fail would put this object's
                // path in front a second time.
                scene.Destroy(o);
                return built;
            }
        }
    }
    if (const auto comps = node.find("components"); comps != node.end())
    {
        if (!comps->is_array()) return fail(o, "\"components\" must be an array");
        for (const auto& c : *comps)
        {
            if (!c.is_object()) return fail(o, "a component must be an object");
            const auto type = c.find("type");
            if (type == c.end() || !type->is_string()) return fail(o, "a component needs a \"type\" text");
            const std::string typeName = type->get<std::string>();
            // Checked after the type is known, so that the message can name the component.
            if (const std::string k = UnknownKey(c, {"type", "properties"}); !k.empty())
                return fail(o, typeName + ": unknown key \"" + k + "\" (a component takes type and properties)");
            const auto factory = m_factories.find(typeName);
            if (factory == m_factories.end()) return fail(o, "unknown component type \"" + typeName + "\"");
            // Stands in for absent properties, so a factory can rely on getting an object. One
            // shared instance is enough because factories take it by const reference.
            static const json kEmpty = json::object();
            const auto props = c.find("properties");
            if (props != c.end() && !props->is_object())
                return fail(o, typeName + ": \"properties\" must be an object");
            // The lambda is called on the spot, so the result is initialised directly from either
            // the factory or the catch branch.
            Result<std::unique_ptr<Component>, std::string> made =
                [&]() -> Result<std::unique_ptr<Component>, std::string>
            {
                // A factory may read JSON values directly, and the library throws on a type
                // mismatch. Turning that into a failed result lets the normal path below destroy
                // the object and add the component's name to the text.
                try
                {
                    return factory->second(props != c.end() ? *props : kEmpty);
                }
                catch (const json::exception& e)
                {
                    return Result<std::unique_ptr<Component>, std::string>::Fail(e.what());
                }
            }();
            if (!made) return fail(o, typeName + ": " + made.Error());
            // Ownership passes to the object. Components are added in the order of the array.
            o.AddComponent(std::move(made.Value()));
        }
    }
    // The template's own flag takes effect only now, with children and components in place. Each
    // child received its flag at the end of its own Build, while this object was still inactive.
    o.SetActive(active);
    return R(&o);
}

} // namespace eng
