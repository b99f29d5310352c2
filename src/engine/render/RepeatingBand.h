#pragma once
#include <span>

#include "engine/render/DrawList.h"

namespace eng
{

// One station of a textured strip: the vertex on the texture's top edge (v = 0), the one on its bottom edge
// (v = 1), and the distance along the texture in repeats (u; 2.5 = two and a half copies so far).
struct BandPair
{
    Vec2 a;
    Vec2 b;
    float u = 0.0f;
};

// Appends a strip of quads (one between each two consecutive stations) whose texture repeats along its length.
// The renderer samples textures clamped, so each quad is split where u crosses a whole number and every piece
// maps into 0..1. One command; nullptr when the strip has fewer than 2 stations or spans an absurd u range.
DrawCommand* AppendRepeatingBand(DrawList& list, TextureId texture, DrawSpace space, float z,
                                 std::span<const BandPair> strip, Color color);

// A band of constant width centred on a polyline, with mitred joints, repeating `repeatsPerUnit` times per unit
// of length. `closed`: the line is a loop (the first point is joined to the last unless they are the same).
DrawCommand* AppendRepeatingBand(DrawList& list, TextureId texture, DrawSpace space, float z,
                                 std::span<const Vec2> polyline, float width, float repeatsPerUnit, Color color,
                                 bool closed);

} // namespace eng
