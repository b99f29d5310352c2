#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Tweens.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/ISkeletonSource.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace eng
{

class TemplateLoader;

// A skeleton drawn on its object: the authored data is shared by every copy, the pose, skin and animation tracks
// are the copy's own. The object's world transform places it; a mirrored object (turned half round y) mirrors it.
class SkeletonRenderer final : public ComponentT<SkeletonRenderer>, public IColorTarget, public ISkeletonSource
{
public:
    explicit SkeletonRenderer(std::shared_ptr<const SkeletonData> data);
    SkeletonRenderer(const SkeletonRenderer& other);

    float scale = 1.0f;    // world units per skeleton unit
    float zOffset = 0.0f;  // added to the object's world z (smaller is nearer)
    std::uint32_t tag = 0; // for tests counting draws
    bool visible = true;
    std::string skin;       // set when the object is made; empty keeps the data's default skin
    std::string animation;  // started, looping, whenever the object becomes active; empty starts nothing
    float timeScale = 1.0f; // of that animation

    [[nodiscard]] Skeleton& GetSkeleton() { return m_skeleton; }
    [[nodiscard]] AnimationState& State() { return m_state; }
    [[nodiscard]] const SkeletonData& Data() const { return *m_data; }

    // Back to the setup pose with no animation on any track.
    void ClearToSetupPose();

    [[nodiscard]] Color GetColor() const override { return m_skeleton.GetColor(); }
    void SetColor(Color c) override { m_skeleton.SetColor(c); }

    Skeleton* SourceSkeleton() override { return &m_skeleton; }
    AnimationState* SourceAnimation() override { return &m_state; }
    [[nodiscard]] SkeletonTransform SourcePlacement() const override;
    [[nodiscard]] float SourceDepth() const override;
    [[nodiscard]] std::string_view StartingAnimation() const override { return animation; }

    void OnCreated() override;
    void OnActivated() override;
    void Update(const FrameTime& time) override;
    void Draw(DrawContext& context) override;

private:
    void Pose();

    std::shared_ptr<const SkeletonData> m_data;
    Skeleton m_skeleton;
    AnimationState m_state;
    bool m_isResolverSet = false;
};

// Registers "SkeletonRenderer" with the loader. Its "skeleton" property names a file of `folder` without the
// extension ("ButterFly" → folder/ButterFly.json); each file is read once per registration and shared.
void RegisterSkeletonRenderer(TemplateLoader& loader, const std::filesystem::path& folder);

} // namespace eng
