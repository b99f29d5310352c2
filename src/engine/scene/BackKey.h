#pragma once

namespace eng
{

// What the device's back key (Escape) does in a scene. The engine asks it at input dispatch, once in a frame
// whose input held a back-key press however many came. The game's window manager answers it when it runs; a
// scene without a handler keeps the default, which does nothing.
class IBackKeyHandler
{
public:
    virtual ~IBackKeyHandler() = default;
    virtual void OnBackKey() = 0;
};

} // namespace eng
