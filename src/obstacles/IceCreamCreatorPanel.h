#pragma once
#include "board/LiveCounted.h"
#include "obstacles/Panel.h"

namespace m3
{

// Makes ice cream; spins its sprite; active ones are counted.
class IceCreamCreatorPanel final
    : public eng::ComponentT<IceCreamCreatorPanel, LiveCounted<Panel, LiveKind::IceCreamCreator>>
{
public:
    static constexpr PanelClass kKind = PanelClass::IceCreamCreator;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
    void Update(const eng::FrameTime& t) override;
};

} // namespace m3
