#pragma once
#include "engine/core/SmallFunction.h"
#include "obstacles/Panel.h"
#include "stage/ConveyerBeltInfo.h"

namespace eng
{
class FrameAnimator;
}

namespace m3
{

class Item;

// A belt cell marker (not a layer): every turn the belt carries its pieces one cell further; the piece on the
// End slides out and a copy of it slides in on the Start of the same chain. Never hit.
class ConveyerBeltPanel final : public eng::ComponentT<ConveyerBeltPanel, Panel>
{
public:
    static constexpr PanelClass kKind = PanelClass::ConveyerBelt;
    [[nodiscard]] PanelClass Kind() const override { return kKind; }
    static constexpr float ConveyerBeltSpeed = 1.2f; // world units per second: one cell in 0.6 s
    using MoveCallback = eng::SmallFunction<void()>;

    ConveyerBeltInfo m_ConveyerBeltInfo;
    Board* m_EndBoard = nullptr;       // borrowed: for a Start, the End cell of the same chain; may be null
    eng::Object* m_Mask = nullptr;     // child "mask": covers the cell outside an open end; may be null
    eng::Object* m_Particle = nullptr; // child "particle" at an open end; may be null
    // The running belt surfaces, shown while the belt moves: children "move1" (straight) and "move2" (corner);
    // m_moveAnimator is the one of the two that fits the cell's look. Each may be null.
    eng::FrameAnimator* m_moveAnimator1 = nullptr;
    eng::FrameAnimator* m_moveAnimator2 = nullptr;
    eng::FrameAnimator* m_moveAnimator = nullptr;

    // The look of a belt cell by its sides.
    struct Look
    {
        int sprite = 0;     // 0 straight, 1 corner
        eng::Vec3 rotation; // Euler degrees of the picture and the running surface
    };
    [[nodiscard]] static Look LookOf(ConveyerBeltDir in, ConveyerBeltDir out);

    void OnCreated() override;
    void Init(Board* board, PanelType type, int def, int val, const std::string& addInfo) override;
    void Brust(Board* arroundRoot, PanelBrustCallback Complete) override;
    void PlayEffect() override;

    void ConveyerBeltInItSetting();                 // the turn starts: the cell's piece is lifted off
    void ConveyerBeltMove(MoveCallback completion); // calls completion exactly once
    void ConveyerBeltStop();
    void SetArrow(bool on);

private:
    void ConveyerBeltMove_Start(MoveCallback completion);
    void ConveyerBeltMove_Mid(MoveCallback completion);
    void ConveyerBeltMove_End(MoveCallback completion);
    [[nodiscard]] Board* SourceBoard() const; // the neighbour on the Dir_In side; null off the grid
    // Slides piece to `to` at the belt's speed; done runs at the end.
    void Slide(Item& piece, eng::Vec3 to, MoveCallback done);
    bool m_Broken = false; // the stage's record could not be read
    int m_pending = 0;     // slides of the End still running
    MoveCallback m_endCompletion;
};

} // namespace m3
