#pragma once
#include "engine/core/Math.h"

namespace eng
{

// Column-vector affine transform: p' = R·p + t, R a 3×3 matrix (rotation and scale, possibly skewed by nesting).
struct Affine
{
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 t;

    [[nodiscard]] Vec3 Apply(Vec3 p) const
    {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + t.x,
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + t.y,
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + t.z};
    }
    [[nodiscard]] Vec3 ApplyVector(Vec3 v) const
    {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    friend Affine operator*(const Affine& a, const Affine& b) // a after b
    {
        Affine r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
        r.t = a.Apply(b.t);
        return r;
    }
    // The length of each column: the scale along each axis, ignoring skew.
    [[nodiscard]] Vec3 ColumnScale() const
    {
        auto col = [&](int j) { return Vec3{m[0][j], m[1][j], m[2][j]}.Length(); };
        return {col(0), col(1), col(2)};
    }
    [[nodiscard]] Affine Inverse() const;
    // Translation · rotation (Euler degrees, applied z, then x, then y) · scale.
    [[nodiscard]] static Affine Trs(Vec3 position, Vec3 eulerDegrees, Vec3 scale);
};

} // namespace eng
