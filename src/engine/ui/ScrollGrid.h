#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/UiPointerHandler.h"

namespace eng
{

// A vertical list of rows of `columns` items that makes only the items in view, recycling those that leave it:
// the object count stays bounded by the viewport however long the list is. The object's rectangle is the viewport
// (give it a RectMask to clip); items go under a "Content" child that the grid makes. Scrolled by dragging (with
// inertia after release, stopping at either end) and by the wheel, or moved by code at once or with an eased glide.
// Items come from the provider, which takes them from NewItem.
class ScrollGrid final : public ComponentT<ScrollGrid>, public UiPointerHandler
{
public:
    // Fills the item for an index and returns it (from NewItem), or null to leave that place empty.
    using ItemProvider = std::function<Object*(ScrollGrid& grid, int index, int row, int column)>;

    ScrollGrid() = default;
    ScrollGrid(const ScrollGrid& other); // templates, layout and settings; no items and no provider
    ScrollGrid& operator=(const ScrollGrid&) = delete;

    int columns = 1;
    Vec2 itemSize{100.0f, 100.0f}; // one cell, canvas units
    Vec2 spacing;                  // between cells
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    float paddingLeft = 0.0f;
    bool inertia = true;
    float decelerationRate = 0.135f; // velocity left after one second of coasting
    float wheelStep = 60.0f;         // canvas units per wheel notch

    // Item templates (made inactive; the grid owns none of them). The first one is the default. Paths name
    // templates below the grid's object ("Content/Item"), found on first use, so a copied grid uses its own.
    void AddTemplate(Object& itemTemplate);
    std::vector<std::string> templatePaths;
    [[nodiscard]] std::size_t TemplateCount() const { return m_templates.size(); }

    void Init(int itemCount, ItemProvider provider); // sets up and shows the items at the start
    [[nodiscard]] bool IsInitialized() const { return static_cast<bool>(m_provider); }
    void SetItemCount(int itemCount); // keeps the scroll position where it can
    [[nodiscard]] int ItemCount() const { return m_count; }

    // For the provider: a recycled item of that template, or a new copy (active, under Content); null when no
    // template has that name.
    Object* NewItem(std::string_view templateName);
    Object* NewItem();                                   // from the first template
    void RefreshAllShownItems();                         // the provider fills every shown item again
    void MoveToIndex(int index, float offset = 0.0f);    // the item's row at the top, `offset` further down
    [[nodiscard]] Object* GetShownItem(int index) const; // null when that index is not in view
    [[nodiscard]] int ShownItemCount() const { return static_cast<int>(m_shown.size()); }
    [[nodiscard]] int MadeItemCount() const; // every item object ever made, shown or recycled

    [[nodiscard]] float ScrollOffset() const { return m_offset; } // 0 at the top
    void SetScrollOffset(float offset);                           // clamped
    [[nodiscard]] float MaxScroll() const;
    [[nodiscard]] float ViewportHeight() const { return ViewHeight(); } // canvas units
    // Content y (down from the content's top) of the centre of an item's cell.
    [[nodiscard]] float ItemCentreY(int index) const;
    // Glides to an offset (clamped) over `seconds`, easing out; a drag, the wheel or a jump by code stops it.
    void ScrollTo(float offset, float seconds);
    [[nodiscard]] bool IsGliding() const { return m_glideTime >= 0.0f; }
    [[nodiscard]] float GlideTarget() const { return m_glideTo; }
    [[nodiscard]] float Velocity() const { return m_velocity; } // canvas units per second, + scrolls down
    [[nodiscard]] Object* Content() const;

    [[nodiscard]] bool WantsDrag() const override { return true; }
    [[nodiscard]] bool WantsScroll() const override { return true; }
    void OnUiBeginDrag(const UiPointerEvent& e) override;
    void OnUiDrag(const UiPointerEvent& e) override;
    void OnUiEndDrag(const UiPointerEvent& e) override;
    void OnUiScroll(const UiPointerEvent& e) override;
    void Update(const FrameTime& t) override; // inertia and the items in view
    void OnDeactivated() override;            // a drag cut short by hiding the list ends there, without coasting

private:
    struct Shown
    {
        int index;
        ObjectHandle object;
        int templateIndex;
    };
    struct Made
    {
        ObjectHandle object;
        int templateIndex;
    };
    [[nodiscard]] float RowPitch() const { return itemSize.y + spacing.y; }
    [[nodiscard]] float ViewHeight() const;
    [[nodiscard]] float UnitsPerPixel() const;
    Object& EnsureContent();
    void Place(Object& item, int index) const;
    void Recycle(const Shown& s);
    void UpdateShown();
    void ReserveForView(float view);
    [[nodiscard]] int TemplateOf(const Object& item) const;
    void ResolveTemplates();

    std::vector<ObjectHandle> m_templates;
    ItemProvider m_provider;
    int m_count = 0;
    float m_offset = 0.0f;
    float m_velocity = 0.0f;
    float m_dragUnits = 0.0f; // drag movement since the last update
    bool m_dragging = false;
    float m_glideFrom = 0.0f, m_glideTo = 0.0f, m_glideSeconds = 0.0f;
    float m_glideTime = -1.0f;    // < 0: no glide
    float m_shownForView = -1.0f; // the viewport height the shown items were picked for
    ObjectHandle m_content;
    std::vector<Shown> m_shown;
    std::vector<Made> m_made;
    std::vector<std::vector<ObjectHandle>> m_free; // per template
    std::vector<Shown> m_scratch;
};

} // namespace eng
