#pragma once
#include "obstacles/Panel.h"
#include "stage/ColorType.h"

namespace m3
{

// A coloured block; its colour is stored in its defence.
class CrackerPanel final : public eng::ComponentT<CrackerPanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::Cracker;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
    ColorType m_Color = ColorType::None;
};

} // namespace m3
