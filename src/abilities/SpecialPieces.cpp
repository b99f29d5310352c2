/*
 * Handles what special pieces do around their abilities: starting a swap's combination, choosing
 * and sending the goal kinds, and recolouring a glow. Combine and ReportMission meet in the
 * piece's m_Conbinetype: the first writes the partner there, the second passes it to MissionKinds,
 * so the partner must be stored before the goals are reported. Both look up the ability manager
 * through the piece's scene and carry on without one.
 */
#include "abilities/SpecialPieces.h"

#include <algorithm>

#include "abilities/AbilityManager.h"
#include "abilities/Combination.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Object.h"
#include "pieces/Item.h"

namespace m3::SpecialPieces
{

namespace
{
constexpr int kColorCount = 6;
}

// Root's own name is not compared. A match deep under an earlier child wins over a direct child
// that comes later, and a destroyed child hides its whole subtree.
eng::Object* FindNamed(const eng::Object& root, std::string_view name)
{
    for (eng::Object* child : root.Children())
    {
        if (child->Destroyed()) continue;
        if (child->Name() == name) return child;
        if (eng::Object* below = FindNamed(*child, name)) return below;
    }
    return nullptr;
}

AbilityManager* Abilities(const Item& piece)
{
    AbilityManager* manager = AbilityManager::For(piece.GetScene());
    if (!manager) eng::LogWarn("Ability", "no ability manager in the scene: the special bursts without its ability");
    return manager;
}

void Combine(Item& piece, ItemType partner, eng::SmallFunction<void()> Complete)
{
    // Stored before the early exit below, so the goals can still count the pair when no ability
    // runs.
    piece.m_Conbinetype = partner;
    const CombineAbility ability = SelectCombine(piece.m_ItemType, partner);
    // For None the manager is not looked up, so an unsupported partner logs no warning.
    AbilityManager* manager = ability == CombineAbility::None ? nullptr : Abilities(piece);
    if (!manager)
    {
        if (Complete) Complete();
        return;
    }
    manager->StartCombine(ability, piece, std::move(Complete));
}

// The result depends on which piece is `kind`: Bomb with Line_X gives Bomb and Bomb_Line, while
// Line_X with Bomb gives only Line.
MissionKindList MissionKinds(ItemType kind, ItemType combined)
{
    const bool line = combined == ItemType::Line_X || combined == ItemType::Line_Y;
    const bool cross = combined == ItemType::Line_C;
    switch (kind)
    {
    case ItemType::Line_X:
    case ItemType::Line_Y:
        if (line) return {{MissionKind::Line, MissionKind::Line_Line}, 2};
        return {{MissionKind::Line}, 1};
    case ItemType::Line_C:
        if (line) return {{MissionKind::Cross, MissionKind::Cross_Line}, 2};
        if (cross) return {{MissionKind::Cross, MissionKind::Cross_Cross}, 2};
        return {{MissionKind::Cross}, 1};
    case ItemType::Bomb:
        if (line) return {{MissionKind::Bomb, MissionKind::Bomb_Line}, 2};
        if (cross) return {{MissionKind::Bomb, MissionKind::Bomb_Cross}, 2};
        if (combined == ItemType::Bomb) return {{MissionKind::Bomb, MissionKind::Bomb_Bomb}, 2};
        return {{MissionKind::Bomb}, 1};
    case ItemType::Rainbow:
        if (line) return {{MissionKind::Rainbow, MissionKind::Rainbow_Line}, 2};
        if (cross) return {{MissionKind::Rainbow, MissionKind::Rainbow_Cross}, 2};
        if (combined == ItemType::Bomb) return {{MissionKind::Rainbow, MissionKind::Rainbow_Bomb}, 2};
        if (combined == ItemType::Rainbow) return {{MissionKind::Rainbow, MissionKind::Rainbow_Rainbow}, 2};
        return {{MissionKind::Rainbow}, 1};
    default:
        return {};
    }
}

void ReportMission(Item& piece)
{
    if (piece.m_MissionApplied) return;
    // Set before the manager is checked, so a report that finds no receiver is used up too.
    piece.m_MissionApplied = true;
    const AbilityManager* manager = AbilityManager::For(piece.GetScene());
    if (!manager || !manager->missionApply) return;
    for (MissionKind kind : MissionKinds(piece.m_ItemType, piece.m_Conbinetype))
        manager->missionApply(piece.GetObject(), MissionType::OrderS, kind);
}

void TintLight(eng::ParticleEmitter& light, eng::Color tint, ColorType color, bool restart)
{
    eng::ParticleSystem& system = light.System();
    if (restart)
    {
        if (!light.GetObject().ActiveSelf()) light.GetObject().SetActive(true);
        if (system.IsPlaying()) system.Stop(eng::ParticleStop::StopEmittingAndClear);
    }
    eng::ParticleColorRange start = system.StartColor();
    for (eng::Color* c : {&start.min, &start.max})
    {
        c->r = tint.r;
        c->g = tint.g;
        c->b = tint.b;
    }
    system.SetStartColor(start);
    if (!restart) return;
    eng::ParticleSheet sheet = system.Desc().textureSheet;
    const int frames = std::max(1, sheet.tilesX * sheet.tilesY);
    // Colour values 1 to 6 become indexes 0 to 5, and values outside are clamped. With 12 frames,
    // colour value 4 gives index 3 and start frame 3 * 12 / 6 = 6. Multiplying first keeps sheets
    // of fewer than six frames from always giving 0.
    const int index = std::clamp(static_cast<int>(color) - 1, 0, kColorCount - 1);
    sheet.startFrame = index * frames / kColorCount;
    system.SetTextureSheet(sheet);
    system.Play();
}

} // namespace m3::SpecialPieces
