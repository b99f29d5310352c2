/*
 * Holds the behaviour that panel kinds share: binding to a cell, choosing a picture, wearing down,
 * short animations, and access to sounds, effects and goals. Init ties the object to its cell and
 * must run before a hit, since hits work on the cell and the defence it stores. Init and
 * OnDeactivated both advance the bind serial, which lets delayed work tell whether the panel still
 * serves the use that started it.
 */
#include "obstacles/Panel.h"

#include "board/Board.h"
#include "board/IMatchUi.h"
#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "board/PlayContext.h"
#include "core/Util.h"
#include "effects/EffectManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/Tweens.h"
#include "engine/scene/WorldMask.h"

#include <string>

namespace m3
{

namespace
{
constexpr float kMaskHalf = 0.36f; // half a cell: a mask's corner sits on the cell's lower-left corner
} // namespace

void Panel::OnCreated() { m_SpriteRender = GetObject().GetInChildren<eng::SpriteRenderer>(true); }

eng::WorldMask* Panel::FindMask() const
{
    eng::Object* o = GetObject().FindChild("mask");
    return o ? o->Get<eng::WorldMask>() : nullptr;
}

void Panel::PlaceCornerMask(eng::WorldMask* mask) const
{
    if (!mask) return;
    // The panel's own z is taken off because the mask is its child. With depth 2 and own z 0.5 the
    // mask gets local z 0.5, which adds up to 1, half the depth, in the space of an unscaled,
    // unrotated panel's parent.
    const float own = GetObject().LocalPosition().z;
    mask->GetObject().SetLocalPosition({-kMaskHalf, -kMaskHalf, mask->depth * 0.5f - own});
}

void Panel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    (void)addInfo;
    ++m_bindSerial;
    // An earlier use of the pooled object may have ended with the sprite hidden.
    SetVisible(true);
    m_Board = board;
    m_PanelType = type;
    Defence = def;
    Value = val;
    bShaking = false;
}

void Panel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    (void)Complete;
}

void Panel::SetSprite(int def)
{
    if (!m_SpriteRender) return;
    // A def outside the list keeps the current picture. With three entries, 3 shows index 2, while
    // 0 and 4 change nothing.
    if (def >= 1 && def <= static_cast<int>(List_Sprite.size())) m_SpriteRender->sprite = List_Sprite[def - 1];
}

void Panel::PlaySpriteAni(float interval)
{
    eng::Object* sprite = SpriteObject();
    if (!sprite) return;
    const eng::Vec3 home = sprite->WorldPosition();
    sprite->SetLocalScale({1.0f, 1.0f, 1.0f});
    sprite->SetWorldPosition(home - eng::Vec3{0.0f, 0.0f, 0.2f});
    eng::Scene& scene = GetScene();
    // The sprite sits 0.2 lower in z while it swells and shrinks, then returns to its saved place.
    // The end callback looks it up by handle, as the object may be gone by then.
    const eng::ObjectHandle handle = sprite->GetHandle();
    eng::Tween seq = eng::Sequence();
    seq.Append(eng::ScaleTo(*sprite, eng::Vec3{1.5f, 1.5f, 1.0f}, 0.3f).SetEase(eng::Ease::OutBack));
    if (interval != 0.0f) seq.AppendInterval(interval);
    seq.Append(eng::ScaleTo(*sprite, 1.0f, 0.3f).SetEase(eng::Ease::InBack));
    seq.OnComplete(
        [&scene, handle, home]
        {
            if (eng::Object* o = scene.Get(handle)) o->SetWorldPosition(home);
        });
    seq.SetTarget(sprite->Key());
    scene.Tweens().Play(std::move(seq));
}

void Panel::OnDeactivated()
{
    ++m_bindSerial; // every reference to this use goes stale
    bShaking = false;
}

void Panel::SetVisible(bool visible)
{
    // A sprite on the panel's own object is left alone: switching that object off would take the
    // whole panel with it.
    if (eng::Object* o = SpriteObject(); o && o != &GetObject()) o->SetActive(visible);
}

void Panel::Shake(float power, float duration, int count)
{
    if (bShaking) return;
    eng::Object* sprite = SpriteObject();
    if (!sprite || count <= 0) return;
    bShaking = true;
    // The shakes share the duration, so 0.3 over 3 shakes gives 0.1 each.
    const float each = count == 1 ? duration : duration / static_cast<float>(count);
    eng::Tween seq = eng::Sequence();
    for (int i = 0; i < count; ++i)
        seq.Append(eng::ShakePosition(*sprite, each, {power, power, 0.0f}, 10));
    // The panel can be pooled and bound again before the tween ends; comparing serials keeps an
    // old tween from clearing the flag of a newer shake.
    const std::uint32_t serial = m_bindSerial;
    seq.OnComplete(
        [this, serial]
        {
            if (m_bindSerial == serial) bShaking = false;
        });
    seq.SetTarget(GetObject().Key());
    GetScene().Tweens().Play(std::move(seq));
}

void Panel::OnPressBegin(const eng::PointerInfo& info)
{
    (void)info;
    MatchManager* mm = MatchManager::Instance();
    if (!mm || !m_Board) return;
    if (mm->m_StepType == StepType::Wait && mm->m_TouchState == TouchState::CashItemUse && mm->m_ui)
        mm->m_ui->CashItemUse(*m_Board);
}

eng::Object* Panel::SpriteObject() const { return m_SpriteRender ? &m_SpriteRender->GetObject() : nullptr; }

PlayContext& Panel::Ctx() const { return PlayContext::For(GetScene()); }

EffectManager* Panel::Effects() { return EffectManager::Instance(); }

eng::Vec3 Panel::CellPos() const { return m_Board ? m_Board->GetBoardPos() : GetObject().WorldPosition(); }

void Panel::PlaySound(std::string_view clip) const
{
    if (const MatchManager* mm = Ctx().Match()) mm->PlayEffectSound(clip);
}

void Panel::ReportMission(MissionType type, MissionKind kind)
{
    if (MissionManager* missions = Ctx().Missions()) missions->MissionApply(GetObject(), type, kind);
}

ColorType Panel::SetColorSprite(int def)
{
    ColorType color = static_cast<ColorType>(def);
    if (def < static_cast<int>(ColorType::RED) || def > static_cast<int>(ColorType::Rnd))
    {
        Util::Debug::LogWarning(
            "Panel: colour " + std::to_string(def) + " of " + std::string(PanelTypeName(m_PanelType)) + " on cell " +
            std::to_string(m_Board ? m_Board->Index() : -1) + " is no colour, a stage colour is drawn");
        color = ColorType::Rnd;
    }
    if (color == ColorType::Rnd)
    {
        MatchManager* mm = Ctx().Match();
        color = mm ? mm->GetRandomColor() : ColorType::RED;
        // Without a match, or when the draw gives no plain colour, RED is used, so callers can
        // store the result as a real colour.
        if (color < ColorType::RED || color > ColorType::ORANGE) color = ColorType::RED;
    }
    SetSprite(static_cast<int>(color));
    return color;
}

bool Panel::Wear()
{
    if (Defence <= 0) return false;
    // Defence drops before the picture is chosen: a hit at 3 shows the picture of 2. A hit at 1
    // leaves 0, keeps the last picture and still returns true, so callers test Defence for 0 to
    // see the break.
    --Defence;
    SetSprite(Defence);
    return true;
}

} // namespace m3
