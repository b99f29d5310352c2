// Sections: helpers | text | buttons | tweens | shapes and animations | layout aids | registration
#include "ui/widgets/WidgetComponents.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/PropertyReader.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/tween/Ease.h"
#include "ui/widgets/AdsMediumHightController.h"
#include "ui/widgets/AlphaAnimator.h"
#include "ui/widgets/AniText.h"
#include "ui/widgets/ArchedText.h"
#include "ui/widgets/AutoSetAnchorPosForIphonex.h"
#include "ui/widgets/BackgroundScrolling.h"
#include "ui/widgets/ButtonAniManager.h"
#include "ui/widgets/ButtonControl.h"
#include "ui/widgets/ColorAnimator.h"
#include "ui/widgets/FontManager.h"
#include "ui/widgets/ImageShadow.h"
#include "ui/widgets/Rocking.h"
#include "ui/widgets/RotateAnimator.h"
#include "ui/widgets/ScaleAni.h"
#include "ui/widgets/ScaleAnimator.h"
#include "ui/widgets/TextLocalization.h"
#include "ui/widgets/UI2DSpriteAnimationEx.h"
#include "ui/widgets/UI2DSpriteAnimationWithMask.h"
#include "ui/widgets/UIMask.h"
#include "ui/widgets/dailyrewardgoldani.h"

