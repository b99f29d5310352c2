#include "stage/Stage.h"

namespace m3
{

Stage::Stage()
{
    items.fill(ItemType::Normal);
    colors.fill(ColorType::None);
    for (RowSet* rows : {&defaultSpawnLineY, &foodSpawnLineY, &SpiralSpawnLineY, &DonutSpawnLineY, &TimeBombSpawnLineY,
                         &MysterySpawnLineY, &ChameleonSpawnLineY, &KeySpawnLineY})
        rows->fill(true);
    JewelTreeItem.fill(ItemType::Line_X);
    JewelTreeItemColor.fill(ColorType::Rnd);
}

void Stage::CreateGravity()
{
    // Replaces rather than appends: directions left in a file without isUseGravity would otherwise stay in
    // front and keep feeding the cells from the wrong sides.
    DropDirs.assign(kCellCount, std::vector<DROP_DIR>{DROP_DIR::U});
}

} // namespace m3
