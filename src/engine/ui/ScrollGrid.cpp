/*
 * Shows a long list through a small set of reused items. SetScrollOffset is the path that
 * dragging, wheel, glides and coasting share: it clamps the offset, moves the content object and
 * calls UpdateShown. That recycles items whose rows left the viewport and asks the provider for
 * the rows that entered; the provider can take items from NewItem, which draws on the free lists
 * before it instantiates. Init must come first, as nothing is shown without a provider.
 */
#include "engine/ui/ScrollGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng
{

// Only settings are copied. The provider, item lists, content handle and scroll state start at
// their defaults, so a copy needs its own Init.
ScrollGrid::ScrollGrid(const ScrollGrid& other)
    : ComponentT<ScrollGrid>(other), UiPointerHandler(other), columns(other.columns), itemSize(other.itemSize),
      spacing(other.spacing), paddingTop(other.paddingTop), paddingBottom(other.paddingBottom),
      paddingLeft(other.paddingLeft), inertia(other.inertia), decelerationRate(other.decelerationRate),
      wheelStep(other.wheelStep), templatePaths(other.templatePaths)
{
    // With paths, the copy looks up the templates below its own object; without them it has to
    // share the source's handles.
    if (templatePaths.empty()) m_templates = other.m_templates;
}

void ScrollGrid::AddTemplate(Object& itemTemplate)
{
    // The template itself is hidden, which is why NewItem activates each instance.
    itemTemplate.SetActive(false);
    m_templates.push_back(itemTemplate.GetHandle());
}

void ScrollGrid::ResolveTemplates()
{
    // Templates that are already present win over the paths. If no path leads to an object, the
    // list stays empty and the next call looks again.
    if (!m_templates.empty() || templatePaths.empty()) return;
    for (const std::string& path : templatePaths)
    {
        if (Object* t = GetObject().FindChild(path))
            AddTemplate(*t);
        else
            LogWarn("ui", "scroll grid '" + GetObject().Name() + "': no item template at '" + path + "'");
    }
}

Object* ScrollGrid::Content() const { return GetScene().Get(m_content); }

Object& ScrollGrid::EnsureContent()
{
    if (Object* c = Content()) return *c;
    // A child of this name is reused, so a second content object is not made beside it.
    Object* c = GetObject().FindChild("Content");
    if (!c) c = &GetScene().Create("Content", &GetObject());
    RectTransform& rt = RectTransform::Ensure(*c);
    // Anchored to the parent's top edge with the pivot at its own top: an anchored y of 0 shows
    // the start of the list, and a positive y moves the content up by that much.
    rt.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rt.SetPivot({0.5f, 1.0f});
    m_content = c->GetHandle();
    return *c;
}

float ScrollGrid::ViewHeight() const
{
    const RectTransform* rt = GetObject().Get<RectTransform>();
    return rt ? std::fabs(rt->Size().y) : 0.0f;
}

float ScrollGrid::UnitsPerPixel() const
{
    const Canvas* c = Canvas::Of(GetObject());
    const float s = c ? c->ScaleFactor() : 1.0f;
    return s > 0.0f ? 1.0f / s : 1.0f;
}

float ScrollGrid::MaxScroll() const
{
    const int cols = std::max(1, columns);
    // Rounds up, so a partly filled row counts: 10 items in 3 columns give (10 + 2) / 3 = 4 rows.
    const int rows = (m_count + cols - 1) / cols;
    // No spacing follows the last row: 4 rows at a pitch of 110 with spacing 10 take 430 plus the
    // padding.
    const float content = paddingTop + paddingBottom + (rows > 0 ? rows * RowPitch() - spacing.y : 0.0f);
    return std::max(0.0f, content - ViewHeight());
}

int ScrollGrid::MadeItemCount() const
{
    int n = 0;
    // Entries of destroyed items remain in m_made, so each handle is resolved and only live
    // objects count.
    for (const Made& m : m_made)
        n += GetScene().Get(m.object) != nullptr;
    return n;
}

void ScrollGrid::Init(int itemCount, ItemProvider provider)
{
    ResolveTemplates();
    // Old items go back to the free lists before m_shown is cleared; dropped without this, they
    // would stay visible with nothing tracking them.
    for (const Shown& s : m_shown)
        Recycle(s);
    m_shown.clear();
    m_provider = std::move(provider);
    m_count = std::max(0, itemCount);
    m_velocity = 0.0f;
    EnsureContent();
    // Comes last because it clamps with the new count and calls the new provider.
    SetScrollOffset(0.0f);
}

void ScrollGrid::SetItemCount(int itemCount)
{
    m_count = std::max(0, itemCount);
    for (const Shown& s : m_shown)
        if (s.index >= m_count) Recycle(s);
    std::erase_if(m_shown, [this](const Shown& s) { return s.index >= m_count; });
    // A shorter list can leave the old offset past the end; this clamps it and fills any rows that
    // came into view.
    SetScrollOffset(m_offset);
}

// Gives -1 for an object the provider got by other means than NewItem. Recycle then hides it but
// puts it on no free list.
int ScrollGrid::TemplateOf(const Object& item) const
{
    for (const Made& m : m_made)
        if (m.object == item.GetHandle()) return m.templateIndex;
    return -1;
}

Object* ScrollGrid::NewItem(std::string_view templateName)
{
    ResolveTemplates();
    for (std::size_t t = 0; t < m_templates.size(); ++t)
    {
        const Object* templ = GetScene().Get(m_templates[t]);
        if (!templ || templ->Name() != templateName) continue;
        // m_free runs parallel to m_templates: the list at index t holds hidden items of template
        // t.
        if (m_free.size() < m_templates.size()) m_free.resize(m_templates.size());
        std::vector<ObjectHandle>& free = m_free[t];
        while (!free.empty())
        {
            Object* o = GetScene().Get(free.back());
            free.pop_back();
            // The item was destroyed while it waited; its handle is dropped and the next one
            // tried.
            if (!o) continue;
            o->SetActive(true);
            return o;
        }
        Object& o = GetScene().Instantiate(*templ, &EnsureContent());
        o.SetActive(true);
        m_made.push_back({o.GetHandle(), static_cast<int>(t)});
        return &o;
    }
    LogWarn("ui",
            "scroll grid '" + GetObject().Name() + "': no item template named '" + std::string(templateName) + "'");
    return nullptr;
}

Object* ScrollGrid::NewItem()
{
    ResolveTemplates();
    const Object* first = m_templates.empty() ? nullptr : GetScene().Get(m_templates.front());
    if (!first)
    {
        LogWarn("ui", "scroll grid '" + GetObject().Name() + "' has no item template");
        return nullptr;
    }
    return NewItem(first->Name());
}

// Does not take the entry out of m_shown; each caller clears, erases or swaps that list itself.
void ScrollGrid::Recycle(const Shown& s)
{
    Object* o = GetScene().Get(s.object);
    if (!o) return;
    o->SetActive(false);
    if (s.templateIndex < 0) return; // not made by this grid: only hidden
    if (m_free.size() <= static_cast<std::size_t>(s.templateIndex)) m_free.resize(s.templateIndex + 1);
    m_free[s.templateIndex].push_back(s.object);
}

void ScrollGrid::Place(Object& item, int index) const
{
    const int cols = std::max(1, columns);
    const int row = index / cols, col = index % cols;
    RectTransform& rt = RectTransform::Ensure(item);
    rt.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rt.SetSizeDelta(itemSize);
    const Vec2 pivot = rt.Pivot();
    // The y axis points up, so rows go to negative y. Index 7 in 3 columns is row 2, column 1;
    // with 100 by 100 items, spacing 10, pitch 110, no padding and pivot 0.5 it lands at x = 110 +
    // 50 = 160 and y = -220 - 50 = -270.
    rt.SetAnchoredPosition({paddingLeft + col * (itemSize.x + spacing.x) + pivot.x * itemSize.x,
                            -(paddingTop + row * RowPitch()) - (1.0f - pivot.y) * itemSize.y});
}

// Every item a viewport of this height can show at once is made when the view is first laid out (or resized),
// so that scrolling, however far, only recycles them. Only for a grid of one template: with several, which one a
// place takes is the provider's choice.
void ScrollGrid::ReserveForView(float view)
{
    ResolveTemplates();
    const Object* templ = m_templates.size() == 1 ? GetScene().Get(m_templates.front()) : nullptr;
    if (!templ || view <= 0.0f) return;
    const int cols = std::max(1, columns);
    const float pitch = RowPitch() > 0.0f ? RowPitch() : 1.0f;
    // The rows that meet the viewport, as UpdateShown picks them: fewer than (view + item height) / pitch + 1.
    const int rows = static_cast<int>(std::ceil((view + itemSize.y) / pitch));
    const int bound = std::min(m_count, rows * cols);
    // Counts shown and free items alike, so a resize makes only those still lacking.
    int made = 0;
    for (const Made& m : m_made)
        made += m.templateIndex == 0 && GetScene().Get(m.object) != nullptr;
    if (m_free.empty()) m_free.resize(1);
    std::vector<ObjectHandle>& free = m_free.front();
    // Room for all items in either list, so that moving them between shown and free while
    // scrolling need not allocate.
    const auto room = static_cast<std::size_t>(std::max(bound, made));
    free.reserve(room);
    m_shown.reserve(room);
    m_scratch.reserve(room);
    if (bound <= made) return;
    m_made.reserve(m_made.size() + static_cast<std::size_t>(bound - made));
    // Collected apart so they can be added in reverse: NewItem takes from the back, so A, B, C are
    // stored as C, B, A. Items that were already free sit in front of them and are used later.
    std::vector<ObjectHandle> fresh;
    for (int i = made; i < bound; ++i)
    {
        Object& o = GetScene().Instantiate(*templ, &EnsureContent());
        o.SetActive(false);
        m_made.push_back({o.GetHandle(), 0});
        fresh.push_back(o.GetHandle());
    }
    // The first made is handed out first: the items stand in the order they would have been made in.
    free.insert(free.end(), fresh.rbegin(), fresh.rend());
}

void ScrollGrid::UpdateShown()
{
    if (!m_provider) return;
    const int cols = std::max(1, columns);
    const float pitch = RowPitch() > 0.0f ? RowPitch() : 1.0f;
    const float view = ViewHeight();
    // Runs before the provider is asked below, so its NewItem calls find the items ready.
    if (view != m_shownForView) ReserveForView(view);
    // Rows whose span [top, top + height] meets the viewport [offset, offset + view].
    const int first = std::max(0, static_cast<int>(std::floor((m_offset - paddingTop - itemSize.y) / pitch)) + 1);
    const int last = static_cast<int>(std::ceil((m_offset + view - paddingTop) / pitch)) - 1;
    m_shownForView = view;
    const int begin = first * cols;
    const int end = std::min(m_count, (last + 1) * cols);

    // All departing items are recycled in this pass, before new places are filled, so the provider
    // can get the same objects back in the same update.
    m_scratch.clear();
    for (const Shown& s : m_shown)
    {
        if (s.index >= begin && s.index < end && GetScene().Get(s.object))
            m_scratch.push_back(s);
        else
            Recycle(s);
    }
    m_shown.swap(m_scratch);
    for (int i = begin; i < end; ++i)
    {
        if (GetShownItem(i)) continue;
        Object* item = m_provider(*this, i, i / cols, i % cols);
        // The provider may decline a place; with no entry stored, it is asked again at the next
        // update.
        if (!item) continue;
        m_shown.push_back({i, item->GetHandle(), TemplateOf(*item)});
        Place(*item, i);
    }
}

void ScrollGrid::RefreshAllShownItems()
{
    // Recycling everything makes the provider fill each visible place anew, at an unchanged
    // offset. An object may come back under a different index.
    for (const Shown& s : m_shown)
        Recycle(s);
    m_shown.clear();
    UpdateShown();
}

Object* ScrollGrid::GetShownItem(int index) const
{
    for (const Shown& s : m_shown)
        if (s.index == index) return GetScene().Get(s.object);
    return nullptr;
}

void ScrollGrid::SetScrollOffset(float offset)
{
    m_offset = std::clamp(offset, 0.0f, MaxScroll());
    // Before Init there may be no content object yet; the offset is then only stored.
    if (Object* c = Content())
    {
        RectTransform& rt = RectTransform::Ensure(*c);
        const int cols = std::max(1, columns);
        const int rows = (m_count + cols - 1) / cols;
        rt.SetSizeDelta({0.0f, paddingTop + paddingBottom + (rows > 0 ? rows * RowPitch() - spacing.y : 0.0f)});
        rt.SetAnchoredPosition({0.0f, m_offset});
    }
    UpdateShown();
}

float ScrollGrid::ItemCentreY(int index) const
{
    const int cols = std::max(1, columns);
    // Measured down from the content's top, like the scroll offset: index 7 in 3 columns with
    // pitch 110, height 100 and no padding gives 220 + 50 = 270. Negative indices count as 0.
    return paddingTop + static_cast<float>(std::max(0, index) / cols) * RowPitch() + itemSize.y * 0.5f;
}

void ScrollGrid::ScrollTo(float offset, float seconds)
{
    m_velocity = 0.0f;
    m_glideFrom = m_offset;
    m_glideTo = std::clamp(offset, 0.0f, MaxScroll());
    m_glideSeconds = seconds;
    m_glideTime = 0.0f;
    // A duration of zero must not reach Update, which divides by it. A glide time of -1 means that
    // none is running.
    if (seconds <= 0.0f || m_glideTo == m_offset)
    {
        m_glideTime = -1.0f;
        SetScrollOffset(m_glideTo);
    }
}

void ScrollGrid::MoveToIndex(int index, float offset)
{
    m_velocity = 0.0f;
    m_glideTime = -1.0f;
    const int cols = std::max(1, columns);
    // The top padding is not added, so the row comes to rest that far below the viewport's top,
    // and row 0 with no extra offset is the very start.
    SetScrollOffset(static_cast<float>(std::max(0, index) / cols) * RowPitch() + offset);
}

void ScrollGrid::OnUiBeginDrag(const UiPointerEvent&)
{
    m_dragging = true;
    m_velocity = 0.0f;
    m_dragUnits = 0.0f;
    m_glideTime = -1.0f; // the finger takes over
}

void ScrollGrid::OnUiDrag(const UiPointerEvent& e)
{
    // The content follows the finger: moving it up the screen (y down) scrolls further into the list.
    const float units = -e.delta.y * UnitsPerPixel();
    const float before = m_offset;
    SetScrollOffset(m_offset + units);
    // Adds the distance really scrolled, after clamping, so pulling against an end builds up no
    // speed. Several drag events in a frame add up until Update reads them.
    m_dragUnits += m_offset - before;
}

void ScrollGrid::OnUiEndDrag(const UiPointerEvent&)
{
    m_dragging = false;
    if (!inertia) m_velocity = 0.0f;
}

void ScrollGrid::OnDeactivated()
{
    m_dragging = false;
    m_velocity = 0.0f;
    m_dragUnits = 0.0f;
    // Must run before the glide time is reset, as that reset ends the glide.
    if (IsGliding()) SetScrollOffset(m_glideTo); // a glide cut short by hiding the list lands at once
    m_glideTime = -1.0f;
}

void ScrollGrid::OnUiScroll(const UiPointerEvent& e)
{
    m_velocity = 0.0f;
    m_glideTime = -1.0f;
    SetScrollOffset(m_offset - e.scroll.y * wheelStep);
}

void ScrollGrid::Update(const FrameTime& t)
{
    // The drag speed below divides by dt, so a frame without elapsed time is skipped.
    if (t.dt <= 0.0f) return;
    if (m_dragging)
    {
        const float measured = m_dragUnits / t.dt;
        // Moves the speed part of the way to the measured one, which evens out jerky input. At dt
        // = 0.02 the share is 0.2: a steady 1000 units per second reads 200, then 360. A finger
        // held still lets it fall again, so a late release barely coasts.
        m_velocity += (measured - m_velocity) * std::min(1.0f, t.dt * 10.0f);
        m_dragUnits = 0.0f;
    }
    else if (IsGliding())
    {
        m_glideTime += t.dt;
        const float k = std::min(1.0f, m_glideTime / m_glideSeconds);
        // Halfway through the time, k = 0.5 gives 1 - 0.125 = 0.875 of the distance.
        const float eased = 1.0f - (1.0f - k) * (1.0f - k) * (1.0f - k); // out-cubic: fast start, soft landing
        SetScrollOffset(m_glideFrom + (m_glideTo - m_glideFrom) * eased);
        if (k >= 1.0f) m_glideTime = -1.0f;
    }
    else if (m_velocity != 0.0f)
    {
        const float before = m_offset;
        SetScrollOffset(m_offset + m_velocity * t.dt);
        // The power makes slowing independent of the frame rate: at a rate of 0.25, one second
        // leaves a quarter of the speed, and two half seconds leave half of a half.
        m_velocity *= std::pow(decelerationRate, t.dt);
        // Stop at an edge, and once it has slowed to under a unit per second.
        if (m_offset == before || std::fabs(m_velocity) < 1.0f) m_velocity = 0.0f;
    }
    if (ViewHeight() != m_shownForView) SetScrollOffset(m_offset); // the viewport was resized
}

} // namespace eng
