#pragma once
#include <string_view>

#include "board/Ref.h"
#include "obstacles/Panel.h"

namespace eng
{
class SkeletonRenderer;
}

namespace m3
{

// One quarter of a 2 × 2 cake (A top left, B top right, C bottom left, D bottom right). Each part takes two
// wearing hits; the whole cake counts its hits on part A and explodes at the eighth, hitting the whole board.
class CakePanel final : public eng::ComponentT<CakePanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::Cake;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }

    Ref<CakePanel> CakePanel_A; // the cake's top-left part (itself on part A)
    int CakeBrustCnt = 0;       // hits counted on the whole cake (kept on part A)
    int brustCount = 0;         // damaging hits on this part

    // The wear animation of a part's n-th damaging hit (n = 1 or 2), played on the cake's body.
    struct Wear
    {
        int track = -1;
        std::string_view animation;
    };
    [[nodiscard]] static Wear WearAnimation(PanelType part, int hit);
    Wear m_LastWear; // the last wear animation set on the body of part A (for the body and for tests)
    // The whole cake's body, on part A; null on the other parts and on a template without one (then each part
    // shows its own picture of its wear).
    eng::SkeletonRenderer* m_animation = nullptr;

    void OnCreated() override;
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void OnDeactivated() override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
    bool CakeBrustCount(); // one more hit on the cake; true once it exceeds 7
    // The cake explosion runs (kept in the scene's context): hits from next door are refused.
    [[nodiscard]] static bool& CakePanelAbility(PlayContext& ctx);
    void RemoveCake(); // after the explosion: the four parts leave the board

private:
    void ShowWear();
    [[nodiscard]] eng::SkeletonRenderer* CakeBody() const; // part A's body; may be null
};

} // namespace m3
