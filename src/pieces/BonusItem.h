#pragma once
#include <cstdint>

#include "pieces/Item.h"

namespace m3
{

// What the two bonus-time pieces share: the growing score and the turn of the sprite when they appear.
class BonusItem : public Item
{
public:
    bool m_SpriteRotate = true; // template: the sprite makes one turn when the piece is created

    // DestoryScore times the bonus-time multiplier, which grows by one for each bonus piece scored. The
    // multiplier moves once per use of the piece: asking again for the same burst gives the same points.
    [[nodiscard]] int GetDestoryScore(bool combo) override;
    void Init(Board* board, ItemType type, ColorType color) override;

private:
    std::uint32_t m_scoredUse = 0; // the BindSerial the score was taken for; 0 = none
    int m_score = 0;
};

} // namespace m3
