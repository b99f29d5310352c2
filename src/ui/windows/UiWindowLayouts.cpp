/*
 * Supplies window templates from layout resources, using a loader that the constructor fills with
 * component factories before a template can be requested.
 */
#include "ui/windows/UiWindowLayouts.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/ui/UiComponents.h"
#include "ui/widgets/Banner.h"
#include "ui/widgets/Child.h"
#include "ui/widgets/Parent.h"
#include "ui/widgets/WidgetComponents.h"

namespace m3
{

namespace
{
// Makes a factory for components without settings: empty JSON gives a new T, while a property
// makes it fail with the component's name. The lambda keeps the pointer, not a copy, so name must
// outlive the loader, as a string literal does.
template <class T> eng::TemplateLoader::Factory NoProperties(const char* name)
{
    return [name](const nlohmann::json& p) -> eng::Result<std::unique_ptr<eng::Component>, std::string>
    {
        using R = eng::Result<std::unique_ptr<eng::Component>, std::string>;
        if (!p.empty()) return R::Fail(std::string(name) + " takes no properties");
        return R(std::make_unique<T>());
    };
}
} // namespace

// m_layouts refers to m_loader, so m_loader has to stay declared before it.
UiWindowLayouts::UiWindowLayouts(const eng::Resources& resources) : m_layouts(resources, m_loader)
{
    eng::RegisterUiComponents(m_loader);
    RegisterWidgetComponents(m_loader);
    RegisterWindowComponents(m_loader);
}

void UiWindowLayouts::RegisterWindowComponents(eng::TemplateLoader& loader)
{
    loader.Register("Banner", NoProperties<Banner>("Banner"));
    loader.Register("Child", NoProperties<Child>("Child"));
    loader.Register("Parent", NoProperties<Parent>("Parent"));
}

eng::Object* UiWindowLayouts::Template(eng::Scene& scene, std::string_view path)
{
    auto made = m_layouts.Template(scene, path);
    return made ? made.Value() : nullptr; // UiLayouts has logged why
}

} // namespace m3
