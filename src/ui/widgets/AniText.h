#pragma once
#include "core/ObjectPool.h"

namespace eng
{
class UiText;
}

namespace m3
{

// A pooled popup text: shown whole for 1 s, faded out in 0.3 s, then given back to the object pool.
class AniText final : public eng::ComponentT<AniText, BaseRestore>
{
public:
    static constexpr float kHold = 1.0f; // seconds shown whole
    static constexpr float kFade = 0.3f; // seconds of the fade

    AniText() = default;
    AniText(const AniText& other) : eng::ComponentT<AniText, BaseRestore>(other) {} // finds its own label
    AniText& operator=(const AniText&) = delete;

    eng::UiText* Text = nullptr; // the object's label when unset (borrowed)

    void Play();                   // from the start: scale 1, opaque
    void OnDeactivated() override; // given back early: its fade ends with it
};

} // namespace m3
