/*
 * Collects one jewel per accepted hit and, once JewelCount is reached, throws the stage's prepared
 * pieces onto plain pieces of the board. Brust filters the hits and starts Co_Jewel, which plays
 * out over many frames; IsProcess stays set until it ends and turns further hits away. Complete
 * gets false for refused and accepted hits alike. Init_2 empties the tree at Init and again after
 * a throw, so it can fill anew.
 */
#include "obstacles/JewelTreePanel.h"

#include <string>
#include <vector>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "board/PlayContext.h"
#include "board/Ref.h"
#include "effects/EffectManager.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/Tweens.h"
#include "pieces/Item.h"
#include "stage/Stage.h"

namespace m3
{

void JewelTreePanel::OnCreated()
{
    Panel::OnCreated();
    for (eng::Object* child : GetObject().Children())
    {
        if (!child) continue;
        if (child->Name() == "glow") m_Effect = child;
        for (int i = 0; i < JewelCount; ++i)
            if (child->Name() == "jewel" + std::to_string(i))
                m_ListJewel[static_cast<std::size_t>(i)] = child->Get<eng::SpriteRenderer>();
    }
}

void JewelTreePanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    SetSprite(def);
    if (m_Effect) m_Effect->SetActive(false);
    IsProcess = false;
    Init_2();
}

void JewelTreePanel::Init_2()
{
    JewelCnt = 0;
    for (eng::SpriteRenderer* jewel : m_ListJewel)
    {
        if (!jewel) continue;
        jewel->color.a = 1.0f;
        jewel->GetObject().SetActive(false);
    }
}

bool JewelTreePanel::JewelShown(int i) const
{
    const eng::SpriteRenderer* jewel = m_ListJewel[static_cast<std::size_t>(i)];
    return jewel && jewel->GetObject().ActiveSelf();
}

void JewelTreePanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    const MissionManager* missions = Ctx().Missions();
    if (IsProcess || !m_Board || (missions && missions->CheckMissionClear()))
    {
        if (Complete) Complete(false, this);
        return;
    }
    StartRoutine(Co_Jewel(std::move(Complete)));
}

