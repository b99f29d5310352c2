#include "pieces/FoodItem.h"

#include "abilities/SpecialPieces.h"
#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "board/PlayContext.h"
#include "effects/EffectManager.h"
#include "engine/routine/Routine.h"

namespace m3
{

void FoodItem::OnCreated()
{
    Item::OnCreated();
    m_Effect = SpecialPieces::FindNamed(GetObject(), "Effect");
}

void FoodItem::Init(Board* board, ItemType type, ColorType color)
{
    Item::Init(board, type, color);
    // A new use starts with no take pending, and the marker that Co_Take hid is shown again.
    m_takeComplete = {};
    if (m_Effect) m_Effect->SetActive(true);
}

void FoodItem::Brust(ItemCallback Complete)
{
    // Nothing is cleared or scored here; the caller is merely not kept waiting.
    if (Complete) Complete();
}

void FoodItem::Take(ItemCallback Complete)
{
    // The base take drops its completion, which left the exit cell busy for good: the food completes its own.
    m_takeComplete = std::move(Complete);
    StartRoutine(Co_Take());
}

eng::Routine FoodItem::Co_Take()
{
    if (m_Effect) m_Effect->SetActive(false);
    // A sprite on the piece's own object is left alone, as moving it would move the piece itself.
    if (eng::Object* sprite = SpriteObject(); sprite && sprite != &GetObject())
    {
        const eng::Vec3 p = sprite->LocalPosition();
        sprite->SetLocalPosition({p.x, p.y, -2.0f}); // in front of everything while it leaves
    }
    co_await eng::WaitSeconds{kTakeSeconds};
    if (const MatchManager* mm = Ctx().Match()) mm->PlayEffectSound("food_down");
    // Taken out, and the member emptied, before the call: if done deactivates the piece,
    // OnDeactivated finds nothing to complete a second time.
    ItemCallback done = std::move(m_takeComplete);
    m_takeComplete = {};
    if (done) done();
}

MissionKind FoodItem::GoalKind(ItemType type) { return IsFoodType(type) ? KindTraits(type).goal : MissionKind::None; }

void FoodItem::MissionApply()
{
    if (m_MissionApplied) return;
    Item::MissionApply();
    const MissionKind kind = GoalKind(m_ItemType);
    if (kind == MissionKind::None) return;
    if (EffectManager* fx = EffectManager::Instance()) fx->BonusItemChangeEffect(GetObject().WorldPosition());
    ReportKindGoal();
}

void FoodItem::OnDeactivated()
{
    LiveCounted::OnDeactivated();
    // A take cut short still hands the cell back; the cell finds the piece gone and only clears its mark.
    if (ItemCallback done = std::move(m_takeComplete))
    {
        m_takeComplete = {};
        done();
    }
}

} // namespace m3
