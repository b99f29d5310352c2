#pragma once
#include "obstacles/Panel.h"
#include "stage/ColorType.h"

namespace m3
{

class Item;

// A bottle over a piece that only keys open: every key that bursts sends a key flying to each bottle on the
// board, and each landing takes one defence. Its template takes no hits from the board.
class BottleCagePanel final : public eng::ComponentT<BottleCagePanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::BottleCage;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    static constexpr float FlightTime = 0.8f;

    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void MissionApply() override;
    void OnDeactivated() override;

    // A key of that colour burst on keyCell: a key flies from there to this cage. Ignored for a cage that is
    // already open (defence 0 or less).
    void BottleBrust(ColorType keyColor, Board* keyCell);
    // The burst of a key sends a flight to every cage on the board, last listed first.
    static void KeyBrust(PlayContext& ctx, ColorType keyColor, Board* keyCell);

private:
    void Land(); // one key arrived
};

} // namespace m3
