#pragma once
#include <string_view>

namespace eng
{
class Object;
class Scene;
} // namespace eng

namespace m3
{

// Where window layouts come from, by resource path ("ui/notice_window"): the engine's UI layouts in the game,
// layouts held in memory in tests.
class IWindowLayouts
{
public:
    virtual ~IWindowLayouts() = default;
    // The layout's template (never shown itself), built on first use; null (logged) when it is missing or broken.
    [[nodiscard]] virtual eng::Object* Template(eng::Scene& scene, std::string_view path) = 0;
};

} // namespace m3
