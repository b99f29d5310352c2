#pragma once
#include <string_view>

#include "engine/scene/TemplateLoader.h"
#include "engine/ui/UiLayouts.h"
#include "ui/windows/IWindowLayouts.h"

namespace eng
{
class Resources;
}

namespace m3
{

// Window layouts from the game's resources ("ui/notice_window" -> assets/ui/notice_window.json), read with the UI
// components, the game's widgets and the windows' close-animation parts ("Banner", "Child", "Parent") registered.
class UiWindowLayouts final : public IWindowLayouts
{
public:
    explicit UiWindowLayouts(const eng::Resources& resources); // borrowed; outlives this
    UiWindowLayouts(const UiWindowLayouts&) = delete;          // the layouts borrow this loader
    UiWindowLayouts& operator=(const UiWindowLayouts&) = delete;

    [[nodiscard]] eng::Object* Template(eng::Scene& scene, std::string_view path) override;

    // Registers the close-animation parts with a loader (they take no properties).
    static void RegisterWindowComponents(eng::TemplateLoader& loader);

private:
    eng::TemplateLoader m_loader;
    eng::UiLayouts m_layouts;
};

} // namespace m3
