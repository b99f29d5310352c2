// Sections: helpers | layout and drawing components | behaviour components | registration
#include "engine/ui/UiComponents.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/particles/ParticleSystemDesc.h"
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
namespace P = TemplateProps;

// ---------------------------------------------------------------------------------------------------------------
// helpers

bool OnlyKeys(const json& p, std::initializer_list<std::string_view> keys, std::string& error)
{
    for (auto it = p.begin(); it != p.end(); ++it)
        if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
        {
            error = "unknown property \"" + it.key() + "\"";
            return false;
        }
    return true;
}

// A name from a strict table; a missing key keeps the value, an unknown name is an error.
template <class E, std::size_t N>
bool ReadName(const json& p, const char* key, const std::array<std::pair<E, std::string_view>, N>& table, E& out,
              std::string& error)
{
    std::string name;
    const auto it = p.find(key);
    if (it == p.end()) return true;
    if (!P::ReadString(p, key, name, error)) return false;
    for (const auto& [value, text] : table)
        if (text == name)
        {
            out = value;
            return true;
        }
    std::string known;
    for (const auto& entry : table)
        known += (known.empty() ? "" : ", ") + std::string(entry.second);
    error = "\"" + std::string(key) + "\" must be one of " + known + ", not \"" + name + "\"";
    return false;
}

bool ReadTag(const json& p, std::uint32_t& out, std::string& error)
{
    int tag = static_cast<int>(out);
    if (!P::ReadInt(p, "tag", tag, error)) return false;
    if (tag < 0)
    {
        error = "\"tag\" must not be negative";
        return false;
    }
    out = static_cast<std::uint32_t>(tag);
    return true;
}

bool ReadGraphic(const json& p, Graphic& g, std::string& e)
{
    return P::ReadColor(p, "color", g.color, e) && P::ReadBool(p, "raycastTarget", g.raycastTarget, e) &&
           ReadTag(p, g.tag, e);
}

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
    std::string e;
    RectLayout l;
    if (!OnlyKeys(p, {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}, e) ||
        !P::ReadVec2(p, "anchorMin", l.anchorMin, e) || !P::ReadVec2(p, "anchorMax", l.anchorMax, e) ||
        !P::ReadVec2(p, "pivot", l.pivot, e) || !P::ReadVec2(p, "anchoredPosition", l.anchoredPosition, e) ||
        !P::ReadVec2(p, "sizeDelta", l.sizeDelta, e))
        return Made::Fail(e);
    return Made(std::make_unique<RectTransform>(l));
}

Made MakeCanvas(const json& p)
{
    auto c = std::make_unique<Canvas>();
    std::string e;
    if (!OnlyKeys(p, {"referenceResolution", "match", "space"}, e) ||
        !P::ReadVec2(p, "referenceResolution", c->referenceResolution, e) ||
        !P::ReadFloat(p, "match", c->matchWidthOrHeight, e) || !ReadName(p, "space", kSpaces, c->space, e))
        return Made::Fail(e);
    if (c->referenceResolution.x <= 0.0f || c->referenceResolution.y <= 0.0f)
        return Made::Fail("\"referenceResolution\" must be positive");
    return Made(std::move(c));
}

Made MakeCanvasGroup(const json& p)
{
    auto c = std::make_unique<CanvasGroup>();
    std::string e;
    if (!OnlyKeys(p, {"alpha", "interactable", "blocksRaycasts"}, e) || !P::ReadFloat(p, "alpha", c->alpha, e) ||
        !P::ReadBool(p, "interactable", c->interactable, e) || !P::ReadBool(p, "blocksRaycasts", c->blocksRaycasts, e))
        return Made::Fail(e);
    return Made(std::move(c));
}

