#pragma once
#include <vector>

#include "obstacles/Panel.h"

namespace m3
{

// A stele: one object on its origin cell, shared by the cells of its shape. Hits wear it down.
class StelePanel final : public eng::ComponentT<StelePanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::Stele;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }

    std::vector<Board*> m_SteleBoards; // borrowed: the covered cells, origin first

    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
    // The cells of the shape: 1 = 1×1, 2 = 1×2 (two across), 3 = 2×1 (two down), 4 = 2×2; others = the origin.
    void SetSteleBoards(int shape);
};

} // namespace m3
