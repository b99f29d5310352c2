/*
 * Chooses and makes one move for an automatic player, and records how such a run went. ViewOf
 * turns the live match into a BoardView whose weights reflect the goals still open, and ScoreSwaps
 * tries each neighbouring pair on a scratch Grid and scores what it would clear. PlayAutoMove then
 * drops combinations the match refuses, picks a swap by the player's style and hands the two
 * pieces to the match. The scoring works on copies, so the live board is not changed until that
 * last call. AutoPlayTurn is the gate in front of it, and AutoplayLog::Observe reads the same
 * match state from the side.
 */
#include "board/MovePlayer.h"

#include <algorithm>
#include <cmath>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "board/MissionManager.h"
#include "board/PlayContext.h"
#include "engine/core/Random.h"
#include "pieces/Item.h"
#include "stage/MissionKind.h"
#include "stage/PanelType.h"

namespace m3
{

namespace
{

// Cells are stored flat as x + kW * y with y growing downwards, so index 31 is x 4, y 3, and row
// kH - 1 is the bottom that pieces fall towards.
constexpr int kW = BoardView::kWidth;
constexpr int kH = BoardView::kHeight;
constexpr int kCells = kW * kH;

// A range test on the enum's order: whatever ItemType places between Butterfly and Rainbow counts
// as special here, so reordering that enum changes the scoring.
bool IsSpecial(ItemType t) { return t >= ItemType::Butterfly && t <= ItemType::Rainbow; }

// A scratch copy of the colours and pieces that a swap and its fall rearrange.
struct Grid
{
    std::array<ColorType, kCells> color{};
    std::array<ItemType, kCells> item{};
    std::array<bool, kCells> live{}; // holds a known piece that joins runs

