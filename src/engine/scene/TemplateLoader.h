#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/scene/Component.h"

namespace eng
{

class Object;
class Scene;

// Why a template did not load; message names the file and the object ("pieces/Normal.json: Normal/sprite: ...").
struct TemplateError
{
    std::string message;
};

// Builds scene objects from JSON templates:
//   {"name": "...", "active": true, "transform": {"position": [x,y,z], "euler": [x,y,z], "scale": [x,y,z]},
//    "components": [{"type": "<registered name>", "properties": {...}}], "children": [<object>, ...]}
// Every key but "name" may be left out; an unknown key at any level fails the load. Children are built before the
// object's own components, so a component's OnCreated already sees them. Components come from factories registered by
// type name.
class TemplateLoader
{
public:
    // Makes a component from its "properties" object (an empty object when absent); an error text on bad input.
    using Factory = std::function<Result<std::unique_ptr<Component>, std::string>(const nlohmann::json& properties)>;

    TemplateLoader();                                     // SpriteRenderer and Collider are registered
    void Register(std::string typeName, Factory factory); // replaces an earlier factory of that name
    [[nodiscard]] bool IsRegistered(std::string_view typeName) const;

    // One object tree from JSON text; origin names the source in errors. Nothing is left in the scene on failure.
    [[nodiscard]] Result<Object*, TemplateError> LoadText(Scene& scene, std::string_view text, std::string_view origin,
                                                          Object* parent) const;
    // The same from a file.
    [[nodiscard]] Result<Object*, TemplateError> LoadFile(Scene& scene, const std::filesystem::path& file,
                                                          Object* parent) const;

private:
    Result<Object*, TemplateError> Build(Scene& scene, const nlohmann::json& node, const std::string& where,
                                         Object* parent) const;

    std::unordered_map<std::string, Factory> m_factories;
};

// The value checks under PropertyReader (which factories use: it also refuses unknown keys). Each leaves out a
// missing key and reports a value of the wrong type.
namespace TemplateProps
{
[[nodiscard]] bool ReadFloat(const nlohmann::json& p, const char* key, float& out, std::string& error);
[[nodiscard]] bool ReadInt(const nlohmann::json& p, const char* key, int& out, std::string& error);
[[nodiscard]] bool ReadBool(const nlohmann::json& p, const char* key, bool& out, std::string& error);
[[nodiscard]] bool ReadString(const nlohmann::json& p, const char* key, std::string& out, std::string& error);
[[nodiscard]] bool ReadVec2(const nlohmann::json& p, const char* key, Vec2& out, std::string& error);
[[nodiscard]] bool ReadVec3(const nlohmann::json& p, const char* key, Vec3& out, std::string& error);
[[nodiscard]] bool ReadColor(const nlohmann::json& p, const char* key, Color& out, std::string& error); // [r,g,b(,a)]
[[nodiscard]] bool ReadStrings(const nlohmann::json& p, const char* key, std::vector<std::string>& out,
                               std::string& error);
} // namespace TemplateProps

} // namespace eng
