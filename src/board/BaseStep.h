#pragma once
#include <vector>

#include "board/Ref.h"

namespace m3
{

class MatchManager;
class MissionManager;
class RingPanel;

// One turn step: its per-stage reset, the start action that runs when it is selected, and the work it does
// every frame while it is current. A step selects the next one itself.
class BaseStep
{
public:
    BaseStep(MatchManager& match, MissionManager* missions) : MatchMgr(&match), MissionMgr(missions) {}
    virtual ~BaseStep() = default;
    BaseStep(const BaseStep&) = delete; // one object per step type, owned by the match manager
    BaseStep& operator=(const BaseStep&) = delete;

    virtual void Step_Init() {}
    virtual void Step_Play() {}
    virtual void Step_Process() {}

    // The resolution under way follows a player move (kept in the scene's context).
    [[nodiscard]] bool isItemStep() const;
    void SetItemStep(bool value);

    // False after a spent move (the caller goes on with its obstacle work); else moves on towards Mission.
    bool SpecialItmeStep_Before();
    void SpecialItemStep_After();
    void CheckFood();
    void CheckRing();

protected:
    MatchManager* MatchMgr;     // borrowed
    MissionManager* MissionMgr; // borrowed; may be null

private:
    std::vector<Ref<RingPanel>> m_ringScratch; // CheckRing's copy of the ring list
};

} // namespace m3
