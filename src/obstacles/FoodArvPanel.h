#pragma once
#include "obstacles/Panel.h"

namespace eng
{
class FrameAnimator;
} // namespace eng

namespace m3
{

// A food exit marker (not a layer): pops when it takes a food piece. Never hit.
class FoodArvPanel final : public eng::ComponentT<FoodArvPanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::FoodArv;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    eng::FrameAnimator* m_SpriteAnim = nullptr; // borrowed: the exit's frame animation on child "anim"; may be null

    void OnCreated() override;
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
    void PlaySpriteAni(float interval) override;
};

} // namespace m3