namespace m3
{
namespace
{

using nlohmann::json;
using Made = eng::Result<std::unique_ptr<eng::Component>, std::string>;

// ---------------------------------------------------------------------------------------------------------------
// helpers

constexpr std::array<std::pair<eng::LoopType, std::string_view>, 3> kLoopTypes{
    {{eng::LoopType::Restart, "Restart"}, {eng::LoopType::Yoyo, "Yoyo"}, {eng::LoopType::Incremental, "Incremental"}}};

// A curve as [[time, value, inTangent, outTangent], ...] in time order.
bool ReadCurve(eng::PropertyReader& r, const char* key, eng::Curve<float>& out)
{
    // A missing curve is no error by itself: out keeps its current value and the reader's state so
    // far is returned.
    const json* it = r.Take(key);
    if (!it) return r.Ok();
    std::vector<eng::Keyframe> keys;
    // An empty list is refused, so the curve built below has at least one key.
    if (!it->is_array() || it->empty()) return r.Fail(std::string("\"") + key + "\" must be a list of keys");
    for (const json& k : *it)
    {
        // The size is tested before the elements, and all four are known to be numbers before k[0]
        // to k[3] are converted, because get<float>() throws on a string, for example.
        if (!k.is_array() || k.size() != 4 ||
            !std::all_of(k.begin(), k.end(), [](const json& v) { return v.is_number(); }))
            return r.Fail(std::string("each key of \"") + key + "\" is [time, value, inTangent, outTangent]");
        eng::Keyframe f{k[0].get<float>(), k[1].get<float>(), k[2].get<float>(), k[3].get<float>()};
        // Equal times are allowed, so a curve can hold two keys at one moment: times 0, 0.5, 0.5,
        // 1 pass, while 0, 0.5, 0.4 fails at the third key.
        if (!keys.empty() && f.time < keys.back().time)
            return r.Fail(std::string("the keys of \"") + key + "\" must be in time order");
        keys.push_back(f);
    }
    // Written only once each key has passed, so a failure midway leaves out untouched.
    out = eng::EaseCurve(std::move(keys));
    return true;
}

// Reads the fields the looping tweens share into t. It does not call Finish, so the calling
// factory can still take its own fields before unknown ones are looked for.
bool ReadLooping(eng::PropertyReader& r, LoopingTween& t)
{
    if (!ReadCurve(r, "m_animationCurve", t.m_animationCurve) || !r.Read("m_duration", t.m_duration) ||
        !r.Read("m_delay", t.m_delay) || !r.Read("m_loop", t.m_loop) ||
        !r.ReadName("m_loopType", kLoopTypes, t.m_loopType))
        return false;
    // Checked on t and not on the JSON, so the limits also cover values that were in the widget
    // before reading.
    if (t.m_duration < 0.0f || t.m_delay < 0.0f) return r.Fail("\"m_duration\" and \"m_delay\" must be 0 or more");
    // For example, -1, 0 and 3 are accepted and -2 is refused.
    if (t.m_loop < -1) return r.Fail("\"m_loop\" is a count, or -1 for endless");
    return true;
}

// Factory for widgets without properties: nothing is read before Finish, so any property in p
// counts as unknown and fails. T must be default-constructible and derive from eng::Component.
template <class T> Made MakePlain(const json& p)
{
    eng::PropertyReader r(p);
    if (!r.Finish()) return Made::Fail(r.Error());
    return Made(std::make_unique<T>());
}

// ---------------------------------------------------------------------------------------------------------------
// text

Made MakeFontManager(const json& p)
{
    // The factories below follow this pattern: fill a fresh widget, call Finish after the last
    // read, and hand over ownership only on success. On failure the unique_ptr frees the
    // half-filled widget and the error text is returned.
    auto c = std::make_unique<FontManager>();
    eng::PropertyReader r(p);
    if (!r.Read("SetBestFit", c->SetBestFit) || !r.Finish()) return Made::Fail(r.Error());
    return Made(std::move(c));
}

Made MakeTextLocalization(const json& p)
{
    // TextIndex is stored without a table look-up; SetText fetches the text when the widget is
    // activated. m_text has no key, so a loaded widget finds the label on its own object.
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
    // The chain stops at the first read that fails, so the fields after it are not read and the
    // error returned is the reader's at that point.
    if (!r.Read("m_sound", c->m_sound) || !r.Read("m_hover", c->m_hover) || !r.Read("m_pressed", c->m_pressed) ||
        !r.Read("m_duration", c->m_duration) || !r.Read("m_disableImageColor", c->m_disableImageColor) ||
        !r.Read("m_disableTextColor", c->m_disableTextColor) ||
        !r.Read("m_disableTextEffectColor", c->m_disableTextEffectColor) || !r.Finish())
        return Made::Fail(r.Error());
    // The reader has finished by now, so the range error is returned directly; ReadLooping runs
    // before Finish and reports its own through r.Fail.
    if (c->m_duration < 0.0f) return Made::Fail("\"m_duration\" must be 0 or more");
    return Made(std::move(c));
}

Made MakeButtonAniManager(const json& p)
{
    auto c = std::make_unique<ButtonAniManager>();
    eng::PropertyReader r(p);
    // The keys must match the layouts letter for letter, button_diplay included.
    if (!r.Read("m_special_ani", c->m_special_ani) || !r.Read("default_ani", c->default_ani) ||
        !r.Read("button_diplay", c->button_diplay) || !r.Read("button_pop", c->button_pop) || !r.Finish())
        return Made::Fail(r.Error());
    return Made(std::move(c));
}

// ---------------------------------------------------------------------------------------------------------------
// tweens

Made MakeAlphaAnimator(const json& p)
{
    auto c = std::make_unique<AlphaAnimator>();
    eng::PropertyReader r(p);
    // The reader is passed on by reference, so the shared tween fields and from and to are taken
    // from one reader, and the single Finish covers them all.
    if (!ReadLooping(r, *c) || !r.Read("from", c->from) || !r.Read("to", c->to) || !r.Finish())
        return Made::Fail(r.Error());
    return Made(std::move(c));
}

Made MakeColorAnimator(const json& p)
{
    auto c = std::make_unique<ColorAnimator>();
    eng::PropertyReader r(p);
    if (!ReadLooping(r, *c) || !r.Read("from", c->from) || !r.Read("to", c->to) || !r.Finish())
        return Made::Fail(r.Error());
    return Made(std::move(c));
}

Made MakeRotateAnimator(const json& p)
{
    auto c = std::make_unique<RotateAnimator>();
    eng::PropertyReader r(p);
    // m_defult has no key because MakeTween overwrites it. The constructor has already chosen
    // Restart, which an m_loopType in the layout replaces.
    if (!ReadLooping(r, *c) || !r.Read("m_from", c->m_from) || !r.Read("m_to", c->m_to) || !r.Finish())
        return Made::Fail(r.Error());
    return Made(std::move(c));
}

Made MakeScaleAnimator(const json& p)
{
    auto c = std::make_unique<ScaleAnimator>();
    eng::PropertyReader r(p);
    // With neither vector given, both stay at 1, 1, 1 and the tween holds the object at that
    // scale. m_defult is taken from the object, not from the layout.
    if (!ReadLooping(r, *c) || !r.Read("m_from", c->m_from) || !r.Read("m_to", c->m_to) || !r.Finish())
        return Made::Fail(r.Error());
    return Made(std::move(c));
}

// ---------------------------------------------------------------------------------------------------------------
// shapes and animations

Made MakeArchedText(const json& p)
{
    auto c = std::make_unique<ArchedText>();
    eng::PropertyReader r(p);
    // Uses the same curve format as the tweens; a bad key list ends the chain before curveScale is
    // read.
    if (!ReadCurve(r, "vertexCurve", c->vertexCurve) || !r.Read("curveScale", c->curveScale) || !r.Finish())
        return Made::Fail(r.Error());
    return Made(std::move(c));
}

Made MakeUIMask(const json& p)
{
    auto c = std::make_unique<UIMask>();
    eng::PropertyReader r(p);
    // The mesh is not built here: OnCreated calls Build, which uses these values, so they have to
    // be in place by then. A width or height of 0 is accepted and makes Draw skip the mask.
    if (!r.Read("size", c->size) || !r.Read("depth", c->depth) || !r.Read("createBoxCollider", c->createBoxCollider) ||
        !r.Finish())
        return Made::Fail(r.Error());
    return Made(std::move(c));
}

Made MakeRocking(const json& p)
{
    auto c = std::make_unique<Rocking>();
    eng::PropertyReader r(p);
    // Terget has no key, so a loaded Rocking turns its own object unless code sets another. IsLoop
    // is written directly and not through SetLoop, so IsCantLoop does not block the value given
    // here.
    if (!r.Read("IsLoop", c->IsLoop) || !r.Read("IsCantLoop", c->IsCantLoop) ||
        !r.Read("RotateZ_Max", c->RotateZ_Max) || !r.Read("RotateZ_Min", c->RotateZ_Min) ||
        !r.Read("DelayTime", c->DelayTime) || !r.Read("RepeatTime", c->RepeatTime) || !r.Finish())
        return Made::Fail(r.Error());
    if (c->DelayTime < 0.0f || c->RepeatTime < 0.0f) return Made::Fail("the times must be 0 or more");
    return Made(std::move(c));
}

Made MakeImageShadow(const json& p)
{
    auto c = std::make_unique<ImageShadow>();
    eng::PropertyReader r(p);
    // The key m_shadow fills m_shadowName: the layout gives a name, not an object.
    if (!r.Read("m_shadow", c->m_shadowName) || !r.Read("m_height", c->m_height) || !r.Read("m_size", c->m_size) ||
        !r.Read("m_fadeIn", c->m_fadeIn) || !r.Read("m_fadeOut", c->m_fadeOut) || !r.Finish())
        return Made::Fail(r.Error());
    if (c->m_fadeIn < 0.0f || c->m_fadeOut < 0.0f) return Made::Fail("the fade times must be 0 or more");
    return Made(std::move(c));
}

Made MakeBackgroundScrolling(const json& p)
{
    auto c = std::make_unique<BackgroundScrolling>();
    eng::PropertyReader r(p);
    if (!r.Read("m_speed", c->m_speed) || !r.Read("m_offset", c->m_offset) || !r.Read("m_left", c->m_left) ||
        !r.Finish())
        return Made::Fail(r.Error());
    return Made(std::move(c));
}

// ---------------------------------------------------------------------------------------------------------------
// layout aids

Made MakeAdsMediumHightController(const json& p)
{
    auto c = std::make_unique<AdsMediumHightController>();
    eng::PropertyReader r(p);
    if (!r.Read("heightHalf", c->heightHalf) || !r.Read("offset", c->offset) || !r.Finish())
        return Made::Fail(r.Error());
    return Made(std::move(c));
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// registration

void RegisterWidgetComponents(eng::TemplateLoader& loader)
{
    // The strings are the names layouts use, so renaming a class must leave them as they are. A
    // new widget needs its own line here before a layout can name it.
    loader.Register("FontManager", MakeFontManager);
    loader.Register("TextLocalization", MakeTextLocalization);
    loader.Register("ButtonControl", MakeButtonControl);
    loader.Register("ButtonAniManager", MakeButtonAniManager);
    // MakePlain suits widgets with no keys; giving one its first property means replacing it with
    // a factory that reads that property.
    loader.Register("ScaleAni", MakePlain<ScaleAni>);
    loader.Register("AniText", MakePlain<AniText>);
    loader.Register("dailyrewardgoldani", MakePlain<dailyrewardgoldani>);
    loader.Register("AlphaAnimator", MakeAlphaAnimator);
    loader.Register("ColorAnimator", MakeColorAnimator);
    loader.Register("RotateAnimator", MakeRotateAnimator);
    loader.Register("ScaleAnimator", MakeScaleAnimator);
    loader.Register("ArchedText", MakeArchedText);
    loader.Register("UIMask", MakeUIMask);
    loader.Register("UI2DSpriteAnimationEx", MakePlain<UI2DSpriteAnimationEx>);
    loader.Register("UI2DSpriteAnimationWithMask", MakePlain<UI2DSpriteAnimationWithMask>);
    loader.Register("Rocking", MakeRocking);
    loader.Register("ImageShadow", MakeImageShadow);
    loader.Register("BackgroundScrolling", MakeBackgroundScrolling);
    loader.Register("AdsMediumHightController", MakeAdsMediumHightController);
    loader.Register("AutoSetAnchorPosForIphonex", MakePlain<AutoSetAnchorPosForIphonex>);
}

} // namespace m3
