/*
 * Runs a countdown piece: each SwitchingApply event lowers the count by one, and TimeBombCnt
 * redraws the digits and picks the pulse for the new value. Two tweens scale the same object, the
 * short warning in m_Seq and the endless pulse in m_pulse, with m_pulseOn recording the second.
 * m_Firstset keeps a count set by Init or Copy from playing the warnings. The event subscription
 * lasts from OnActivated to OnDeactivated, which also ends the tweens.
 */
#include "pieces/TimeBombItem.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "abilities/SpecialPieces.h"
#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/Tweens.h"
#include "pieces/ItemManager.h"

namespace m3
{

void TimeBombItem::OnCreated()
{
    Item::OnCreated();
    eng::Object* light = SpecialPieces::FindNamed(GetObject(), "Light");
    m_Light = light ? light->Get<eng::ParticleEmitter>() : nullptr;
    m_Text.reserve(4);
    for (auto [name, slot] : {std::pair{"tens", &m_tens}, std::pair{"ones", &m_ones}})
        if (eng::Object* part = SpecialPieces::FindNamed(GetObject(), name))
        {
            *slot = part->Get<eng::SpriteRenderer>();
            if (*slot) (*slot)->sprite.reserve(16); // digit changes never allocate
        }
}

void TimeBombItem::ShowNumber(bool shown)
{
    // Both digits are needed; with either one missing the dial is left untouched.
    if (!m_tens || !m_ones) return;
    // Two sprites can show only 0 to 99, so 120 appears as 99 and -1 as 0, while m_Value keeps the
    // real count.
    const int n = std::clamp(m_Value, 0, 99);
    static constexpr std::array<std::string_view, 10> kDigits{
        "pieces/num_0", "pieces/num_1", "pieces/num_2", "pieces/num_3", "pieces/num_4",
        "pieces/num_5", "pieces/num_6", "pieces/num_7", "pieces/num_8", "pieces/num_9"};
    eng::Object& tens = m_tens->GetObject();
    eng::Object& ones = m_ones->GetObject();
    tens.SetActive(shown && n >= 10);
    ones.SetActive(shown);
    m_tens->sprite.assign(kDigits[static_cast<std::size_t>(n / 10)]);
    m_ones->sprite.assign(kDigits[static_cast<std::size_t>(n % 10)]);
    const eng::Vec3 p = ones.LocalPosition();
    // With two digits the ones sprite mirrors the tens around the centre: tens at x -0.2 puts ones
    // at 0.2. A single digit sits at 0.
    ones.SetLocalPosition({n >= 10 ? -tens.LocalPosition().x : 0.0f, p.y, p.z});
    for (eng::SpriteRenderer* d : {m_tens, m_ones})
        d->color = m_TextColor ? m_textTint : eng::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

void TimeBombItem::Init(Board* board, ItemType type, ColorType color)
{
    Item::Init(board, type, color);
    // Must be set before TimeBombCnt: a bomb that starts at 3 or below then pulses at once,
    // without the warning and its sound.
    m_Firstset = true;
    const MatchManager* mm = Ctx().Match();
    TimeBombCnt(mm ? mm->m_CSD.TimeBomb_FirstCount : 15);
    if (m_Light && !m_Light->System().IsPlaying()) m_Light->System().Play();
}

void TimeBombItem::Copy(Item* item)
{
    // The cast below relies on this type check; null or another kind leaves the count as it was.
    if (!item || item->m_ItemType != ItemType::TimeBomb) return;
    m_Firstset = true;
    TimeBombCnt(static_cast<TimeBombItem*>(item)->m_Value);
}

void TimeBombItem::TimeBombCnt(int value)
{
    m_Value = value;
    m_Text = std::to_string(value);
    ShowNumber(true);
    eng::Object* pulse = PulseObject();
    eng::Scene& scene = GetScene();
    const MatchManager* mm = Ctx().Match();
    if (value > kWarnAt)
    {
        // Two yoyo loops take the scale up to 1.3 and back again, so the tick ends at normal size.
        if ((value == 4 || value == 5) && !m_Firstset && pulse)
        {
            KillWarning();
            m_Seq = scene.Tweens().Play(eng::ScaleTo(*pulse, 1.3f, 0.3f)
                                            .SetEase(eng::Ease::OutCubic)
                                            .SetLoops(2, eng::LoopType::Yoyo)
                                            .SetTarget(pulse->Key()));
            if (mm) mm->PlayEffectSound("timebomb_ticking");
        }
        if (m_pulseOn) PulseOff();
    }
    else if (!m_pulseOn)
    {
        // m_pulseOn turns true only when the warning ends, so another move during the warning
        // starts it afresh. Once the pulse runs, going from 3 to 2 changes just the digits.
        if (!m_Firstset && pulse)
        {
            KillWarning();
            // The serial taken now is compared when the warning completes; if it has changed by
            // then, the callback touches nothing and starts no pulse.
            const std::uint32_t serial = BindSerial();
            m_Seq = scene.Tweens().Play(eng::ScaleTo(*pulse, 1.5f, 0.3f)
                                            .SetEase(eng::Ease::OutCubic)
                                            .SetLoops(2, eng::LoopType::Yoyo)
                                            .OnComplete(
                                                [this, serial]
                                                {
                                                    if (BindSerial() != serial) return;
                                                    m_Seq = {};
                                                    PulseOn();
                                                })
                                            .SetTarget(pulse->Key()));
            if (mm) mm->PlayEffectSound("timebomb_ticking");
        }
        else
        {
            PulseOn();
        }
    }
    // Cleared only after the branches above have read it, so the next count may warn.
    m_Firstset = false;
}

void TimeBombItem::PulseOn()
{
    eng::Object* pulse = PulseObject();
    m_pulseOn = true;
    if (!pulse) return;
    // Loops of -1 repeat until killed, which is why the id is kept for PulseOff.
    m_pulse = GetScene().Tweens().Play(eng::ScaleTo(*pulse, 1.15f, 0.4f)
                                           .SetEase(eng::Ease::InOutSine)
                                           .SetLoops(-1, eng::LoopType::Yoyo)
                                           .SetTarget(pulse->Key()));
}

void TimeBombItem::PulseOff()
{
    m_pulseOn = false;
    // Killing without completing leaves the scale wherever the pulse had taken it, hence the reset
    // to 1 below.
    if (m_pulse) GetScene().Tweens().Kill(m_pulse, eng::Complete::No);
    m_pulse = {};
    if (eng::Object* pulse = PulseObject()) pulse->SetLocalScale({1.0f, 1.0f, 1.0f});
}

void TimeBombItem::KillWarning()
{
    // The tick at 4 or 5 has no completion handler to clear m_Seq, so the id may name a tween that
    // has already ended.
    if (m_Seq && GetScene().Tweens().IsPlaying(m_Seq)) GetScene().Tweens().Kill(m_Seq, eng::Complete::No);
    m_Seq = {};
    if (eng::Object* pulse = PulseObject()) pulse->SetLocalScale({1.0f, 1.0f, 1.0f});
}

eng::Object* TimeBombItem::PulseObject() const
{
    eng::Object* sprite = SpriteObject();
    return sprite ? sprite : &GetObject();
}

void TimeBombItem::Brust(ItemCallback Complete)
{
    // Both tweens end and the scale returns to 1 before the break starts, so no pulse keeps
    // resizing the bursting piece.
    KillWarning();
    PulseOff();
    PlayKindBreak();
    PlainBrust(std::move(Complete));
}

void TimeBombItem::MissionApply()
{
    if (m_MissionApplied) return;
    Item::MissionApply();
    ReportKindGoal();
}

void TimeBombItem::SetColor(ColorType color)
{
    Item::SetColor(color);
    if (!m_TextColor) return;
    const ItemManager* items = Ctx().Items();
    m_textTint = items ? items->GetColor(color) : eng::Color{1.0f, 1.0f, 1.0f, 1.0f};
    // The new tint reaches the digits only through ShowNumber, which rewrites their colours.
    ShowNumber(true);
}

// Takes the same path as a directly set count: 4 becomes 3, which starts the warning.
void TimeBombItem::SwitchingApply() { TimeBombCnt(m_Value - 1); }

Item* TimeBombItem::CreateShadow()
{
    Item* shadow = Item::CreateShadow();
    if (shadow && shadow->m_ItemType == ItemType::TimeBomb)
    {
        auto* bomb = static_cast<TimeBombItem*>(shadow);
        bomb->m_Text.clear(); // a shadow shows no number
        bomb->ShowNumber(false);
        if (bomb->m_Light) bomb->m_Light->System().Stop(eng::ParticleStop::StopEmittingAndClear);
    }
    return shadow;
}

void TimeBombItem::OnActivated()
{
    LiveCounted::OnActivated();
    // The handler holds a bare this, so the token is kept for OnDeactivated to remove it.
    m_moveToken = Ctx().SwitchingApply.Subscribe([this] { SwitchingApply(); });
}

void TimeBombItem::OnDeactivated()
{
    LiveCounted::OnDeactivated();
    Ctx().SwitchingApply.Unsubscribe(m_moveToken);
    m_moveToken = 0;
    // Both tweens carry the pulse object's key as their target, so one call ends them and the ids
    // below need only be cleared.
    if (eng::Object* pulse = PulseObject()) GetScene().Tweens().KillTarget(pulse->Key(), eng::Complete::No);
    m_pulseOn = false;
    m_pulse = {};
    m_Seq = {};
}

} // namespace m3
