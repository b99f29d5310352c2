#pragma once
#include "obstacles/ConveyerBeltInfo.h"
#include "obstacles/Panel.h"

namespace m3
{

// A belt cell marker (not a layer): carries its piece one cell further each turn. Never hit.
class ConveyerBeltPanel final : public eng::ComponentT<ConveyerBeltPanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::ConveyerBelt;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    static constexpr float ConveyerBeltSpeed = 1.2f;

    ConveyerBeltInfo m_ConveyerBeltInfo;
    Board* m_EndBoard = nullptr; // borrowed: for a Start, the End cell of the same chain; may be null

    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
};

} // namespace m3
