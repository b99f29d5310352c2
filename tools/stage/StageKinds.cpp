/*
 * Names the kinds a stage record uses, folds those names into what a player learns, and finds long
 * runs of stages without a learnt kind. UnseenGaps takes the sets KindsOf builds and puts each
 * name through LearntKind. LearntKind matches on the prefixes and names KindsOf writes, so the two
 * must change together.
 */
#include "StageKinds.h"

#include <map>

#include "stage/EnumNames.h"

namespace m3
{

std::set<std::string> KindsOf(const Stage& s)
{
    std::set<std::string> kinds;
    for (ItemType t : s.items)
        if (t != ItemType::None) kinds.insert("piece " + std::string(ItemTypeName(t)));
    for (const Pannels& cell : s.panels)
        for (const PanelData& d : cell.listinfo)
            kinds.insert("panel " + std::string(PanelTypeName(d.paneltype)));
    for (const MissionInfo& m : s.missionInfo)
        kinds.insert("goal " + std::string(MissionKindName(m.kind)));
    // A kind that only drops in later counts as used too: a Key count of 1 adds "piece Key" even
    // when the board starts without one.
    auto spawns = [&](int count, const char* name)
    {
        if (count > 0) kinds.insert(std::string("piece ") + name);
    };
    spawns(s.Spiral_SpawnCnt, "Spiral");
    spawns(s.Donut_SpawnCnt, "Donut");
    spawns(s.TimeBomb_SpawnCnt, "TimeBomb");
    spawns(s.Mystery_SpawnCnt, "Mystery");
    spawns(s.Chameleon_SpawnCnt, "Chameleon");
    spawns(s.Key_SpawnCnt, "Key");
    spawns(s.Bear_SpawnCnt, "JellyBear");
    if (s.isUseGravity) kinds.insert("board gravity");
    return kinds;
}

std::string LearntKind(const std::string& kind)
{
    static const std::set<std::string> colours = {"Red", "Yellow", "Green", "Blue", "Purple", "Orange"};
    static const std::set<std::string> specials = {"Line", "Cross", "Bomb", "Rainbow"};
    static const std::set<std::string> food = {"StrawberryCake", "ChocolatePiece", "MintCake",
                                               "Parfait",        "WhiteCake",      "Hamburger"};
    static const std::map<std::string, std::string> parts = {
        {"piece Line_Y", "piece Line_X"},           {"panel Cake_B", "panel Cake_A"},
        {"panel Cake_C", "panel Cake_A"},           {"panel Cake_D", "panel Cake_A"},
        {"panel JewelTree_B", "panel JewelTree_A"}, {"panel JewelTree_C", "panel JewelTree_A"},
        {"panel JewelTree_D", "panel JewelTree_A"}, {"panel Warp_Out", "panel Warp_In"},
        {"panel Stele_Hide", "panel Stele"}};
    if (kind == "panel Default_Empty" || kind == "panel Default_Full" || kind == "piece Normal") return {};
    if (const auto part = parts.find(kind); part != parts.end()) return part->second;
    if (kind.rfind("goal ", 0) != 0) return kind;
    const std::string name = kind.substr(5);
    if (colours.count(name)) return "goal colour";
    if (food.count(name)) return "goal food";
    // Both halves must be specials: "Line_Cross" is a combination, while "S_Tree" has a bar but
    // falls through and stays itself.
    const std::size_t bar = name.find('_');
    if (bar != std::string::npos && specials.count(name.substr(0, bar)) && specials.count(name.substr(bar + 1)))
        return "goal combination";
    return kind;
}

std::vector<KindGap> UnseenGaps(const std::vector<std::pair<int, std::set<std::string>>>& stages, int lastStage,
                                int maxUnseen)
{
    std::map<std::string, std::vector<int>> uses;
    // Red and Blue goals in one stage both fold to "goal colour"; comparing with the last number
    // lists that stage once, which works because stages come in order.
    for (const auto& [number, kinds] : stages)
        for (const std::string& k : kinds)
            if (const std::string learnt = LearntKind(k); !learnt.empty())
                if (uses[learnt].empty() || uses[learnt].back() != number) uses[learnt].push_back(number);
    std::vector<KindGap> gaps;
    for (auto& [kind, at] : uses)
    {
        // One past the last stage acts as a final use, so the closing run is measured by the same
        // subtraction.
        at.push_back(lastStage + 1);
        // Uses at 3 and 50 leave 50 - 3 - 1 = 46 stages between; with a maxUnseen of 40 that is a
        // gap from 4 to 49.
        for (std::size_t i = 1; i < at.size(); ++i)
            if (at[i] - at[i - 1] - 1 > maxUnseen) gaps.push_back({kind, at[i - 1] + 1, at[i] - 1});
    }
    return gaps;
}

} // namespace m3
