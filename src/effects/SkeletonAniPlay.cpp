/*
 * Starts a skeleton's starting animation when the chosen play type says so, and resets the
 * skeleton when the object is deactivated. OnCreated finds the skeleton source; OnActivated and
 * the first Update both lead to Play, each for its own play type, and other code can call Play
 * directly.
 */
#include "effects/SkeletonAniPlay.h"

#include "engine/scene/Object.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/ISkeletonSource.h"
#include "engine/skeleton/SkeletonData.h"

namespace m3
{

void SkeletonAniPlay::OnCreated()
{
    // Only this object's own components are searched, not its children's, and the first source
    // wins.
    for (const auto& c : GetObject().Components())
        if (auto* source = dynamic_cast<eng::ISkeletonSource*>(c.get()))
        {
            skeletonGraphic = source;
            break;
        }
}

void SkeletonAniPlay::Play()
{
    if (!skeletonGraphic) return;
    const std::string_view name = skeletonGraphic->StartingAnimation();
    eng::Skeleton* skeleton = skeletonGraphic->SourceSkeleton();
    eng::AnimationState* state = skeletonGraphic->SourceAnimation();
    if (name.empty() || !skeleton || !state) return;
    // A name the skeleton's data does not know leaves the current track untouched.
    if (!skeleton->Data().FindAnimation(name)) return;
    state->SetAnimation(0, name, loop, timeScale);
}

void SkeletonAniPlay::OnActivated()
{
    if (playType == PlayType::Enable) Play();
}

void SkeletonAniPlay::Update(const eng::FrameTime& time)
{
    (void)time;
    if (m_started) return;
    // Not reset on deactivation, so a later activation does not count as another start.
    m_started = true; // the component's start: its first frame
    if (playType == PlayType::Start) Play();
}

void SkeletonAniPlay::OnDeactivated()
{
    if (!skeletonGraphic) return;
    if (eng::AnimationState* state = skeletonGraphic->SourceAnimation()) state->ClearTracks();
    // Resetting the pose as well keeps the skeleton from staying in the pose it had when it was
    // disabled.
    if (eng::Skeleton* skeleton = skeletonGraphic->SourceSkeleton()) skeleton->SetToSetupPose();
}

} // namespace m3
