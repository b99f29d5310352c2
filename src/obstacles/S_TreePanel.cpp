/*
 * Wears a tree down hit by hit and, when Defence reaches 0, makes a piece on its cell chosen by
 * weight. ItemCreate takes the row from the stage and draws a number below that row's total;
 * PickDrop then walks the row's weights to turn the number into an entry of kDrops.
 */
#include "obstacles/S_TreePanel.h"

#include <string>

#include "board/Board.h"
#include "board/PlayContext.h"
#include "core/Util.h"
#include "effects/EffectManager.h"
#include "pieces/ItemManager.h"
#include "stage/S_TreeData.h"
#include "stage/Stage.h"

namespace m3
{

namespace
{

// What each column of the tree-drop table makes.
constexpr S_TreePanel::Drop kDrops[] = {
    {ItemType::Normal, ColorType::Rnd},   {ItemType::Line_X, ColorType::Rnd},  {ItemType::Line_Y, ColorType::Rnd},
    {ItemType::Line_C, ColorType::Rnd},   {ItemType::Bomb, ColorType::Rnd},    {ItemType::Rainbow, ColorType::None},
    {ItemType::Donut, ColorType::None},   {ItemType::Spiral, ColorType::None}, {ItemType::JellyBear, ColorType::Rnd},
    {ItemType::TimeBomb, ColorType::Rnd}, {ItemType::Mystery, ColorType::Rnd}, {ItemType::Chameleon, ColorType::Rnd},
    {ItemType::JellyMon, ColorType::Rnd}, {ItemType::Ghost, ColorType::None},  {ItemType::Key, ColorType::Rnd},
};
// PickDrop uses one index for both the weights and kDrops. A differing count stops the build, but
// a differing order does not, so keep both in the same order.
static_assert(std::size(kDrops) == S_TreeData::kColumns);

} // namespace

void S_TreePanel::Init(Board* board, PanelType type, int def, int val, const std::string& addInfo)
{
    Panel::Init(board, type, def, val, addInfo);
    SetSprite(def);
}

void S_TreePanel::Brust(Board* arroundRoot, PanelBrustCallback Complete)
{
    (void)arroundRoot;
    if (!Wear())
    {
        if (Complete) Complete(false, this);
        return;
    }
    if (Defence > 0) Shake(0.05f, 0.1f, 1);
    if (EffectManager* fx = Effects()) fx->S_TreeEffect(CellPos(), Defence);
    PlaySound("defense_destroy");
    if (Defence == 0) ItemCreate();
    if (Complete) Complete(true, this);
}

void S_TreePanel::MissionApply() { ReportMission(MissionType::OrderN, MissionKind::S_Tree); }

S_TreePanel::Drop S_TreePanel::PickDrop(const S_TreeData& data, int row, int r)
{
    if (row < 0 || row >= static_cast<int>(data.List_Prob.size()))
    {
        Util::Debug::LogWarning("S_Tree: drop setting " + std::to_string(row) + " is not in the table, row 0 read");
        row = 0;
    }
    // The fallback to row 0 above does not help an empty table, which has no row at all.
    if (data.List_Prob.empty()) return {};
    const S_TreeData::Row& weights = data.List_Prob[static_cast<std::size_t>(row)];
    int sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i)
    {
        sum += weights[i];
        // With weights 5, 0, 3 and r = 5 the sums run 5, 5, 8, so the third column is picked. A
        // column of weight 0 adds nothing to the sum and is never chosen.
        if (sum > r) return kDrops[i];
    }
    return {};
}

void S_TreePanel::ItemCreate()
{
    if (!m_Board) return;
    ItemManager* im = Ctx().Items();
    // Static, so that the reference below stays valid when there is no table to point at.
    static const S_TreeData kEmpty;
    const S_TreeData& data = im && im->m_S_TreeData ? *im->m_S_TreeData : kEmpty;
    const int row = m_Board->m_stage ? static_cast<int>(m_Board->m_stage->S_Tree_SettingType) : 0;
    const bool inTable = row >= 0 && row < static_cast<int>(data.total.size());
    const int total = inTable ? data.total[static_cast<std::size_t>(row)] : 0;
    // A row outside the totals gives r = 0; if PickDrop then falls back to row 0, it takes the
    // first column with a positive weight.
    const int r = total > 0 ? Ctx().Random().Range(0, total) : 0;
    const Drop drop = PickDrop(data, row, r);
    m_Board->GenItem(drop.type, drop.color, false, false, false);
    if (EffectManager* fx = Effects()) fx->BonusItemChangeEffect(CellPos());
}

} // namespace m3