    explicit Grid(const BoardView& v)
    {
        for (int i = 0; i < kCells; ++i)
        {
            const CellView& c = v.cells[static_cast<std::size_t>(i)];
            color[static_cast<std::size_t>(i)] = c.color;
            item[static_cast<std::size_t>(i)] = c.item;
            // A piece without a colour is not live even if its cell is matchable, so two
            // colourless neighbours can't form a run.
            live[static_cast<std::size_t>(i)] = c.tile && c.matchable && c.color != ColorType::None;
        }
    }
    [[nodiscard]] bool Same(int x, int y, ColorType c) const
    {
        // Off-board positions answer false, which is what stops the run loops in MatchAt at the
        // edges; they have no bounds checks of their own.
        if (x < 0 || y < 0 || x >= kW || y >= kH) return false;
        const auto i = static_cast<std::size_t>(x + kW * y);
        return live[i] && color[i] == c;
    }
    // Colour, kind and live flag move together. The cell's layers stay in the BoardView, since
    // they belong to the place and not to the piece.
    void Swap(int a, int b)
    {
        std::swap(color[static_cast<std::size_t>(a)], color[static_cast<std::size_t>(b)]);
        std::swap(item[static_cast<std::size_t>(a)], item[static_cast<std::size_t>(b)]);
        std::swap(live[static_cast<std::size_t>(a)], live[static_cast<std::size_t>(b)]);
    }
};

// What one cell's match made: the matched cells and the special the shape earns (None for a plain three).
struct Match
{
    // Each cell appears once within a single match; two matches joined together may still repeat
    // cells.
    std::vector<int> cells;
    ItemType made = ItemType::None;
};

// The runs through (x, y): three or more in a line either way, or a 2×2 square.
Match MatchAt(const Grid& g, int x, int y)
{
    Match m;
    const auto at = static_cast<std::size_t>(x + kW * y);
    if (!g.live[at]) return m;
    const ColorType c = g.color[at];
    // Counts the same-coloured neighbours in each direction without the cell itself, hence the + 1
    // in row and col below.
    int left = 0, right = 0, up = 0, down = 0;
    while (g.Same(x - left - 1, y, c))
        ++left;
    while (g.Same(x + right + 1, y, c))
        ++right;
    while (g.Same(x, y - up - 1, c))
        ++up;
    while (g.Same(x, y + down + 1, c))
        ++down;
    const int row = left + right + 1;
    const int col = up + down + 1;
    if (row >= 3)
        for (int k = x - left; k <= x + right; ++k)
            m.cells.push_back(k + kW * y);
    // When the row already counts, the crossing cell was added with it, so the column skips k ==
    // y.
    if (col >= 3)
        for (int k = y - up; k <= y + down; ++k)
            if (k != y || row < 3) m.cells.push_back(x + kW * k);
    // The longest run is tested first, so a five that also crosses a three earns a Rainbow. For a
    // crossing, left 2, right 0, up 0, down 2 is a corner and gives a Bomb, while left 1, right 1,
    // down 2 is a T and gives Line_C. Four in a row earns the column burst Line_Y, and four in a
    // column earns the row burst Line_X.
    if (row >= 5 || col >= 5)
        m.made = ItemType::Rainbow;
    else if (row >= 3 && col >= 3) // a corner of both runs is an L (a bomb); a T or a plus makes a cross
        m.made = (left == 0 || right == 0) && (up == 0 || down == 0) ? ItemType::Bomb : ItemType::Line_C;
    else if (row == 4)
        m.made = ItemType::Line_Y;
    else if (col == 4)
        m.made = ItemType::Line_X;
    // A square is looked for when there is no line of three, so a line through the cell takes
    // precedence over a Butterfly.
    if (!m.cells.empty()) return m;
    // The offsets are the top-left corners of the four 2×2 squares that contain (x, y). The first
    // complete one is taken, so overlapping squares are not merged.
    for (const auto& [dx, dy] : {std::pair{-1, -1}, {0, -1}, {-1, 0}, {0, 0}})
        if (g.Same(x + dx, y + dy, c) && g.Same(x + dx + 1, y + dy, c) && g.Same(x + dx, y + dy + 1, c) &&
            g.Same(x + dx + 1, y + dy + 1, c))
        {
            for (int k = 0; k < 4; ++k)
                m.cells.push_back(x + dx + k % 2 + kW * (y + dy + k / 2));
            m.made = ItemType::Butterfly;
            return m;
        }
    return m;
}

// The cells a special's burst reaches from `at`.
void BurstArea(ItemType t, int at, std::vector<int>& out)
{
    // Cells are appended without a check for repeats. Callers either sort the list and remove
    // duplicates or pass it to Worth, which counts a cell once.
    const int x = at % kW;
    const int y = at / kW;
    auto add = [&out](int cx, int cy)
    {
        if (cx >= 0 && cy >= 0 && cx < kW && cy < kH) out.push_back(cx + kW * cy);
    };
    switch (t)
    {
    case ItemType::Line_X:
        for (int k = 0; k < kW; ++k)
            add(k, y);
        break;
    case ItemType::Line_Y:
        for (int k = 0; k < kH; ++k)
            add(x, k);
        break;
    case ItemType::Line_C:
        // One counter walks both the row and the column, which works because the board is as wide
        // as it is high. The centre is added twice.
        for (int k = 0; k < kW; ++k)
            add(k, y), add(x, k);
        break;
    case ItemType::Bomb:
        // The reach is a diamond, not a 5×5 square: rows of 1, 3, 5, 3 and 1 cells, 13 in all
        // before the board edge cuts any off.
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (std::abs(dx) + std::abs(dy) <= 2) add(x + dx, y + dy);
        break;
    case ItemType::Butterfly:
        add(x, y - 1), add(x, y + 1), add(x - 1, y), add(x + 1, y);
        break;
    // Plain pieces add nothing, and neither does a Rainbow; ScoreSwaps passes a Bomb in its place
    // when two specials are combined.
    default:
        break;
    }
}

// A factor applied to BoardView::special. With that weight at 3.0, making a Rainbow adds 12 and a
// Bomb 7.5; at 0.5 they add 2 and 1.25.
float SpecialWorth(ItemType t)
{
    switch (t)
    {
    case ItemType::Rainbow:
        return 4.0f;
    case ItemType::Bomb:
    case ItemType::Line_C:
        return 2.5f;
    case ItemType::Line_X:
    case ItemType::Line_Y:
        return 2.0f;
    case ItemType::Butterfly:
        return 1.5f;
    default:
        return 0.0f;
    }
}

// What clearing a set of cells is worth: the pieces' colours, the layers on them, the blocks beside them, the
// goal pieces above them that come one cell lower for each cell cleared under them.
float Worth(const BoardView& v, const Grid& g, const std::vector<int>& cleared)
{
    // Turning the list into flags makes repeated indices harmless, which the combined burst areas
    // in ScoreSwaps rely on.
    std::array<bool, kCells> in{};
    for (int i : cleared)
        in[static_cast<std::size_t>(i)] = true;
    float total = 0.0f;
    bool jamIn = false;
    for (int i = 0; i < kCells; ++i)
    {
        if (!in[static_cast<std::size_t>(i)]) continue;
        const CellView& c = v.cells[static_cast<std::size_t>(i)];
        if (!c.tile) continue;
        // The hit value counts for a cleared cell even when its piece is not live, so a burst that
        // reaches a caged piece is still credited.
        total += v.plain + c.hit;
        // The colour comes from the grid and not from the view, because the swap and any fall have
        // moved the pieces since the view was taken.
        if (g.live[static_cast<std::size_t>(i)])
            total += v.colour[static_cast<std::size_t>(g.color[static_cast<std::size_t>(i)])];
        jamIn = jamIn || c.jam;
    }
    // One jammed cell in the set is enough to spread jam over the rest, and cells already under
    // jam add nothing. Five cleared cells with one jammed give 4 × v.jam.
    if (jamIn && v.jam > 0.0f)
        for (int i = 0; i < kCells; ++i)
            if (in[static_cast<std::size_t>(i)] && !v.cells[static_cast<std::size_t>(i)].jam) total += v.jam;
    // A block beside several cleared cells is credited once, and a cell that is itself cleared
    // gets no beside value.
    std::array<bool, kCells> touched{};
    for (int i = 0; i < kCells; ++i)
    {
        if (!in[static_cast<std::size_t>(i)]) continue;
        const int x = i % kW;
        const int y = i / kW;
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        {
            const int nx = x + dx;
            const int ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= kW || ny >= kH) continue;
            const auto n = static_cast<std::size_t>(nx + kW * ny);
            if (touched[n] || in[n]) continue;
            touched[n] = true;
            total += v.cells[n].beside;
        }
    }
    for (int x = 0; x < kW; ++x)
    {
        // Walking upwards, this counts the cleared cells met so far, which is how far a goal piece
        // above them would drop. The last factor favours pieces nearer the bottom: collect 3, two
        // cells cleared below and y 6 give 3 × 2 × (1 + 6/9) = 10.
        int under = 0;
        for (int y = kH - 1; y >= 0; --y)
        {
            const auto i = static_cast<std::size_t>(x + kW * y);
            if (in[i])
                ++under;
            else if (under > 0 && v.cells[i].collect > 0.0f)
                total += v.cells[i].collect * static_cast<float>(under) * (1.0f + static_cast<float>(y) / kH);
        }
    }
    return total;
}

// The fall after `cleared` went: each column's known pieces drop onto the cells below them; what comes in from
// the top is unknown and matches nothing.
void Fall(Grid& g, const BoardView& v, const std::vector<int>& cleared)
{
    for (int i : cleared)
        g.live[static_cast<std::size_t>(i)] = false, g.color[static_cast<std::size_t>(i)] = ColorType::None;
    for (int x = 0; x < kW; ++x)
    {
        // The lowest cell still free to receive a piece. It is at or below the y being read, so
        // pieces move downwards and no unread piece is overwritten. With rows 8 and 7 cleared, the
        // piece at 6 lands on 8 and the one at 5 on 7.
        int write = kH - 1;
        for (int y = kH - 1; y >= 0; --y)
        {
            const auto i = static_cast<std::size_t>(x + kW * y);
            if (!v.cells[i].tile || !v.cells[i].matchable)
            {
                write = y - 1; // a hole or a fixed cell holds what is above it
                continue;
            }
            // An empty cell leaves write where it is, and that gap is what the next live piece
            // above drops into.
            if (!g.live[i]) continue;
            const auto w = static_cast<std::size_t>(x + kW * write);
            if (w != i)
            {
                g.color[w] = g.color[i], g.item[w] = g.item[i], g.live[w] = true;
                // The vacated cell stays dead, which stands for the unknown piece that refills it.
                g.live[i] = false, g.color[i] = ColorType::None;
            }
            --write;
        }
    }
}

// The matches that stand on a settled grid, and what they are worth.
float CascadeWorth(const BoardView& v, Grid& g, int rounds)
{
    float total = 0.0f;
    // Each round counts for less than the one before: 0.6, then 0.36, then 0.216.
    float weight = 0.6f;
    for (int r = 0; r < rounds; ++r)
    {
        std::vector<int> cleared;
        std::array<bool, kCells> in{};
        for (int i = 0; i < kCells; ++i)
        {
            // A run is found again from each of its cells, so the flags let every cell into the
            // list once. The special a match would make is ignored here, and specials caught in a
            // cascade do not fire.
            const Match m = MatchAt(g, i % kW, i / kW);
            for (int c : m.cells)
                if (!in[static_cast<std::size_t>(c)]) in[static_cast<std::size_t>(c)] = true, cleared.push_back(c);
        }
        // No match left means the grid has settled, so the remaining rounds could add nothing.
        if (cleared.empty()) break;
        total += weight * Worth(v, g, cleared);
        Fall(g, v, cleared);
        weight *= 0.6f;
    }
    return total;
}

} // namespace

