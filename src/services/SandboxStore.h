#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/IStore.h"
#include "engine/scene/Component.h"
#include "services/FrameDelayedCalls.h"

namespace m3
{

// The desktop's store: nothing is sold and no money is taken. A purchase shows the game's own confirmation
// (the store window); Buy answers with the configured outcome and Cancel with Cancel, each a few frames later
// on the main thread, as a real store answers. Without a window to ask in the outcome comes straight away
// (a few frames later). Every request is recorded.
class SandboxStore final : public eng::ComponentT<SandboxStore>, public IStore
{
public:
    struct Request
    {
        int product = 0;
        std::string title;
        std::string price;
    };

    PurchaseResult outcome = PurchaseResult::Success; // what a confirmed purchase answers
    int answerDelayFrames = 3;
    std::vector<Request> requests;
    std::vector<PurchaseResult> answers; // what was answered, in order
    // Opens the confirmation and hands back the player's answer; none: no window (the purchase is confirmed).
    std::function<void(const Request&, std::function<void(bool confirmed)>)> confirm;

    // "success" (the default), "cancel" or "failure"; anything else logs one line and keeps success.
    void SetOutcome(const std::string& name);

    void Purchase(int product, const std::string& title, const std::string& price,
                  std::function<void(PurchaseResult)> onResult) override;
    void Update(const eng::FrameTime&) override;

private:
    FrameDelayedCalls m_answers;
};

} // namespace m3
