#pragma once
#include <span>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "stage/ColorType.h"

namespace eng
{
class Object;
class SpriteRenderer;
} // namespace eng

namespace m3
{

class Item;

// The board effects the abilities show. Every call has a do-nothing default, so a headless run needs no effects;
// the game forwards them to its effect manager, tests record them. Positions are world positions. No game rule
// waits on an effect: the abilities keep their own times, so a missing effect never changes what is hit.
class IAbilityEffects
{
public:
    // Options of a lightning line.
    static constexpr int kPlayWorldModule = 1; // the spark burst at the far end
    static constexpr int kFollowObject = 2;    // the line follows both ends as they move

    virtual ~IAbilityEffects() = default;
    // Twin line shots: the row, the column, the two diagonals; size 1 for a piece's own shot.
    virtual void LineXEffect(eng::Vec3 pos, ColorType color, float size) { (void)pos, (void)color, (void)size; }
    virtual void LineYEffect(eng::Vec3 pos, ColorType color, float size) { (void)pos, (void)color, (void)size; }
    virtual void LineCEffect(eng::Vec3 pos, ColorType color, float size) { (void)pos, (void)color, (void)size; }
    // The warning blink over a sprite, or over a piece (following its sprite changes), for time seconds.
    virtual void SignEffect(eng::SpriteRenderer& sprite, float time, float size)
    {
        (void)sprite, (void)time, (void)size;
    }
    virtual void SignEffect(Item& piece, float time, float size) { (void)piece, (void)time, (void)size; }
    virtual void BombEffect(eng::Vec3 pos, eng::Color tint, float size) { (void)pos, (void)tint, (void)size; }
    virtual void BombBigEffect(eng::Vec3 pos, std::span<const eng::Color> colors) { (void)pos, (void)colors; }
    virtual void PieceEffect(eng::Vec3 pos, ColorType color) { (void)pos, (void)color; }
    virtual void ItemSpecialEffect(eng::Vec3 pos) { (void)pos; }
    virtual void SmokeEffect(eng::Vec3 pos) { (void)pos; }
    virtual void RainbowBrustEffect(eng::Vec3 pos) { (void)pos; }
    virtual void RainbowBigBrustEffect(eng::Vec3 pos) { (void)pos; }
    // The lead-in sparkle of a combination, attached to parent (borrowed) so that it follows the piece.
    virtual void ItemCombineEffect(eng::Vec3 pos, eng::Object& parent) { (void)pos, (void)parent; }
    // A flickering lightning line from start to end for time seconds (objects borrowed while it runs).
    virtual void LightningEffect(eng::Object& start, eng::Object& end, float time, float range, int options)
    {
        (void)start, (void)end, (void)time, (void)range, (void)options;
    }
    // The ghost's shot jumping from the ghost piece to end, gone after time seconds.
    virtual void GhostEffect(Item& ghost, eng::Object& end, float time) { (void)ghost, (void)end, (void)time; }
};

} // namespace m3
