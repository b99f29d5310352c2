#pragma once
#include "board/LiveCounted.h"
#include "pieces/Item.h"
#include "pieces/ItemKindTraits.h"

namespace eng
{
class ParticleEmitter;
}

namespace m3
{

// A piece that changes its colour each turn (the chameleon step). Its sprites list holds the six resting pictures
// and then the six changing ones (index colour + 5).
class ChameleonItem final : public eng::ComponentT<ChameleonItem, LiveCounted<Item, LiveKindOf(ItemType::Chameleon)>>
{
public:
    static constexpr int kChangingSprite = 5; // sprite index of the changing picture = colour + this

    eng::ParticleEmitter* Light = nullptr; // glow in the piece colour; may be null

    [[nodiscard]] static constexpr bool IsKind(ItemType type) { return type == ItemType::Chameleon; }
    void OnCreated() override;
    void Brust(ItemCallback Complete) override;
    void SetColor(ColorType color) override;
};

} // namespace m3
