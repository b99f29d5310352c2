#pragma once
#include "obstacles/Panel.h"

namespace m3
{

// A hole outside the playfield: never hit.
class EmptyPanel final : public eng::ComponentT<EmptyPanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::Empty;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    eng::WorldMask* m_Mask = nullptr; // borrowed: hides pieces passing through the hole; may be null

    void OnCreated() override;
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
};

} // namespace m3
