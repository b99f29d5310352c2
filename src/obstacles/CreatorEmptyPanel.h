#pragma once
#include "obstacles/Panel.h"

namespace m3
{

// Makes its cell a top spawn cell inside the board; never hit.
class CreatorEmptyPanel final : public eng::ComponentT<CreatorEmptyPanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::CreatorEmpty;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    eng::WorldMask* m_Mask = nullptr; // borrowed: hides the pieces it spawns until they leave it; may be null

    void OnCreated() override;
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
};

} // namespace m3
