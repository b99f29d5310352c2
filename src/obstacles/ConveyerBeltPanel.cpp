/*
 * Moves pieces one cell along a belt and dresses each belt cell to match its direction. A turn has
 * three steps: ConveyerBeltInItSetting lifts each cell's piece into CoveyerItem, ConveyerBeltMove
 * fetches the piece from the neighbour on the Dir_In side, and ConveyerBeltStop clears the lifted
 * references. All cells must be lifted before the first one moves, because a move reads another
 * cell's CoveyerItem. At the ends of a chain the End slides its piece out and destroys it, while
 * the Start slides in a copy.
 */
#include "obstacles/ConveyerBeltPanel.h"

#include <cmath>
#include <string>

#include "board/Board.h"
#include "board/Ref.h"
#include "core/Util.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/Tweens.h"
#include "engine/ui/FrameAnimator.h"
#include "pieces/Item.h"

namespace m3
{

namespace
{

// The step between neighbouring cell centres in world units; kHalf must stay half of it, since the
// mask is placed by both.
constexpr float kPitch = 0.72f;
constexpr float kHalf = 0.36f;

// One cell outside through side s.
eng::Vec3 Outside(ConveyerBeltDir s)
{
    switch (s)
    {
    case ConveyerBeltDir::Left:
        return {-kPitch, 0.0f, 0.0f};
    case ConveyerBeltDir::Top:
        return {0.0f, kPitch, 0.0f};
    case ConveyerBeltDir::Right:
        return {kPitch, 0.0f, 0.0f};
    case ConveyerBeltDir::Bottom:
        return {0.0f, -kPitch, 0.0f};
    }
    return {};
}

// The depth offset of a slide through side s.
float DepthOf(ConveyerBeltDir s) { return s == ConveyerBeltDir::Left || s == ConveyerBeltDir::Top ? 0.06f : 0.11f; }

} // namespace

ConveyerBeltPanel::Look ConveyerBeltPanel::LookOf(ConveyerBeltDir in, ConveyerBeltDir out)
{
    // Uses the enum values as quarter turns, Left 0 to Bottom 3. Top to Bottom is opposite, so it
    // is the straight sprite 0 turned by -90; Top to Left is sprite 1 turned by -90; Left to Top
    // is the mirrored corner with no turn about z.
    const float quarter = 90.0f * static_cast<float>(static_cast<int>(in));
    if ((static_cast<int>(in) + 2) % 4 == static_cast<int>(out)) return {0, {0.0f, 0.0f, -quarter}};
    // Dir_In is the side after Dir_Out in the cyclic order Left, Top, Right, Bottom.
    if (static_cast<int>(in) == (static_cast<int>(out) + 1) % 4) return {1, {0.0f, 0.0f, -quarter}};
    return {1, {180.0f, 0.0f, quarter}}; // the mirrored corner
}

void ConveyerBeltPanel::OnCreated()
{
    Panel::OnCreated();
    // Children are matched by name; one that is absent from the template leaves its pointer null,
    // and the later code checks for that.
    for (eng::Object* child : GetObject().Children())
    {
        if (!child) continue;
        if (child->Name() == "mask") m_Mask = child;
        if (child->Name() == "particle") m_Particle = child;
        if (child->Name() == "move1") m_moveAnimator1 = child->Get<eng::FrameAnimator>();
        if (child->Name() == "move2") m_moveAnimator2 = child->Get<eng::FrameAnimator>();
    }
}

void ConveyerBeltPanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    // Clears what an earlier use of this panel may have left. m_EndBoard has to be set again after
    // Init, or a Start cell has no piece to bring in.
    m_EndBoard = nullptr;
    m_pending = 0;
    m_endCompletion = nullptr;
    for (eng::FrameAnimator* a : {m_moveAnimator1, m_moveAnimator2})
        if (a) a->GetObject().SetActive(false);
    const auto parsed = ConveyerBeltInfo::Parse(addInfo);
    m_Broken = !parsed;
    if (parsed)
        m_ConveyerBeltInfo = *parsed;
    else
    {
        // A harmless record: the cell shows a straight piece of belt that neither lifts nor takes a piece.
        m_ConveyerBeltInfo = {};
        // The default type is Start, which would open an end of the chain; Mid keeps the mask and
        // the particle hidden.
        m_ConveyerBeltInfo.Type = ConveyerBeltType::Mid;
        m_ConveyerBeltInfo.WaropIndex = -1;
        Util::Debug::LogWarning("ConveyerBelt: unreadable belt record on cell " +
                                std::to_string(board ? board->Index() : -1) + ", the cell carries nothing");
    }
    const ConveyerBeltInfo& info = m_ConveyerBeltInfo;
    const Look look = LookOf(info.Dir_In, info.Dir_Out);
    if (m_SpriteRender && look.sprite < static_cast<int>(List_Sprite.size()))
        m_SpriteRender->sprite = List_Sprite[static_cast<std::size_t>(look.sprite)];
    // The turn goes to a separate sprite object only: turning the panel's own object would swing
    // its mask and particle children too.
    if (eng::Object* sprite = SpriteObject(); sprite && sprite != &GetObject()) sprite->SetLocalEuler(look.rotation);
    m_moveAnimator = look.sprite == 0 ? m_moveAnimator1 : m_moveAnimator2;
    if (m_moveAnimator) m_moveAnimator->GetObject().SetLocalEuler(look.rotation);

