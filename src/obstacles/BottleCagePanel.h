#pragma once
#include "obstacles/Panel.h"

namespace m3
{

// A cage that only keys open; its template takes no hits.
class BottleCagePanel final : public eng::ComponentT<BottleCagePanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::BottleCage;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
};

} // namespace m3
