/*
 * Counts a coin text up one step per frame, then replaces the running figure with the final total.
 */
#include "ui/widgets/CoinCountUp.h"

#include <string>

#include "engine/ui/UiText.h"

namespace m3
{

int CoinCountUp::Step(int amount)
{
    if (amount < 100) return 20;
    if (amount < 500) return 50;
    if (amount <= 5000) return 200;
    if (amount < 50000) return 1000;
    if (amount < 500000) return 10000;
    return 50000;
}

eng::Routine CoinCountUp::Run(eng::UiText* text, int from, int amount, int countingSize, int restSize,
                              std::function<std::string()> total)
{
    if (!text) co_return;
    text->style.sizePx = countingSize;
    const int step = Step(amount);
    int shown = from;
    // The last step may overshoot: from 1000 with a gain of 130 the text shows 1050, 1100 and
    // 1150, then settles on 1130 when no total function is given.
    for (int left = amount; left > 0; left -= step)
    {
        shown += step;
        text->SetText(std::to_string(shown));
        co_await eng::NextFrame{};
    }
    co_await eng::NextFrame{};
    text->style.sizePx = restSize;
    text->SetText(total ? total() : std::to_string(from + amount));
}

} // namespace m3
