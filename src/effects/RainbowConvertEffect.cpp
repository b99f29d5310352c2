/*
 * Draws a bent, textured line between two objects for a set time, then runs a callback and later
 * gives its object back to the pool. SetInfo starts a use: it stores the ends, schedules the
 * return and has Play draw the first line. Update counts the time down and calls DrawLine at
 * intervals, which leaves three points and a texture offset for Draw to turn into two quads. A
 * linePointCount of 0 hides the line.
 */
#include "effects/RainbowConvertEffect.h"

#include <algorithm>
#include <cmath>

#include "board/PlayContext.h"
#include "core/ObjectPool.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/Scene.h"

namespace m3
{

void RainbowConvertEffect::OnCreated()
{
    eng::Object* module = GetObject().FindChild("WorldModule");
    WorldModule = module ? module->Get<eng::ParticleEmitter>() : nullptr;
}

float RainbowConvertEffect::Random(float min, float max)
{
    return PlayContext::For(GetScene()).EffectRandom().Range(min, max);
}

void RainbowConvertEffect::SetInfo(eng::Object& start, eng::Object& end, float time, float range, int options,
                                   eng::SmallFunction<void()> complete)
{
    CompleteAction = std::move(complete);
    Start = start.GetHandle();
    End = end.GetHandle();
    RunTime = time;
    LineRange = range;
    // The swinging midpoint starts at a random place in the range and moves by a fixed step whose
    // direction is drawn at random. A range of 0.5 and a Vibration of 0.4 give a step of 0.2 or
    // -0.2.
    if (Vibration != 0.0f)
    {
        LineRangePos = Random(-range, range);
        LineRangeLen = LineRange * Vibration;
        if (PlayContext::For(GetScene()).EffectRandom().Range(0, 2) == 0) LineRangeLen = -LineRangeLen;
    }
    PlayOptions = options;
    // Kept for lines that do not follow their objects, and as the fallback when a followed object
    // no longer exists.
    StartPosition = start.WorldPosition();
    EndPosition = end.WorldPosition();
    GetObject().SetWorldPosition(StartPosition + eng::Vec3{0.0f, 0.0f, -0.15f});
    m_redraws = 0;
    // Drops a return still pending from an earlier use, which would otherwise end this one too
    // soon.
    CancelInvokes();
    // RunTime still holds the full time here; Update counts it down later. A time of 0.5 returns
    // the object after 0.8 seconds.
    Invoke(RunTime + kReturnDelay, [this] { ReStore(); });
    Play();
}

void RainbowConvertEffect::Play()
{
    if ((PlayOptions & Play_WorldModule) && WorldModule)
    {
        eng::Object& module = WorldModule->GetObject();
        module.SetWorldPosition(PositionOf(End, EndPosition) + eng::Vec3{0.0f, 0.0f, -0.5f});
        if (!WorldModule->System().IsPlaying()) WorldModule->System().Play();
    }
    Frame = StartFrame;
    DrawLine();
}

eng::Vec3 RainbowConvertEffect::PositionOf(eng::ObjectHandle handle, eng::Vec3 stored) const
{
    const eng::Object* o = GetScene().Get(handle);
    return o ? o->WorldPosition() : stored;
}

void RainbowConvertEffect::Update(const eng::FrameTime& time)
{
    if (RunTime > 0.0f)
    {
        RunTime -= time.dt;
        // DrawLine has already set the timer, so the first redraw waits a full Duration. With 0.05
        // and frames of 0.02 the timer goes 0.05, 0.03, 0.01, -0.01, and the fourth frame redraws.
        // The overshoot is not carried over, and a frame redraws at most once.
        if (timer <= 0.0f)
        {
            DrawLine();
            timer = Duration;
        }
        timer -= time.dt;
    }
    else if (CompleteAction)
    {
        // The callback is moved out and the member cleared before the call, so it runs once, and a
        // callback that starts this effect again through SetInfo does not have its new action
        // wiped.
        eng::SmallFunction<void()> call = std::move(CompleteAction);
        CompleteAction = nullptr;
        linePointCount = 0; // the line goes when its time is up
        call();
    }
}

void RainbowConvertEffect::DrawLine()
{
    ++m_redraws;
    // The ends sit one unit behind the objects they follow, one unit in front of where the objects were.
    eng::Vec3 a;
    eng::Vec3 b;
    if (PlayOptions & Follow_Object)
    {
        a = PositionOf(Start, StartPosition) + eng::Vec3{0.0f, 0.0f, 1.0f};
        b = PositionOf(End, EndPosition) + eng::Vec3{0.0f, 0.0f, 1.0f};
    }
    else
    {
        a = StartPosition + eng::Vec3{0.0f, 0.0f, -1.0f};
        b = EndPosition + eng::Vec3{0.0f, 0.0f, -1.0f};
    }
    const eng::Vec3 delta = b - a;
    const float length = delta.Length();
    // Ends that coincide give no direction; a zero vector then leaves the midpoint unshifted
    // instead of dividing by zero.
    const eng::Vec3 d = length > 0.00001f ? delta * (1.0f / length) : eng::Vec3{};
    float r = 0.0f;
    if (Vibration == 0.0f)
    {
        r = Random(-LineRange, LineRange);
    }
    else
    {
        r = LineRangePos + LineRangeLen;
        // The swing turns round at the edge of the range: with range 0.5, position 0.4 and step
        // 0.2, the sum 0.6 is cut to 0.5 and the next redraw gives 0.3.
        if (r > LineRange || r < -LineRange)
        {
            r = std::clamp(r, -LineRange, LineRange);
            LineRangeLen = -LineRangeLen;
        }
        LineRangePos = r;
    }
    // In the xy plane the shift is at right angles to the line: for a line along x, an r of 0.3
    // lifts the midpoint by 0.3 in y.
    linePoints = {a, (a + b) * 0.5f + eng::Vec3{-d.y * r, d.x * r, d.z * r}, b};
    linePointCount = 3;

    // Offsets are filled row by row, once per instance, so frame = row * cols + col. With 2 rows
    // and 4 columns, frame 5 lies at (0.25, 0.5). Counts below 1 are taken as 1 to keep the
    // divisions valid.
    if (LineOffset.empty())
    {
        const int rows = std::max(1, LineRow);
        const int cols = std::max(1, LineCol);
        LineSize = {1.0f / static_cast<float>(cols), 1.0f / static_cast<float>(rows)};
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col)
                LineOffset.push_back({static_cast<float>(col) / static_cast<float>(cols),
                                      static_cast<float>(row) / static_cast<float>(rows)});
    }
    const int count = static_cast<int>(LineOffset.size());
    if (count > 1)
    {
        if (StartFrame < 0)
        {
            textureOffset =
                LineOffset[static_cast<std::size_t>(PlayContext::For(GetScene()).EffectRandom().Range(0, count))];
        }
        else
        {
            // Wraps the sequence, and also sends a StartFrame past the end to frame 0. With 4
            // frames and a StartFrame of 2 the order is 2, 3, 0, 1.
            if (Frame < 0 || Frame >= count) Frame = 0;
            textureOffset = LineOffset[static_cast<std::size_t>(Frame)];
            ++Frame;
        }
    }
    timer = Duration;
}