// The names are matched exactly, including case, and are the ones AutoPlayerName returns. An
// unknown name gives nullopt, leaving the choice of a default to the caller.
std::optional<AutoPlayer> AutoPlayerFromName(std::string_view name)
{
    if (name == "hint") return AutoPlayer::Hint;
    if (name == "casual") return AutoPlayer::Casual;
    if (name == "expert") return AutoPlayer::Expert;
    if (name == "random") return AutoPlayer::Random;
    return std::nullopt;
}

std::string_view AutoPlayerName(AutoPlayer player)
{
    switch (player)
    {
    case AutoPlayer::Hint:
        return "hint";
    case AutoPlayer::Casual:
        return "casual";
    case AutoPlayer::Expert:
        return "expert";
    case AutoPlayer::Random:
        return "random";
    }
    // Reached for a value outside the enumerators, so that every path returns a name.
    return "hint";
}

// Results come in order of the first cell's index. Swaps that neither match nor combine are left
// out, so an empty result means the view offers no move.
std::vector<ScoredSwap> ScoreSwaps(const BoardView& v, int cascades)
{
    std::vector<ScoredSwap> out;
    for (int a = 0; a < kCells; ++a)
    {
        const CellView& ca = v.cells[static_cast<std::size_t>(a)];
        if (!ca.tile || !ca.swappable) continue;
        // Looking just right and down visits each neighbouring pair once.
        for (const int b : {a + 1, a + kW})
        {
            // Drops the pair below the bottom row and the pair that would wrap round a row end:
            // from cell 8, a + 1 is 9, the first cell of the next row.
            if (b >= kCells || (b == a + 1 && b % kW == 0)) continue;
            const CellView& cb = v.cells[static_cast<std::size_t>(b)];
            if (!cb.tile || !cb.swappable) continue;
            // A new copy for each pair, since the swap and the fall below rearrange it.
            Grid g(v);
            // Two specials fire together; a rainbow with a plain piece clears that piece's colour.
            if (IsSpecial(ca.item) && IsSpecial(cb.item))
            {
                std::vector<int> area;
                // Both bursts are taken from where the pieces stand now, without swapping them. A
                // Rainbow is counted as a Bomb burst plus every live cell on the board, and no
                // cascade is followed after a combination.
                BurstArea(ca.item == ItemType::Rainbow ? ItemType::Bomb : ca.item, a, area);
                BurstArea(cb.item == ItemType::Rainbow ? ItemType::Bomb : cb.item, b, area);
                if (ca.item == ItemType::Rainbow || cb.item == ItemType::Rainbow)
                    for (int i = 0; i < kCells; ++i)
                        if (g.live[static_cast<std::size_t>(i)]) area.push_back(i);
                out.push_back({a, b, v.combination + 1.5f * Worth(v, g, area)});
                continue;
            }
            // The partner has to be matchable for its colour to be used. Two specials were handled
            // above, so the other piece here is not one.
            if ((ca.item == ItemType::Rainbow && cb.matchable) || (cb.item == ItemType::Rainbow && ca.matchable))
            {
                const ColorType c = ca.item == ItemType::Rainbow ? cb.color : ca.color;
                std::vector<int> area{a, b};
                for (int i = 0; i < kCells; ++i)
                    if (g.live[static_cast<std::size_t>(i)] && g.color[static_cast<std::size_t>(i)] == c)
                        area.push_back(i);
                out.push_back({a, b, Worth(v, g, area)});
                continue;
            }
            g.Swap(a, b);
            // Both ends are tested because either moved piece can complete a match of its own,
            // possibly of a different colour.
            const Match ma = MatchAt(g, a % kW, a / kW);
            const Match mb = MatchAt(g, b % kW, b / kW);
            if (ma.cells.empty() && mb.cells.empty()) continue;
            std::vector<int> cleared = ma.cells;
            cleared.insert(cleared.end(), mb.cells.begin(), mb.cells.end());
            // Specials caught in the match fire (and count for a special goal).
            const std::size_t matched = cleared.size();
            float fired = 0.0f;
            // BurstArea appends to this same vector, so the loop stops at the size taken before
            // any burst. A special that is merely reached by another's burst is cleared but does
            // not set off its own.
            for (std::size_t k = 0; k < matched; ++k)
            {
                const ItemType t = g.item[static_cast<std::size_t>(cleared[k])];
                if (IsSpecial(t)) fired += v.special;
                BurstArea(t, cleared[k], cleared);
            }
            std::sort(cleared.begin(), cleared.end());
            cleared.erase(std::unique(cleared.begin(), cleared.end()), cleared.end());
            float score = Worth(v, g, cleared) + fired;
            score += v.special * (SpecialWorth(ma.made) + SpecialWorth(mb.made));
            if (cascades > 0)
            {
                // The fall needs the complete cleared set, bursts included, before later matches
                // can be searched for.
                Fall(g, v, cleared);
                score += CascadeWorth(v, g, cascades);
            }
            out.push_back({a, b, score});
        }
    }
    return out;
}