Made MakeImage(const json& p)
{
    auto c = std::make_unique<UiImage>();
    std::string e;
    float border[4] = {0, 0, 0, 0};
    Vec2 uvPos{c->uv.x, c->uv.y}, uvSize{c->uv.w, c->uv.h};
    if (!OnlyKeys(p,
                  {"sprite", "color", "raycastTarget", "tag", "type", "border", "fillCenter", "fillMethod",
                   "fillOrigin", "fillAmount", "preserveAspect", "uvPosition", "uvSize"},
                  e) ||
        !ReadGraphic(p, *c, e) || !P::ReadString(p, "sprite", c->sprite, e) ||
        !ReadName(p, "type", kImageTypes, c->type, e) || !P::ReadBool(p, "fillCenter", c->fillCenter, e) ||
        !ReadName(p, "fillMethod", kFillMethods, c->fillMethod, e) ||
        !ReadName(p, "fillOrigin", kFillOrigins, c->fillOrigin, e) ||
        !P::ReadFloat(p, "fillAmount", c->fillAmount, e) || !P::ReadBool(p, "preserveAspect", c->preserveAspect, e) ||
        !P::ReadVec2(p, "uvPosition", uvPos, e) || !P::ReadVec2(p, "uvSize", uvSize, e))
        return Made::Fail(e);
    if (const auto it = p.find("border"); it != p.end())
    {
        if (!it->is_array() || it->size() != 4 ||
            !std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_number() && v.get<float>() >= 0; }))
            return Made::Fail("\"border\" must be [left, bottom, right, top], each 0 or more");
        for (std::size_t i = 0; i < 4; ++i)
            border[i] = (*it)[i].get<float>();
        c->border = {border[0], border[1], border[2], border[3]};
    }
    if (c->fillAmount < 0.0f || c->fillAmount > 1.0f) return Made::Fail("\"fillAmount\" must lie in 0..1");
    c->uv = {uvPos.x, uvPos.y, uvSize.x, uvSize.y};
    return Made(std::move(c));
}

Made MakeText(const json& p)
{
    auto c = std::make_unique<UiText>();
    std::string e;
    std::string text;
    TextStyle& s = c->style;
    if (!OnlyKeys(p,
                  {"text", "color", "raycastTarget", "tag", "size", "bold", "outline", "outlineColor", "align",
                   "valign", "wrap", "bestFit", "minSize", "maxSize", "lineSpacing", "markup", "direction", "cjk",
                   "glyphQuads"},
                  e) ||
        !ReadGraphic(p, *c, e) || !P::ReadString(p, "text", text, e) || !P::ReadInt(p, "size", s.sizePx, e) ||
        !P::ReadBool(p, "bold", s.bold, e) || !P::ReadInt(p, "outline", s.outlinePx, e) ||
        !P::ReadColor(p, "outlineColor", s.outlineColor, e) || !ReadName(p, "align", kHAligns, s.hAlign, e) ||
        !ReadName(p, "valign", kVAligns, s.vAlign, e) || !P::ReadBool(p, "wrap", s.wrap, e) ||
        !P::ReadBool(p, "bestFit", s.bestFit, e) || !P::ReadInt(p, "minSize", s.minSizePx, e) ||
        !P::ReadInt(p, "maxSize", s.maxSizePx, e) || !P::ReadFloat(p, "lineSpacing", s.lineSpacing, e) ||
        !P::ReadBool(p, "markup", s.markup, e) || !ReadName(p, "direction", kDirections, s.direction, e) ||
        !ReadName(p, "cjk", kCjkVariants, s.cjk, e) || !P::ReadBool(p, "glyphQuads", c->useGlyphQuads, e))
        return Made::Fail(e);
    if (s.sizePx <= 0 || s.minSizePx <= 0 || s.maxSizePx < 0 || s.outlinePx < 0)
        return Made::Fail("text sizes must be positive and the outline 0 or more");
    c->SetText(text);
    return Made(std::move(c));
}

Made MakeRectMask(const json& p)
{
    auto c = std::make_unique<RectMask>();
    std::string e;
    if (!OnlyKeys(p, {"enabled"}, e) || !P::ReadBool(p, "enabled", c->enabled, e)) return Made::Fail(e);
    return Made(std::move(c));
}

