#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SmallFunction.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace eng
{
class ParticleEmitter;
}

namespace m3
{

class Board;

// The flickering lightning line of the rainbow abilities and the colour thunder: a textured line of three
// points from one object to another whose midpoint jumps sideways at every redraw, its texture stepping
// through the frames of a sheet. Pooled; its callback runs once when its time is up and it returns 0.3 s later.
class RainbowConvertEffect final : public eng::ComponentT<RainbowConvertEffect>
{
public:
    enum EffectOptions : int
    {
        None = 0,
        Play_WorldModule = 1, // the spark burst at the end point
        Follow_Object = 2,    // the ends follow the two objects as they move
    };
    static constexpr float kReturnDelay = 0.3f; // after the run time

    // Template settings.
    std::string lineSprite = "fx/lightning"; // the line texture: a sheet of LineRow × LineCol frames
    float lineWidth = 0.3f;                  // world units across
    int LineRow = 1;
    int LineCol = 1;
    int StartFrame = -1;    // first frame of a sequential flicker; negative: a random frame each time
    float Vibration = 0;    // step of a swinging midpoint as a share of the range; 0: a random midpoint each time
    float Duration = 0.05f; // seconds between two redraws

    // State.
    eng::ObjectHandle Start;
    eng::ObjectHandle End;
    float RunTime = 0.0f;
    eng::ParticleEmitter* WorldModule = nullptr; // the child "WorldModule"; may be null
    eng::Vec3 StartPosition{};
    eng::Vec3 EndPosition{};
    Board* m_Board = nullptr; // carried for callers; the effect neither sets nor reads it
    eng::SmallFunction<void()> CompleteAction;
    std::array<eng::Vec3, 3> linePoints{};
    int linePointCount = 0; // 0 (empty) or 3
    int Frame = 0;
    eng::Vec2 LineSize{1.0f, 1.0f};
    std::vector<eng::Vec2> LineOffset; // every frame's texture offset, built on the first draw
    int PlayOptions = None;
    float LineRange = 0.5f;
    float LineRangePos = 0.0f;
    float LineRangeLen = 0.0f;
    float timer = 0.0f;
    eng::Vec2 textureOffset{}; // the frame shown now

    void OnCreated() override;
    void SetInfo(eng::Object& start, eng::Object& end, float time, float range, int options,
                 eng::SmallFunction<void()> complete);
    void Update(const eng::FrameTime& time) override;
    void Draw(eng::DrawContext& context) override;
    void ReStore();

    [[nodiscard]] int Redraws() const { return m_redraws; } // since the last SetInfo

private:
    void Play();
    void DrawLine();
    [[nodiscard]] eng::Vec3 PositionOf(eng::ObjectHandle handle, eng::Vec3 stored) const;
    [[nodiscard]] float Random(float min, float max);

    int m_redraws = 0;
};

} // namespace m3
