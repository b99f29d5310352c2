#pragma once
#include "engine/core/Math.h"
#include "stage/ColorType.h"

namespace eng
{
class Object;
class SpriteRenderer;
} // namespace eng

namespace m3
{

// The board effects the abilities show. Every call has a do-nothing default, so a headless run needs no effects;
// the game forwards them to its effect manager, tests record them. Positions are world positions.
class IAbilityEffects
{
public:
    virtual ~IAbilityEffects() = default;
    // Twin line shots: the row, the column, the two diagonals; size 1 for a piece's own shot.
    virtual void LineXEffect(eng::Vec3 pos, ColorType color, float size) { (void)pos, (void)color, (void)size; }
    virtual void LineYEffect(eng::Vec3 pos, ColorType color, float size) { (void)pos, (void)color, (void)size; }
    virtual void LineCEffect(eng::Vec3 pos, ColorType color, float size) { (void)pos, (void)color, (void)size; }
    // The warning blink over a sprite for time seconds.
    virtual void SignEffect(eng::SpriteRenderer& sprite, float time, float size)
    {
        (void)sprite, (void)time, (void)size;
    }
    virtual void BombEffect(eng::Vec3 pos, eng::Color tint, float size) { (void)pos, (void)tint, (void)size; }
    virtual void PieceEffect(eng::Vec3 pos, ColorType color) { (void)pos, (void)color; }
    virtual void ItemSpecialEffect(eng::Vec3 pos) { (void)pos; }
    // The lead-in sparkle of a combination, attached to parent (borrowed) so that it follows the piece.
    virtual void ItemCombineEffect(eng::Vec3 pos, eng::Object& parent) { (void)pos, (void)parent; }
};

} // namespace m3
