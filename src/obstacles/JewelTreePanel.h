#pragma once
#include <array>

#include "engine/routine/Routine.h"
#include "obstacles/Panel.h"

namespace m3
{

class Item;

// A 2 × 2 jewel tree; one object serves its four cells. Each hit hangs a jewel; at four jewels the tree throws
// the stage's four prepared pieces onto plain pieces elsewhere and starts again. Never damaged nor counted.
class JewelTreePanel final : public eng::ComponentT<JewelTreePanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::JewelTree;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    static constexpr int JewelCount = 4;

    int JewelCnt = 0;
    bool IsProcess = false;
    bool m_RandJewel = true;
    std::array<eng::SpriteRenderer*, JewelCount> m_ListJewel{}; // children "jewel0" to "jewel3"; may be null
    eng::Object* m_Effect = nullptr;                            // child "glow", shown while the tree is full

    void OnCreated() override;
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Init_2(); // no jewels
    // Completes with false: at once while a routine runs or once every goal is met, else at the routine's end.
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;

private:
    eng::Routine Co_Jewel(PanelBrustCallback Complete);
    [[nodiscard]] bool JewelShown(int i) const;
    int m_Flying = 0; // pieces still in the air
};

} // namespace m3