BoardView ViewOf(const MatchManager& match)
{
    BoardView v;
    // The goals still open, by kind.
    std::array<bool, 41> open{};
    // The list is indexed by kind, so each kind value must be below the array's size. Without a
    // mission manager all goals count as closed and the low default weights apply.
    if (const MissionManager* missions = match.m_missionMgr)
        for (const MissionInfo& m : missions->List_MsInfo_PC)
            if (m.count > 0) open[static_cast<std::size_t>(m.kind)] = true;
    auto isOpen = [&open](MissionKind k) { return open[static_cast<std::size_t>(k)]; };
    // The same number serves as ColorType and as MissionKind, so this depends on the six colour
    // goals having the values of their colours.
    for (int c = 1; c <= 6; ++c)
        v.colour[static_cast<std::size_t>(c)] = isOpen(static_cast<MissionKind>(c)) ? 1.0f : 0.0f;
    v.jam = isOpen(MissionKind::Jam) ? 1.0f : 0.0f;
    bool specialGoal = false;
    bool comboGoal = false;
    // The loop depends on the special goals being contiguous in MissionKind. The four single kinds
    // raise the worth of making or firing a special; the others in the range raise the worth of
    // swapping two together.
    for (int k = static_cast<int>(MissionKind::Line); k <= static_cast<int>(MissionKind::Rainbow_Rainbow); ++k)
    {
        const auto kind = static_cast<MissionKind>(k);
        if (!isOpen(kind)) continue;
        const bool single = kind == MissionKind::Line || kind == MissionKind::Cross || kind == MissionKind::Bomb ||
                            kind == MissionKind::Rainbow;
        (single ? specialGoal : comboGoal) = true;
    }
    v.special = specialGoal ? 3.0f : 0.5f;
    v.combination = comboGoal ? 40.0f : 2.0f;
    // The + 1 makes the range include Hamburger itself, as any_of stops before its end iterator.
    const bool foodOpen =
        std::any_of(open.begin() + static_cast<int>(MissionKind::StrawberryCake),
                    open.begin() + static_cast<int>(MissionKind::Hamburger) + 1, [](bool o) { return o; });

    for (const Board* b : match.m_ListBoard)
    {
        if (!b) continue;
        // Index() has to follow the x + 9·y layout, because the scoring derives neighbours and
        // columns from the position in this array. Cells with no board keep tile false.
        CellView& c = v.cells[static_cast<std::size_t>(b->Index())];
        c.tile = !b->GetPanel(PanelType::Default_Empty);
        if (!c.tile) continue;
        // A cell without a piece keeps swappable and matchable false, so ScoreSwaps passes over it
        // and Fall treats it as fixed.
        if (const Item* item = b->GetItem())
        {
            c.item = item->m_ItemType;
            c.color = item->m_Color;
            c.swappable = b->IsNowItemSwitch();
            c.matchable = b->IsNowItemMatch();
            switch (item->m_ItemType)
            {
            case ItemType::Donut:
                c.collect = isOpen(MissionKind::Donut) ? 3.0f : 0.0f;
                break;
            case ItemType::Spiral:
                c.collect = isOpen(MissionKind::Spiral) ? 3.0f : 0.0f;
                break;
            case ItemType::Key:
                c.collect = isOpen(MissionKind::Bottle) ? 2.0f : 0.0f;
                break;
            case ItemType::TimeBomb:
                c.hit += isOpen(MissionKind::TimeBomb) ? 4.0f : 2.0f; // a bomb left alone ends the stage
                break;
            default:
                if (item->m_ItemType >= ItemType::Misson_Food1 && item->m_ItemType <= ItemType::Misson_Food6)
                    c.collect = foodOpen ? 3.0f : 0.0f;
                break;
            }
        }
        // Adds a panel's weight when it is present, using the higher figure while its goal is
        // open. Weights add up when panels are stacked: an Ice_Cage with its goal open over a
        // Bottle_Cage with its goal closed gives 2.0 + 0.1.
        auto layer = [&](PanelType t, MissionKind k, float& into, float goal, float otherwise)
        {
            if (b->GetPanel(t)) into += isOpen(k) ? goal : otherwise;
        };
        layer(PanelType::Ice_Cage, MissionKind::IceCage, c.hit, 2.0f, 0.3f);
        layer(PanelType::Lolly_Cage, MissionKind::LollyCage, c.hit, 2.0f, 0.3f);
        layer(PanelType::Bottle_Cage, MissionKind::Bottle, c.hit, 1.0f, 0.1f);
        layer(PanelType::Wafer_floor, MissionKind::Wafer, c.hit, 2.0f, 0.0f);
        layer(PanelType::Stele_Hide, MissionKind::Stele, c.hit, 1.5f, 0.2f);
        // From here the weights go into beside instead of hit: these panels are credited when a
        // neighbouring cell is cleared.
        layer(PanelType::Bread_Block, MissionKind::Bread, c.beside, 2.0f, 0.3f);
        layer(PanelType::Cracker, MissionKind::Cracker, c.beside, 2.0f, 0.3f);
        layer(PanelType::S_Tree, MissionKind::S_Tree, c.beside, 2.0f, 0.3f);
        layer(PanelType::IceCream_Block, MissionKind::IceCream, c.beside, 2.0f, 0.3f);
        for (PanelType t :
             {PanelType::Cake_A, PanelType::Cake_B, PanelType::Cake_C, PanelType::Cake_D, PanelType::JewelTree_A,
              PanelType::JewelTree_B, PanelType::JewelTree_C, PanelType::JewelTree_D})
            if (b->GetPanel(t)) c.beside += 0.8f; // a burst cake or tree clears much of the board's colours
        if (b->GetPanel(PanelType::Ring) || b->GetPanel(PanelType::MagicColor)) c.beside += 0.2f;
        c.jam = b->GetPanel(PanelType::Jam) != nullptr;
    }
    return v;
}

