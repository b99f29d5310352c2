#pragma once
#include <utility>

#include "engine/core/Event.h"

namespace m3
{

// A window's close animation. CloseAni starts it; EndAniCall fires once when it has played, then is cleared.
class IAniWindow
{
public:
    virtual ~IAniWindow() = default;
    eng::Event<> EndAniCall;
    virtual void CloseAni() = 0;

protected:
    // Runs the handlers added so far once and forgets them.
    void FireEndAniCall()
    {
        eng::Event<> pending = std::move(EndAniCall);
        EndAniCall = eng::Event<>();
        pending();
    }
};

} // namespace m3