Made MakeSpriteMask(const json& p)
{
    auto c = std::make_unique<SpriteMask>();
    std::string e;
    if (!OnlyKeys(p, {"sprite", "size", "pivot", "enabled"}, e) || !P::ReadString(p, "sprite", c->sprite, e) ||
        !P::ReadVec2(p, "size", c->size, e) || !P::ReadVec2(p, "pivot", c->pivot, e) ||
        !P::ReadBool(p, "enabled", c->enabled, e))
        return Made::Fail(e);
    return Made(std::move(c));
}

Made MakeHoleOverlay(const json& p)
{
    auto c = std::make_unique<HoleOverlay>();
    std::string e;
    if (!OnlyKeys(p, {"color", "raycastTarget", "tag"}, e) || !ReadGraphic(p, *c, e)) return Made::Fail(e);
    return Made(std::move(c));
}

Made MakeOverlayHole(const json& p)
{
    auto c = std::make_unique<OverlayHole>();
    std::string e;
    if (!OnlyKeys(p, {"size", "pivot"}, e) || !P::ReadVec2(p, "size", c->size, e) ||
        !P::ReadVec2(p, "pivot", c->pivot, e))
        return Made::Fail(e);
    return Made(std::move(c));
}

Made MakeModalDimmer(const json& p)
{
    auto c = std::make_unique<ModalDimmer>();
    std::string e;
    if (!OnlyKeys(p, {"color", "tag"}, e) || !P::ReadColor(p, "color", c->color, e) || !ReadTag(p, c->tag, e))
        return Made::Fail(e);
    return Made(std::move(c));
}

// ---------------------------------------------------------------------------------------------------------------
// behaviour components

Made MakeButton(const json& p)
{
    auto c = std::make_unique<Button>();
    std::string e;
    if (!OnlyKeys(p, {"interactable", "normalTint", "highlightedTint", "pressedTint", "disabledTint"}, e) ||
        !P::ReadBool(p, "interactable", c->interactable, e) || !P::ReadColor(p, "normalTint", c->normalTint, e) ||
        !P::ReadColor(p, "highlightedTint", c->highlightedTint, e) ||
        !P::ReadColor(p, "pressedTint", c->pressedTint, e) || !P::ReadColor(p, "disabledTint", c->disabledTint, e))
        return Made::Fail(e);
    return Made(std::move(c));
}

Made MakeScrollGrid(const json& p)
{
    auto c = std::make_unique<ScrollGrid>();
    std::string e;
    if (!OnlyKeys(p,
                  {"columns", "itemSize", "spacing", "paddingTop", "paddingBottom", "paddingLeft", "inertia",
                   "decelerationRate", "wheelStep", "templates"},
                  e) ||
        !P::ReadInt(p, "columns", c->columns, e) || !P::ReadVec2(p, "itemSize", c->itemSize, e) ||
        !P::ReadVec2(p, "spacing", c->spacing, e) || !P::ReadFloat(p, "paddingTop", c->paddingTop, e) ||
        !P::ReadFloat(p, "paddingBottom", c->paddingBottom, e) || !P::ReadFloat(p, "paddingLeft", c->paddingLeft, e) ||
        !P::ReadBool(p, "inertia", c->inertia, e) || !P::ReadFloat(p, "decelerationRate", c->decelerationRate, e) ||
        !P::ReadFloat(p, "wheelStep", c->wheelStep, e) || !P::ReadStrings(p, "templates", c->templatePaths, e))
        return Made::Fail(e);
    if (c->columns < 1 || c->itemSize.y <= 0.0f) return Made::Fail("a grid needs 1 or more columns and a row height");
    if (c->decelerationRate < 0.0f || c->decelerationRate > 1.0f)
        return Made::Fail("\"decelerationRate\" must lie in 0..1");
    return Made(std::move(c));
}

