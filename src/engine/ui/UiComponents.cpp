// Sections: helpers | layout and drawing components | behaviour components | registration
#include "engine/ui/UiComponents.h"

#include <algorithm>
#include <array>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/particles/ParticleSystemDesc.h"
#include "engine/scene/PropertyReader.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FrameAnimator.h"
#include "engine/ui/HoleOverlay.h"
#include "engine/ui/ModalDimmer.h"
#include "engine/ui/OverlayHole.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollGrid.h"
#include "engine/ui/SpriteMask.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/UiText.h"

namespace eng
{

namespace
{

using nlohmann::json;
using Made = Result<std::unique_ptr<Component>, std::string>;

// ---------------------------------------------------------------------------------------------------------------
// helpers

bool ReadTag(PropertyReader& r, std::uint32_t& out)
{
    // Reads through a signed copy that starts from the current tag. A negative value is refused
    // before the cast, which would otherwise turn -1 into 4294967295.
    int tag = static_cast<int>(out);
    if (!r.Read("tag", tag)) return false;
    if (tag < 0) return r.Fail("\"tag\" must not be negative");
    out = static_cast<std::uint32_t>(tag);
    return true;
}

bool ReadGraphic(PropertyReader& r, Graphic& g)
{
    // Handles the keys shared by Image, Text and HoleOverlay. The chain stops at the first failure
    // and leaves the message in the reader, so the caller reports r.Error(). The caller also has
    // to call Finish, since its own keys are still to be read.
    return r.Read("color", g.color) && r.Read("raycastTarget", g.raycastTarget) && ReadTag(r, g.tag);
}

// These tables hold the spellings a layout may use for each enum, and ReadName receives them
// together with the field to set. A new enumerator needs a row here and a larger array size before
// a layout can name it.
constexpr std::array<std::pair<ImageType, std::string_view>, 3> kImageTypes{
    {{ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"}, {ImageType::Filled, "Filled"}}};
constexpr std::array<std::pair<FillMethod, std::string_view>, 2> kFillMethods{
    {{FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"}}};
constexpr std::array<std::pair<FillOrigin, std::string_view>, 2> kFillOrigins{
    {{FillOrigin::Start, "Start"}, {FillOrigin::End, "End"}}};
constexpr std::array<std::pair<HAlign, std::string_view>, 3> kHAligns{
    {{HAlign::Left, "Left"}, {HAlign::Center, "Center"}, {HAlign::Right, "Right"}}};
constexpr std::array<std::pair<VAlign, std::string_view>, 3> kVAligns{
    {{VAlign::Top, "Top"}, {VAlign::Middle, "Middle"}, {VAlign::Bottom, "Bottom"}}};
constexpr std::array<std::pair<TextDirection, std::string_view>, 3> kDirections{
    {{TextDirection::Auto, "Auto"},
     {TextDirection::LeftToRight, "LeftToRight"},
     {TextDirection::RightToLeft, "RightToLeft"}}};
constexpr std::array<std::pair<CjkVariant, std::string_view>, 4> kCjkVariants{
    {{CjkVariant::Japanese, "Japanese"},
     {CjkVariant::Korean, "Korean"},
     {CjkVariant::SimplifiedChinese, "SimplifiedChinese"},
     {CjkVariant::TraditionalChinese, "TraditionalChinese"}}};
constexpr std::array<std::pair<DrawSpace, std::string_view>, 2> kSpaces{
    {{DrawSpace::Ui, "Ui"}, {DrawSpace::World, "World"}}};

// ---------------------------------------------------------------------------------------------------------------
// layout and drawing components

Made MakeRectTransform(const json& p)
{
    // The values go into a plain RectLayout first, and the component is built from it only once
    // everything has been accepted. As in the other makers, Finish stands last because an unknown
    // property is an error, so each known key must have been read by then.
    PropertyReader r(p);
    RectLayout l;
    if (!r.Read("anchorMin", l.anchorMin) || !r.Read("anchorMax", l.anchorMax) || !r.Read("pivot", l.pivot) ||
        !r.Read("anchoredPosition", l.anchoredPosition) || !r.Read("sizeDelta", l.sizeDelta) || !r.Finish())
        return Made::Fail(r.Error());
    return Made(std::make_unique<RectTransform>(l));
}

Made MakeCanvas(const json& p)
{
    auto c = std::make_unique<Canvas>();
    PropertyReader r(p);
    if (!r.Read("referenceResolution", c->referenceResolution) || !r.Read("match", c->matchWidthOrHeight) ||
        !r.ReadName("space", kSpaces, c->space) || !r.Finish())
        return Made::Fail(r.Error());
    // Both sides have to be above 0, so {1920, 0} fails. The test runs after reading and therefore
    // covers the values the component ends up with, whether or not the layout gave them.
    if (c->referenceResolution.x <= 0.0f || c->referenceResolution.y <= 0.0f)
        return Made::Fail("\"referenceResolution\" must be positive");
    return Made(std::move(c));
}

Made MakeCanvasGroup(const json& p)
{
    auto c = std::make_unique<CanvasGroup>();
    PropertyReader r(p);
    if (!r.Read("alpha", c->alpha) || !r.Read("interactable", c->interactable) ||
        !r.Read("blocksRaycasts", c->blocksRaycasts) || !r.Finish())
        return Made::Fail(r.Error());
    return Made(std::move(c));
}

Made MakeImage(const json& p)
{
    auto c = std::make_unique<UiImage>();
    PropertyReader r(p);
    float border[4] = {0, 0, 0, 0};
    // The layout writes the uv rectangle as two keys, so it is split here and put together again
    // at the end. Both halves start from the component's own uv, {0, 0} and {1, 1}.
    Vec2 uvPos{c->uv.x, c->uv.y}, uvSize{c->uv.w, c->uv.h};
    if (!ReadGraphic(r, *c) || !r.Read("sprite", c->sprite) || !r.ReadName("type", kImageTypes, c->type) ||
        !r.Read("fillCenter", c->fillCenter) || !r.ReadName("fillMethod", kFillMethods, c->fillMethod) ||
        !r.ReadName("fillOrigin", kFillOrigins, c->fillOrigin) || !r.Read("fillAmount", c->fillAmount) ||
        !r.Read("preserveAspect", c->preserveAspect) || !r.Read("uvPosition", uvPos) || !r.Read("uvSize", uvSize))
        return Made::Fail(r.Error());
    // The border is a raw list that the typed reads above do not cover. It is taken before Finish
    // so that the key counts as known, and its content is checked afterwards; a null pointer means
    // that the layout has no border.
    const json* it = r.Take("border");
    if (!r.Finish()) return Made::Fail(r.Error());
    if (it)
    {
        // The order of the tests matters: the list and its length are checked before the elements,
        // and is_number comes before get, which throws on a string. [12, 8, 12, 8] passes; three
        // numbers or a -1 fail.
        if (!it->is_array() || it->size() != 4 ||
            !std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_number() && v.get<float>() >= 0; }))
            return Made::Fail("\"border\" must be [left, bottom, right, top], each 0 or more");
        for (std::size_t i = 0; i < 4; ++i)
            border[i] = (*it)[i].get<float>();
        // The list order matches the field order of SliceBorder: left, bottom, right, top.
        c->border = {border[0], border[1], border[2], border[3]};
    }
    // A layout value of 1.2 is an error here, while DrawGraphic clamps, because code may set the
    // field to anything later.
    if (c->fillAmount < 0.0f || c->fillAmount > 1.0f) return Made::Fail("\"fillAmount\" must lie in 0..1");
    c->uv = {uvPos.x, uvPos.y, uvSize.x, uvSize.y};
    return Made(std::move(c));
}

Made MakeText(const json& p)
{
    auto c = std::make_unique<UiText>();
    PropertyReader r(p);
    std::string text;
    // A reference into the component, so the reads below fill its style in place.
    TextStyle& s = c->style;
    if (!ReadGraphic(r, *c) || !r.Read("text", text) || !r.Read("size", s.sizePx) || !r.Read("bold", s.bold) ||
        !r.Read("outline", s.outlinePx) || !r.Read("outlineColor", s.outlineColor) ||
        !r.ReadName("align", kHAligns, s.hAlign) || !r.ReadName("valign", kVAligns, s.vAlign) ||
        !r.Read("wrap", s.wrap) || !r.Read("bestFit", s.bestFit) || !r.Read("minSize", s.minSizePx) ||
        !r.Read("maxSize", s.maxSizePx) || !r.Read("lineSpacing", s.lineSpacing) || !r.Read("markup", s.markup) ||
        !r.ReadName("direction", kDirections, s.direction) || !r.ReadName("cjk", kCjkVariants, s.cjk) ||
        !r.Read("glyphQuads", c->useGlyphQuads) || !r.Finish())
        return Made::Fail(r.Error());
    // The limits differ by field: size and minSize must be above 0, while maxSize and outline may
    // be exactly 0. One message covers all four cases.
    if (s.sizePx <= 0 || s.minSizePx <= 0 || s.maxSizePx < 0 || s.outlinePx < 0)
        return Made::Fail("text sizes must be positive and the outline 0 or more");
    // The string is read into a local and handed over through SetText once the style is complete
    // and checked, so a rejected layout never reaches that call.
    c->SetText(text);
    return Made(std::move(c));
}

Made MakeRectMask(const json& p)
{
    auto c = std::make_unique<RectMask>();
    PropertyReader r(p);
    if (!r.Read("enabled", c->enabled) || !r.Finish()) return Made::Fail(r.Error());
    return Made(std::move(c));
}

Made MakeSpriteMask(const json& p)
{
    auto c = std::make_unique<SpriteMask>();
    PropertyReader r(p);
    if (!r.Read("sprite", c->sprite) || !r.Read("size", c->size) || !r.Read("pivot", c->pivot) ||
        !r.Read("enabled", c->enabled) || !r.Finish())
        return Made::Fail(r.Error());
    return Made(std::move(c));
}

Made MakeHoleOverlay(const json& p)
{
    auto c = std::make_unique<HoleOverlay>();
    PropertyReader r(p);
    // Only the shared graphic keys are accepted. The holes are not listed here; they are
    // components of their own, made by MakeOverlayHole.
    if (!ReadGraphic(r, *c) || !r.Finish()) return Made::Fail(r.Error());
    return Made(std::move(c));
}

Made MakeOverlayHole(const json& p)
{
    auto c = std::make_unique<OverlayHole>();
    PropertyReader r(p);
    if (!r.Read("size", c->size) || !r.Read("pivot", c->pivot) || !r.Finish()) return Made::Fail(r.Error());
    return Made(std::move(c));
}

Made MakeModalDimmer(const json& p)
{
    auto c = std::make_unique<ModalDimmer>();
    PropertyReader r(p);
    // Reads color and tag by itself instead of using ReadGraphic, so "raycastTarget" is not a
    // known key for a dimmer and is rejected.
    if (!r.Read("color", c->color) || !ReadTag(r, c->tag) || !r.Finish()) return Made::Fail(r.Error());
    return Made(std::move(c));
}

// ---------------------------------------------------------------------------------------------------------------
// behaviour components

Made MakeButton(const json& p)
{
    auto c = std::make_unique<Button>();
    PropertyReader r(p);
    if (!r.Read("interactable", c->interactable) || !r.Read("normalTint", c->normalTint) ||
        !r.Read("highlightedTint", c->highlightedTint) || !r.Read("pressedTint", c->pressedTint) ||
        !r.Read("disabledTint", c->disabledTint) || !r.Finish())
        return Made::Fail(r.Error());
    return Made(std::move(c));
}

Made MakeScrollGrid(const json& p)
{
    auto c = std::make_unique<ScrollGrid>();
    PropertyReader r(p);
    if (!r.Read("columns", c->columns) || !r.Read("itemSize", c->itemSize) || !r.Read("spacing", c->spacing) ||
        !r.Read("paddingTop", c->paddingTop) || !r.Read("paddingBottom", c->paddingBottom) ||
        !r.Read("paddingLeft", c->paddingLeft) || !r.Read("inertia", c->inertia) ||
        !r.Read("decelerationRate", c->decelerationRate) || !r.Read("wheelStep", c->wheelStep) ||
        !r.Read("templates", c->templatePaths) || !r.Finish())
        return Made::Fail(r.Error());
    // Only the height of itemSize is tested, so a width of 0 passes this check. Columns start at
    // 1.
    if (c->columns < 1 || c->itemSize.y <= 0.0f) return Made::Fail("a grid needs 1 or more columns and a row height");
    // Both ends are allowed: 0 and 1 pass, 1.01 fails.
    if (c->decelerationRate < 0.0f || c->decelerationRate > 1.0f)
        return Made::Fail("\"decelerationRate\" must lie in 0..1");
    return Made(std::move(c));
}

Made MakeAnimator(const json& p)
{
    auto c = std::make_unique<Animator>();
    PropertyReader r(p);
    std::string e;
    // The results of these two reads are not tested one by one; the Finish call below is the
    // single check for the top-level keys.
    r.Read("defaultState", c->defaultState);
    r.Read("playOnEnable", c->playOnEnable);
    // All three sections are taken before Finish but handled in a fixed order: parameters, then
    // states, then transitions. Transitions refer to both of the others by name, so they can be
    // checked only when those lists are complete.
    const json* parameters = r.Take("parameters");
    const json* states = r.Take("states");
    const json* transitions = r.Take("transitions");
    if (!r.Finish()) return Made::Fail(r.Error());
    if (const json* it = parameters)
    {
        if (!it->is_object()) return Made::Fail("\"parameters\" must map names to true or false");
        // A nlohmann json object iterates in key order, not in file order, so {"open": true,
        // "busy": false} stores busy first.
        for (auto param = it->begin(); param != it->end(); ++param)
        {
            if (!param->is_boolean()) return Made::Fail("parameter \"" + param.key() + "\" must be true or false");
            c->parameters.emplace_back(param.key(), param->get<bool>());
        }
    }
    if (const json* it = states)
    {
        if (!it->is_array()) return Made::Fail("\"states\" must be a list");
        for (const json& s : *it)
        {
            AnimatorState state;
            if (!s.is_object()) return Made::Fail("a state must be an object");
            // Each state gets a reader of its own, so a misspelt key inside a state is reported
            // just like one at the top level.
            PropertyReader rs(s);
            rs.Read("name", state.name);
            rs.Read("speed", state.speed);
            const json* clip = rs.Take("clip");
            if (!rs.Finish()) return Made::Fail(rs.Error());
            // Names are how defaultState and the transitions find a state. Refusing empty ones
            // also keeps an empty defaultState free to mean that none is set.
            if (state.name.empty()) return Made::Fail("every state needs a \"name\"");
            if (clip)
            {
                // A state without a clip keeps its default-constructed one. When parsing fails, e
                // holds the parser's reason, and the state's name is put in front so the message
                // shows which clip is meant.
                std::optional<AnimationClip> parsed = AnimationClip::FromJson(*clip, e);
                if (!parsed) return Made::Fail("state \"" + state.name + "\": " + e);
                state.clip = std::move(*parsed);
            }
            c->states.push_back(std::move(state));
        }
    }
    // Looks a name up in the states gathered so far, through a reference to c. It must not be
    // called before the loop above has filled the list, or valid names would be refused.
    auto known = [&c](const std::string& name)
    { return std::any_of(c->states.begin(), c->states.end(), [&](const AnimatorState& s) { return s.name == name; }); };
    if (!c->defaultState.empty() && !known(c->defaultState))
        return Made::Fail("\"defaultState\" names no state: \"" + c->defaultState + "\"");
    if (const json* it = transitions)
    {
        if (!it->is_array()) return Made::Fail("\"transitions\" must be a list");
        for (const json& t : *it)
        {
            AnimatorTransition tr;
            if (!t.is_object()) return Made::Fail("a transition must be an object");
            PropertyReader rt(t);
            rt.Read("from", tr.from);
            rt.Read("to", tr.to);
            const json* exit = rt.Take("exitTime");
            const json* conds = rt.Take("conditions");
            if (!rt.Finish()) return Made::Fail(rt.Error());
            // "*" is accepted only as a source. As a target it fails unless a state really has
            // that name. With states Idle and Open, "*" -> "Open" passes and "Idle" -> "Opne" is
            // refused.
            if ((tr.from != "*" && !known(tr.from)) || !known(tr.to))
                return Made::Fail("transition \"" + tr.from + "\" -> \"" + tr.to + "\" names an unknown state");
            // Without the key, exitTime keeps the default from AnimatorTransition. The number test
            // comes first because get would throw on a string.
            if (exit)
            {
                if (!exit->is_number() || exit->get<float>() < 0.0f)
                    return Made::Fail("\"exitTime\" must be 0 or more");
                tr.exitTime = exit->get<float>();
            }
            if (conds)
            {
                if (!conds->is_object()) return Made::Fail("\"conditions\" must map parameters to true or false");
                for (auto cond = conds->begin(); cond != conds->end(); ++cond)
                {
                    // A condition must name a parameter declared in this same animator, which is
                    // why the parameters were stored first. If only "open" is declared, {"opened":
                    // true} fails at load instead of becoming a condition on an undeclared name.
                    if (!cond->is_boolean() || !c->HasParameter(cond.key()))
                        return Made::Fail("condition \"" + cond.key() + "\" needs a declared parameter and a bool");
                    tr.conditions.push_back({cond.key(), cond->get<bool>()});
                }
            }
            c->transitions.push_back(std::move(tr));
        }
    }
    return Made(std::move(c));
}

Made MakeFrameAnimator(const json& p)
{
    auto c = std::make_unique<FrameAnimator>();
    PropertyReader r(p);
    if (!r.Read("frames", c->frames) || !r.Read("framerate", c->framerate) || !r.Read("loop", c->loop) ||
        !r.Read("playOnEnable", c->playOnEnable) || !r.Read("feedMask", c->feedMask) || !r.Finish())
        return Made::Fail(r.Error());
    return Made(std::move(c));
}

Made MakeUiParticles(const json& p)
{
    auto c = std::make_unique<UiParticles>();
    PropertyReader r(p);
    if (!r.Read("playOnEnable", c->playOnEnable) || !ReadTag(r, c->tag)) return Made::Fail(r.Error());
    // Same pattern as the image border: taken before Finish so the key is known, parsed only after
    // the simple properties have been accepted.
    const json* it = r.Take("desc");
    if (!r.Finish()) return Made::Fail(r.Error());
    if (it)
    {
        auto desc = ParticleSystemDesc::FromJson(*it);
        // The parser's reason is not copied into this message, which points to the log instead.
        // Without a "desc" key the component keeps its default description.
        if (!desc) return Made::Fail("\"desc\" is not a valid particle system (see the log line before)");
        c->desc = std::move(desc.Value());
    }
    return Made(std::move(c));
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// registration

void RegisterUiComponents(TemplateLoader& loader)
{
    // The string is the type name a layout writes, and the function receives that component's
    // properties. The names need not match the classes: "Image" makes a UiImage and "Text" a
    // UiText. A new component needs its maker above and a line here.
    loader.Register("RectTransform", MakeRectTransform);
    loader.Register("Canvas", MakeCanvas);
    loader.Register("CanvasGroup", MakeCanvasGroup);
    loader.Register("Image", MakeImage);
    loader.Register("Text", MakeText);
    loader.Register("Button", MakeButton);
    loader.Register("RectMask", MakeRectMask);
    loader.Register("SpriteMask", MakeSpriteMask);
    loader.Register("HoleOverlay", MakeHoleOverlay);
    loader.Register("OverlayHole", MakeOverlayHole);
    loader.Register("ModalDimmer", MakeModalDimmer);
    loader.Register("ScrollGrid", MakeScrollGrid);
    loader.Register("Animator", MakeAnimator);
    loader.Register("FrameAnimator", MakeFrameAnimator);
    loader.Register("UiParticles", MakeUiParticles);
}

} // namespace eng
