#pragma once
#include "obstacles/Panel.h"
#include "stage/ColorType.h"
#include "stage/ItemType.h"

namespace m3
{

struct S_TreeData;

// A tree in place of a piece: hits wear it down; the last one drops a piece drawn from the tree-drop table.
class S_TreePanel final : public eng::ComponentT<S_TreePanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::S_Tree;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
    void MissionApply() override;
    void ItemCreate(); // the drop on the tree's cell

    struct Drop
    {
        ItemType type = ItemType::Normal;
        ColorType color = ColorType::Rnd;
    };
    // The drop of weight row `row` for the draw r in [0, total): the first kind whose running sum exceeds r.
    // A row past the table is logged and the first row is read; a row of zero weights gives a plain piece.
    [[nodiscard]] static Drop PickDrop(const S_TreeData& data, int row, int r);
};

} // namespace m3
