#pragma once
#include <array>

namespace m3
{

class SecurityPlayerPrefs;
struct GameData;

// What a stage clear is worth, and the one place it is booked: the stage's record (best score and stars, the end
// of its failure streak, one more play and one more clear), coins for every star above the previous best, those
// new stars for the exchange, 100 piggy-bank coins per new star, the best score of all stages, and the next stage
// opened on the map. All of it goes to the store in one transaction, so a clear is either kept whole or, when the
// game dies before the write, not at all: never its record without its coins, which later clears would then take
// for paid. The result window only shows what was booked; its animation catches up with it.
struct ClearBooking
{
    static constexpr std::array<int, 3> kStarCoins{5, 10, 15}; // coins of star positions 1, 2, 3

    // The clear as the play reports it.
    struct Request
    {
        int stage = 0;
        int score = 0;
        long long scoreStar2 = 0; // the stage's thresholds of the second and third star
        long long scoreStar3 = 0;
        int lastStage = 0;       // the last stage the map has: clearing it opens nothing
        bool fromEditor = false; // a stage played from the level editor opens nothing either
    };

    int stage = 0;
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
    bool opensNext = false;              // this was the newest stage: the next one is open now
    int plays = 0;                       // the stage's plays, this one counted
    int clears = 0;                      // the stage's clears, this one counted
    bool booked = false;                 // false: shown only, nothing was paid (no store)
    bool saved = false;                  // the transaction reached the disk

    // Stars of a score: 1, plus one at or above each of the two thresholds. The one rule for the play, the
    // analytics and the result window.
    [[nodiscard]] static int StarsFor(long long score, long long scoreStar2, long long scoreStar3);

    // Books the clear in the save root and its stage record and writes both in one flush. The records in memory
    // hold the booking even when the flush fails (the store keeps it pending and says why).
    [[nodiscard]] static ClearBooking Book(GameData& data, SecurityPlayerPrefs& prefs, const Request& clear);
    // What the clear would show where there is no save to book it in: its score and stars, nothing paid.
    [[nodiscard]] static ClearBooking Unbooked(const Request& clear);
};

} // namespace m3
