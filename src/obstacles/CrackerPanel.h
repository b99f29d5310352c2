#pragma once
#include "obstacles/Panel.h"
#include "stage/ColorType.h"

namespace m3
{

// A colour cracker: breaks at once on a direct hit or when a piece of its colour bursts next to it; a bottle cage
// over it shields it. Its colour comes in the stage's defence.
class CrackerPanel final : public eng::ComponentT<CrackerPanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::Cracker;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
    void MissionApply() override;
    ColorType m_Color = ColorType::None;
};

} // namespace m3
