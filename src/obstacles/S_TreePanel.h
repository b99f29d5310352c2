#pragma once
#include "obstacles/Panel.h"

namespace m3
{

// A tree obstacle that drops pieces when hit.
class S_TreePanel final : public eng::ComponentT<S_TreePanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::S_Tree;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
};

} // namespace m3
