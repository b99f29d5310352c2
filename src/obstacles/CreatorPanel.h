#pragma once
#include "engine/core/Math.h"
#include "obstacles/Panel.h"

namespace m3
{

// A creator over a cell: the cell below it gets spawned pieces; its handle turns at each spawn. Never hit.
class CreatorPanel final : public eng::ComponentT<CreatorPanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::Creator;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }

    eng::Vec3 rotation{0.0f, 0.0f, -360.0f}; // the handle's turn per spawn, local Euler degrees

    eng::WorldMask* ui_mask = nullptr; // borrowed: hides the pieces it spawns until they leave it; may be null

    void OnCreated() override;
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
    void AddAction() override;

private:
    eng::Object* m_handle = nullptr; // borrowed: the child named "sr_handle"; may be null
};

} // namespace m3
