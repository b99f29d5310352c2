/*
 * Lays tiles out in a row once, then scrolls them on fixed steps. Activation starts a routine that
 * waits a frame, calls Place, and from then on calls Scroll with the fixed time step. Both walk
 * m_backgrounds in ring order and position a tile from the one before it, so the vector's order
 * must match the row. Handles that no longer resolve are skipped.
 */
#include "ui/widgets/BackgroundScrolling.h"

#include "engine/core/Clock.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

namespace m3
{
namespace
{

eng::Rect RectOf(const eng::Object& o)
{
    const auto* r = o.Get<eng::RectTransform>();
    return r ? r->GetRect() : eng::Rect{};
}

} // namespace

BackgroundScrolling::BackgroundScrolling(const BackgroundScrolling& other)
    : eng::ComponentT<BackgroundScrolling>(other), m_speed(other.m_speed), m_offset(other.m_offset),
      m_left(other.m_left)
{
}

void BackgroundScrolling::OnActivated() { StartRoutine(Run()); }

eng::Routine BackgroundScrolling::Run()
{
    // m_placed outlives the routine, so a later activation resumes from where the tiles stand
    // instead of laying them out again.
    if (!m_placed)
    {
        co_await eng::NextFrame{}; // the tiles have their rectangles by the first frame
        Place();
    }
    for (;;)
    {
        co_await eng::NextFixedStep{};
        Scroll(eng::kFixedDt);
    }
}

void BackgroundScrolling::Place()
{
    m_placed = true;
    eng::Scene& scene = GetScene();
    if (!scene.Get(m_target)) m_target = GetObject().GetHandle();
    if (m_backgrounds.empty())
        for (const eng::Object* child : GetObject().Children())
            m_backgrounds.push_back(child->GetHandle());
    for (std::size_t i = 1; i < m_backgrounds.size(); ++i)
    {
        eng::Object* tile = scene.Get(m_backgrounds[i]);
        eng::Object* before = scene.Get(m_backgrounds[i - 1]);
        if (!tile || !before) continue;
        const float step = RectOf(*before).w + m_offset;
        eng::Vec3 p = tile->LocalPosition();
        // With a width of 800 and a gap of 10, a tile before at 0 puts this one at 810, or at -810
        // when scrolling right.
        p.x = before->LocalPosition().x + (m_left ? step : -step);
        tile->SetLocalPosition(p);
    }
}

void BackgroundScrolling::Scroll(float step)
{
    eng::Scene& scene = GetScene();
    const eng::Object* target = scene.Get(m_target);
    if (!target || m_backgrounds.empty()) return;
    const eng::Rect view = RectOf(*target);
    const std::size_t n = m_backgrounds.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        eng::Object* tile = scene.Get(m_backgrounds[i]);
        if (!tile) continue;
        const eng::Rect r = RectOf(*tile);
        const float x = tile->LocalPosition().x;
        // Tile edges are in the parent's space and view is the target's own rectangle, so the two
        // must share an origin. Scrolling left in a view that starts at -400, a tile whose right
        // edge is at -401 is gone.
        const bool gone = m_left ? x + r.x + r.w < view.x : x + r.x > view.x + view.w;
        if (gone)
        {
            // The first tile follows the last, which closes the ring.
            const eng::Object* before = scene.Get(m_backgrounds[i == 0 ? n - 1 : i - 1]);
            if (before && before != tile)
            {
                const float gap = RectOf(*before).w + m_offset;
                const eng::Vec3 b = before->LocalPosition();
                tile->SetLocalPosition({b.x + (m_left ? gap : -gap), b.y, b.z});
                continue; // a tile put back does not also scroll this step
            }
        }
        eng::Vec3 p = tile->LocalPosition();
        p.x += (m_left ? -m_speed : m_speed) * step;
        tile->SetLocalPosition(p);
    }
}

} // namespace m3
