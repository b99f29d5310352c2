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
    auto answerLater = [this, onResult = std::move(onResult)](bool confirmed) mutable {
        m_pending.push_back({answerDelayFrames, confirmed ? outcome : PurchaseResult::Cancel, std::move(onResult)});
    };
    if (confirm)
        confirm(requests.back(), std::move(answerLater));
    else
        answerLater(true);
}

void SandboxStore::Update(const eng::FrameTime&)
{
    const std::size_t n = m_pending.size();
    for (std::size_t i = 0; i < n && !m_pending.empty(); ++i)
    {
        Pending p = std::move(m_pending.front());
        m_pending.pop_front();
        if (--p.frames > 0)
        {
            m_pending.push_back(std::move(p));
            continue;
        }
        answers.push_back(p.result);
        if (p.onResult) p.onResult(p.result);
    }
}

} // namespace m3
