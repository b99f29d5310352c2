#pragma once
#include <array>

namespace m3
{

class SecurityPlayerPrefs;
struct GameData;

// What a stage clear is worth, booked at once when the result window opens (so leaving early loses nothing): the
// stage's best score and stars, coins for every star above the previous best, those new stars for the exchange,
// and 100 piggy-bank coins per new star. The animation only catches up with it.
struct ClearBooking
{
    static constexpr std::array<int, 3> kStarCoins{5, 10, 15}; // coins of star positions 1, 2, 3

    int nowScore = 0;
    int starCnt = 1;                     // stars of this clear, 1 to 3
    int bestScore = 0;                   // the stage's best score before this clear
    int beforeStarCnt = 0;               // its best stars before
    int bestStarCnt = 0;                 // its best stars after
    std::array<int, 3> rewardStarList{}; // coins per star position; 0 for stars already earned
    int totalRewardGold = 0;             // coins paid for this clear
    int newStars = 0;                    // stars above the previous best
    int beforeReservesCoin = 0;          // piggy-bank coins before this clear's additions
    bool newBestOverall = false;         // the score beats every stage's best so far

    // Stars of a score: 1, plus one at or above each of the two thresholds.
    [[nodiscard]] static int StarsFor(int score, long long scoreStar2, long long scoreStar3);

    // Books the clear of `stage` with `score` in the save root and writes the save once. The stage record is saved
    // under its own key.
    [[nodiscard]] static ClearBooking Book(GameData& data, SecurityPlayerPrefs& prefs, int stage, int score,
                                           long long scoreStar2, long long scoreStar3);
};

} // namespace m3