    // The open end of a chain shows its mask and particle on the outer side.
    const bool open = info.Type != ConveyerBeltType::Mid;
    // Pieces enter a Start through Dir_In and leave an End through Dir_Out. For a Mid the value is
    // not used, as open is false.
    const ConveyerBeltDir s = info.Type == ConveyerBeltType::Start ? info.Dir_In : info.Dir_Out;
    if (m_Mask)
    {
        m_Mask->SetActive(open);
        if (open && board)
        {
            const eng::Vec3 c = board->GetBoardPos();
            const eng::Vec3 o = Outside(s);
            // These depths stay 0.04 above those of DepthOf for the same side (0.1 against 0.06,
            // 0.15 against 0.11). Change both together, or the sliding piece and the mask may swap
            // their depth order.
            const float fz = s == ConveyerBeltDir::Left || s == ConveyerBeltDir::Top ? 0.1f : 0.15f;
            // This is the lower-left corner of the outside cell, not its centre: for a cell at 0,
            // 0 open to the left it is -1.08, -0.36.
            m_Mask->SetWorldPosition({c.x - kHalf + o.x, c.y - kHalf + o.y, c.z + fz});
        }
    }
    if (m_Particle)
    {
        m_Particle->SetActive(open);
        if (open && board)
        {
            const eng::Vec3 c = board->GetBoardPos();
            // Half a step puts the particle on the edge shared with the outside cell, 0.36 from
            // the centre.
            const eng::Vec3 o = Outside(s) * 0.5f;
            // Indexed by side, so the entries must follow the enum order Left, Top, Right, Bottom.
            constexpr float turn[] = {0.0f, 270.0f, 180.0f, 90.0f};
            m_Particle->SetWorldPosition({c.x + o.x, c.y + o.y, c.z + 0.2f});
            m_Particle->SetLocalEuler({0.0f, 0.0f, turn[static_cast<int>(s)]});
            // The open end glimmers all the time; a move makes it swell (PlayEffect).
            if (auto* sparkle = m_Particle->GetInChildren<eng::ParticleEmitter>(true)) sparkle->System().Play();
        }
    }
}

void ConveyerBeltPanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    // A belt takes no damage: each hit is answered with false.
    if (Complete) Complete(false, this);
}

void ConveyerBeltPanel::PlayEffect()
{
    if (!m_Particle || !m_Particle->ActiveSelf()) return;
    eng::Object& p = *m_Particle;
    // Starts from normal size, so a swell cut short earlier does not carry its scale into this
    // one. The whole sequence lasts one second.
    p.SetLocalScale({1.0f, 1.0f, 1.0f});
    GetScene().Tweens().Play(eng::Sequence()
                                 .Append(eng::ScaleTo(p, eng::Vec3{1.5f, 1.5f, 1.0f}, 0.3f).SetEase(eng::Ease::OutBack))
                                 .AppendInterval(0.5f)
                                 .Append(eng::ScaleTo(p, 1.0f, 0.2f).SetEase(eng::Ease::InBack))
                                 .SetTarget(p.Key()));
}

