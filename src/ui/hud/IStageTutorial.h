#pragma once

namespace m3
{

class Item;

// What the stage display asks of the tutorial on the play's behalf: whether one runs, starting the stage's, the
// swap gate and the swap it taught, and ending or clearing it.
class IStageTutorial
{
public:
    virtual ~IStageTutorial() = default;
    [[nodiscard]] virtual bool isTutorial() const = 0;
    [[nodiscard]] virtual bool Tutorial_Start(int stage, int startPage, int endPage) = 0; // true: a page shows
    [[nodiscard]] virtual bool TrySwitchingApply(const Item* a, const Item* b) const = 0; // may this swap run
    virtual void SwitchingApply(const Item* a, const Item* b) = 0;                        // a swap was made
    virtual void Tutorial_End() = 0;               // ends the shown page (a jelly monster was picked up)
    virtual void Tutorial_Init(bool pageinit) = 0; // clears the page; false also ends the tutorial
};

} // namespace m3
