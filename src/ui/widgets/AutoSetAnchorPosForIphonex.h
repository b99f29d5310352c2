#pragma once
#include "engine/scene/Component.h"

namespace eng
{
class Canvas;
}

namespace m3
{

// Insets a full-screen rectangle on the tall notched screens (1125 x 2436, either way up), so nothing sits under
// the notch or the home bar. Any other screen is left alone. Runs once, when the object is first shown.
class AutoSetAnchorPosForIphonex final : public eng::ComponentT<AutoSetAnchorPosForIphonex>
{
public:
    AutoSetAnchorPosForIphonex() = default;
    AutoSetAnchorPosForIphonex(const AutoSetAnchorPosForIphonex& other)
        : eng::ComponentT<AutoSetAnchorPosForIphonex>(other)
    {
    }
    AutoSetAnchorPosForIphonex& operator=(const AutoSetAnchorPosForIphonex&) = delete;

    eng::Canvas* mCanvas = nullptr; // the canvas above the object when unset (borrowed)

    void Apply(); // insets the rectangle for the canvas's screen
    void OnActivated() override;

private:
    bool m_done = false;
};

} // namespace m3
