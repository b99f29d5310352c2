#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace eng
{

// A value picked per particle, uniformly between min and max (equal bounds = a constant).
struct ParticleRange
{
    float min = 0.0f;
    float max = 0.0f;
};

// A start colour: fixed (`isRandom` false, `min` used) or a random blend between min and max.
struct ParticleColorRange
{
    Color min;
    Color max;
    bool isRandom = false;
};

struct ParticleBurst
{
    float time = 0.0f; // seconds into each emission cycle
    int count = 0;
};

enum class ParticleShapeType : std::uint8_t
{
    Point,
    Circle,
    Cone,
    Box
};
enum class ParticleSpace : std::uint8_t
{
    Local,
    World
};
// How the texture-sheet frame is chosen: one value, a random value per particle, or a curve over the lifetime.
// Values are fractions of the sheet's frame count (0 = first frame, 1 = past the last).
enum class ParticleFrameMode : std::uint8_t
{
    Constant,
    RandomBetween,
    Curve
};

[[nodiscard]] std::optional<ParticleShapeType> ParticleShapeTypeFromName(std::string_view name);
[[nodiscard]] std::optional<ParticleSpace> ParticleSpaceFromName(std::string_view name);
[[nodiscard]] std::optional<ParticleFrameMode> ParticleFrameModeFromName(std::string_view name);

// Where particles are born and which way they start moving (+y is "up" of the emitter).
struct ParticleShape
{
    ParticleShapeType type = ParticleShapeType::Point; // Point: all directions
    float radius = 0.0f;                               // Circle: disc radius, outward; Cone: base half-width
    float angle = 25.0f;                               // Cone: degrees either side of +y
    Vec2 boxSize;                                      // Box: full width and height, moving +y
};

// Over-lifetime curves run over 0..1 of the particle's lifetime, linear between keys.
using ParticleCurve = Curve<float>;
using ParticleGradient = Curve<Color>;

struct ParticleSheet
{
    bool enabled = false;
    int tilesX = 1;
    int tilesY = 1;
    ParticleFrameMode frameMode = ParticleFrameMode::Constant;
    float frameMin = 0.0f;    // Constant and RandomBetween
    float frameMax = 0.0f;    // RandomBetween
    ParticleCurve frameCurve; // Curve
    int startFrame = 0;       // added to the chosen frame, wrapping round the sheet
};

enum class ParticleDescError : std::uint8_t
{
    BadJson,
    BadValue
};

// Everything one particle system is made of; JSON keys are the field names.
struct ParticleSystemDesc
{
    float duration = 1.0f; // seconds of one emission cycle, > 0
    bool loop = false;
    float startDelay = 0.0f;
    ParticleRange startLifetime{1.0f, 1.0f};
    ParticleRange startSpeed{1.0f, 1.0f};    // units per second
    ParticleRange startSize{1.0f, 1.0f};     // units
    ParticleRange startRotation{0.0f, 0.0f}; // degrees, counter-clockwise
    ParticleColorRange startColor;
    float gravity = 0.0f;      // units per second², pulling towards -y of the simulation space
    float rateOverTime = 0.0f; // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    ParticleShape shape;
    ParticleGradient colorOverLifetime;      // empty = no change
    ParticleCurve sizeOverLifetime;          // empty = no change
    ParticleRange rotationSpeed{0.0f, 0.0f}; // degrees per second
    ParticleSheet textureSheet;
    int maxParticles = 100;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    std::string sprite; // resolved to a texture by the owner of the system

    // Reads a desc from JSON text or an already parsed object. Absent keys keep their defaults; a malformed
    // document, a wrong type, an unknown name or an out-of-range number logs one warning naming the key and fails.
    [[nodiscard]] static Result<ParticleSystemDesc, ParticleDescError> FromJsonText(std::string_view text);
    [[nodiscard]] static Result<ParticleSystemDesc, ParticleDescError> FromJson(const nlohmann::json& json);
};

} // namespace eng
