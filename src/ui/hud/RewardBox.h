#pragma once
#include <cstdint>

#include "board/IRewardBox.h"
#include "core/FreeBox.h"
#include "engine/core/Random.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace eng
{
class Object;
}

namespace m3
{

class IHudServices;
class MatchManager;

// A gift box that floats once across the stage in some attempts: it glides in from the right, hovers over the
// board with a wobble and a shine, and drifts out to the left. A tap on it opens the gift window with a few coins
// and a prize from the free-box table that a rewarded ad unlocks. It never touches the board or the play's random
// numbers: it draws from a source of its own, so a seed plays the same with or without a box.
class RewardBox final : public eng::ComponentT<RewardBox>, public IRewardBox
{
public:
    static constexpr float kStartX = 650.0f;  // the carrier's local x before the flight: off the right edge
    static constexpr float kEndX = -650.0f;   // and where it leaves: off the left edge
    static constexpr float kSpreadY = 200.0f; // each end's height is drawn within +/- half of this

    // Parts of the layout (borrowed): the box shown while it flies, and the carrier whose local position moves.
    eng::Object* m_RewardBoxObj = nullptr;
    eng::Object* m_ShaftObj = nullptr;
    eng::Object* Shine1 = nullptr; // the turning rays behind the box; optional
    eng::Object* Shine2 = nullptr; // the twinkles around it; optional

    int m_StartDelayTiemMin = 30; // seconds before the box may come, drawn from min..max - 1
    int m_StartDelayTiemMax = 120;
    int m_StartDelayTiem = 30;    // this attempt's wait
    int m_ExtensionDelayTiem = 3; // added to the wait after each flight
    float m_Time = 0.0f;          // seconds waited so far
    bool isPaly = false;          // flying
    int MaxCount = 1;             // flights per attempt
    int Count = 0;                // flights done; MaxCount means no more box in this attempt
    FreeBox m_CurrentReward;      // this flight's prize
    bool m_HasReward = false;     // the table gave a prize row for this flight
    int Percentage = 7;           // chance in percent that an attempt has the box
    int VisibleTime = 7;          // seconds of each of the three legs: in, hover, out
    eng::TweenId m_Sequence;      // the running flight

    MatchManager* match = nullptr;    // borrowed; null: the box never comes
    IHudServices* services = nullptr; // borrowed; the free-box table and the gift window

    RewardBox() = default;
    RewardBox(const RewardBox& other); // settings only

    // Binds the layout under root: "Shaft", "Shaft/RewardBox" with "Shine" and "Twinkle" below it.
    void Build(eng::Object& root);
    // The source the box draws from; by default a seeded one of its own. Borrowed when set.
    void SetRandom(eng::IRandom* random) { m_random = random; }
    void SeedRandom(std::uint32_t seed) { m_ownRandom.Seed(seed); }

    void ReStart() override; // a new attempt
    void OnRewardBoxClick(); // the box's tap
    void Close();            // stops a flight where it is
    void ResetTime();        // kills the flight and waits from the start again

    void OnActivated() override { Init(); }
    void Update(const eng::FrameTime& time) override;

    [[nodiscard]] bool Armed() const { return Count < MaxCount; } // this attempt still has a box to come
    [[nodiscard]] bool BoxShown() const;

private:
    void Init();
    void PlayRewardBox();
    void StartShine();
    void StopShine();
    [[nodiscard]] eng::IRandom& Random() { return m_random ? *m_random : m_ownRandom; }

    eng::IRandom* m_random = nullptr;
    eng::SeededRandom m_ownRandom{0x6b6f78u};
};

} // namespace m3