bool PlayAutoMove(MatchManager& match, AutoPlayer player, eng::IRandom& random)
{
    if (player == AutoPlayer::Hint) return match.PlayHintMove();
    const BoardView view = ViewOf(match);
    // Expert follows up to three rounds of falling matches; the other players score the swap
    // alone.
    std::vector<ScoredSwap> swaps = ScoreSwaps(view, player == AutoPlayer::Expert ? 3 : 0);
    // Only swaps the game takes: a combination the board does not allow would be swapped back for nothing.
    std::erase_if(swaps,
                  [&](const ScoredSwap& s)
                  {
                      Board* a = match.GetBoard(s.from);
                      Board* b = match.GetBoard(s.to);
                      // Dropping swaps with a missing board or piece here is what lets the chosen
                      // swap be dereferenced without checks at the end.
                      if (!a || !b || !a->GetItem() || !b->GetItem()) return true;
                      const CellView& ca = view.cells[static_cast<std::size_t>(s.from)];
                      const CellView& cb = view.cells[static_cast<std::size_t>(s.to)];
                      const bool combination = ca.item == ItemType::Rainbow || cb.item == ItemType::Rainbow ||
                                               (IsSpecial(ca.item) && IsSpecial(cb.item));
                      return combination && !match.IsPossibleCombin(a, b);
                  });
    // This must come before front(), which needs a non-empty list. The hint's move serves as the
    // fallback.
    if (swaps.empty()) return match.PlayHintMove();
    // Points into swaps, so the vector must not change from here on.
    const ScoredSwap* best = &swaps.front();
    if (player == AutoPlayer::Random)
        best = &swaps[static_cast<std::size_t>(random.Range(0, static_cast<int>(swaps.size())))];
    else if (player == AutoPlayer::Casual)
    {
        // Now and then any swap that matches; otherwise the best by a rough eye.
        if (random.Chance(20.0f))
            best = &swaps[static_cast<std::size_t>(random.Range(0, static_cast<int>(swaps.size())))];
        else
        {
            // ViewOf sets no negative weight, so scores are zero or more and the first swap beats
            // this start value.
            float top = -1.0f;
            for (const ScoredSwap& s : swaps)
            {
                // The factor blurs the ranking: a score of 4 is seen as 2 to 6 and a score of 3 as
                // 1.5 to 4.5, so the lesser swap sometimes wins.
                const float seen = s.score * random.Range(0.5f, 1.5f);
                if (seen > top) top = seen, best = &s;
            }
        }
    }
    else
    {
        float top = -1.0f;
        for (const ScoredSwap& s : swaps)
        {
            // Ties go to a random one of them, so that seeds differ.
            const float seen = s.score + random.Range(0.0f, 0.01f);
            if (seen > top) top = seen, best = &s;
        }
    }
    match.HintInit();
    match.Switching(match.GetBoard(best->from)->GetItem(), match.GetBoard(best->to)->GetItem());
    // Reports the match's own flag, so the result is true when the request left a swap under way.
    return match.isSwitching;
}

