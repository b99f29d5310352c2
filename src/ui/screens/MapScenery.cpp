#include "ui/screens/MapScenery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <tuple>

#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollGrid.h"
#include "engine/ui/UiImage.h"
#include "ui/screens/MapPath.h"
#include "ui/screens/MapRoad.h"

namespace m3
{
namespace
{

constexpr float kMargin = 140.0f;    // laid out beyond the view, so tall scenery never pops in at an edge
constexpr float kSeaStrip = 56.0f;   // the waves' width at each side
constexpr float kEdgeHeight = 64.0f; // the wavy seam where a region begins
constexpr const char* kSprites = "ui/sprites/map/scenery/";

// Places a rectangle by its top centre, in content units down from the content's top.
void Put(eng::Object& o, float x, float top, float w, float h)
{
    eng::RectTransform& rt = eng::RectTransform::Ensure(o);
    rt.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rt.SetPivot({0.5f, 1.0f});
    rt.SetSizeDelta({w, h});
    rt.SetAnchoredPosition({x, -top});
}

// A scenery piece: an image with room for any scenery sprite's path, placed by Put.
eng::Object& MakePiece(eng::Scene& scene, eng::ObjectHandle parent)
{
    constexpr std::size_t kPathRoom = 64;
    eng::Object& o = scene.Create("Piece", scene.Get(parent));
    eng::UiImage& img = o.Add<eng::UiImage>();
    img.raycastTarget = false;
    img.ReserveSpriteNames(kPathRoom);
    (void)eng::RectTransform::Ensure(o);
    return o;
}

// Only a changed name is written: a steady pool takes no new strings as the map scrolls.
void Paint(eng::Object& o, const std::string& sprite, eng::Color color)
{
    eng::UiImage* img = o.Get<eng::UiImage>();
    if (!img) return;
    if (img->sprite != sprite) img->sprite = sprite;
    img->color = color;
}

} // namespace

void MapScenery::OnCreated() { Build(); }

const std::string& MapScenery::SpritePath(std::string_view name)
{
    m_path.assign(kSprites).append(name);
    return m_path;
}

void MapScenery::Build()
{
    if (GetScene().Get(m_road)) return;
    eng::Scene& scene = GetScene();
    eng::Object& self = GetObject();
    const auto layer = [&](const char* name, eng::Object& parent)
    {
        eng::Object& o = scene.Create(name, &parent);
        Put(o, 0.0f, 0.0f, 0.0f, 0.0f);
        return o.GetHandle();
    };
    eng::Object& ground = scene.Create("Ground", &self);
    Put(ground, 0.0f, 0.0f, 0.0f, 0.0f);
    m_base.parent = layer("Base", ground);
    m_marks.parent = layer("Marks", ground);
    m_sea.parent = layer("Sea", ground);
    m_edge.parent = layer("Edge", ground);
    eng::Object& road = scene.Create("Road", &self);
    Put(road, 0.0f, 0.0f, 0.0f, 0.0f);
    road.Add<MapRoad>();
    m_road = road.GetHandle();
    m_decor.parent = layer("Decor", self);
}

eng::Object& MapScenery::Take(PoolList& pool)
{
    eng::Scene& scene = GetScene();
    if (pool.used < pool.objects.size())
    {
        if (eng::Object* o = scene.Get(pool.objects[pool.used]))
        {
            ++pool.used;
            o->SetActive(true);
            return *o;
        }
    }
    eng::Object& o = MakePiece(scene, pool.parent);
    if (pool.used < pool.objects.size())
        pool.objects[pool.used] = o.GetHandle();
    else
        pool.objects.push_back(o.GetHandle());
    ++pool.used;
    return o;
}

void MapScenery::Grow(PoolList& pool, std::size_t count)
{
    pool.objects.reserve(count);
    eng::Scene& scene = GetScene();
    while (pool.objects.size() < count)
    {
        eng::Object& o = MakePiece(scene, pool.parent);
        o.SetActive(false);
        pool.objects.push_back(o.GetHandle());
    }
}

// Every object a view of this height can take at once is made when the view is first laid out (or resized), so
// that a scroll, however far, only reuses them.
void MapScenery::Reserve(float view, float pitch, int stageCount)
{
    // Stages laid out at once, as Relayout picks them: fewer than (view + both margins) / pitch + 3.
    const auto stages = static_cast<std::size_t>(
        std::min(stageCount, static_cast<int>(std::ceil((view + 2.0f * kMargin) / pitch)) + 2));
    int shortest = stageCount;
    const std::span<const MapRegion> regions = MapPath::Regions();
    for (std::size_t i = 0; i + 1 < regions.size(); ++i)
        shortest = std::min(shortest, regions[i + 1].firstStage - regions[i].firstStage);
    // The ground runs a stage and a half past the last one laid out: the regions met are those in that span.
    const auto grounds = std::min(regions.size(), (stages + 3) / static_cast<std::size_t>(std::max(1, shortest)) + 2);
    const bool anySea = std::any_of(regions.begin(), regions.end(), [](const MapRegion& r) { return r.sea; });
    Grow(m_base, grounds);
    Grow(m_edge, grounds);
    Grow(m_marks, stages * std::tuple_size_v<std::array<MapPath::Placed, 5>>);
    Grow(m_sea, anySea ? stages * 2 : 0);
    Grow(m_decor, stages * std::tuple_size_v<std::array<MapPath::Placed, 3>>);
    m_decorOrder.reserve(stages * 3);
}

void MapScenery::Finish(PoolList& pool)
{
    for (std::size_t i = pool.used; i < pool.objects.size(); ++i)
        if (eng::Object* o = GetScene().Get(pool.objects[i])) o->SetActive(false);
}

void MapScenery::LateUpdate(const eng::FrameTime&)
{
    if (!grid) return;
    if (grid->ScrollOffset() != m_laidOffset || grid->ViewportHeight() != m_laidView ||
        grid->ItemCount() != m_laidCount)
        Relayout();
}

void MapScenery::Relayout()
{
    if (!grid) return;
    Build();
    const float offset = grid->ScrollOffset(), view = grid->ViewportHeight();
    const int stageCount = grid->ItemCount();
    const float pitch = grid->itemSize.y + grid->spacing.y;
    const float firstY = grid->ItemCentreY(0);
    // The scenery's top follows the content's top, as the list moves its Content.
    eng::RectTransform& rt = eng::RectTransform::Ensure(GetObject());
    rt.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rt.SetPivot({0.5f, 1.0f});
    rt.SetSizeDelta({0.0f, 0.0f});
    rt.SetAnchoredPosition({0.0f, offset});
    m_laidOffset = offset;
    if (pitch <= 0.0f) return;

    const auto yOf = [&](float u) { return firstY + (u - 1.0f) * pitch; };
    // Stages whose centre lies within the margin of the view (positions along the map count from stage 1).
    const int first = std::max(1, static_cast<int>(std::floor((offset - kMargin - firstY) / pitch + 1.0f)));
    const int last =
        std::min(stageCount, static_cast<int>(std::ceil((offset + view + kMargin - firstY) / pitch + 1.0f)));
    if (first == m_laidFirst && last == m_laidLast && view == m_laidView && stageCount == m_laidCount && stageCount > 0)
        return;
    if (view != m_laidView || stageCount != m_laidCount) Reserve(view, pitch, stageCount);
    m_laidFirst = first;
    m_laidLast = last;
    m_laidView = view;
    m_laidCount = stageCount;
    for (PoolList* pool : {&m_base, &m_marks, &m_sea, &m_edge, &m_decor})
        pool->used = 0;

    const float spanTop = std::max(0.0f, yOf(static_cast<float>(first) - 1.0f));
    // Past the last stage the list still has its bottom padding: the ground runs on under it.
    const float spanBottom = yOf(static_cast<float>(last) + 1.5f);
    const std::span<const MapRegion> regions = MapPath::Regions();
    if (stageCount == 0)
    {
        // Until the list has its stages, the first region's ground fills the view, so no backdrop shows through.
        eng::Object& base = Take(m_base);
        Put(base, 0.0f, offset, MapPath::kHalfWidth * 2.0f, view);
        Paint(base, m_none, regions.front().ground);
    }
    for (std::size_t i = 0; i < regions.size() && last >= first; ++i)
    {
        const MapRegion& region = regions[i];
        if (region.firstStage > stageCount) break;
        const float top = i == 0 ? 0.0f : yOf(static_cast<float>(region.firstStage) - 0.5f);
        const float bottom = i + 1 < regions.size() && regions[i + 1].firstStage <= stageCount
                                 ? yOf(static_cast<float>(regions[i + 1].firstStage) - 0.5f)
                                 : spanBottom + kMargin;
        const float a = std::max(top, spanTop), b = std::min(bottom, spanBottom);
        if (b <= a) continue;
        // Plain and opaque: it costs a fill, and the renderer draws nothing that lies under it.
        eng::Object& base = Take(m_base);
        Put(base, 0.0f, a, MapPath::kHalfWidth * 2.0f, b - a);
        Paint(base, m_none, region.ground);
        if (i > 0 && top >= spanTop && top <= spanBottom)
        {
            // The new region's ground laps up over the old one in a wavy seam.
            eng::Object& edge = Take(m_edge);
            Put(edge, 0.0f, top - kEdgeHeight * 0.7f, MapPath::kHalfWidth * 2.0f, kEdgeHeight);
            Paint(edge, SpritePath("edge"), region.ground);
        }
    }
    m_decorOrder.clear();
    for (int stage = first; stage <= last; ++stage)
    {
        std::array<MapPath::Placed, 5> marks{};
        const int m = MapPath::GroundMarksFor(stage, marks);
        const eng::Color tint = MapPath::RegionOf(stage).pattern;
        for (int i = 0; i < m; ++i)
        {
            const MapPath::Placed& p = marks[static_cast<std::size_t>(i)];
            eng::Object& o = Take(m_marks);
            const float y = yOf(static_cast<float>(stage) + p.du);
            Put(o, p.x, y - p.decor.size.y * 0.5f, p.decor.size.x, p.decor.size.y);
            Paint(o, SpritePath(p.decor.sprite), tint);
        }
        if (MapPath::RegionOf(stage).sea)
        {
            // Two narrow strips, not one wide see-through quad: the water costs only its own pixels.
            for (const float side : {-1.0f, 1.0f})
            {
                eng::Object& sea = Take(m_sea);
                Put(sea, side * (MapPath::kHalfWidth - kSeaStrip * 0.5f), yOf(static_cast<float>(stage) - 0.5f),
                    kSeaStrip, pitch);
                Paint(sea, SpritePath(side < 0.0f ? "sea_left" : "sea_right"), {});
            }
        }
        std::array<MapPath::Placed, 3> placed{};
        const int n = MapPath::SceneryFor(stage, pitch, placed);
        for (int i = 0; i < n; ++i)
        {
            const MapPath::Placed& p = placed[static_cast<std::size_t>(i)];
            m_decorOrder.push_back({yOf(static_cast<float>(stage) + p.du), static_cast<int>(m_decorOrder.size()), p});
        }
    }
    // Farther down the map is nearer the viewer: what stands lower is drawn over what stands behind it. (A plain
    // sort with the order laid out as a tie-break: a stable sort would take a buffer on every layout.)
    std::sort(m_decorOrder.begin(), m_decorOrder.end(),
              [](const DecorAt& a, const DecorAt& b) { return a.y != b.y ? a.y < b.y : a.seq < b.seq; });
    int sibling = 0;
    for (const DecorAt& d : m_decorOrder)
    {
        const float y = d.y;
        const MapPath::Placed& p = d.placed;
        eng::Object& o = Take(m_decor);
        Put(o, p.x, y - p.decor.size.y * 0.5f, p.decor.size.x, p.decor.size.y);
        Paint(o, SpritePath(p.decor.sprite), {});
        o.SetSiblingIndex(sibling++);
    }
    for (PoolList* pool : {&m_base, &m_marks, &m_sea, &m_edge, &m_decor})
        Finish(*pool);
    if (eng::Object* road = GetScene().Get(m_road))
        if (MapRoad* r = road->Get<MapRoad>())
            r->SetSpan(static_cast<float>(first) - 0.5f, static_cast<float>(last) + 0.5f, stageCount, firstY, pitch);
}

std::vector<const eng::Object*> MapScenery::ShownDecor() const
{
    std::vector<const eng::Object*> out;
    for (std::size_t i = 0; i < m_decor.used && i < m_decor.objects.size(); ++i)
        if (const eng::Object* o = GetScene().Get(m_decor.objects[i]); o && o->ActiveSelf()) out.push_back(o);
    return out;
}

int MapScenery::MadeObjectCount() const
{
    std::size_t n = 0;
    for (const PoolList* pool : {&m_base, &m_marks, &m_sea, &m_edge, &m_decor})
        n += pool->objects.size();
    return static_cast<int>(n);
}

const MapRoad* MapScenery::Road() const
{
    const eng::Object* o = GetScene().Get(m_road);
    return o ? o->Get<MapRoad>() : nullptr;
}

} // namespace m3