void ConveyerBeltPanel::SetArrow(bool on)
{
    if (!m_moveAnimator) return;
    // The running surface covers the still picture while it plays, and starts from its first frame each turn.
    m_moveAnimator->GetObject().SetActive(on);
    if (!on) return;
    m_moveAnimator->ResetToBeginning();
    m_moveAnimator->Play();
}

void ConveyerBeltPanel::ConveyerBeltInItSetting()
{
    if (!m_Board || m_Broken) return;
    // An empty cell stores an empty reference here, which the next cell's move reads as nothing to
    // carry.
    m_Board->CoveyerItem = m_Board->GetItem();
    // The cell only lets go of the piece, whose object stays where it stands until a move picks it
    // up from CoveyerItem.
    m_Board->m_item.Reset();
    SetArrow(true);
}

void ConveyerBeltPanel::ConveyerBeltStop()
{
    // Call this only after the turn's moves have started, since they look up their pieces through
    // CoveyerItem.
    SetArrow(false);
    if (m_Board) m_Board->CoveyerItem.Reset(); // the turn's lifted pieces now stand in their new cells
}

Board* ConveyerBeltPanel::SourceBoard() const
{
    if (!m_Board) return nullptr;
    switch (m_ConveyerBeltInfo.Dir_In)
    {
    case ConveyerBeltDir::Left:
        return m_Board->Left();
    case ConveyerBeltDir::Top:
        return m_Board->Top();
    case ConveyerBeltDir::Right:
        return m_Board->Right();
    case ConveyerBeltDir::Bottom:
        return m_Board->Bottom();
    }
    return nullptr;
}

void ConveyerBeltPanel::ConveyerBeltMove(MoveCallback completion)
{
    // With nothing to carry the completion still runs, at once, so a caller that waits for each
    // cell is not held up.
    if (!m_Board || m_Broken)
    {
        if (completion) completion();
        return;
    }
    switch (m_ConveyerBeltInfo.Type)
    {
    case ConveyerBeltType::Start:
        ConveyerBeltMove_Start(std::move(completion));
        return;
    case ConveyerBeltType::Mid:
        ConveyerBeltMove_Mid(std::move(completion));
        return;
    case ConveyerBeltType::End:
        ConveyerBeltMove_End(std::move(completion));
        return;
    }
    if (completion) completion();
}

void ConveyerBeltPanel::Slide(Item& piece, eng::Vec3 to, MoveCallback done)
{
    eng::Object& o = piece.GetObject();
    // The duration from the distance, taken now: the slide starts where the piece stands.
    const eng::Vec3 d = to - o.WorldPosition();
    // Speed is constant, so a step of 0.72 takes 0.72 / ConveyerBeltSpeed seconds, and a piece
    // already at its target takes none.
    const float seconds = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) / ConveyerBeltSpeed;
    GetScene().Tweens().Play(
        eng::MoveTo(o, to, seconds).SetEase(eng::Ease::InOutQuad).OnComplete(std::move(done)).SetTarget(o.Key()));
}

void ConveyerBeltPanel::ConveyerBeltMove_Start(MoveCallback completion)
{
    Board* cell = m_Board;
    // The End destroys this piece when its slide out finishes, so the Start has to read it before
    // then.
    const Item* leaving = m_EndBoard ? m_EndBoard->CoveyerItem.Get() : nullptr;
    if (!leaving)
    {
        if (completion) completion();
        return;
    }
    Item* copy = cell->GenItem(leaving->m_ItemType, leaving->m_Color, false, false, false);
    if (!copy)
    {
        if (completion) completion();
        return;
    }
    // Copy takes a non-const pointer, hence the cast.
    copy->Copy(const_cast<Item*>(leaving));
    const ConveyerBeltDir in = m_ConveyerBeltInfo.Dir_In;
    const eng::Vec3 home = cell->GetBoardPos();
    const eng::Vec3 depth{0.0f, 0.0f, DepthOf(in)};
    // The copy starts one cell outside the entry side and keeps the same depth offset for the
    // whole slide; the landing then puts it exactly on the cell, without the offset.
    copy->GetObject().SetWorldPosition(home + Outside(in) + depth);
    PlayEffect();
    Slide(*copy, home + depth,
          [cell, piece = Ref<Item>(copy), completion = std::move(completion)]() mutable
          {
              if (Item* p = piece.Get()) p->GetObject().SetWorldPosition(cell->GetBoardPos());
              cell->IsMatchingCheck = true;
              if (completion) completion();
          });
}