// An ordinary hit takes 0.3 s. The filling one adds waits of 0.3, 0.2 and 0.3 s and a flight of
// 0.8 s, about 1.9 s in all.
eng::Routine JewelTreePanel::Co_Jewel(PanelBrustCallback Complete)
{
    IsProcess = true;
    eng::Scene& scene = GetScene();
    PlayContext& ctx = Ctx();
    const int start = m_RandJewel ? ctx.Random().Range(0, JewelCount) : 0;
    for (int k = 0; k < JewelCount; ++k)
    {
        // The search wraps round: with four jewels and start 2 it tries 2, 3, 0, 1 and shows the
        // first hidden one.
        const int i = (start + k) % JewelCount;
        eng::SpriteRenderer* jewel = m_ListJewel[static_cast<std::size_t>(i)];
        if (!jewel || JewelShown(i)) continue;
        eng::Object& j = jewel->GetObject();
        j.SetActive(true);
        j.SetLocalScale({0.0f, 0.0f, 1.0f});
        jewel->color.a = 0.0f;
        scene.Tweens().Play(eng::ScaleTo(j, 1.0f, 0.2f).SetEase(eng::Ease::OutBounce).SetTarget(j.Key()));
        scene.Tweens().Play(eng::AlphaTo(j, 1.0f, 0.4f).SetTarget(j.Key()));
        if (EffectManager* fx = Effects()) fx->JewelTreeEffect(j.WorldPosition());
        break;
    }
    Shake(0.03f, 0.1f, 1);
    // Counts the hit even if no jewel could be shown, so missing children don't keep the tree from
    // filling.
    ++JewelCnt;
    PlaySound("cre_candy2");
    co_await eng::WaitSeconds{0.3f};
    if (JewelCnt >= JewelCount)
    {
        SetSprite(2);
        if (m_Effect)
        {
            // The full tree glows until it has thrown its pieces.
            m_Effect->SetActive(true);
            if (auto* glow = m_Effect->GetInChildren<eng::ParticleEmitter>(true)) glow->System().Play();
        }
        co_await eng::WaitSeconds{0.3f};
        for (eng::SpriteRenderer* jewel : m_ListJewel)
            if (jewel)
                scene.Tweens().Play(eng::ScaleTo(jewel->GetObject(), 0.0f, 0.2f)
                                        .SetEase(eng::Ease::OutBack)
                                        .SetTarget(jewel->GetObject().Key()));
        co_await eng::WaitSeconds{0.2f};

        // The four prepared pieces, one at each jewel.
        const Stage* stage = m_Board->m_stage;
        // Held by Ref because waits follow: each later use asks Get again and skips a piece that
        // is gone. A failed CreateItem leaves its entry empty.
        std::array<Ref<Item>, JewelCount> pieces;
        for (int i = 0; i < JewelCount; ++i)
        {
            const auto n = static_cast<std::size_t>(i);
            // Without a stage each piece is Normal with a random colour; without a match manager
            // Rnd goes to CreateItem as it is.
            ItemType type = stage ? stage->JewelTreeItem[n] : ItemType::Normal;
            ColorType color = stage ? stage->JewelTreeItemColor[n] : ColorType::Rnd;
            if (type == ItemType::None) type = ItemType::Normal; // an unset entry throws a plain piece
            if (color == ColorType::Rnd)
                if (MatchManager* mm = ctx.Match()) color = mm->GetRandomColor();
            Item* piece = m_Board->CreateItem(type, color);
            if (!piece) continue;
            eng::Object& o = piece->GetObject();
            // If the jewel child is missing, its piece starts from the tree itself.
            const eng::Object* at = m_ListJewel[n] ? &m_ListJewel[n]->GetObject() : &GetObject();
            o.SetWorldPosition(at->WorldPosition() + eng::Vec3{0.0f, 0.0f, -1.0f});
            o.SetLocalScale({0.2f, 0.2f, 1.0f});
            scene.Tweens().Play(eng::ScaleTo(o, 1.0f, 0.2f).SetEase(eng::Ease::InBack).SetTarget(o.Key()));
            if (EffectManager* fx = Effects()) fx->ItemChangeEffect(o.WorldPosition());
            pieces[n] = piece;
        }
        PlaySound("tm");
        // Emptied while IsProcess still blocks hits, so the next accepted hit counts from 0.
        Init_2();
        co_await eng::WaitSeconds{0.3f};

        // Each flies onto a plain piece of the board.
        std::array<Board*, JewelCount> targets{};
        MatchManager* mm = ctx.Match();
        // Only the first used pieces fly; the others are destroyed at the end. Without a match
        // manager used is 0 and the wait on m_Flying passes at once.
        const std::size_t used = mm ? mm->GetNormalItemBoards(targets) : 0;
        PlaySound("blockchange");
        m_Flying = 0;
        for (std::size_t k = 0; k < used; ++k)
        {
            Board* target = targets[k];
            Item* piece = pieces[k].Get();
            // Both flags are set before the piece is tested; the landing loop clears them for each
            // used target, with or without a flyer.
            target->IsItemBrusting = true;
            target->IsDropAnim = true;
            if (!piece) continue;
            eng::Object& o = piece->GetObject();
            const eng::Vec3 end = target->GetBoardPos() + eng::Vec3{0.0f, 0.0f, -1.0f};
            Item* shadow = piece->CreateShadow();
            eng::Tween flight = eng::Sequence();
            // Growing for 0.4 s and shrinking for 0.4 s fills the 0.8 s jump, so the piece is
            // largest halfway and lands at scale 1.
            flight.Insert(0.0f, eng::ScaleTo(o, 1.5f, 0.4f).SetEase(eng::Ease::OutCubic));
            flight.Insert(0.4f, eng::ScaleTo(o, 1.0f, 0.4f).SetEase(eng::Ease::InCubic));
            flight.Insert(0.0f, eng::JumpTo(o, end, 2.0f, 1, 0.8f));
            if (shadow)
            {
                eng::Object& s = shadow->GetObject();
                const eng::Vec3 from = o.WorldPosition();
                // The shadow starts under the piece's x and y but 0.01 off its end depth: a target
                // at z 0 gives -0.99 against -1.
                s.SetWorldPosition({from.x, from.y, target->GetBoardPos().z - 1.0f + 0.01f});
                flight.Insert(0.0f, eng::ScaleTo(s, 0.8f, 0.4f).SetEase(eng::Ease::OutCubic));
                flight.Insert(0.4f, eng::ScaleTo(s, 1.0f, 0.4f).SetEase(eng::Ease::InCubic));
                flight.Insert(0.0f, eng::MoveTo(s, end, 0.8f));
            }
            ++m_Flying;
            flight.OnComplete(
                [this, serial = BindSerial(), shadowRef = Ref<Item>(shadow)]
                {
                    if (Item* s = shadowRef.Get()) s->DestoryShadow();
                    // If the serial has changed since launch, m_Flying is left alone, so a late
                    // landing can't lower a newer count.
                    if (BindSerial() == serial) --m_Flying;
                });
            flight.SetTarget(o.Key());
            scene.Tweens().Play(std::move(flight));
        }
        co_await eng::WaitWhile{[this] { return m_Flying > 0; }};

        // Runs once m_Flying is back to 0, so the targets change together. GenItem takes the
        // flyer's type and colour; the flyer itself is destroyed below.
        for (std::size_t k = 0; k < used; ++k)
        {
            Board* target = targets[k];
            if (const Item* piece = pieces[k].Get())
                target->GenItem(piece->m_ItemType, piece->m_Color, false, false, true);
            if (EffectManager* fx = Effects()) fx->ItemChangeEffect(target->GetBoardPos());
            target->IsItemBrusting = false;
            target->IsDropAnim = false;
            target->IsMatchingCheck = true;
        }
        PlaySound("tm");
        for (Ref<Item>& ref : pieces)
            if (Item* piece = ref.Get()) piece->Destroy();
        // Puts back the picture for Defence in place of the full tree's sprite 2.
        SetSprite(Defence);
        if (m_Effect) m_Effect->SetActive(false);
    }
    // Cleared before Complete runs, so a hit made from within the callback isn't refused as still
    // in process.
    IsProcess = false;
    if (Complete) Complete(false, this);
}

} // namespace m3
