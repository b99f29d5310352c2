#pragma once
#include <cmath>

// The engine's small value types: every folder (scene, render, audio, skeleton, UI, the game) uses these, so a
// vector never pulls in the renderer.
namespace eng
{

struct Vec2
{
    float x = 0.0f;
    float y = 0.0f;
    friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(float s, Vec3 a) { return a * s; }
    friend bool operator==(Vec3, Vec3) = default;
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    Vec3& operator-=(Vec3 b) { return *this = *this - b; }
    [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

[[nodiscard]] inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
[[nodiscard]] inline float Distance(Vec3 a, Vec3 b) { return (b - a).Length(); }

struct Color
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    friend bool operator==(Color, Color) = default;
};

struct Rect
{
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

} // namespace eng