void RainbowConvertEffect::Draw(eng::DrawContext& context)
{
    if (linePointCount < 3) return;
    // LineSize.x is one over the column count, so the requested width comes to 256 for the whole
    // sheet: 256 * 0.25 * 4 with four columns.
    const eng::TextureId texture =
        context.texture ? context.texture(lineSprite, static_cast<int>(256 * LineSize.x * std::max(1, LineCol)), 64)
                        : 0;
    const float half = lineWidth * 0.5f;
    for (int s = 0; s < 2; ++s)
    {
        const eng::Vec3 p = linePoints[static_cast<std::size_t>(s)];
        const eng::Vec3 q = linePoints[static_cast<std::size_t>(s + 1)];
        const eng::Vec3 dir = q - p;
        const float len = dir.Length();
        if (len <= 0.00001f) continue;
        // The segment's direction turned by 90 degrees and scaled to half the line width; added to
        // and subtracted from both ends, it gives the quad's four corners.
        const eng::Vec2 n{-dir.y / len * half, dir.x / len * half};
        // The texture runs along the whole line: each segment shows its half of the frame.
        const float u0 = textureOffset.x + LineSize.x * 0.5f * static_cast<float>(s);
        const eng::Rect uv{u0, textureOffset.y, LineSize.x * 0.5f, LineSize.y};
        const eng::Vec2 corners[4] = {
            {p.x - n.x, p.y - n.y}, {q.x - n.x, q.y - n.y}, {q.x + n.x, q.y + n.y}, {p.x + n.x, p.y + n.y}};
        // The uv rect of AddQuad runs left to right along the bottom edge: here from p to q.
        context.list.AddQuad(texture, eng::DrawSpace::World, std::min(p.z, q.z), corners, eng::Color{}, uv);
    }
}

// Dropping the handles and points leaves nothing to draw even when there is no pool to take the
// object back.
void RainbowConvertEffect::ReStore()
{
    Start = {};
    End = {};
    linePointCount = 0;
    if (ObjectPool* pool = ObjectPool::Instance()) pool->Restore(&GetObject());
}

} // namespace m3
