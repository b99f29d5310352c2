#pragma once
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "stage/ColorType.h"
#include "stage/ItemType.h"

namespace eng
{
class IRandom;
}

namespace m3
{

class MatchManager;

// Who makes the moves of an autoplayed run. `Hint` plays the idle hint's move; the two goal-aware players score
// every legal swap by what it does for the goals left: `Casual` looks one move deep and misjudges now and then,
// `Expert` also follows the cascade a swap sets off; `Random` plays any legal swap. Together they stand for a spread of
// real players when a stage is measured.
enum class AutoPlayer
{
    Hint,
    Casual,
    Expert,
    Random, // any swap that matches: what a stage gives away to no thought at all
};

[[nodiscard]] std::optional<AutoPlayer> AutoPlayerFromName(std::string_view name);
[[nodiscard]] std::string_view AutoPlayerName(AutoPlayer player);

// What a goal-aware player sees of one cell: its piece, and what matching on it or beside it is worth for the
// goals that are still open.
struct CellView
{
    bool tile = false;      // the board uses the cell
    bool swappable = false; // its piece may be swapped
    bool matchable = false; // its piece joins colour runs
    ColorType color = ColorType::None;
    ItemType item = ItemType::None;
    float hit = 0.0f;     // a match on the cell hits a goal layer (cage, floor, cover, a goal piece)
    float beside = 0.0f;  // a match next to the cell hits it (a block that takes side hits)
    float collect = 0.0f; // a goal piece that must be brought to the bottom
    bool jam = false;     // the cell is already under jam
};

// The board as the scoring reads it, with the worth of each kind of progress for the goals still open.
struct BoardView
{
    static constexpr int kWidth = 9;
    static constexpr int kHeight = 9;
    std::array<CellView, kWidth * kHeight> cells{};
    std::array<float, 8> colour{}; // by ColorType value: a matched piece of that colour counts for a goal
    float jam = 0.0f;              // a jam goal is open: every matched cell a jam match spreads onto
    float special = 0.5f;          // making a special, worth more when a special goal is open
    float combination = 1.0f;      // swapping two specials together, worth more when a combination goal is open
    float plain = 0.05f;           // any matched piece: keeps the board moving when nothing else counts

    [[nodiscard]] const CellView& At(int x, int y) const { return cells[static_cast<std::size_t>(x + kWidth * y)]; }
    [[nodiscard]] CellView& At(int x, int y) { return cells[static_cast<std::size_t>(x + kWidth * y)]; }
};

// One legal swap of two neighbouring cells (indices x + 9·y) and what it is worth.
struct ScoredSwap
{
    int from = 0;
    int to = 0;
    float score = 0.0f;
};

// Every swap that matches or combines, scored; `cascades` also counts the matches that the fall after the swap
// makes (up to that many rounds, the new pieces unknown).
[[nodiscard]] std::vector<ScoredSwap> ScoreSwaps(const BoardView& view, int cascades);

// The live board, read for the goals still open.
[[nodiscard]] BoardView ViewOf(const MatchManager& match);

// Makes the player's move while the turn machine waits for one; false when it has none to make (the hint's
// player then falls back on a combination, as autoplay always has).
bool PlayAutoMove(MatchManager& match, AutoPlayer player, eng::IRandom& random);

// What an autoplayed run did, for the state dump and the stage tool: the moves it made, the moves that were left
// when the goals were met (none until then), and how the board first waited.
struct AutoplayLog
{
    AutoPlayer player = AutoPlayer::Hint;
    int moves = 0;
    std::optional<int> movesLeftAtGoals;
    bool waited = false;       // the board came to wait for a move
    bool openingMatch = false; // a match stood on the board when it first waited

    // Follows one frame of the run: call it every frame, before the turn.
    void Observe(const MatchManager& match);
};

// The turn of an autoplayed run, called once a frame by the game's --autoplay and by the stage tool alike: when
// the turn machine waits for a move, the player makes one, drawing on the play's own random source. True when
// a swap started.
bool AutoPlayTurn(MatchManager& match, AutoPlayer player);

} // namespace m3
