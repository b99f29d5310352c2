#pragma once
// The kinds of piece, panel, goal and board rule a stage uses, and the check that none the player has learnt is
// left unused long enough to be forgotten.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "stage/Stage.h"

namespace m3
{

constexpr int kMaxUnseen = 40; // stages a kind may go unused once it has come in

// Each kind the stage uses, by name: "piece Donut", "panel Ice_Cage", "goal Red", "board gravity".
std::set<std::string> KindsOf(const Stage& s);

// The kind a player learns from one of KindsOf's names: every colour goal is "goal colour", every combination of
// two specials "goal combination", every food goal "goal food", the parts of a block its first part; empty for
// the plain board and plain pieces.
std::string LearntKind(const std::string& kind);

// A run of stages, from and to inclusive, without a kind that came in before it.
struct KindGap
{
    std::string kind;
    int from = 0;
    int to = 0;
};

// The runs longer than maxUnseen stages in which a learnt kind is not used, over stages given in order with their
// KindsOf; the run after a kind's last use up to lastStage counts too.
std::vector<KindGap> UnseenGaps(const std::vector<std::pair<int, std::set<std::string>>>& stages, int lastStage,
                                int maxUnseen);

} // namespace m3
