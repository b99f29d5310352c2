/*
 * Runs a cake made of four panels: each wears on its own, while part A keeps the shared hit count
 * and the skeleton that draws the whole. Init links the other parts to part A, so part A must
 * already stand on its cell when they are set up. Brust wears one part and adds to the shared
 * count; the eighth counted hit starts the ability, whose callback runs RemoveCake. Without an
 * ability manager the cake is removed at once.
 */
#include "obstacles/CakePanel.h"

#include <array>

#include "abilities/AbilityManager.h"
#include "board/Board.h"
#include "board/PlayContext.h"
#include "effects/EffectManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/skeleton/SkeletonRenderer.h"

namespace m3
{

namespace
{
// Parts A, B, C, D: their first and second wear animation; part D's two come in reverse order on purpose.
constexpr std::array<std::array<CakePanel::Wear, 2>, 4> kWear = {{
    {{{0, "play01"}, {1, "play02"}}},
    {{{2, "play03"}, {3, "play04"}}},
    {{{4, "play05"}, {5, "play06"}}},
    {{{6, "play08"}, {7, "play07"}}},
}};
} // namespace

CakePanel::Wear CakePanel::WearAnimation(PanelType part, int hit)
{
    // Relies on Cake_A to Cake_D being consecutive values: Cake_C with hit 2 gives row 2, entry 1,
    // so track 5 and play06. Anything out of range gets track -1, which Brust does not play.
    const int p = static_cast<int>(part) - static_cast<int>(PanelType::Cake_A);
    if (p < 0 || p > 3 || hit < 1 || hit > 2) return {};
    return kWear[static_cast<std::size_t>(p)][static_cast<std::size_t>(hit - 1)];
}

bool& CakePanel::CakePanelAbility(PlayContext& ctx) { return ctx.CakePanelAbility; }

void CakePanel::OnCreated()
{
    Panel::OnCreated();
    eng::Object* body = GetObject().FindChild("body");
    m_animation = body ? body->Get<eng::SkeletonRenderer>() : nullptr;
}

eng::SkeletonRenderer* CakePanel::CakeBody() const
{
    const CakePanel* a = CakePanel_A.Get();
    return a ? a->m_animation : nullptr;
}

void CakePanel::OnDeactivated()
{
    Panel::OnDeactivated();
    // A part that leaves on its own (one laid with defence 1) takes its quarter off the cake's picture.
    if (m_PanelType == PanelType::Cake_A) return;
    eng::SkeletonRenderer* body = CakeBody();
    if (!body || !body->GetObject().ActiveInHierarchy()) return;
    static constexpr std::string_view kQuarter[] = {"a", "b", "c", "d"};
    const int p = static_cast<int>(m_PanelType) - static_cast<int>(PanelType::Cake_A);
    if (p > 0 && p < 4) body->GetSkeleton().SetAttachment(body->GetSkeleton().FindSlot(kQuarter[p]), {});
}

void CakePanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    CakeBrustCnt = 0;
    brustCount = 0;
    m_LastWear = {};
    CakePanelAbility(Ctx()) = false;
    Board* a = nullptr;
    if (board) switch (type)
        {
        case PanelType::Cake_A:
            a = board;
            break;
        case PanelType::Cake_B:
            a = board->Left();
            break;
        case PanelType::Cake_C:
            a = board->Top();
            break;
        case PanelType::Cake_D:
            a = board->TopLeft();
            break;
        default:
            break;
        }
    // If no part A is found this stays null: the part still wears, but its hits do not count
    // towards the explosion and it shows its own picture.
    CakePanel_A = a == board ? this : a ? static_cast<CakePanel*>(a->GetPanel(PanelType::Cake_A)) : nullptr;
    if (m_animation)
    {
        m_animation->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        m_animation->ClearToSetupPose();
    }
    // With the cake's body on part A, the body draws all four quarters.
    if (m_SpriteRender) m_SpriteRender->visible = CakeBody() == nullptr;
    ShowWear();
}

void CakePanel::ShowWear()
{
    // The part's picture follows its wear: intact, once hit, twice hit.
    if (!m_SpriteRender || List_Sprite.empty()) return;
    // The clamp repeats the last picture when the list is short: with two sprites, brustCount 2
    // still shows entry 1.
    const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(brustCount), List_Sprite.size() - 1);
    m_SpriteRender->sprite = List_Sprite[i];
}

bool CakePanel::CakeBrustCount() { return ++CakeBrustCnt > 7; }

void CakePanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    // Only hits that carry an arroundRoot are refused during the explosion; one with a null root
    // still wears the part.
    if ((arroundRoot && CakePanelAbility(Ctx())) || Defence <= 0)
    {
        if (Complete) Complete(false, this);
        return;
    }
    // Laid with defence 3, a part goes to 2 with brustCount 1, then to 1 with brustCount 2, and is
    // then set to -1; four such parts give the eight hits.
    --Defence;
    if (Defence > 0)
    {
        ++brustCount;
        const Wear wear = WearAnimation(m_PanelType, brustCount);
        if (CakePanel* a = CakePanel_A.Get()) a->m_LastWear = wear;
        if (eng::SkeletonRenderer* body = CakeBody(); body && wear.track >= 0)
        {
            body->State().ClearTrack(8);
            body->State().SetAnimation(wear.track, wear.animation, false);
        }
        ShowWear();
    }
    if (EffectManager* fx = Effects()) fx->CakeEffect(CellPos(), 0);
    PlaySound("defense_destroy");
    if (Complete) Complete(true, this);
    if (Defence == 1) Defence = -1; // worn through: the part takes no more hits
    CakePanel* a = CakePanel_A.Get();
    // CakeBrustCount does the counting itself, so it must run just once per accepted hit.
    if (!a || !a->CakeBrustCount()) return;
    Board* origin = a->m_Board;
    AbilityManager* abilities = AbilityManager::For(GetScene());
    // The callback holds a Ref, so it does nothing if part A has gone by then.
    Ref<CakePanel> ref = a;
    if (abilities && origin)
        abilities->Ability_CakePanel(origin,
                                     [ref]
                                     {
                                         if (CakePanel* p = ref.Get()) p->RemoveCake();
                                     });
    else
        a->RemoveCake();
}

void CakePanel::RemoveCake()
{
    Board* a = m_Board;
    if (!a) return;
    // The four cells are worked out before anything is destroyed, and part A goes last because
    // this method runs on it and the others reach the body through it.
    const std::array<std::pair<Board*, PanelType>, 4> parts = {{{a->Right(), PanelType::Cake_B},
                                                                {a->Bottom(), PanelType::Cake_C},
                                                                {a->BottomRight(), PanelType::Cake_D},
                                                                {a, PanelType::Cake_A}}};
    for (const auto& [cell, type] : parts)
    {
        if (!cell) continue;
        cell->PanelDestroy(type);
        cell->IsCakeBoard = false;
        cell->IsMatchingCheck = true;
    }
}

} // namespace m3
