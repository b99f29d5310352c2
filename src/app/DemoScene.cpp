/*
 * Builds a scene of three endlessly tweened sprites, three lines of text and one large press area
 * that owns a particle burst. BuildDemoScene creates the objects and fills in the Burst component,
 * whose Update, Draw and press handler the scene then drives. Timed bursts and presses feed the
 * same particle system, so each places the emitter before it emits. Burst keeps plain pointers to
 * the audio backend and the clip, which must outlive the scene.
 */
#include "app/DemoScene.h"

#include <memory>

#include "engine/audio/AudioClips.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Image.h"
#include "engine/scene/Pointer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteRenderer.h"
#include "engine/scene/Tweens.h"
#include "engine/text/TextEngine.h"
#include "ui/widgets/PlainText.h"

namespace m3
{
namespace
{

// The burst: a particle system drawn at its object, and a click sound, wherever the screen is pressed.
class Burst final : public eng::ComponentT<Burst>
{
public:
    std::shared_ptr<eng::ParticleSystem> particles; // copies of the component (templates) share one system
    eng::IAudioBackend* audio = nullptr;
    eng::AudioSourceId source;
    const eng::AudioClip* clip = nullptr;

    // Seconds to the next timed burst; starting at zero makes the first Update emit.
    float untilNext = 0.0f;
    void Update(const eng::FrameTime& t) override
    {
        particles->Simulate(t.dt);
        // Now and then a burst by itself, so the scene shows particles without a press (and in screenshots).
        untilNext -= t.dt;
        if (untilNext <= 0.0f)
        {
            // Set afresh, not added to, so a long frame gives one burst and no backlog: at 0.01
            // left, a 0.05 s frame reaches -0.04 and the wait is again the full 0.75 s.
            untilNext = 0.75f;
            particles->SetTransform({{0.0f, 1.0f}, {1, 1}, 0});
            particles->Emit(30);
        }
    }
    void Draw(eng::DrawContext& ctx) override { particles->Draw(ctx.list, {}, -1.0f); }
    void OnPressBegin(const eng::PointerInfo& p) override
    {
        particles->SetTransform({p.world, {1, 1}, 0});
        particles->Emit(40);
        // With either pointer null, a press still bursts but stays silent.
        if (audio && clip)
        {
            audio->SetClip(source, clip);
            (void)audio->Play(source);
        }
    }
};

eng::ParticleSystemDesc BurstDesc()
{
    eng::ParticleSystemDesc d;
    d.duration = 1.0f;
    d.startLifetime = {0.5f, 0.9f};
    d.startSpeed = {2.0f, 5.0f};
    d.startSize = {0.15f, 0.35f};
    d.startColor = {{1.0f, 0.85f, 0.2f, 1.0f}, {1.0f, 0.3f, 0.6f, 1.0f}, true};
    d.gravity = 6.0f;
    d.colorOverLifetime = {{0.0f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
    d.sizeOverLifetime = {{0.0f, 1.0f}, {1.0f, 0.3f}};
    // Particles live 0.9 s at most, so two timed bursts can overlap (60 particles); three quick
    // presses add 120 and still fit, a fourth would pass the limit.
    d.maxParticles = 200;
    // Particles already in flight stay on their course when the next press moves the emitter.
    d.simulationSpace = eng::ParticleSpace::World;
    d.sprite = "demo/star";
    return d;
}

eng::Object& Sprite(eng::Scene& scene, const char* sprite, eng::Vec3 pos, float size)
{
    eng::Object& o = scene.Create(sprite);
    o.SetLocalPosition(pos);
    auto& s = o.Add<eng::SpriteRenderer>();
    s.sprite = sprite;
    s.size = {size, size};
    return o;
}

} // namespace

void BuildDemoScene(eng::Scene& scene, const DemoDeps& deps)
{
    auto& tweens = scene.Tweens();
    eng::Object& star = Sprite(scene, "demo/star", {-2.0f, 2.5f, 0}, 1.4f);
    // A full turn ends where it began, so the endless loop shows no jump.
    tweens.Play(eng::LocalRotateTo(star, {0, 0, 360}, 3.0f).SetLoops(-1));
    eng::Object& gem = Sprite(scene, "demo/gem", {0.0f, 2.5f, 0}, 1.4f);
    tweens.Play(eng::ScaleTo(gem, 1.3f, 0.6f).SetEase(eng::Ease::InOutSine).SetLoops(-1, eng::LoopType::Yoyo));
    eng::Object& circle = Sprite(scene, "demo/circle", {2.0f, 2.5f, 0}, 1.2f);
    tweens.Play(eng::LocalMoveTo(circle, {2.0f, 1.0f, 0}, 0.8f)
                    .SetEase(eng::Ease::OutBounce)
                    .SetLoops(-1, eng::LoopType::Yoyo));

    const char* lines[] = {"Match three!", "\xd8\xb7\xd8\xa7\xd8\xa8\xd9\x82 \xd8\xab\xd9\x84\xd8\xa7\xd8\xab\xd8\xa9",
                           "\xe4\xb8\x89\xe3\x81\xa4\xe6\x8f\x83\xe3\x81\x88"};
    float y = 0.0f;
    for (const char* line : lines)
    {
        eng::Object& o = scene.Create("text");
        o.SetLocalPosition({0.0f, y, 0.0f});
        auto& text = o.Add<PlainText>();
        text.sizePx = 44;
        text.color = {1.0f, 0.95f, 0.7f, 1.0f};
        text.SetText(line);
        // The lines land at y 0, -90 and -180.
        y -= 90.0f;
    }

    eng::Object& touch = scene.Create("touch");
    touch.SetLocalPosition({0, 0, 5.0f});
    // Centred on the origin, it takes presses from -10 to 10 on both axes.
    touch.Add<eng::Collider>().size = {20.0f, 20.0f};
    auto& burst = touch.Add<Burst>();
    // Must be set before the first Update or Draw, which use it without a null check.
    burst.particles = std::make_shared<eng::ParticleSystem>(BurstDesc(), deps.random);
    burst.particles->ResolveTexture([&](std::string_view name) { return deps.renderer.LoadTexture(name, 32, 32); });
    burst.audio = &deps.audio;
    burst.source = deps.audio.CreateSource();
    burst.clip = deps.clips.Get("button_click");
}

} // namespace m3