void AutoplayLog::Observe(const MatchManager& match)
{
    // Taken once, on the first frame seen in either state; the filled optional keeps later changes
    // to the move counter from replacing it.
    if (!movesLeftAtGoals &&
        (match.m_MatchState == MatchState::BonusTime || match.m_MatchState == MatchState::GameClear))
        movesLeftAtGoals = match.m_CSD.limit_Move;
    // The same four conditions that AutoPlayTurn checks. Observing before the turn matters,
    // because a swap started in that frame would already make this false.
    const bool waiting = match.m_StepType == StepType::Wait && match.m_MatchState == MatchState::Playing &&
                         !match.isSwitching && match.m_TouchState == TouchState::Switching;
    if (waiting && !waited)
    {
        waited = true;
        // The board is scanned for standing matches once per log, on the first waiting frame,
        // because waited is set just above.
        for (Board* b : match.m_ListBoard)
            if (b && !b->FindMatchesAround().empty()) openingMatch = true;
    }
}

bool AutoPlayTurn(MatchManager& match, AutoPlayer player)
{
    // While pieces move or the match is not in play, this returns before any scoring or random
    // draw, so calling it each frame does not disturb the random sequence.
    if (match.m_StepType != StepType::Wait || match.m_MatchState != MatchState::Playing || match.isSwitching ||
        match.m_TouchState != TouchState::Switching)
        return false;
    return PlayAutoMove(match, player, match.Ctx().Random());
}

} // namespace m3
