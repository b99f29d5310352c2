/*
 * Turns a strip of stations, or a polyline of constant width, into one mesh whose texture repeats
 * along its length. The polyline overload measures the running length for u, pushes each point out
 * to both sides along its joint, and hands the resulting stations to the other overload. That one
 * checks the u range of all segments, cuts them into pieces that each lie within one texture copy,
 * and gives the vertices and indices to the draw list in a single call.
 */
#include "engine/render/RepeatingBand.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace eng
{

namespace
{

constexpr float kMaxRepeatsPerSegment = 4096.0f; // beyond this the data is broken, not decorative
constexpr float kMaxMiter = 4.0f;                // limits the spike at a very sharp joint

Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
Vec2 Add(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 Sub(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 Mul(Vec2 a, float s) { return {a.x * s, a.y * s}; }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }

Vec2 Normalised(Vec2 a)
{
    const float len = Length(a);
    // A vector too short to have a direction gives Vec2{}, which avoids dividing by a length near
    // zero.
    return len > 1e-6f ? Mul(a, 1.0f / len) : Vec2{};
}

Vec2 Side(Vec2 from, Vec2 to) // left of the direction in a y-up space
{
    const Vec2 d = Normalised(Sub(to, from));
    return {-d.y, d.x};
}

} // namespace

DrawCommand* AppendRepeatingBand(DrawList& list, TextureId texture, DrawSpace space, float z,
                                 std::span<const BandPair> strip, Color color)
{
    if (strip.size() < 2) return nullptr;
    // The whole strip is checked before anything is built, so a refused strip leaves the draw list
    // unchanged.
    for (std::size_t k = 0; k + 1 < strip.size(); ++k)
    {
        const float span = std::fabs(strip[k + 1].u - strip[k].u);
        // The finite test is needed for NaN, which compares false with the limit and would
        // otherwise pass.
        if (!std::isfinite(span) || span > kMaxRepeatsPerSegment)
        {
            LogWarn("render", "repeating band skipped: segment " + std::to_string(k) + " spans " +
                                  std::to_string(span) + " texture repeats");
            return nullptr;
        }
    }

    std::vector<Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(strip.size() * 4);
    indices.reserve(strip.size() * 6);
    std::vector<float> cuts;
    for (std::size_t k = 0; k + 1 < strip.size(); ++k)
    {
        const BandPair& p0 = strip[k];
        const BandPair& p1 = strip[k + 1];
        const float du = p1.u - p0.u;
        cuts.assign(1, 0.0f);
        if (du != 0.0f)
        {
            const float lo = std::min(p0.u, p1.u);
            const float hi = std::max(p0.u, p1.u);
            // Starts strictly above lo and stops before hi, so an end on a whole number yields no
            // empty piece. From u 0.5 to 2.5 the cuts are at 1 and 2, giving fractions 0, 0.25,
            // 0.75 and 1: three pieces.
            for (float whole = std::floor(lo) + 1.0f; whole < hi; whole += 1.0f)
                cuts.push_back((whole - p0.u) / du);
            // With u falling from 2.5 to 0.5 the loop finds 0.75 and then 0.25; the pieces below
            // need rising fractions. The leading 0 stays in place.
            if (du < 0.0f) std::reverse(cuts.begin() + 1, cuts.end());
        }
        cuts.push_back(1.0f);
        for (std::size_t c = 0; c + 1 < cuts.size(); ++c)
        {
            const float ta = cuts[c];
            const float tb = cuts[c + 1];
            const float ua = p0.u + du * ta;
            const float ub = p0.u + du * tb;
            // The copy this piece belongs to; the midpoint keeps a piece ending exactly on a whole number at 1.
            const float copy = std::floor((ua + ub) * 0.5f);
            const float la = std::clamp(ua - copy, 0.0f, 1.0f);
            const float lb = std::clamp(ub - copy, 0.0f, 1.0f);
            const int base = static_cast<int>(vertices.size());
            vertices.push_back({Lerp(p0.a, p1.a, ta), color, {la, 0.0f}});
            vertices.push_back({Lerp(p0.b, p1.b, ta), color, {la, 1.0f}});
            vertices.push_back({Lerp(p0.a, p1.a, tb), color, {lb, 0.0f}});
            vertices.push_back({Lerp(p0.b, p1.b, tb), color, {lb, 1.0f}});
            for (const int i : {0, 1, 2, 1, 3, 2})
                indices.push_back(base + i);
        }
    }
    return &list.AddMesh(texture, space, z, vertices, indices);
}

DrawCommand* AppendRepeatingBand(DrawList& list, TextureId texture, DrawSpace space, float z,
                                 std::span<const Vec2> polyline, float width, float repeatsPerUnit, Color color,
                                 bool closed)
{
    std::vector<Vec2> pts(polyline.begin(), polyline.end());
    if (closed && pts.size() >= 2 && !(pts.front() == pts.back())) pts.push_back(pts.front());
    const std::size_t n = pts.size();
    if (n < 2) return nullptr;

    std::vector<BandPair> strip(n);
    const float half = width * 0.5f;
    // On a loop the last segment arrives at the first point, so the first station is mitred like
    // any other joint and matches the last one.
    Vec2 prevSide = closed ? Side(pts[n - 2], pts[n - 1]) : Vec2{};
    float distance = 0.0f;
    for (std::size_t k = 0; k < n; ++k)
    {
        Vec2 side;
        if (k + 1 < n)
            side = Side(pts[k], pts[k + 1]);
        else
            side = closed ? Side(pts[0], pts[1]) : prevSide; // an open end keeps the last segment's side
        Vec2 miter = Normalised(Add(prevSide, side));
        if (Length(miter) == 0.0f) miter = side; // a line folding back on itself
        const float cosine = Dot(miter, side);
        // Dividing by the cosine keeps the width even through the joint: at a right angle the
        // cosine is about 0.707 and the offset about 1.41 times half. At a cosine of 0.25 or less
        // the offset stops at 4 times half.
        const float scale = cosine > 1.0f / kMaxMiter ? half / cosine : half * kMaxMiter;
        const Vec2 offset = Mul(miter, scale);
        if (k > 0) distance += Length(Sub(pts[k], pts[k - 1]));
        strip[k] = {Add(pts[k], offset), Sub(pts[k], offset), distance * repeatsPerUnit};
        prevSide = side;
    }
    return AppendRepeatingBand(list, texture, space, z, strip, color);
}

} // namespace eng
