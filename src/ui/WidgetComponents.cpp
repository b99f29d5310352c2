// Sections: text | buttons | registration
#include "ui/WidgetComponents.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/scene/PropertyReader.h"
#include "engine/scene/TemplateLoader.h"
#include "ui/ButtonControl.h"
#include "ui/FontManager.h"
#include "ui/TextLocalization.h"

namespace m3
{
namespace
{

using nlohmann::json;
using Made = eng::Result<std::unique_ptr<eng::Component>, std::string>;

// ---------------------------------------------------------------------------------------------------------------
// text

Made MakeFontManager(const json& p)
{
    // Made before the reading so that its fields take the values directly; on a failure the
    // unique_ptr frees it and only the error text is returned.
    auto c = std::make_unique<FontManager>();
    eng::PropertyReader r(p);
    // Finish comes last because it refuses a property that no Read asked for. The || stops at the
    // first failure, and that is the one Error reports.
    if (!r.Read("SetBestFit", c->SetBestFit) || !r.Finish()) return Made::Fail(r.Error());
    return Made(std::move(c));
}

Made MakeTextLocalization(const json& p)
{
    auto c = std::make_unique<TextLocalization>();
    eng::PropertyReader r(p);
    if (!r.Read("TextIndex", c->TextIndex) || !r.Finish()) return Made::Fail(r.Error());
    return Made(std::move(c));
}

// ---------------------------------------------------------------------------------------------------------------
// buttons

Made MakeButtonControl(const json& p)
{
    auto c = std::make_unique<ButtonControl>();
    eng::PropertyReader r(p);
    // A field that layouts may set needs its own Read in this chain: left out, its name would be
    // refused by Finish as unknown, although the widget has it.
    if (!r.Read("m_sound", c->m_sound) || !r.Read("m_hover", c->m_hover) || !r.Read("m_pressed", c->m_pressed) ||
        !r.Read("m_duration", c->m_duration) || !r.Read("m_disableImageColor", c->m_disableImageColor) ||
        !r.Read("m_disableTextColor", c->m_disableTextColor) ||
        !r.Read("m_disableTextEffectColor", c->m_disableTextEffectColor) || !r.Finish())
        return Made::Fail(r.Error());
    // A range rule checked on the value after reading, since the reads alone do not impose it: 0
    // passes, -0.5 fails the load with this message.
    if (c->m_duration < 0.0f) return Made::Fail("\"m_duration\" must be 0 or more");
    return Made(std::move(c));
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// registration

void RegisterWidgetComponents(eng::TemplateLoader& loader)
{
    // The string is the name a layout writes; the maker beside it turns that entry's properties
    // into a component or an error text.
    loader.Register("FontManager", MakeFontManager);
    loader.Register("TextLocalization", MakeTextLocalization);
    loader.Register("ButtonControl", MakeButtonControl);
}

} // namespace m3
