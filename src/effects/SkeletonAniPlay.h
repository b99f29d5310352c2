#pragma once
#include "engine/scene/Component.h"
#include "engine/skeleton/ISkeletonSource.h"

namespace m3
{

// Plays a skeleton's starting animation on track 0: by itself when the component starts (PlayType 1) or each
// time it is enabled (2); disabled, it clears the tracks and puts the skeleton in its setup pose.
class SkeletonAniPlay final : public eng::ComponentT<SkeletonAniPlay>
{
public:
    enum class PlayType : int
    {
        None = 0,
        Start = 1,
        Enable = 2,
    };

    eng::ISkeletonSource* skeletonGraphic = nullptr; // found on the object when created; may be null
    bool loop = false;
    PlayType playType = PlayType::None;
    float timeScale = 1.0f;

    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void Update(const eng::FrameTime& time) override;
    void Play();

private:
    bool m_started = false;
};

} // namespace m3
