/*
 * Takes a purchase through three steps: it is recorded, confirmed by the window or at once, and
 * answered from m_answers when Update has ticked through the delay.
 */
#include "services/SandboxStore.h"

#include "engine/core/Log.h"

namespace m3
{

void SandboxStore::SetOutcome(const std::string& name)
{
    if (name.empty() || name == "success")
        outcome = PurchaseResult::Success;
    else if (name == "cancel")
        outcome = PurchaseResult::Cancel;
    else if (name == "failure")
        outcome = PurchaseResult::Failure;
    else
        eng::LogWarn("store", "storeOutcome is not success, cancel or failure; purchases succeed");
}

void SandboxStore::Purchase(int product, const std::string& title, const std::string& price,
                            std::function<void(PurchaseResult)> onResult)
{
    requests.push_back({product, title, price});
    // Good for one call, since that call moves onResult on into the queued answer.
    auto answerLater = [this, onResult = std::move(onResult)](bool confirmed) mutable
    {
        // The outcome is read when the player answers, so a later change does not affect this
        // purchase.
        const PurchaseResult result = confirmed ? outcome : PurchaseResult::Cancel;
        m_answers.Later(answerDelayFrames,
                        [this, result, onResult = std::move(onResult)]
                        {
                            answers.push_back(result);
                            if (onResult) onResult(result);
                        });
    };
    // The request is passed as a reference into the vector, which a later purchase may reallocate;
    // a window that keeps it needs a copy.
    if (confirm)
        confirm(requests.back(), std::move(answerLater));
    else
        answerLater(true);
}

void SandboxStore::Update(const eng::FrameTime&) { m_answers.Tick(); }

} // namespace m3
