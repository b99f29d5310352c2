#pragma once
#include <functional>

#include "engine/scene/Component.h"

namespace m3
{

// Keeps an object (a window's content) above the medium-rectangle ad: when the ad's height changes the object
// moves up by it, and back to 0 when the ad is gone, the player is ad-free or the ad is too small to matter.
class AdsMediumHightController final : public eng::ComponentT<AdsMediumHightController>
{
public:
    static constexpr float kHalfScreen = 568.0f; // reference units from the centre to the bottom edge

    float heightHalf = 0.0f; // scene: half the object's height
    float offset = 0.0f;     // scene: extra gap
    float defult = 0.0f;     // the last banner height seen

    // The medium-rectangle banner's height (0 when none shows) and whether the player is ad-free; without them
    // there is no banner and the player's own save decides.
    std::function<float()> bannerMediumHeight;
    std::function<bool()> isAdFree;

    void OnActivated() override;
    void Update(const eng::FrameTime&) override;

private:
    [[nodiscard]] bool AdFree() const;
};

} // namespace m3
