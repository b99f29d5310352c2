#pragma once
#include "obstacles/Panel.h"

namespace m3
{

// Jam spreading over the floor; the cell's hit walk never reaches it.
class JamPanel final : public eng::ComponentT<JamPanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::Jam;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
};

} // namespace m3
