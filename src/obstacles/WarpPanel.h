#pragma once
#include "obstacles/Panel.h"

namespace m3
{

// What both ends of a warp do: show their marker, take hits without change, flash when a piece passes.
class WarpPanel : public Panel
{
public:
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override; // reports damage, changes nothing
    void PlayEffect() override;
};

} // namespace m3
