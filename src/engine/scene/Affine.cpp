/*
 * Builds an affine transform from position, Euler angles and scale, and inverts one. Trs
 * multiplies three axis rotations into one matrix, scales its columns and stores the position
 * unchanged; Inverse undoes any such transform or a product of them, with a fallback for matrices
 * that flatten space.
 */
#include "engine/scene/Affine.h"

namespace eng
{

Affine Affine::Inverse() const
{
    const auto& a = m;
    const float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                      a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                      a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    Affine r;
    // The determinant of a uniform scale is its cube: 0.00005 gives 1.25e-13 and lands here. The
    // result keeps the default identity matrix and only moves back.
    if (std::fabs(det) < 1e-12f)
    {
        // A zero scale has no inverse; keep the translation part usable.
        r.t = {-t.x, -t.y, -t.z};
        return r;
    }
    const float id = 1.0f / det;
    // Cofactors over the determinant, with rows and columns swapped: r.m[0][1] is built from the
    // cofactor of a[1][0].
    r.m[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * id;
    r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * id;
    r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * id;
    r.m[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * id;
    r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * id;
    r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * id;
    r.m[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * id;
    r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * id;
    r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * id;
    // From p' = R·p + t follows p = R⁻¹·p' - R⁻¹·t. With scale 2 and t.x = 4 the new t.x is -2.
    const Vec3 nt = r.ApplyVector(t);
    r.t = {-nt.x, -nt.y, -nt.z};
    return r;
}

Affine Affine::Trs(Vec3 p, Vec3 e, Vec3 s)
{
    constexpr float kDeg = 3.14159265358979f / 180.0f;
    const float cx = std::cos(e.x * kDeg), sx = std::sin(e.x * kDeg);
    const float cy = std::cos(e.y * kDeg), sy = std::sin(e.y * kDeg);
    const float cz = std::cos(e.z * kDeg), sz = std::sin(e.z * kDeg);
    // R = Ry · Rx · Rz: a vector is turned about z first, then x, then y.
    const float rz[3][3] = {{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 1}};
    const float rx[3][3] = {{1, 0, 0}, {0, cx, -sx}, {0, sx, cx}};
    const float ry[3][3] = {{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}};
    float xz[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            xz[i][j] = rx[i][0] * rz[0][j] + rx[i][1] * rz[1][j] + rx[i][2] * rz[2][j];
    Affine r;
    const float sc[3] = {s.x, s.y, s.z};
    // Scaling column j applies the scale before the rotation: with e.z = 90 and s.x = 2, the point
    // (1,0,0) lands at p + (0,2,0).
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = (ry[i][0] * xz[0][j] + ry[i][1] * xz[1][j] + ry[i][2] * xz[2][j]) * sc[j];
    r.t = p;
    return r;
}

} // namespace eng
