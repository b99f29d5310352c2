#pragma once
#include "engine/render/DrawList.h"
#include "engine/scene/Math.h"
#include "stage/ColorType.h"

namespace m3 {

class Board;
class Item;

// What the play tells the in-stage screen, and the little it asks of it. Every feed has a do-nothing default,
// so a headless run needs no screen; the head-up display and recording fakes override what they show.
class IMatchUi
{
public:
    virtual ~IMatchUi() = default;
    virtual void ScoreText(int score, eng::Vec3 worldPos, ColorType color) { (void)score, (void)worldPos, (void)color; }
    virtual void ScoreUpdate(int score) { (void)score; }
    virtual void CashItemUse(Board& cell) { (void)cell; }                 // the armed booster hits this cell
    [[nodiscard]] virtual bool IsTutorial() const { return false; }
    [[nodiscard]] virtual bool TrySwitchingApply(Item* a, Item* b) { (void)a, (void)b; return true; }   // tutorial gate
    [[nodiscard]] virtual bool IsPointerOverUi(eng::Vec2 screen) const { (void)screen; return false; }
    // World y of the display's top and bottom anchors in board space; the board is centred between them.
    [[nodiscard]] virtual float TopAnchorY() const { return 0.0f; }
    [[nodiscard]] virtual float BottomAnchorY() const { return 0.0f; }
};

} // namespace m3