void ConveyerBeltPanel::ConveyerBeltMove_Mid(MoveCallback completion)
{
    Board* cell = m_Board;
    Board* source = SourceBoard();
    Item* piece = source ? source->CoveyerItem.Get() : nullptr;
    if (!piece)
    {
        if (completion) completion();
        return;
    }
    // The cell holds the piece before the slide begins. The source gave it up when it was lifted,
    // so the two cells do not both hold it.
    cell->SetItem(piece);
    Slide(*piece, cell->GetBoardPos(),
          [cell, ref = Ref<Item>(piece), completion = std::move(completion)]() mutable
          {
              if (Item* p = ref.Get()) p->GetObject().SetWorldPosition(cell->GetBoardPos());
              cell->IsMatchingCheck = true;
              if (completion) completion();
          });
}

void ConveyerBeltPanel::ConveyerBeltMove_End(MoveCallback completion)
{
    Board* cell = m_Board;
    Board* source = SourceBoard();
    Item* incoming = source ? source->CoveyerItem.Get() : nullptr;
    Item* outgoing = cell->CoveyerItem.Get();
    if (!incoming && !outgoing)
    {
        if (completion) completion();
        return;
    }
    // The End completes once both its slides have ended, whichever ends last.
    m_pending = (incoming ? 1 : 0) + (outgoing ? 1 : 0);
    m_endCompletion = std::move(completion);
    const std::uint32_t serial = BindSerial();
    auto finishOne = [this, serial]
    {
        // The serial is tested first, so a slide begun under another binding neither lowers the
        // count of the present one nor completes it.
        if (BindSerial() != serial || --m_pending > 0) return;
        // Moved out before the call, so the callback may start another move that stores a new
        // completion without it being wiped here.
        MoveCallback done = std::move(m_endCompletion);
        m_endCompletion = nullptr;
        if (done) done();
    };
    const eng::Vec3 home = cell->GetBoardPos();
    if (incoming)
    {
        const eng::Vec3 d{0.0f, 0.0f, DepthOf(m_ConveyerBeltInfo.Dir_Out)};
        cell->SetItem(incoming);
        // The offset is added to both the start and the target, so it adds nothing to the distance
        // and the slide time does not change.
        incoming->GetObject().SetWorldPosition(incoming->GetObject().WorldPosition() + d);
        Slide(*incoming, home + d,
              [cell, ref = Ref<Item>(incoming), finishOne]
              {
                  if (Item* p = ref.Get()) p->GetObject().SetWorldPosition(cell->GetBoardPos());
                  cell->IsMatchingCheck = true;
                  finishOne();
              });
    }
    if (outgoing)
    {
        const ConveyerBeltDir out = m_ConveyerBeltInfo.Dir_Out;
        const eng::Vec3 d{0.0f, 0.0f, DepthOf(out)};
        outgoing->GetObject().SetWorldPosition(outgoing->GetObject().WorldPosition() + d);
        // The piece leaves through its own object only: its cell now holds the incoming piece.
        Slide(*outgoing, home + Outside(out) + d,
              [ref = Ref<Item>(outgoing), finishOne]
              {
                  // The Ref guards against a piece that was removed during its slide; finishOne
                  // still runs, so the End completes either way.
                  if (Item* p = ref.Get()) p->Destroy();
                  finishOne();
              });
    }
    PlayEffect();
}

} // namespace m3