Made MakeAnimator(const json& p)
{
    auto c = std::make_unique<Animator>();
    std::string e;
    if (!OnlyKeys(p, {"defaultState", "playOnEnable", "parameters", "states", "transitions"}, e) ||
        !P::ReadString(p, "defaultState", c->defaultState, e) || !P::ReadBool(p, "playOnEnable", c->playOnEnable, e))
        return Made::Fail(e);
    if (const auto it = p.find("parameters"); it != p.end())
    {
        if (!it->is_object()) return Made::Fail("\"parameters\" must map names to true or false");
        for (auto param = it->begin(); param != it->end(); ++param)
        {
            if (!param->is_boolean()) return Made::Fail("parameter \"" + param.key() + "\" must be true or false");
            c->parameters.emplace_back(param.key(), param->get<bool>());
        }
    }
    if (const auto it = p.find("states"); it != p.end())
    {
        if (!it->is_array()) return Made::Fail("\"states\" must be a list");
        for (const json& s : *it)
        {
            AnimatorState state;
            if (!s.is_object() || !OnlyKeys(s, {"name", "speed", "clip"}, e) ||
                !P::ReadString(s, "name", state.name, e) || !P::ReadFloat(s, "speed", state.speed, e))
                return Made::Fail(e.empty() ? "a state must be an object" : e);
            if (state.name.empty()) return Made::Fail("every state needs a \"name\"");
            if (const auto clip = s.find("clip"); clip != s.end())
            {
                std::optional<AnimationClip> parsed = AnimationClip::FromJson(*clip, e);
                if (!parsed) return Made::Fail("state \"" + state.name + "\": " + e);
                state.clip = std::move(*parsed);
            }
            c->states.push_back(std::move(state));
        }
    }
    auto known = [&c](const std::string& name)
    { return std::any_of(c->states.begin(), c->states.end(), [&](const AnimatorState& s) { return s.name == name; }); };
    if (!c->defaultState.empty() && !known(c->defaultState))
        return Made::Fail("\"defaultState\" names no state: \"" + c->defaultState + "\"");
    if (const auto it = p.find("transitions"); it != p.end())
    {
        if (!it->is_array()) return Made::Fail("\"transitions\" must be a list");
        for (const json& t : *it)
        {
            AnimatorTransition tr;
            if (!t.is_object() || !OnlyKeys(t, {"from", "to", "conditions", "exitTime"}, e) ||
                !P::ReadString(t, "from", tr.from, e) || !P::ReadString(t, "to", tr.to, e))
                return Made::Fail(e.empty() ? "a transition must be an object" : e);
            if ((tr.from != "*" && !known(tr.from)) || !known(tr.to))
                return Made::Fail("transition \"" + tr.from + "\" -> \"" + tr.to + "\" names an unknown state");
            if (const auto exit = t.find("exitTime"); exit != t.end())
            {
                if (!exit->is_number() || exit->get<float>() < 0.0f)
                    return Made::Fail("\"exitTime\" must be 0 or more");
                tr.exitTime = exit->get<float>();
            }
            if (const auto conds = t.find("conditions"); conds != t.end())
            {
                if (!conds->is_object()) return Made::Fail("\"conditions\" must map parameters to true or false");
                for (auto cond = conds->begin(); cond != conds->end(); ++cond)
                {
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
    std::string e;
    if (!OnlyKeys(p, {"frames", "framerate", "loop", "playOnEnable", "feedMask"}, e) ||
        !P::ReadStrings(p, "frames", c->frames, e) || !P::ReadFloat(p, "framerate", c->framerate, e) ||
        !P::ReadBool(p, "loop", c->loop, e) || !P::ReadBool(p, "playOnEnable", c->playOnEnable, e) ||
        !P::ReadBool(p, "feedMask", c->feedMask, e))
        return Made::Fail(e);
    return Made(std::move(c));
}

Made MakeUiParticles(const json& p)
{
    auto c = std::make_unique<UiParticles>();
    std::string e;
    if (!OnlyKeys(p, {"desc", "playOnEnable", "tag"}, e) || !P::ReadBool(p, "playOnEnable", c->playOnEnable, e) ||
        !ReadTag(p, c->tag, e))
        return Made::Fail(e);
    if (const auto it = p.find("desc"); it != p.end())
    {
        auto desc = ParticleSystemDesc::FromJson(*it);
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
