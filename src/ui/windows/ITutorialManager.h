#pragma once

namespace m3
{

// What the window manager asks of the tutorial: the back key skips a running tutorial, and coming back from the
// background shows nothing while one runs.
class ITutorialManager
{
public:
    virtual ~ITutorialManager() = default;
    [[nodiscard]] virtual bool isTutorial() const = 0;
    virtual void OnClick_Skip() = 0;
};

} // namespace m3
