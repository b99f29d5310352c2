#include "obstacles/BottleCagePanel.h"

#include <algorithm>
#include <array>
#include <vector>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/PlayContext.h"
#include "board/Ref.h"
#include "effects/EffectManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Tweens.h"
#include "pieces/Item.h"

namespace m3
{

void BottleCagePanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    SetSprite(def);
}

void BottleCagePanel::MissionApply() { ReportMission(MissionType::OrderN, MissionKind::Bottle); }

void BottleCagePanel::OnDeactivated()
{
    // A flight still under way will not land on this cage: the turn must not wait for it.
    if (m_Board) m_Board->PanelBrustingCount = 0;
    Panel::OnDeactivated();
}

void BottleCagePanel::KeyBrust(PlayContext& ctx, ColorType keyColor, Board* keyCell)
{
    // A cage that opens leaves the list while the others still fly: walk a copy. A cell holds one cage at most, so
    // the copy needs no more room than the grid has cells.
    std::array<Ref<BottleCagePanel>, static_cast<std::size_t>(MatchDefine::MaxX * MatchDefine::MaxY)> cages;
    const std::size_t count = std::min(ctx.ListBottlePanel.size(), cages.size());
    std::copy_n(ctx.ListBottlePanel.begin(), count, cages.begin());
    for (std::size_t i = count; i-- > 0;)
        if (BottleCagePanel* cage = cages[i].Get()) cage->BottleBrust(keyColor, keyCell);
}

void BottleCagePanel::BottleBrust(ColorType keyColor, Board* keyCell)
{
    if (!m_Board || !keyCell || Defence <= 0) return;
    Board* cell = m_Board;
    ++cell->PanelBrustingCount;
    Item* key = keyCell->CreateItem(ItemType::Key, keyColor);
    if (!key)
    {
        Land(); // no key to show: the cage still opens one step
        return;
    }
    eng::Object& k = key->GetObject();
    const eng::Vec3 toward{0.0f, 0.0f, -1.0f};
    k.SetWorldPosition(keyCell->GetBoardPos() + toward);
    Item* shadow = key->CreateShadow();
    const eng::Vec3 target = cell->GetBoardPos() + toward;
    const float height = Ctx().EffectRandom().Range(2.0f, 3.0f); // the flight time is fixed
    eng::Scene& scene = GetScene();

    eng::Tween flight = eng::Sequence();
    flight.Insert(0.0f, eng::JumpTo(k, target, height, 1, FlightTime));
    flight.Insert(0.0f, eng::ScaleTo(k, 1.5f, FlightTime * 0.5f).SetEase(eng::Ease::OutCubic));
    flight.Insert(FlightTime * 0.5f, eng::ScaleTo(k, 0.5f, FlightTime * 0.5f).SetEase(eng::Ease::InCubic));
    if (shadow)
    {
        eng::Object& s = shadow->GetObject();
        flight.Insert(0.0f, eng::MoveTo(s, target, FlightTime));
        flight.Insert(0.0f, eng::ScaleTo(s, 0.8f, FlightTime * 0.5f).SetEase(eng::Ease::OutCubic));
        flight.Insert(FlightTime * 0.5f, eng::ScaleTo(s, 0.5f, FlightTime * 0.5f).SetEase(eng::Ease::InCubic));
    }
    // The callback cleans up the key and its shadow whatever became of the cage; the landing counts only on a
    // cage that is still this use.
    flight.OnComplete(
        [cage = Ref<BottleCagePanel>(this), keyRef = Ref<Item>(key), shadowRef = Ref<Item>(shadow)]
        {
            if (Item* s = shadowRef.Get()) s->DestoryShadow();
            if (Item* f = keyRef.Get()) f->ReStore(1.0f);
            if (BottleCagePanel* c = cage.Get()) c->Land();
        });
    flight.SetTarget(k.Key());
    scene.Tweens().Play(std::move(flight));
}

void BottleCagePanel::Land()
{
    Board* cell = m_Board;
    if (!cell) return;
    if (Defence > 0)
    {
        --Defence;
        SetSprite(Defence);
        if (EffectManager* fx = Effects()) fx->BottleEffect(CellPos(), Defence);
        PlaySound("bottle_destroy");
        if (MatchManager* mm = Ctx().Match()) mm->ScoreTextShow(DestoryScore, cell, ColorType::None);
        MissionApply();
    }
    if (cell->PanelBrustingCount > 0) --cell->PanelBrustingCount;
    if (Defence > 0) return;
    cell->IsMatchingCheck = true;
    PlayContext& ctx = Ctx();
    std::erase_if(ctx.ListBottlePanel, [this](const Ref<BottleCagePanel>& r) { return !r || r.Get() == this; });
    if (ctx.ListBottlePanel.empty() && ctx.LiveCount(LiveKind::Key) > 0)
        if (MatchManager* mm = ctx.Match())
            for (Board* b : mm->m_ListBoard)
                if (const Item* piece = b ? b->GetItem() : nullptr; piece && piece->m_ItemType == ItemType::Key)
                {
                    b->GenItem(ItemType::Normal, piece->m_Color, false, false, false);
                    if (EffectManager* fx = Effects()) fx->ItemChangeEffect(b->GetBoardPos());
                }
    // Other flights to this cage may still be in the air: they find it gone and only clean up after themselves.
    cell->PanelDestroy(this);
}

} // namespace m3
