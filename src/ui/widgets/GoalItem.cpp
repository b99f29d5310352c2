/*
 * Fills one goal slot from a goal record and switches it between a running count and a check mark.
 * Bind has to run first: it caches the child pointers that the setters write through, and a setter
 * that finds a null pointer just skips that part. SetInfo starts a goal and hands over to
 * SetSprite and SetLabel; later count changes need SetLabel alone. Sprite names come from a table
 * indexed by the goal kind's numeric value.
 */
#include "ui/widgets/GoalItem.h"

#include <array>

#include "core/NumberFormat.h"
#include "engine/scene/Object.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "ui/widgets/AtlasManager.h"

namespace m3
{
namespace
{

// Indexed by the numeric value of MissionKind, so the order is the mapping: inserting or removing
// a name shifts the icon of each later kind. Entry 0 is the empty name; kind 7 gives "item_donut"
// and kind 40 the last entry, "panel_Stele".
constexpr std::array<std::string_view, 41> kMissionSprites{"",
                                                           "item_01",
                                                           "item_02",
                                                           "item_03",
                                                           "item_04",
                                                           "item_05",
                                                           "item_06",
                                                           "item_donut",
                                                           "item_spiral",
                                                           "panel_bread_01",
                                                           "panel_lolly_cage_01",
                                                           "panel_ice_cage_01",
                                                           "panel_cracker_rnd",
                                                           "panel_bottle_01",
                                                           "panel_s_tree_01",
                                                           "Mission_L",
                                                           "Mission_LL",
                                                           "Mission_C",
                                                           "Mission_LC",
                                                           "Mission_CC",
                                                           "Mission_B",
                                                           "Mission_BL",
                                                           "Mission_BC",
                                                           "Mission_BB",
                                                           "Mission_R",
                                                           "Mission_LR",
                                                           "Mission_CR",
                                                           "Mission_BR",
                                                           "Mission_RR",
                                                           "Mission_TimeBomb",
                                                           "panel_wafer_01",
                                                           "Food_01",
                                                           "Food_02",
                                                           "Food_03",
                                                           "Food_04",
                                                           "Food_05",
                                                           "Food_06",
                                                           "Mission_Bear",
                                                           "panel_icecream_01",
                                                           "panel_jam",
                                                           "panel_Stele"};

} // namespace

std::string_view GoalItem::GetMissionSpriteName(MissionKind kind)
{
    // A negative value turns into a huge unsigned one, so the single upper bound check rejects it
    // as well: 41 and -1 both give the empty name.
    const auto k = static_cast<std::size_t>(kind);
    return k < kMissionSprites.size() ? kMissionSprites[k] : std::string_view{};
}

void GoalItem::Bind()
{
    eng::Object& o = GetObject();
    if (eng::Object* c = o.FindChild("Icon")) m_sprite = c->Get<eng::UiImage>();
    if (eng::Object* c = o.FindChild("Count")) m_count = c->Get<eng::UiText>();
    m_check = o.FindChild("Check");
}

void GoalItem::SetSprite(MissionKind kind)
{
    if (m_sprite) m_sprite->sprite = AtlasManager::GetSprite(GetMissionSpriteName(kind));
}

void GoalItem::SetInfo(const MissionInfo& info)
{
    m_info = info;
    SetSprite(info.kind);
    if (m_count) m_count->GetObject().SetActive(true);
    if (m_check) m_check->SetActive(false);
    // Has the last word on both children: a goal that starts with count 0 shows the check mark at
    // once.
    SetLabel(info.count, false, false);
}

void GoalItem::SetLabel(int num, bool per, bool eff)
{
    (void)eff; // the slots carry no hit particles yet
    // A percentage is never done here: 0 with per set reads "0%", while a plain 0 or a negative
    // count hides the number and shows the check mark.
    const bool done = num <= 0 && !per;
    if (m_count)
    {
        // A finished slot keeps its last text while hidden; a later positive count shows the
        // number again and takes the check mark away.
        m_count->GetObject().SetActive(!done);
        if (!done)
        {
            if (per)
                m_count->SetFormatted("{0}%", num);
            else
                m_count->SetText(FormatN0(num));
        }
    }
    if (m_check) m_check->SetActive(done);
}

} // namespace m3
