#pragma once
#include <cstdint>

#include "pieces/Item.h"

namespace m3
{

// A bonus-time bomb piece: it hits its four neighbours.
class BonusBombItem final : public eng::ComponentT<BonusBombItem, Item>
{
public:
    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::BonusBomb; }

    bool m_SpriteRotate = true; // template: the sprite makes one turn when the piece is created

    // DestoryScore times the bonus-time multiplier, which grows by one for each bonus piece scored. The
    // multiplier moves once per use of the piece: asking again for the same burst gives the same points.
    [[nodiscard]] int GetDestoryScore(bool combo) override;
    void Init(Board* board, ItemType type, ColorType color) override;
    void Brust(ItemCallback Complete) override; // completes when the ability does

private:
    std::uint32_t m_scoredUse = 0; // the BindSerial the score was taken for; 0 = none
    int m_score = 0;
};

} // namespace m3
