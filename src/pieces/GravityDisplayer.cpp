#include "pieces/GravityDisplayer.h"

#include <algorithm>

#include "board/Board.h"
#include "board/PlayContext.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"

namespace m3
{

namespace
{

// The arrow's travel at curve value 1, added to offset: U goes from (0, 0, -10) to (0, -0.52,
// -10), so U means falling downwards. List gives zero and the arrow stays put.
eng::Vec3 EndOffset(DROP_DIR dir)
{
    switch (dir)
    {
    case DROP_DIR::U:
        return {0.0f, -0.52f, 0.0f};
    case DROP_DIR::D:
        return {0.0f, 0.52f, 0.0f};
    case DROP_DIR::L:
        return {0.52f, 0.0f, 0.0f};
    case DROP_DIR::R:
        return {-0.52f, 0.0f, 0.0f};
    case DROP_DIR::List:
        break;
    }
    return {};
}

// The cell an arrow of this fall side points into: where the cell's pieces fall.
Board* FallTarget(const Board& cell, DROP_DIR dir)
{
    switch (dir)
    {
    case DROP_DIR::U:
        return cell[SQR_DIR::BOTTOM];
    case DROP_DIR::D:
        return cell[SQR_DIR::TOP];
    case DROP_DIR::L:
        return cell[SQR_DIR::RIGHT];
    case DROP_DIR::R:
        return cell[SQR_DIR::LEFT];
    case DROP_DIR::List:
        break;
    }
    return nullptr;
}

// How far, as a share of the full slide, an arrow pointing out of the board moves: it stays inside its own cell.
constexpr float kEdgeSlide = 0.2f;

} // namespace

GravityDisplayer::GravityDisplayer()
    : alphaCurve(eng::EaseCurve({{0.0f, 0.0f}, {0.25f, 1.0f}, {0.7f, 1.0f}, {1.0f, 0.0f}}))
{
}

void GravityDisplayer::OnCreated()
{
    m_target = GetObject().GetInChildren<eng::SpriteRenderer>(true);
    offset = {0.0f, 0.0f, kArrowDepth};
    m_Board = nullptr; // a copy must not keep its template's cell
    Bind();
    SetAlpha(0.0f);
}

void GravityDisplayer::Bind()
{
    if (m_Board) return;
    if (eng::Object* parent = GetObject().Parent()) m_Board = parent->Get<Board>();
    if (m_Board) m_Board->m_GravityDisplayer = this;
}

void GravityDisplayer::OnActivated()
{
    Bind();
    m_clickToken = PlayContext::For(GetScene()).OnClickItem.Subscribe([this](Item*) { Disable(); });
}

void GravityDisplayer::OnDeactivated()
{
    PlayContext::For(GetScene()).OnClickItem.Unsubscribe(m_clickToken);
    m_clickToken = 0;
    AnimationRoutine = {};
}

void GravityDisplayer::ClearData()
{
    if (PlayContext* ctx = PlayContext::Current()) ctx->UseDefaultGravity = true;
}

bool GravityDisplayer::UseDefaultGravity()
{
    PlayContext* ctx = PlayContext::Current();
    return ctx ? ctx->UseDefaultGravity : true;
}

bool GravityDisplayer::IsPlaying() const
{
    return AnimationRoutine && GetScene().Routines().IsRunning(AnimationRoutine);
}

float GravityDisplayer::Alpha() const { return m_target ? m_target->color.a : 0.0f; }

void GravityDisplayer::SetAlpha(float a)
{
    if (m_target) m_target->color.a = a;
}

void GravityDisplayer::Play()
{
    Bind();
    if (!m_Board || !GetObject().ActiveInHierarchy()) return;
    if (AnimationRoutine) StopRoutine(AnimationRoutine);
    AnimationRoutine = {};
    if (m_fadeRoutine) StopRoutine(m_fadeRoutine);
    m_fadeRoutine = {};
    const DROP_DIR dir = m_Board->DropDir();
    if (dir != DROP_DIR::U) PlayContext::For(GetScene()).UseDefaultGravity = false;
    // List has no entry in the four-sprite array, so indexing with it would run past the end.
    if (m_target && dir != DROP_DIR::List) m_target->sprite = m_dropDirections[static_cast<std::size_t>(dir)];
    AnimationRoutine = StartRoutine(PlayRoutine(dir));
}

void GravityDisplayer::Disable()
{
    // Both routines stop before the alpha is read, so the fade starts from what is on screen.
    if (AnimationRoutine) StopRoutine(AnimationRoutine);
    AnimationRoutine = {};
    if (m_fadeRoutine) StopRoutine(m_fadeRoutine);
    m_fadeRoutine = {};
    if (!GetObject().ActiveInHierarchy() || Alpha() <= 0.0f) return; // nothing showing: nothing to fade
    m_fadeRoutine = StartRoutine(FadeRoutine(Alpha()));
}

eng::Routine GravityDisplayer::PlayRoutine(DROP_DIR dir)
{
    // An arrow slides into the cell its pieces fall into; where no cell lies that way (the board's edge, a hole)
    // it only leans that way, never out over the board's outline.
    const Board* target = FallTarget(*m_Board, dir);
    const bool intoCell = target && !target->IsEmptyPanel();
    const eng::Vec3 end = EndOffset(dir) * (intoCell ? 1.0f : kEdgeSlide);
    eng::Object* arrow = m_target ? &m_target->GetObject() : nullptr;
    float t = 0.0f;
    bool passedOn = false;
    while (true)
    {
        const float u = std::min(t / kPlaySeconds, 1.0f);
        if (!m_Board->IsPanelFixed())
        {
            SetAlpha(alphaCurve.Sample(u));
            if (arrow && arrow != &GetObject())
                arrow->SetLocalPosition(offset + end * std::clamp(positionCurve.Sample(u), 0.0f, 1.0f));
        }
        if (!passedOn && t >= 0.15f * kPlaySeconds)
        {
            passedOn = true;
            // The wave goes on along the chain; a cell already showing its arrow is left alone, so a loop in
            // the gravity graph cannot keep the wave running forever.
            for (Board* next : m_Board->GravityReference())
                if (GravityDisplayer* g = next->m_GravityDisplayer; g && !g->IsPlaying()) g->Play();
        }
        if (t >= kPlaySeconds) break;
        co_await eng::NextFrame{};
        t += GetScene().Time().dt;
    }
    SetAlpha(0.0f);
    AnimationRoutine = {};
}

eng::Routine GravityDisplayer::FadeRoutine(float from)
{
    float t = 0.0f;
    while (t < kFadeSeconds)
    {
        // From alpha 0.6, half way through at 0.15 s gives 0.3. Time runs on while the panel is
        // fixed; only the drawing is held.
        if (m_Board && !m_Board->IsPanelFixed()) SetAlpha(from * (1.0f - t / kFadeSeconds));
        co_await eng::NextFrame{};
        t += GetScene().Time().dt;
    }
    SetAlpha(0.0f);
    m_fadeRoutine = {};
}

} // namespace m3
