#pragma once
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace m3
{

// A shadow image below the object (a sibling, drawn behind it) that follows it after all updates: each time
// the object is shown the shadow drops away by m_height and comes back, as if the object hopped.
class ImageShadow final : public eng::ComponentT<ImageShadow>
{
public:
    ImageShadow() = default;
    ImageShadow(const ImageShadow& other); // the settings; the copy's shadow is set by its owner
    ImageShadow& operator=(const ImageShadow&) = delete;

    eng::ObjectHandle m_shadow; // the shadow image's object
    std::string m_shadowName;   // layouts: the sibling that is the shadow, found when first shown
    float m_height = 0.2f;      // deepest drop, world units
    float m_size = 0.9f;        // shadow scale against the object's
    float m_fadeIn = 0.5f;      // seconds of the drop
    float m_fadeOut = 0.5f;     // seconds of the way back
    float m_moveHeight = 0.0f;  // the drop now

    void OnActivated() override;
    void OnDeactivated() override;
    void LateUpdate(const eng::FrameTime&) override;

private:
    eng::Routine Hop();
    eng::TweenId m_tween;
};

} // namespace m3
