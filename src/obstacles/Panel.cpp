#include "obstacles/Panel.h"

#include "board/Board.h"
#include "board/IMatchUi.h"
#include "board/MatchManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/Tweens.h"

namespace m3
{

void Panel::OnCreated() { m_SpriteRender = GetObject().GetInChildren<eng::SpriteRenderer>(true); }

void Panel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    (void)addInfo;
    ++m_bindSerial;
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
    if (eng::Object* o = SpriteObject(); o && o != &GetObject()) o->SetActive(visible);
}

void Panel::Shake(float power, float duration, int count)
{
    if (bShaking) return;
    eng::Object* sprite = SpriteObject();
    if (!sprite || count <= 0) return;
    bShaking = true;
    const float each = count == 1 ? duration : duration / static_cast<float>(count);
    eng::Tween seq = eng::Sequence();
    for (int i = 0; i < count; ++i)
        seq.Append(eng::ShakePosition(*sprite, each, {power, power, 0.0f}, 10));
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

void Panel::DamageHit(PanelBrustCallback& Complete)
{
    if (Defence <= 0)
    {
        if (Complete) Complete(false, this);
        return;
    }
    --Defence;
    SetSprite(Defence);
    Shake(0.05f, 0.1f, 1);
    if (Complete) Complete(true, this);
}

} // namespace m3
