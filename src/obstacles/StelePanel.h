#pragma once
#include <vector>

#include "obstacles/Panel.h"

namespace m3
{

// A buried stele of one of five shapes: one object on its origin cell, shared by the cells it covers. It counts
// for the stele goal once every cover over it is broken; the board never hits it itself.
class StelePanel final : public eng::ComponentT<StelePanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::Stele;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }

    std::vector<Board*> m_ListSteleBoard; // borrowed: the covered cells, origin first

    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    // Counts and removes the stele once no covered cell keeps a cover; never completes.
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
    void MissionApply() override;
    // The covered cells of the shape, from the origin: 1 two across, 2 two down, 3 a 2 × 2 block, 4 three across
    // and two down, 5 two across and three down. Cells off the grid are skipped; another shape covers the origin.
    void SetSteleBoards(int shape);
    [[nodiscard]] static eng::Vec3 GetCorrectPos(int shape); // the picture's offset to the middle of the block

private:
    void RemoveStele();
};

} // namespace m3
