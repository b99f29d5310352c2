#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace m3
{

// The loading overlay that covers the screen while the game waits on a service (the cloud save, a sign-in).
// Its objects are scene data, bound by handle.
class Loading final : public eng::ComponentT<Loading>
{
public:
    enum class LoadingType : int
    {
        Circle = 0,
        Icon = 1
    };

    // The overlay of the bound context's scene; null when none.
    [[nodiscard]] static Loading* Instance();

    eng::ObjectHandle root;     // the overlay
    eng::ObjectHandle loading1; // the spinner, shown for both looks
    bool m_isShow = false;

    void Begin(); // the scene starts: hidden unless it was asked for before
    void SetShow(bool v, LoadingType type = LoadingType::Circle);
};

} // namespace m3
