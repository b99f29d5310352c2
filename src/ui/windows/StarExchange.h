#pragma once
#include <functional>

namespace eng
{
class IRandom;
}

namespace m3
{

class AdRewardWindow;
class WindowManager;

// Trading stars for two different boosters, offered by the world map's bar and the result window.
namespace StarExchange
{
// Draws the two boosters where they are unset (-1): item0 from 0..2, item1 from 0..2, drawn again while it
// equals item0. Drawn boosters are kept, so the offer shows the same pair until it is taken.
void Draw(eng::IRandom& random, int& item0, int& item1);
// Opens the gift box with the two boosters × 1. Once the player takes them, the stars the exchange needs are paid
// and the exchange is counted; then onTaken runs. Null (nothing paid) when the window cannot open.
AdRewardWindow* Open(WindowManager& windows, int item0, int item1, std::function<void()> onTaken);
} // namespace StarExchange

} // namespace m3
