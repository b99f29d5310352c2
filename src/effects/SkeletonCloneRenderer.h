#pragma once
#include <string_view>

#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"
#include "engine/skeleton/Skeleton.h"

namespace m3
{

// Draws the flat copy of a skeleton's mesh that SkeletonClone hands it each frame, in one tint.
class SkeletonCloneRenderer final : public eng::ComponentT<SkeletonCloneRenderer>
{
public:
    static constexpr std::string_view colorPropertyName = "_Color";

    eng::SkeletonMesh meshFilter; // the copy of this frame; replaced, never accumulated
    eng::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float depth = 0.0f;

    void SetMesh(const eng::SkeletonMesh& source, float z);
    void SetColor(eng::Color c) { color = c; }
    void Draw(eng::DrawContext& context) override;
};

} // namespace m3
