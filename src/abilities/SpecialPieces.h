#pragma once
#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SmallFunction.h"
#include "stage/ColorType.h"
#include "stage/ItemType.h"
#include "stage/MissionKind.h"

namespace eng
{
class Object;
class ParticleEmitter;
} // namespace eng

namespace m3
{

class Board;
class Item;
class AbilityManager;

// What the special piece kinds share: finding the ability runner, combining, reporting goals, the glow.
namespace SpecialPieces
{

// The first object named `name` below root, depth first (a special's named bits sit under its picture); may be null.
[[nodiscard]] eng::Object* FindNamed(const eng::Object& root, std::string_view name);

// The scene's ability manager for a piece; null (logged) when the scene has none.
[[nodiscard]] AbilityManager* Abilities(const Item& piece);

// Stores the partner kind and starts the combination the pair selects; a partner the kind does not handle, or
// a scene without an ability manager, completes at once.
void Combine(Item& piece, ItemType partner, eng::SmallFunction<void()> Complete);

// The goal kinds a burst special reports (type OrderS), by its kind and the partner of its combination.
// At most two kinds: the special's own and that of its combination.
struct MissionKindList
{
    std::array<MissionKind, 2> kinds{};
    std::size_t count = 0;
    [[nodiscard]] const MissionKind* begin() const { return kinds.data(); }
    [[nodiscard]] const MissionKind* end() const { return kinds.data() + count; }
};
[[nodiscard]] MissionKindList MissionKinds(ItemType kind, ItemType combined);

// Reports the piece's goal kinds once per use of the piece (its m_MissionApplied).
void ReportMission(Item& piece);

// Tints a glow with a piece colour, keeping the glow's own alpha. With restart, the glow is switched on,
// stopped, given the colour's frame of its sheet (one frame per colour) and played again.
void TintLight(eng::ParticleEmitter& light, eng::Color tint, ColorType color, bool restart);

} // namespace SpecialPieces

} // namespace m3
