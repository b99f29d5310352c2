/*
 * Runs one particle system: it ages a fixed pool of particles, works out which births fall due in
 * a step, and turns the survivors into quads. Simulate ages the pool first and then lets
 * AdvanceEmission walk the emission clock, which hands due births to Spawn together with the time
 * they have already lived. The pose is applied at one of two places: Spawn bakes m_transform into
 * world-space particles, while Draw applies its own argument to local-space ones. So SetTransform
 * has to come before Simulate or Emit for world-space births, and ResolveTexture before Draw, as
 * the texture id is 0 until then.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Random.h"

namespace eng
{

namespace
{

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// Emission counts are floor(rate · time); float step sums land a hair below whole numbers without this.
constexpr double kCountEpsilon = 1e-4;

// Positive angles turn counter-clockwise with +y up: {1, 0} by 90 degrees becomes {0, 1}.
Vec2 Rotate(Vec2 v, float degrees)
{
    const float c = std::cos(degrees * kDegToRad);
    const float s = std::sin(degrees * kDegToRad);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Scale comes before rotation, and position is left out, which is what a velocity needs. With
// scale {2, 1} and rotation 90, {1, 0} becomes {2, 0} and then {0, 2}.
Vec2 ApplyLinear(const ParticleTransform& t, Vec2 v) { return Rotate({v.x * t.scale.x, v.y * t.scale.y}, t.rotation); }

Vec2 ApplyPoint(const ParticleTransform& t, Vec2 p)
{
    const Vec2 v = ApplyLinear(t, p);
    return {v.x + t.position.x, v.y + t.position.y};
}

// A constant range takes no number from the source, so widening a constant into a real range
// shifts every later pick of a seeded run.
float Pick(IRandom& random, const ParticleRange& r) { return r.max > r.min ? random.Range(r.min, r.max) : r.min; }

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

} // namespace

ParticleSystem::ParticleSystem(ParticleSystemDesc desc, IRandom& random) : m_desc(std::move(desc)), m_random(random)
{
    // A pool of at least one also keeps the casts to size_t here and in IsFull from turning a
    // negative count into a huge one.
    m_desc.maxParticles = std::max(1, m_desc.maxParticles);
    m_desc.duration = std::max(1e-3f, m_desc.duration); // a zero-length looping cycle would never advance
    // AdvanceEmission walks the bursts with a single index and stops at the first one not yet due,
    // so they must be in time order. The stable sort keeps bursts of equal time in their given
    // order.
    std::stable_sort(m_desc.bursts.begin(), m_desc.bursts.end(), [](auto& a, auto& b) { return a.time < b.time; });
    m_particles.reserve(static_cast<std::size_t>(m_desc.maxParticles));
}

void ParticleSystem::ResolveTexture(const TextureResolver& resolver)
{
    // The resolver is tested first because calling an empty std::function throws.
    m_texture = (resolver && !m_desc.sprite.empty()) ? resolver(m_desc.sprite) : 0;
}

void ParticleSystem::Play()
{
    // Calling Play on a running system does not restart it; Stop has to come first. Live particles
    // are left alone either way.
    if (m_isEmitting) return;
    m_isEmitting = true;
    m_delayLeft = m_desc.startDelay;
    // These three describe the same cycle and must be reset together, or births would be skipped
    // or repeated.
    m_cycleTime = 0.0;
    m_rateEmitted = 0;
    m_nextBurst = 0;
}

void ParticleSystem::Stop(ParticleStop how)
{
    m_isEmitting = false;
    if (how == ParticleStop::StopEmittingAndClear) Clear();
}

void ParticleSystem::Clear() { m_particles.clear(); }

void ParticleSystem::SetStartColor(Color color) { m_desc.startColor = {color, color, false}; }

void ParticleSystem::SetStartColor(const ParticleColorRange& color) { m_desc.startColor = color; }

void ParticleSystem::SetSheetFrames(ParticleFrameMode mode, float frameMin, float frameMax)
{
    m_desc.textureSheet.frameMode = mode;
    m_desc.textureSheet.frameMin = frameMin;
    // Raising the upper bound keeps the range from being inverted; when both are equal, Spawn uses
    // frameMin without a random pick.
    m_desc.textureSheet.frameMax = std::max(frameMin, frameMax);
}

void ParticleSystem::SetTextureSheet(const ParticleSheet& sheet)
{
    m_desc.textureSheet = sheet; // copy-assignment reuses the curve's storage
    m_desc.textureSheet.tilesX = std::max(1, sheet.tilesX);
    m_desc.textureSheet.tilesY = std::max(1, sheet.tilesY);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles)
{
    // Cutting the input to maxParticles keeps assign within the storage reserved by the
    // constructor; the tail of the span is what gets dropped.
    const std::size_t n = std::min(particles.size(), static_cast<std::size_t>(m_desc.maxParticles));
    m_particles.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
}

// Advances one particle by dt. A particle that reaches its lifetime is reported dead before it
// moves, so its position is then stale.
bool ParticleSystem::Age(Particle& p, float dt) const
{
    p.age += dt;
    if (p.age >= p.lifetime) return false;
    // Exact for constant acceleration, so one long step lands where many short ones do.
    const float vy = p.velocity.y;
    // The height uses the mean of the old and new velocity. From rest with gravity 10, one step of
    // 1 s gives y = -5; two steps of 0.5 s give -1.25 and then -1.25 - 3.75 = -5.
    p.velocity.y -= m_desc.gravity * dt;
    p.position.x += p.velocity.x * dt;
    p.position.y += 0.5f * (vy + p.velocity.y) * dt;
    p.rotation += p.rotationSpeed * dt;
    return true;
}

void ParticleSystem::Simulate(float dt)
{
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    std::erase_if(m_particles, [&](Particle& p) { return !Age(p, dt); });
    // Births come after ageing because Spawn already gives newborns their share of this step; the
    // other way round they would be aged twice.
    if (m_isEmitting) AdvanceEmission(dt);
}

void ParticleSystem::AdvanceEmission(double dt)
{
    double remaining = dt;
    if (m_delayLeft > 0.0)
    {
        // The delay eats into the step and the rest goes to emission: a delay of 0.3 with a step
        // of 0.5 leaves 0.2 to emit in.
        const double wait = std::min(m_delayLeft, remaining);
        m_delayLeft -= wait;
        remaining -= wait;
        if (m_delayLeft > 0.0) return;
    }
    const double duration = m_desc.duration;
    const double rate = m_desc.rateOverTime;
    // Each pass covers the rest of the step or the rest of the cycle, whichever ends first.
    while (m_isEmitting)
    {
        // With duration 1, cycle time 0.9 and a step of 0.25, the first pass covers 0.9 to 1.0 and
        // leaves 0.15. A birth at 0.95 therefore ends the step aged 0.05 + 0.15 = 0.2.
        const double from = m_cycleTime;
        const double to = std::min(duration, from + remaining);
        remaining -= to - from;
        const double ageAtTo = remaining; // a particle born at cycle time b ends this step aged (to - b) + this

        // Births in time order (a burst first on a tie), so the random picks, and with them every path, do not
        // depend on how the time was cut into steps.
        const long long target = rate > 0.0 ? static_cast<long long>(std::floor(rate * to + kCountEpsilon)) : 0;
        // Each pass consumes at least one due birth, which is what ends the loop. At rate 10 and
        // to = 0.25 the target is 2, for births at 0.1 and 0.2; the first rate birth comes after
        // one interval, not at time 0.
        while (true)
        {
            // The comparison includes the end, so a burst exactly at the duration still fires. One
            // timed beyond the duration does not, since to is capped there.
            const bool hasBurst = m_nextBurst < m_desc.bursts.size() && m_desc.bursts[m_nextBurst].time <= to;
            const bool hasRate = m_rateEmitted < target;
            if (!hasBurst && !hasRate) break;
            if (IsFull())
            {
                // Nothing fits; skip what is due instead of drawing random numbers for nothing.
                m_nextBurst = hasBurst ? m_nextBurst + 1 : m_nextBurst;
                // Births skipped while the pool is full count as emitted, so they are lost and do
                // not pile up for when room appears.
                m_rateEmitted = std::max(m_rateEmitted, target);
                continue;
            }
            const double rateBirth = hasRate ? static_cast<double>(m_rateEmitted + 1) / rate : 0.0;
            if (hasBurst && (!hasRate || m_desc.bursts[m_nextBurst].time <= rateBirth))
            {
                const ParticleBurst& burst = m_desc.bursts[m_nextBurst++];
                // Taking the later of burst time and from keeps a burst with a negative time from
                // being born before this pass began.
                Spawn(burst.count, ageAtTo + (to - std::max(static_cast<double>(burst.time), from)));
            }
            else
            {
                ++m_rateEmitted;
                // kCountEpsilon can count a birth that lies a hair after to; the clamp gives it
                // age 0 instead of a negative one.
                Spawn(1, ageAtTo + std::max(0.0, to - rateBirth));
            }
        }
        m_cycleTime = to;
        if (to < duration) break;
        // Without looping the rest of the step is discarded, and live particles play out through
        // later Simulate calls.
        if (!m_desc.loop)
        {
            m_isEmitting = false;
            break;
        }
        // A new cycle starts without repeating the start delay. A step of 2.5 from time 0 with
        // duration 1 runs passes of 1, 1 and 0.5.
        m_cycleTime = 0.0;
        m_rateEmitted = 0;
        m_nextBurst = 0;
        if (remaining <= 0.0) break;
    }
}

void ParticleSystem::Emit(int count)
{
    if (count > 0) Spawn(count, 0.0);
}

bool ParticleSystem::IsFull() const { return m_particles.size() >= static_cast<std::size_t>(m_desc.maxParticles); }

// Adds up to count particles and drops the rest once the pool is full. The order of the picks
// below is part of the behaviour: moving one changes the particles a seeded source produces.
void ParticleSystem::Spawn(int count, double age)
{
    const ParticleSystemDesc& d = m_desc;
    for (int i = 0; i < count; ++i)
    {
        if (IsFull()) return;
        Particle p;
        p.lifetime = Pick(m_random, d.startLifetime);
        const float speed = Pick(m_random, d.startSpeed);
        p.startSize = Pick(m_random, d.startSize);
        p.rotation = Pick(m_random, d.startRotation);
        p.rotationSpeed = Pick(m_random, d.rotationSpeed);
        p.startColor = d.startColor.isRandom ? Mix(d.startColor.min, d.startColor.max, m_random.Range(0.0f, 1.0f))
                                             : d.startColor.min;
        const ParticleSheet& sheet = d.textureSheet;
        // Picked once at birth so that the particle keeps its frame; SheetFrame reads it in
        // RandomBetween mode only.
        p.frameValue = sheet.frameMode == ParticleFrameMode::RandomBetween && sheet.frameMax > sheet.frameMin
                           ? m_random.Range(sheet.frameMin, sheet.frameMax)
                           : sheet.frameMin;

        Vec2 dir{0.0f, 1.0f};
        switch (d.shape.type)
        {
        case ParticleShapeType::Point:
            dir = Rotate({1.0f, 0.0f}, m_random.Range(0.0f, 360.0f));
            break;
        case ParticleShapeType::Circle:
        {
            dir = Rotate({1.0f, 0.0f}, m_random.Range(0.0f, 360.0f));
            // A pick of 0.25 gives half the radius, and the disc of half the radius holds a
            // quarter of the area. Without the root, particles would crowd the centre.
            const float r = d.shape.radius * std::sqrt(m_random.Range(0.0f, 1.0f)); // uniform over the disc
            p.position = {dir.x * r, dir.y * r};
            break;
        }
        case ParticleShapeType::Cone:
            p.position = {d.shape.radius > 0.0f ? m_random.Range(-d.shape.radius, d.shape.radius) : 0.0f, 0.0f};
            dir = Rotate({0.0f, 1.0f}, d.shape.angle > 0.0f ? m_random.Range(-d.shape.angle, d.shape.angle) : 0.0f);
            break;
        case ParticleShapeType::Box:
        {
            const float hx = d.shape.boxSize.x * 0.5f;
            const float hy = d.shape.boxSize.y * 0.5f;
            // Braced initialisers are evaluated left to right, so x is picked before y; ordinary
            // function arguments would not promise that.
            p.position = {hx > 0.0f ? m_random.Range(-hx, hx) : 0.0f, hy > 0.0f ? m_random.Range(-hy, hy) : 0.0f};
            break;
        }
        }
        p.velocity = {dir.x * speed, dir.y * speed};

        if (d.simulationSpace == ParticleSpace::World)
        {
            p.position = ApplyPoint(m_transform, p.position);
            p.velocity = ApplyLinear(m_transform, p.velocity);
            // A quad has one size, so it takes the mean of both scales without sign: {2, -4} gives
            // a factor of 3. Local-space particles get their scale in Draw instead.
            p.startSize *= 0.5f * (std::abs(m_transform.scale.x) + std::abs(m_transform.scale.y));
            p.rotation += m_transform.rotation;
        }
        // This runs after the pose is baked in because gravity acts in simulation space. A
        // particle that dies here has already used its picks, so the random sequence stays the
        // same.
        if (age > 0.0 && !Age(p, static_cast<float>(age))) continue; // born and gone within one step
        m_particles.push_back(p);
    }
}

// On a 4 by 2 sheet, 0.5 gives frame 4, and 1.0 gives 8, clamped to 7. startFrame is added after
// the clamp and wraps: frame 4 with startFrame 6 shows frame 2.
int ParticleSystem::SheetFrame(const Particle& p) const
{
    const ParticleSheet& s = m_desc.textureSheet;
    const int total = std::max(1, s.tilesX * s.tilesY);
    float value = s.frameMin;
    if (s.frameMode == ParticleFrameMode::RandomBetween)
        value = p.frameValue;
    else if (s.frameMode == ParticleFrameMode::Curve)
        value = s.frameCurve.Empty() ? s.frameMin : s.frameCurve.Sample(p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f);
    // The small bias keeps k / total on frame k despite float rounding.
    const int frame = std::clamp(static_cast<int>(std::floor(value * static_cast<float>(total) + 1e-3f)), 0, total - 1);
    return (frame + s.startFrame) % total;
}

void ParticleSystem::Draw(DrawList& list, const ParticleTransform& transform, float z, std::uint32_t tag) const
{
    const ParticleSheet& sheet = m_desc.textureSheet;
    const bool isLocal = m_desc.simulationSpace == ParticleSpace::Local;
    for (const Particle& p : m_particles)
    {
        const float t = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
        const float half =
            0.5f * p.startSize * (m_desc.sizeOverLifetime.Empty() ? 1.0f : m_desc.sizeOverLifetime.Sample(t));
        // A size curve may reach zero or go below it; such particles stay alive but draw nothing.
        if (half <= 0.0f) continue;
        const Color color = m_desc.colorOverLifetime.Empty()
                                ? p.startColor
                                : Multiply(p.startColor, m_desc.colorOverLifetime.Sample(t));
        const Vec2 offsets[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        Vec2 corners[4];
        for (int i = 0; i < 4; ++i)
        {
            // The quad turns about its own centre before it is moved into place, so its spin does
            // not shift the particle.
            const Vec2 o = Rotate(offsets[i], p.rotation);
            const Vec2 q{p.position.x + o.x, p.position.y + o.y};
            corners[i] = isLocal ? ApplyPoint(transform, q) : q;
        }
        Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
        if (sheet.enabled)
        {
            const int tilesX = std::max(1, sheet.tilesX);
            const int tilesY = std::max(1, sheet.tilesY);
            const int frame = SheetFrame(p);
            // Frames run along a row first. On a 4 by 2 sheet, frame 6 is column 2 of row 1,
            // giving an offset of {0.5, 0.5} and a size of {0.25, 0.5}.
            uv = {static_cast<float>(frame % tilesX) / static_cast<float>(tilesX),
                  static_cast<float>(frame / tilesX) / static_cast<float>(tilesY), 1.0f / static_cast<float>(tilesX),
                  1.0f / static_cast<float>(tilesY)};
        }
        list.AddQuad(m_texture, m_space, z, corners, color, uv).tag = tag;
    }
}

} // namespace eng
