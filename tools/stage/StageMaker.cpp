/*
 * Builds a complete stage record from one described stage and a seed, and hands it over only if it
 * passes the stage check and reads back from its written form unchanged. Make creates one Build,
 * and a function per word edits it in turn: the shape fixes the tiles, gaps and base layers
 * follow, then large obstacles, layers, pieces and spawn rules. The functions share the Build's
 * tile and taken maps, its random generator and its first fault, so their order decides both who
 * gets room and what a seed produces. Goals come last because some are counted from the finished
 * board.
 */
#include "StageMaker.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <optional>

#include "engine/core/Random.h"
#include "stage/RecordJson.h"
#include "stage/StageCheck.h"

namespace m3
{

namespace
{

// Board width and height. The shapes and named regions below use literal columns and rows around a
// centre of 4, so they do not follow if these change.
constexpr int kW = MatchDefine::MaxX;
constexpr int kH = MatchDefine::MaxY;
using CellSet = std::array<bool, kCellCount>;

// Cells are numbered row by row: on a nine-wide board column 4 of row 1 is 4 + 9 * 1 = 13. There
// is no range check, and x = 9 would land on the first cell of the next row. The way back is at %
// kW and at / kW.
constexpr int Index(int x, int y) { return x + kW * y; }

// The whole text has to be one number: "12a", " 12" and the empty text all give nothing, because
// from_chars must stop exactly at the end. A minus sign is accepted, so callers that need a
// positive value test for it themselves.
std::optional<int> Number(std::string_view text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

struct Fault
{
    std::string text;
};

// What the maker is building: the record, which cells are tiles, which are taken by a placed obstacle or piece.
struct Build
{
    // The record itself. Make works on it through a reference, so both see each change at once.
    Stage stage;
    // Set by Shape and reduced by WarpWord. It must be final before Make lays the base layers: a
    // hole made later would keep its full tile layer and its piece.
    CellSet tile{};
    // Keeps placements from overlapping. Warps, creators and food exits add a layer without
    // marking their cell, so a layer word may still land there; pieces stay off because they ask
    // for a cell with the base layer alone.
    CellSet taken{};
    // One generator serves the whole stage, so each draw shifts the ones after it. Adding,
    // dropping or reordering a draw changes the layout an existing seed gives.
    eng::SeededRandom random;
    // The colours in play. Make fills it after checking the number of colours, and PoolColour
    // needs it to hold at least one.
    std::vector<ColorType> pool;
    std::optional<Fault> fault;

    explicit Build(std::uint32_t seed) : random(seed) {}

    // Only the first fault is kept, since later ones are often its consequence. Nothing is thrown
    // and building goes on, so Make has to look at the fault before it answers with a stage.
    void Fail(std::string text)
    {
        if (!fault) fault = Fault{std::move(text)};
    }
    // A number of a word; a misspelt one is refused (and stands in as `fallback` until the fault is reported).
    int Int(std::string_view text, int fallback)
    {
        const auto n = Number(text);
        if (!n) Fail("'" + std::string(text) + "' is not a number");
        return n.value_or(fallback);
    }
    // A missing key quietly gives the fallback; a key with a misspelt number gives it too but
    // records a fault, and that message names the key as well as the text.
    int IntWord(const StageDescription& d, std::string_view key, int fallback)
    {
        const auto text = d.Get(key);
        if (!text) return fallback;
        const auto n = Number(*text);
        if (!n) Fail("'" + std::string(key) + "=" + *text + "' is not a number");
        return n.value_or(fallback);
    }
    // The board's own left and right edges: shapes and placements mirror about the middle of these, so that an
    // even-width board mirrors about the line between its two centre columns.
    int lo = 0;
    int hi = kW - 1;
    // With edges 1 and 6, column 2 mirrors to 1 + 6 - 2 = 5.
    [[nodiscard]] int Mirror(int x) const { return lo + hi - x; }
    // Doubling x avoids halves. With edges 1 and 6 no column satisfies 2 * x == 7, so an
    // even-width board has no middle column and everything on it comes in pairs.
    [[nodiscard]] bool Middle(int x) const { return 2 * x == lo + hi; }
    // Includes the middle column when there is one: edges 0 and 8 give columns 0 to 4, edges 1 and
    // 6 give 1 to 3.
    [[nodiscard]] bool LeftHalf(int x) const { return 2 * x <= lo + hi; }
    // Shape calls this before it punches random holes, and nothing calls it again, so mirroring
    // keeps to the outline of the shape even when holes or gaps follow.
    void FindEdges()
    {
        lo = kW - 1;
        hi = 0;
        for (int i = 0; i < kCellCount; ++i)
            if (tile[static_cast<std::size_t>(i)]) lo = std::min(lo, i % kW), hi = std::max(hi, i % kW);
        // A board without a tile leaves the starting values crossed; the full width then stands
        // in.
        if (lo > hi) lo = 0, hi = kW - 1;
    }
    std::vector<PanelData>& Layers(int cell) { return stage.panels[static_cast<std::size_t>(cell)].listinfo; }
    // Adds behind the layers already there. Once Make has laid the base layers, the first entry of
    // a cell is its base, and the tests for a plain tile count on that.
    void AddLayer(int cell, PanelType type, int defence, int value = 0, std::optional<std::string> add = {})
    {
        Layers(cell).push_back({type, defence, value, std::move(add)});
    }
    [[nodiscard]] bool HasLayer(int cell, PanelType type) const
    {
        const auto& layers = stage.panels[static_cast<std::size_t>(cell)].listinfo;
        return std::any_of(layers.begin(), layers.end(), [type](const PanelData& p) { return p.paneltype == type; });
    }
};

// ---- Shapes -----------------------------------------------------------------------------------------------------

// Every shape is mirrored left to right; `random:N` also takes N holes (in mirrored pairs) from the seed.
bool Shape(Build& b, const std::string& words)
{
    // The first part is read without a check, so this relies on SplitWords giving at least one
    // part even for an empty text.
    const std::vector<std::string> parts = SplitWords(words, ':');
    const std::string& name = parts[0];
    // Rewrites every cell, so a shape replaces the tile map as a whole instead of adding to it.
    auto set = [&](const std::function<bool(int, int)>& on)
    {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                b.tile[static_cast<std::size_t>(Index(x, y))] = on(x, y);
    };
    // Distance from column or row 4: 0 in the centre, 4 at 0 and at 8.
    auto dist = [](int v) { return v < 4 ? 4 - v : v - 4; };
    // The tests below work on these distances. For the diamond, column 0 of row 3 is 4 + 1 = 5 and
    // stays, while column 0 of row 2 is 4 + 2 = 6 and falls away.
    if (name == "full")
        set([](int, int) { return true; });
    else if (name == "rect" && parts.size() == 2)
    {
        const auto wh = SplitWords(parts[1], 'x');
        const auto w = wh.size() == 2 ? Number(wh[0]) : std::nullopt;
        const auto h = wh.size() == 2 ? Number(wh[1]) : std::nullopt;
        if (!w || !h || *w < 5 || *w > 9 || *h < 5 || *h > 9) return false;
        const int x0 = (kW - *w) / 2;
        // The spare row goes above here, while the spare column above goes to the right. On a 9 by
        // 9 board, 6x6 starts at column (9 - 6) / 2 = 1 and row (9 - 6 + 1) / 2 = 2, covering
        // columns 1 to 6 and rows 2 to 7.
        const int y0 = (kH - *h + 1) / 2;
        set([&](int x, int y) { return x >= x0 && x < x0 + *w && y >= y0 && y < y0 + *h; });
    }
    else if (name == "diamond")
        set([&](int x, int y) { return dist(x) + dist(y) <= 5; });
    else if (name == "octagon")
        set([&](int x, int y) { return dist(x) + dist(y) <= 6; });
    else if (name == "plus")
        set([&](int x, int y) { return dist(x) <= 2 || dist(y) <= 2; });
    else if (name == "hourglass")
        set([&](int x, int y) { return dist(x) <= 1 + dist(y); });
    else if (name == "ring")
        set([&](int x, int y) { return !(dist(x) <= 1 && dist(y) <= 1); });
    else if (name == "arch")
        set([&](int x, int y) { return !(dist(x) <= 1 && y >= 6); });
    else if (name == "twin")
        set([](int x, int) { return x != 4; });
    else if (name == "corners")
        set([&](int x, int y) { return !(dist(x) >= 3 && dist(y) >= 3); });
    else if (name == "windows")
        set([&](int x, int y) { return !(dist(x) == 2 && dist(y) == 2); });
    else if (name == "heart")
        set([&](int x, int y) { return y == 0 ? (dist(x) >= 1 && dist(x) <= 3) : y <= 4 || dist(x) <= 8 - y; });
    else if (name == "vase")
        set([&](int x, int y) { return y <= 1 || y >= 7 ? dist(x) <= 3 : dist(x) <= 4 - (y == 4 ? 1 : 0); });
    else if (name == "tower")
        set([&](int x, int y) { return y <= 3 ? dist(x) <= 2 : true; });
    else if (name == "bowl")
        set([&](int x, int y) { return y >= 5 ? dist(x) <= 8 - y : true; });
    else if (name == "random")
        set([](int, int) { return true; });
    else
        return false;
    // The edges must be known before the holes below, which are mirrored about them.
    b.FindEdges();
    if (name == "random" || parts.size() == 2)
    {
        // A bare "random" makes no holes, and neither does another shape that came with a
        // parameter, such as rect. A parameter of random that is not a number refuses the shape.
        const auto holes = name == "random" && parts.size() == 2 ? Number(parts[1]) : std::optional<int>{0};
        if (!holes) return false;
        // The cap on tries ends the loop when few tiles are left to remove. Running out is not a
        // fault: the board then has fewer holes than asked for.
        for (int made = 0, tries = 0; made < *holes && tries < 500; ++tries)
        {
            // Holes keep off the top row, so that every column still refills from its top.
            const int x = b.random.Range(0, 5);
            const int y = b.random.Range(1, kH);
            const int at = Index(x, y);
            if (!b.tile[static_cast<std::size_t>(at)]) continue;
            b.tile[static_cast<std::size_t>(at)] = false;
            // The outline is symmetric and holes come in pairs, so this cell was a tile as well.
            // In the middle column it is the same cell again, which is why that hole counts as
            // one.
            b.tile[static_cast<std::size_t>(Index(b.Mirror(x), y))] = false;
            made += b.Middle(x) ? 1 : 2;
        }
    }
    return true;
}

// ---- Placement --------------------------------------------------------------------------------------------------

bool InRegion(const Build& b, const std::string& where, int x, int y)
{
    // Regions are fixed rows and columns of the board, not of the shape; only "col" looks at the
    // edges. Pick asks about the left cell of a pair, and the mirrored cell comes along without a
    // test of its own.
    if (where.empty() || where == "any") return true;
    if (where == "top") return y <= 2;
    if (where == "high") return y <= 4;
    if (where == "middle") return y >= 3 && y <= 5;
    if (where == "low") return y >= 4;
    if (where == "bottom") return y >= 6;
    if (where == "center") return x >= 2 && x <= 6 && y >= 2 && y <= 6;
    if (where == "edge") return x <= 1 || x >= 7;
    // A missing number never equals y, so a malformed row matches no cell.
    if (where.size() > 3 && where.rfind("row", 0) == 0) return Number(where.substr(3)) == y;
    if (where.size() > 3 && where.rfind("col", 0) == 0)
    {
        const auto c = Number(where.substr(3));
        // Either side may be named: on a full board col1 and col7 mean the same pair. Pick walks
        // only the left half, so col7 matches there through its mirror, 0 + 8 - 7 = 1.
        return c && (x == *c || x == b.Mirror(*c));
    }
    return false;
}

// Lets Pick tell a misspelt region from one that is merely full. The names repeat those in
// InRegion, so a new region has to go into both: left out here it is refused, left out there it
// matches nothing.
bool KnownRegion(const std::string& where)
{
    static const char* const kNames[] = {"", "any", "top", "high", "middle", "low", "bottom", "center", "edge"};
    for (const char* n : kNames)
        if (where == n) return true;
    for (const char* prefix : {"row", "col"})
        if (where.size() > 3 && where.rfind(prefix, 0) == 0)
        {
            const auto n = Number(std::string_view(where).substr(3));
            return n && *n >= 0 && *n < kH;
        }
    return false;
}

// Cells chosen by hand: "@x.y+x.y..." names them (column.row, from the top left); they are taken as named, not
// mirrored. None when a name is malformed, off the board, or the cell is not free.
std::optional<std::vector<int>> ChosenCells(Build& b, const std::string& where, const std::function<bool(int)>& fits)
{
    // "@4.0+4.1" gives cells 4 and 13 on a nine-wide board. Nothing is marked as taken here; Pick
    // does that once every name has passed and the count agrees.
    std::vector<int> cells;
    for (const std::string& name : SplitWords(std::string_view(where).substr(1), '+'))
    {
        const auto xy = SplitWords(name, '.');
        const auto x = xy.size() == 2 ? Number(xy[0]) : std::nullopt;
        const auto y = xy.size() == 2 ? Number(xy[1]) : std::nullopt;
        if (!x || !y || *x < 0 || *x >= kW || *y < 0 || *y >= kH)
        {
            b.Fail("'" + name + "' in '" + where + "' is not a cell column.row");
            return std::nullopt;
        }
        const int at = Index(*x, *y);
        // The test of fits comes before its call because calling an empty std::function throws.
        // The search through the cells so far catches a tile named twice, which the taken map
        // cannot show yet.
        if (!b.tile[static_cast<std::size_t>(at)] || b.taken[static_cast<std::size_t>(at)] || (fits && !fits(at)) ||
            std::find(cells.begin(), cells.end(), at) != cells.end())
        {
            b.Fail("cell " + name + " in '" + where + "' is not a free tile");
            return std::nullopt;
        }
        cells.push_back(at);
    }
    return cells;
}

// Picks `count` free tiles of a region, in mirrored pairs; fewer when the region runs out.
std::vector<int> Pick(Build& b, int count, const std::string& where, const std::function<bool(int)>& fits = {})
{
    if (!where.empty() && where.front() == '@')
    {
        auto chosen = ChosenCells(b, where, fits);
        // The fault is already recorded. The caller may add "no room" on seeing the empty list,
        // but the first message stays.
        if (!chosen) return {};
        // Hand-picked cells must match the count exactly, where a region may be larger than its
        // count.
        if (static_cast<int>(chosen->size()) != count)
        {
            b.Fail("'" + where + "' names " + std::to_string(chosen->size()) + " cells for a count of " +
                   std::to_string(count));
            return {};
        }
        for (int at : *chosen)
            b.taken[static_cast<std::size_t>(at)] = true;
        return *chosen;
    }
    if (!KnownRegion(where))
    {
        b.Fail("'" + where + "' is not a region");
        return {};
    }
    // Candidates are kept apart by what they cost: an entry in `left` stands for itself and its
    // mirror, an entry in `middle` for one cell.
    std::vector<int> left;
    std::vector<int> middle;
    for (int y = 0; y < kH; ++y)
        for (int x = b.lo; b.LeftHalf(x); ++x)
        {
            const int at = Index(x, y);
            const int mirror = Index(b.Mirror(x), y);
            // Both cells of a pair must be free tiles and fit, or neither is offered. Cells chosen
            // by hand can leave a board uneven, so the mirror cannot be taken for granted.
            if (!b.tile[static_cast<std::size_t>(at)] || b.taken[static_cast<std::size_t>(at)] ||
                !b.tile[static_cast<std::size_t>(mirror)] || b.taken[static_cast<std::size_t>(mirror)] ||
                !InRegion(b, where, x, y) || (fits && (!fits(at) || !fits(mirror))))
                continue;
            (b.Middle(x) ? middle : left).push_back(at);
        }
    std::vector<int> picked;
    while (static_cast<int>(picked.size()) < count && (!left.empty() || !middle.empty()))
    {
        // Pairs go first, and the middle column serves when just one cell is still wanted or the
        // pairs are gone. A count of 5 takes two pairs and one middle cell. With no middle cell
        // left, an odd count ends on a whole pair and one cell over, so callers test only for too
        // few.
        const bool single = count - static_cast<int>(picked.size()) == 1 && !middle.empty();
        std::vector<int>& from = single || left.empty() ? middle : left;
        // The result indexes the list, so the upper bound of Range has to be exclusive. The loop
        // condition guarantees that the chosen list is not empty.
        const int k = b.random.Range(0, static_cast<int>(from.size()));
        const int at = from[static_cast<std::size_t>(k)];
        // Removing the entry keeps the same cell from being drawn twice, as the taken map is
        // updated only after the loop.
        from.erase(from.begin() + k);
        picked.push_back(at);
        const int x = at % kW;
        if (!b.Middle(x)) picked.push_back(Index(b.Mirror(x), at / kW));
    }
    // Marked even when fewer cells were found than asked for; the caller records a fault then, so
    // that board is not used.
    for (int at : picked)
        b.taken[static_cast<std::size_t>(at)] = true;
    return picked;
}

// ---- Words ------------------------------------------------------------------------------------------------------

ColorType PoolColour(Build& b)
{
    return b.pool[static_cast<std::size_t>(b.random.Range(0, static_cast<int>(b.pool.size())))];
}

// layer=Type:defence:count[:where]; defence "c" on a ring or cracker is a colour of the pool.
void LayerWord(Build& b, const std::string& word)
{
    const auto parts = SplitWords(word, ':');
    const auto type = parts.empty() ? std::nullopt : PanelTypeFromName(parts[0]);
    const auto count = parts.size() >= 3 ? Number(parts[2]) : std::nullopt;
    // The count is required and the region is not, so three or four parts are accepted. A type
    // name that is not known ends up here too.
    if (!type || !count || parts.size() > 4) return b.Fail("bad layer word '" + word + "'");
    const bool colour = parts[1] == "c";
    // For "c" the 0 only fills the place: each cell draws its own colour below, so one word can
    // lay several colours. The colour number is stored in the layer's defence field.
    const auto defence = colour ? std::optional<int>{0} : Number(parts[1]);
    if (!defence) return b.Fail("bad layer defence in '" + word + "'");
    const std::string where = parts.size() == 4 ? parts[3] : "any";
    const std::vector<int> cells = Pick(b, *count, where);
    if (static_cast<int>(cells.size()) < *count) return b.Fail("no room for '" + word + "'");
    for (int at : cells)
    {
        b.AddLayer(at, *type, colour ? static_cast<int>(PoolColour(b)) : *defence);
        // A fixed block fills its cell, so the random piece Make put on every tile has to go,
        // together with its colour.
        if (*type == PanelType::Fixed_Block)
        {
            b.stage.items[static_cast<std::size_t>(at)] = ItemType::None;
            b.stage.colors[static_cast<std::size_t>(at)] = ColorType::None;
        }
    }
}

bool Colourless(ItemType t)
{
    // The food test is a range and relies on the six food pieces standing next to each other in
    // ItemType.
    return t == ItemType::Donut || t == ItemType::Spiral ||
           (t >= ItemType::Misson_Food1 && t <= ItemType::Misson_Food6);
}

// piece=Kind:count[:where]
void PieceWord(Build& b, const std::string& word)
{
    const auto parts = SplitWords(word, ':');
    const auto type = parts.empty() ? std::nullopt : ItemTypeFromName(parts[0]);
    const auto count = parts.size() >= 2 ? Number(parts[1]) : std::nullopt;
    if (!type || !count || parts.size() > 3) return b.Fail("bad piece word '" + word + "'");
    const std::string where = parts.size() == 3 ? parts[2] : "any";
    // A piece stands on a plain tile: no layer that keeps pieces out or holds them.
    const auto plain = [&b](int at) { return b.stage.panels[static_cast<std::size_t>(at)].listinfo.size() == 1; };
    // Depends on the base layers being down: a plain tile has exactly one layer, so obstacles,
    // belts, warps, creators and food exits all rule a cell out.
    const std::vector<int> cells = Pick(b, *count, where, plain);
    if (static_cast<int>(cells.size()) < *count) return b.Fail("no room for '" + word + "'");
    for (int at : cells)
    {
        b.stage.items[static_cast<std::size_t>(at)] = *type;
        // The colour is written along with the piece, since a colourless piece would otherwise
        // keep the Rnd that Make gave the tile.
        b.stage.colors[static_cast<std::size_t>(at)] = Colourless(*type) ? ColorType::None : ColorType::Rnd;
    }
}

// Two specials side by side in a free row, for the combination goals: pair=KindA:KindB[:count]
void PairWord(Build& b, const std::string& word)
{
    const auto parts = SplitWords(word, ':');
    const auto a = parts.size() >= 2 ? ItemTypeFromName(parts[0]) : std::nullopt;
    const auto c = parts.size() >= 2 ? ItemTypeFromName(parts[1]) : std::nullopt;
    const int count = parts.size() >= 3 ? b.Int(parts[2], 1) : 1;
    if (!a || !c) return b.Fail("bad pair word '" + word + "'");
    for (int n = 0; n < count; ++n)
    {
        bool placed = false;
        for (int tries = 0; tries < 200 && !placed; ++tries)
        {
            // On a 9 by 9 board the left cell falls in columns 1 to 6 and the right one in 2 to 7,
            // in rows 2 to 7, so the side columns, the top two rows and the bottom row are left
            // alone. Pairs are not mirrored.
            const int x = b.random.Range(1, kW - 2);
            const int y = b.random.Range(2, kH - 1);
            const int p = Index(x, y);
            const int q = Index(x + 1, y);
            auto free = [&b](int at)
            {
                return b.tile[static_cast<std::size_t>(at)] && !b.taken[static_cast<std::size_t>(at)] &&
                       b.stage.panels[static_cast<std::size_t>(at)].listinfo.size() == 1;
            };
            if (!free(p) || !free(q)) continue;
            b.taken[static_cast<std::size_t>(p)] = b.taken[static_cast<std::size_t>(q)] = true;
            b.stage.items[static_cast<std::size_t>(p)] = *a;
            b.stage.items[static_cast<std::size_t>(q)] = *c;
            b.stage.colors[static_cast<std::size_t>(p)] = b.stage.colors[static_cast<std::size_t>(q)] = ColorType::Rnd;
            placed = true;
        }
        // Random tries stand in for a search, so a crowded board can end here. Pairs placed before
        // remain, but the fault stops the stage.
        if (!placed) return b.Fail("no room for '" + word + "'");
    }
}

// pocket=KindA:KindB: a pair of specials in each top corner, walled in below, so that the only swap they take
// is with each other (and the hint, asked for combinations, plays it).
void PocketWord(Build& b, const std::string& word)
{
    const auto parts = SplitWords(word, ':');
    const auto a = parts.size() == 2 ? ItemTypeFromName(parts[0]) : std::nullopt;
    const auto c = parts.size() == 2 ? ItemTypeFromName(parts[1]) : std::nullopt;
    if (!a || !c) return b.Fail("bad pocket word '" + word + "'");
    for (const int side : {0, 1})
    {
        // Measures x inwards from either edge, so (0, 0) is the outer corner on both sides. On a
        // full board the first kind lands in columns 0 and 8, the second in 1 and 7.
        auto at = [side, &b](int x, int y) { return Index(side == 0 ? b.lo + x : b.Mirror(b.lo + x), y); };
        const int cells[] = {at(0, 0), at(1, 0), at(0, 1), at(1, 1)};
        // All four cells must be free tiles. A diamond has none in its top corners, so a pocket is
        // refused there.
        for (int cell : cells)
            if (!b.tile[static_cast<std::size_t>(cell)] || b.taken[static_cast<std::size_t>(cell)])
                return b.Fail("no room for '" + word + "'");
        for (int cell : cells)
            b.taken[static_cast<std::size_t>(cell)] = true;
        // Only the kinds are set; the colours remain the Rnd that Make gave each tile.
        b.stage.items[static_cast<std::size_t>(at(0, 0))] = *a;
        b.stage.items[static_cast<std::size_t>(at(1, 0))] = *c;
        for (int cell : {at(0, 1), at(1, 1)})
        {
            b.AddLayer(cell, PanelType::Fixed_Block, 1);
            b.stage.items[static_cast<std::size_t>(cell)] = ItemType::None;
            b.stage.colors[static_cast<std::size_t>(cell)] = ColorType::None;
        }
    }
}

// The columns a spawn rule names: all, mid (the middle three), edges, or digits ("17" = columns 1 and 7).
Stage::ColumnSet Columns(Build& b, const std::string& which)
{
    Stage::ColumnSet cols{};
    for (int x = 0; x < kW; ++x)
    {
        bool on = false;
        if (which.empty() || which == "all")
            on = true;
        else if (which == "mid")
            on = x >= 3 && x <= 5;
        else if (which == "edges")
            on = x <= 1 || x >= 7;
        else
            on = which.find(static_cast<char>('0' + x)) != std::string::npos;
        // A column without a tile gets no spawns even when it is named. This needs
        // defaultSpawnLine filled, so spawn words must come after the base layers.
        cols[static_cast<std::size_t>(x)] = on && b.stage.defaultSpawnLine[static_cast<std::size_t>(x)];
    }
    return cols;
}

// spawn=Kind:max:interval:count[:columns]
void SpawnWord(Build& b, const std::string& word)
{
    const auto parts = SplitWords(word, ':');
    if (parts.size() < 4 || parts.size() > 5) return b.Fail("bad spawn word '" + word + "'");
    const auto max = Number(parts[1]);
    const auto interval = Number(parts[2]);
    const auto count = Number(parts[3]);
    if (!max || !interval || !count) return b.Fail("bad spawn numbers in '" + word + "'");
    const Stage::ColumnSet cols = Columns(b, parts.size() == 5 ? parts[4] : "all");
    Stage& s = b.stage;
    const std::string& k = parts[0];
    // Copies the three numbers and the columns into the fields of one kind. "Key:2:5:1:mid" sets
    // Key_MaxExist 2, Key_Interval 5, Key_SpawnCnt 1 and columns 3 to 5. A second word for the
    // same kind replaces the first.
    auto set = [&](int& mx, int& iv, int& ct, Stage::ColumnSet& line)
    {
        mx = *max;
        iv = *interval;
        ct = *count;
        line = cols;
    };
    if (k == "Spiral")
        set(s.Spiral_MaxExist, s.Spiral_Interval, s.Spiral_SpawnCnt, s.SpiralSpawnLine);
    else if (k == "Donut")
        set(s.Donut_MaxExist, s.Donut_Interval, s.Donut_SpawnCnt, s.DonutSpawnLine);
    else if (k == "TimeBomb")
        set(s.TimeBomb_MaxExist, s.TimeBomb_Interval, s.TimeBomb_SpawnCnt, s.TimeBombSpawnLine);
    else if (k == "Mystery")
        set(s.Mystery_MaxExist, s.Mystery_Interval, s.Mystery_SpawnCnt, s.MysterySpawnLine);
    else if (k == "Chameleon")
        set(s.Chameleon_MaxExist, s.Chameleon_Interval, s.Chameleon_SpawnCnt, s.ChameleonSpawnLine);
    else if (k == "Key")
        set(s.Key_MaxExist, s.Key_Interval, s.Key_SpawnCnt, s.KeySpawnLine);
    else
        b.Fail("no spawn rule for '" + k + "'");
}

// The lowest tile of each column that has one.
std::vector<int> Bottoms(const Build& b)
{
    // The cells run from the left column to the right, and the choice of bear starts takes its
    // middle from that order. A column with a hole at the bottom answers with the next tile above
    // it.
    std::vector<int> cells;
    for (int x = 0; x < kW; ++x)
        for (int y = kH - 1; y >= 0; --y)
            if (b.tile[static_cast<std::size_t>(Index(x, y))])
            {
                cells.push_back(Index(x, y));
                break;
            }
    return cells;
}

// Sorts partly by the numeric value of the kind, so renumbering MissionKind moves goals between
// families. A kind that matches nothing here counts as a plain order.
MissionType FamilyOf(MissionKind k)
{
    const int v = static_cast<int>(k);
    if (v >= 15 && v <= 29) return MissionType::OrderS;
    if (k == MissionKind::Wafer) return MissionType::Wafer;
    if (v >= 31 && v <= 36) return MissionType::Food;
    if (k == MissionKind::Bear) return MissionType::Bear;
    if (k == MissionKind::IceCream) return MissionType::IceCream;
    if (k == MissionKind::Jam) return MissionType::Jam;
    if (k == MissionKind::Stele) return MissionType::Stele;
    return MissionType::OrderN;
}

// Adds up the hits of a layer type, with negative values as 0, or just counts the layers. Three
// ice cages of defence 2 give 6.
int SumDefence(const Stage& s, PanelType type, bool countOnly)
{
    int n = 0;
    for (const Pannels& cell : s.panels)
        for (const PanelData& d : cell.listinfo)
            if (d.paneltype == type) n += countOnly ? 1 : std::max(0, d.defence);
    return n;
}

// The count the game sets for a layer goal at stage start (the file states the same number).
std::optional<int> BoardCount(const Stage& s, MissionKind k)
{
    // An empty answer means the board does not decide the count, and Make keeps the number written
    // in the goal word.
    switch (k)
    {
    case MissionKind::Bread:
        return SumDefence(s, PanelType::Bread_Block, false);
    case MissionKind::LollyCage:
        return SumDefence(s, PanelType::Lolly_Cage, false);
    case MissionKind::IceCage:
        return SumDefence(s, PanelType::Ice_Cage, false);
    case MissionKind::Cracker:
        // Crackers are counted and not summed, because their defence may hold a colour number.
        return SumDefence(s, PanelType::Cracker, true);
    case MissionKind::Bottle:
        return SumDefence(s, PanelType::Bottle_Cage, false);
    case MissionKind::S_Tree:
        return SumDefence(s, PanelType::S_Tree, false);
    case MissionKind::Wafer:
        return SumDefence(s, PanelType::Wafer_floor, false);
    case MissionKind::IceCream:
        return SumDefence(s, PanelType::IceCream_Block, false);
    case MissionKind::TimeBomb:
        // Only bombs standing on the board count; those from a spawn rule do not.
        return static_cast<int>(std::count(s.items.begin(), s.items.end(), ItemType::TimeBomb));
    case MissionKind::Stele:
    {
        // Every cell of a stele stores the index of its top left cell, so just one cell per stele
        // matches its own index. A 2 by 2 stele at 20 covers 20, 21, 29 and 30, all holding 20,
        // and adds 1.
        int origins = 0;
        for (int i = 0; i < kCellCount; ++i)
            for (const PanelData& d : s.panels[static_cast<std::size_t>(i)].listinfo)
                origins += d.paneltype == PanelType::Stele && d.value == i;
        return origins;
    }
    case MissionKind::Jam:
    {
        // Counts the tiles without jam, those the goal still has to cover. Holes have no
        // Default_Full layer and drop out.
        int n = 0;
        for (const Pannels& cell : s.panels)
        {
            const bool tile = std::any_of(cell.listinfo.begin(), cell.listinfo.end(),
                                          [](const PanelData& d) { return d.paneltype == PanelType::Default_Full; });
            const bool jam = std::any_of(cell.listinfo.begin(), cell.listinfo.end(),
                                         [](const PanelData& d) { return d.paneltype == PanelType::Jam; });
            n += tile && !jam;
        }
        return n;
    }
    default:
        return std::nullopt;
    }
}

// Lays blocks of 2 by 2 cells from cake= or jeweltree=, written count[:defence[:where]]. Without a
// defence a cake gets 3 and a jewel tree 1.
void MultiCell(Build& b, const std::string& word, bool cake)
{
    const auto parts = SplitWords(word, ':');
    const int count = b.Int(parts[0], 0);
    const int defence = parts.size() >= 2 ? b.Int(parts[1], 1) : (cake ? 3 : 1);
    const std::string where = parts.size() >= 3 ? parts[2] : "any";
    // Cells named with "@" are refused here as well, since KnownRegion does not list them.
    if (!KnownRegion(where)) return b.Fail("'" + where + "' is not a region");
    const PanelType a = cake ? PanelType::Cake_A : PanelType::JewelTree_A;
    for (int n = 0; n < count; ++n)
    {
        bool placed = false;
        for (int tries = 0; tries < 300 && !placed; ++tries)
        {
            // One block on the middle (centred on an even-width board; half a cell left of it on an odd one,
            // where a 2×2 piece cannot be centred), or two facing each other across it.
            const bool single = count % 2 == 1 && n == 0;
            // On a full board the single block starts at (0 + 8 - 1) / 2 = 3, and a paired one at
            // 0 to 2. Starting at 2 it covers columns 2 and 3 while its partner covers 5 and 6, so
            // the two cannot overlap.
            const int x = single ? (b.lo + b.hi - 1) / 2 : b.random.Range(b.lo, (b.lo + b.hi - 3) / 2 + 1);
            // Stops one row short because the block reaches down to y + 1, and leaves the top row
            // free.
            const int y = b.random.Range(1, kH - 1);
            const int cells[4] = {Index(x, y), Index(x + 1, y), Index(x, y + 1), Index(x + 1, y + 1)};
            // Only the top left cell is tested, so the rest of the block may reach past the
            // region.
            if (!InRegion(b, where, x, y)) continue;
            const bool free =
                std::all_of(std::begin(cells), std::end(cells),
                            [&b](int at)
                            { return b.tile[static_cast<std::size_t>(at)] && !b.taken[static_cast<std::size_t>(at)]; });
            const bool mirrorFree = single || std::all_of(std::begin(cells), std::end(cells),
                                                          [&b](int at)
                                                          {
                                                              const int m = Index(b.Mirror(at % kW), at / kW);
                                                              return b.tile[static_cast<std::size_t>(m)] &&
                                                                     !b.taken[static_cast<std::size_t>(m)];
                                                          });
            if (!free || !mirrorFree) continue;
            // Lays the four parts as top left, top right, bottom left, bottom right. The part
            // types must follow each other in PanelType, because each is reached by adding k to
            // the first.
            auto lay = [&](int ox)
            {
                for (int k = 0; k < 4; ++k)
                {
                    const int at = Index(ox + k % 2, y + k / 2);
                    b.taken[static_cast<std::size_t>(at)] = true;
                    b.AddLayer(at, static_cast<PanelType>(static_cast<int>(a) + k), defence);
                }
            };
            lay(x);
            if (!single)
            {
                // Mirroring x gives the right column of the partner, hence the - 1: a block at 1
                // and 2 faces one starting at 7 - 1 = 6. The partner is shifted, not flipped, so
                // its first part is again top left.
                lay(b.Mirror(x) - 1);
                // A pair uses up two of the count. For 3 the single block comes first and one pair
                // completes it, so the total is exact.
                ++n;
            }
            placed = true;
        }
        if (!placed) return b.Fail("no room for '" + word + "'");
    }
}

// stele=shape:count[:cover]: steles of one shape under cover layers of `cover` hits.
void SteleWord(Build& b, const std::string& word)
{
    const auto parts = SplitWords(word, ':');
    const int shape = b.Int(parts[0], 0);
    const int count = parts.size() >= 2 ? b.Int(parts[1], 1) : 1;
    const int cover = parts.size() >= 3 ? b.Int(parts[2], 1) : 1;
    // Width and height by shape number. Row 0 is never used, as shapes run from 1 to 5; shape 4 is
    // three wide and two high.
    static constexpr int kSize[6][2] = {{0, 0}, {2, 1}, {1, 2}, {2, 2}, {3, 2}, {2, 3}};
    if (shape < 1 || shape > 5) return b.Fail("bad stele word '" + word + "'");
    const int w = kSize[shape][0];
    const int h = kSize[shape][1];
    for (int n = 0; n < count; ++n)
    {
        bool placed = false;
        for (int tries = 0; tries < 400 && !placed; ++tries)
        {
            // The + 1 lets the stele touch the right edge: width 3 on nine columns allows x up to
            // 6. Rows start at 2, and nothing is mirrored.
            const int x = b.random.Range(0, kW - w + 1);
            const int y = b.random.Range(2, kH - h + 1);
            bool free = true;
            for (int dy = 0; dy < h; ++dy)
                for (int dx = 0; dx < w; ++dx)
                {
                    const int at = Index(x + dx, y + dy);
                    free = free && b.tile[static_cast<std::size_t>(at)] && !b.taken[static_cast<std::size_t>(at)];
                }
            if (!free) continue;
            const int origin = Index(x, y);
            for (int dy = 0; dy < h; ++dy)
                for (int dx = 0; dx < w; ++dx)
                {
                    const int at = Index(x + dx, y + dy);
                    b.taken[static_cast<std::size_t>(at)] = true;
                    // The shape number sits on the top left cell alone, the others hold 0, and all
                    // of them carry the origin. BoardCount finds one stele per origin this way.
                    b.AddLayer(at, PanelType::Stele, at == origin ? shape : 0, origin);
                    b.AddLayer(at, PanelType::Stele_Hide, cover);
                }
            placed = true;
        }
        if (!placed) return b.Fail("no room for '" + word + "'");
    }
}

// Writes the belt details as a JSON object, which travels as text in the layer's extra field.
// Nothing is escaped, so the arguments must be plain words.
std::string BeltRecord(const char* type, const char* in, const char* out, int index)
{
    return std::string("{\"Type\":\"") + type + "\",\"Dir_In\":\"" + in + "\",\"Dir_Out\":\"" + out +
           "\",\"WaropIndex\":" + std::to_string(index) + "}";
}

// belt=row:N or belt=back:N: a belt along the tiles of row N, left to right (or right to left).
void BeltWord(Build& b, const std::string& word)
{
    const auto parts = SplitWords(word, ':');
    const auto row = parts.size() == 2 ? Number(parts[1]) : std::nullopt;
    if (!row || *row < 0 || *row >= kH || (parts[0] != "row" && parts[0] != "back"))
        return b.Fail("bad belt word '" + word + "'");
    std::vector<int> cells;
    for (int x = 0; x < kW; ++x)
        if (b.tile[static_cast<std::size_t>(Index(x, *row))]) cells.push_back(Index(x, *row));
    // Three cells is the least that gives a start, a middle and an end.
    if (cells.size() < 3) return b.Fail("belt row too short in '" + word + "'");
    // Checked before the list is turned round, since it expects each cell to be one more than the
    // last.
    for (std::size_t k = 1; k < cells.size(); ++k)
        if (cells[k] != cells[k - 1] + 1) return b.Fail("belt row has a gap in '" + word + "'");
    const bool back = parts[0] == "back";
    if (back) std::reverse(cells.begin(), cells.end());
    const char* in = back ? "Right" : "Left";
    const char* out = back ? "Left" : "Right";
    for (std::size_t k = 0; k < cells.size(); ++k)
    {
        const char* type = k == 0 ? "Start" : k + 1 == cells.size() ? "End" : "Mid";
        // Every cell carries the index of the belt's first cell. After the turn that is the right
        // end: "back:4" on a full board uses 4 * 9 + 8 = 44. The pieces on the belt stay as they
        // are.
        b.AddLayer(cells[k], PanelType::ConveyerBelt, 1, 0, BeltRecord(type, in, out, cells.front()));
        b.taken[static_cast<std::size_t>(cells[k])] = true;
    }
}

void MakeHole(Build& b, int at) { b.tile[static_cast<std::size_t>(at)] = false; }

// warp=row:N: row N becomes a gap; each column's pieces pass it through a warp pair.
void WarpWord(Build& b, const std::string& word)
{
    const auto parts = SplitWords(word, ':');
    const auto row = parts.size() == 2 ? Number(parts[1]) : std::nullopt;
    // The first and last rows are refused because a gap needs a row above and one below.
    if (!row || *row < 1 || *row >= kH - 1 || parts[0] != "row") return b.Fail("bad warp word '" + word + "'");
    int pair = 0;
    for (int x = 0; x < kW; ++x)
    {
        const int above = Index(x, *row - 1);
        const int gap = Index(x, *row);
        const int below = Index(x, *row + 1);
        if (!b.tile[static_cast<std::size_t>(gap)]) continue;
        // The cell becomes a hole even when no warp can bridge it, so the row is open all the way
        // across.
        MakeHole(b, gap);
        if (!b.tile[static_cast<std::size_t>(above)] || !b.tile[static_cast<std::size_t>(below)]) continue;
        // The number, counted from 1, is stored in both ends and ties the entry to its exit.
        ++pair;
        b.AddLayer(above, PanelType::Warp_In, 1, pair);
        b.AddLayer(below, PanelType::Warp_Out, 1, pair);
    }
    if (pair == 0) b.Fail("no warp fits in '" + word + "'");
}

// gate=row:N: row N becomes spawners (Creator_Empty) that feed the part below; the part above refills from the top.
void GateWord(Build& b, const std::string& word)
{
    const auto parts = SplitWords(word, ':');
    const auto row = parts.size() == 2 ? Number(parts[1]) : std::nullopt;
    if (!row || *row < 1 || *row >= kH - 1 || parts[0] != "row") return b.Fail("bad gate word '" + word + "'");
    for (int x = 0; x < kW; ++x)
    {
        const int at = Index(x, *row);
        if (!b.tile[static_cast<std::size_t>(at)]) continue;
        // Marked so that no later placement lands on a spawner. The piece is cleared below, which
        // is why gates must come after Make has filled the tiles; earlier, that step would put a
        // piece back.
        b.taken[static_cast<std::size_t>(at)] = true;
        b.AddLayer(at, PanelType::Creator_Empty, 1);
        b.stage.items[static_cast<std::size_t>(at)] = ItemType::None;
        b.stage.colors[static_cast<std::size_t>(at)] = ColorType::None;
    }
}

// creator=Type:count: creators over top-row tiles.
void CreatorWord(Build& b, const std::string& word)
{
    const auto parts = SplitWords(word, ':');
    const auto type = parts.empty() ? std::nullopt : PanelTypeFromName(parts[0]);
    const int count = parts.size() >= 2 ? b.Int(parts[1], 1) : 2;
    // Accepts only the panel types numbered -28 to -20, so this check depends on the values in
    // PanelType.
    if (!type || static_cast<int>(*type) > -20 || static_cast<int>(*type) < -28)
        return b.Fail("bad creator word '" + word + "'");
    // The highest tile of each column, whichever row that is, so a shape with a rounded top is
    // served too.
    std::vector<int> tops;
    for (int x = 0; x < kW; ++x)
        for (int y = 0; y < kH; ++y)
            if (b.tile[static_cast<std::size_t>(Index(x, y))])
            {
                tops.push_back(Index(x, y));
                break;
            }
    // From the middle outwards, in mirrored pairs.
    std::stable_sort(tops.begin(), tops.end(),
                     [&b](int p, int q)
                     {
                         // Twice the distance from the middle, to stay in whole numbers on an
                         // even-width board. On a full board column 4 gives 0 and columns 3 and 5
                         // give 2; the stable sort keeps the left one first, so a count of 3 takes
                         // 4, 3 and 5.
                         auto d = [&b](int at) { return std::abs(2 * (at % kW) - (b.lo + b.hi)); };
                         return d(p) < d(q);
                     });
    int made = 0;
    for (int at : tops)
    {
        if (made >= count) break;
        // A second word of the same type moves on to the next columns, while different types can
        // share a tile. Running out of columns is not a fault.
        if (b.HasLayer(at, *type)) continue;
        b.AddLayer(at, *type, 1);
        ++made;
    }
}

void GravityWord(Build& b, const std::string& word)
{
    Stage& s = b.stage;
    s.isUseGravity = true;
    s.DropDirs.assign(kCellCount, std::vector<DROP_DIR>{DROP_DIR::U});
    // Pieces can now enter from the side, so every row is opened for each kind of spawn.
    for (Stage::RowSet* rows : {&s.defaultSpawnLineY, &s.foodSpawnLineY, &s.SpiralSpawnLineY, &s.DonutSpawnLineY,
                                &s.TimeBombSpawnLineY, &s.MysterySpawnLineY, &s.ChameleonSpawnLineY, &s.KeySpawnLineY})
        rows->fill(true);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
        {
            // A cell names the side it is fed from: pieces that fall left come in from the right.
            DROP_DIR d = DROP_DIR::U;
            // With "inward", column 2 gets L: it is fed from the left and its pieces slide right,
            // while column 6 gets R and slides left. The middle is column 4 here, whatever the
            // edges of the shape are.
            if (word == "left")
                d = DROP_DIR::R;
            else if (word == "right")
                d = DROP_DIR::L;
            else if (word == "up")
                d = DROP_DIR::D;
            else if (word == "split") // the left half falls down, the right half rises
                d = x < 4 ? DROP_DIR::U : x > 4 ? DROP_DIR::D : DROP_DIR::U;
            else if (word == "inward") // both halves slide toward the middle column, which falls
                d = x < 4 ? DROP_DIR::L : x > 4 ? DROP_DIR::R : DROP_DIR::U;
            else if (word != "down")
                return b.Fail("bad gravity word '" + word + "'");
            s.DropDirs[static_cast<std::size_t>(Index(x, y))] = {d};
        }
}

// Answers Unknown for an empty text and a misspelt one alike; Make tells them apart by asking
// whether the word was given.
DifficultyType Difficulty(const std::string& text)
{
    if (text == "easy") return DifficultyType::Easy;
    if (text == "normal") return DifficultyType::Normal;
    if (text == "hard") return DifficultyType::Hard;
    return DifficultyType::Unknown;
}

} // namespace

eng::Result<Stage, std::string> StageMaker::Make(const StageDescription& d, std::uint32_t seed)
{
    using R = eng::Result<Stage, std::string>;
    const std::string where = "stage " + std::to_string(d.number) + " (line " + std::to_string(d.line) + "): ";
    // seed= re-rolls this one stage's layout and leaves the rest of the set as it was.
    if (const auto own = d.Get("seed"))
    {
        const auto n = Number(*own);
        if (!n || *n < 0) return R::Fail(where + "'seed=" + *own + "' is not a number");
        seed = static_cast<std::uint32_t>(*n);
    }
    // Mixing in the stage number gives stages under one seed their own sequences, so editing one
    // does not disturb the next. The arithmetic is unsigned and wraps without harm.
    Build b(seed * 2654435761u + static_cast<std::uint32_t>(d.number));
    Stage& s = b.stage;

    if (!Shape(b, d.Get("shape").value_or("full"))) return R::Fail(where + "unknown shape");
    const int colours = b.IntWord(d, "colors", 5);
    // Checked before the loop below, which uses the number as an index into appearColor.
    if (colours < MatchDefine::AppearColorMin || colours > MatchDefine::MaxColor)
        return R::Fail(where + "colours must be 4 to 6");
    for (int c = 0; c < colours; ++c)
    {
        s.appearColor[static_cast<std::size_t>(c)] = true;
        // Colour values start at 1 and the appearColor slots at 0; the goal check further down
        // subtracts the same 1.
        b.pool.push_back(static_cast<ColorType>(c + 1));
    }
    s.limit_Move = b.IntWord(d, "moves", 25);
    s.difficultyType = Difficulty(d.Get("difficulty").value_or(""));
    if (const auto text = d.Get("difficulty"); text && s.difficultyType == DifficultyType::Unknown)
        return R::Fail(where + "'difficulty=" + *text + "' is not easy, normal or hard");
    s.JewelTreeItem = {ItemType::Line_X, ItemType::Line_Y, ItemType::Bomb, ItemType::Line_X};
    s.JewelTreeItemColor.fill(ColorType::Rnd);

    // Gaps first (they change which cells are tiles), then the belt (it needs a whole row).
    for (const std::string& w : d.All("warp"))
        WarpWord(b, w);
    if (const auto g = d.Get("gravity")) GravityWord(b, *g);

    // Gives each cell its base layer and starting piece. The base goes in front because warps have
    // already added layers to some tiles; a hole loses whatever it had.
    for (int i = 0; i < kCellCount; ++i)
    {
        const bool tile = b.tile[static_cast<std::size_t>(i)];
        if (tile)
            b.Layers(i).insert(b.Layers(i).begin(), PanelData{PanelType::Default_Full, -1, 0, std::nullopt});
        else
            b.Layers(i) = {PanelData{PanelType::Default_Empty, -1, 0, std::nullopt}};
        s.items[static_cast<std::size_t>(i)] = tile ? ItemType::Normal : ItemType::None;
        s.colors[static_cast<std::size_t>(i)] = tile ? ColorType::Rnd : ColorType::None;
        // A column spawns as soon as one of its cells is a tile. Spawn rules and food both start
        // from this line.
        s.defaultSpawnLine[static_cast<std::size_t>(i % kW)] =
            s.defaultSpawnLine[static_cast<std::size_t>(i % kW)] || tile;
    }
    // From here the order is by need for room: whole rows, then blocks, then pockets and single
    // cells. Moved later, a stele or a cake would find its space broken up by loose layers.
    for (const std::string& w : d.All("gate"))
        GateWord(b, w);
    for (const std::string& w : d.All("belt"))
        BeltWord(b, w);
    for (const std::string& w : d.All("stele"))
        SteleWord(b, w);
    for (const std::string& w : d.All("cake"))
        MultiCell(b, w, true);
    for (const std::string& w : d.All("jeweltree"))
        MultiCell(b, w, false);
    for (const std::string& w : d.All("creator"))
        CreatorWord(b, w);

    // Food: exits on the lowest tile of every column, food from every column's top.
    const std::vector<std::string> food = d.All("food");
    if (!food.empty())
    {
        s.isFoodMission = true;
        // The exits are not marked as taken, yet the extra layer keeps piece and pair words off
        // them.
        for (int at : Bottoms(b))
            b.AddLayer(at, PanelType::FoodArrive, 1);
        s.foodSpawnLine = s.defaultSpawnLine;
        const auto rule = SplitWords(d.Get("foodspawn").value_or("2:1:1"), ':');
        if (rule.size() != 3) return R::Fail(where + "foodspawn takes max:interval:count");
        s.food_MaxExist = rule.size() == 3 ? b.Int(rule[0], 2) : 2;
        s.food_Interval = rule.size() == 3 ? b.Int(rule[1], 1) : 1;
        s.food_SpawnCnt = rule.size() == 3 ? b.Int(rule[2], 1) : 1;
    }
    // Bears: starts on the bottom row (mirrored), spawning while few are out.
    if (const auto bears = d.Get("bears"))
    {
        // Written goal[:starts[:max[:interval]]], so "3" alone means three bears from up to three
        // starts, with at most 2 out and an interval of 2.
        const auto rule = SplitWords(*bears, ':');
        s.isBearMission = true;
        const int starts = rule.size() >= 2 ? b.Int(rule[1], 3) : 3;
        std::vector<int> bottom = Bottoms(b);
        std::vector<int> chosen;
        for (int k = 0; k < starts && !bottom.empty(); ++k)
        {
            // Middle first, then pairs outwards.
            const int pick = static_cast<int>(bottom.size()) / 2 + (k % 2 == 1 ? -(k + 1) / 2 : k / 2);
            // With nine columns the picks run 4, 3, 5, 2 and so on. Clamping keeps a large number
            // of starts inside the list, and the test below drops the repeats this causes.
            const int at = bottom[static_cast<std::size_t>(std::clamp(pick, 0, static_cast<int>(bottom.size()) - 1))];
            if (std::find(chosen.begin(), chosen.end(), at) == chosen.end()) chosen.push_back(at);
        }
        for (int at : chosen)
        {
            b.AddLayer(at, PanelType::JellyBearStart, 1);
            b.taken[static_cast<std::size_t>(at)] = true;
        }
        s.Bear_MaxExist = rule.size() >= 3 ? b.Int(rule[2], 2) : 2;
        s.Bear_Interval = rule.size() >= 4 ? b.Int(rule[3], 2) : 2;
        s.Bear_SpawnCnt = 1;
        // Added before the goal words are read, so on a stage with bears this is the first goal
        // and sets the stage's mission type.
        s.missionInfo.push_back({MissionType::Bear, MissionKind::Bear, b.Int(rule[0], 3)});
    }
    for (const std::string& w : d.All("pocket"))
        PocketWord(b, w);
    for (const std::string& w : d.All("layer"))
        LayerWord(b, w);
    for (const std::string& w : d.All("pair"))
        PairWord(b, w);

    // After the layers, so that a piece can tell which tiles are still plain.
    for (const std::string& w : d.All("piece"))
        PieceWord(b, w);
    for (const std::string& w : d.All("spawn"))
        SpawnWord(b, w);
    s.TimeBomb_FirstCount = b.IntWord(d, "bombcount", 15);
    s.IceCream_Interval = b.IntWord(d, "icecream", 1);
    s.IceCreamCreator_Interval = b.IntWord(d, "icecreamcreator", 1);
    if (const auto hint = d.Get("hint"))
    {
        const auto type = ItemTypeFromName(*hint);
        if (!type) return R::Fail(where + "unknown hint piece '" + *hint + "'");
        s.hintItemType = *type;
    }

    // Goals are counted from the board, so a board with a fault must not get that far.
    if (b.fault) return R::Fail(where + b.fault->text);

    // Goals, in the order given; layer goals count what the board holds, as the game does.
    for (const std::string& g : d.All("goal"))
    {
        const auto parts = SplitWords(g, ':');
        const auto kind = MissionKindFromName(parts[0]);
        if (!kind || *kind == MissionKind::None || parts.size() > 2) return R::Fail(where + "bad goal '" + g + "'");
        int count = parts.size() == 2 ? b.Int(parts[1], 0) : 0;
        if (b.fault) return R::Fail(where + b.fault->text);
        // The board wins over a written number: "Bread:5" with two blocks of defence 3 becomes 6.
        // The number can be left out for such goals.
        if (const auto board = BoardCount(s, *kind)) count = *board;
        // Refuses a layer goal whose layer is not on the board as well as an order without a
        // count.
        if (count <= 0) return R::Fail(where + "goal '" + g + "' has nothing to count");
        const int colour = static_cast<int>(*kind);
        // Kinds 1 to 6 are the colour goals, in the order of appearColor. With colors=4 a goal of
        // value 5 is refused, as that colour is not in the pool.
        if (colour >= 1 && colour <= 6 && !s.appearColor[static_cast<std::size_t>(colour - 1)])
            return R::Fail(where + "goal colour '" + g + "' is not in the pool");
        s.missionInfo.push_back({FamilyOf(*kind), *kind, count});
    }
    for (const std::string& f : food)
    {
        const auto parts = SplitWords(f, ':');
        const auto kind = MissionKindFromName(parts[0]);
        if (!kind || FamilyOf(*kind) != MissionType::Food || parts.size() != 2)
            return R::Fail(where + "bad food '" + f + "'");
        s.missionInfo.push_back({MissionType::Food, *kind, b.Int(parts[1], 1)});
    }
    if (s.missionInfo.empty()) return R::Fail(where + "no goal");
    if (s.missionInfo.size() > 4) return R::Fail(where + "more than four goals");
    // The flags are derived from the finished goal list, so they agree with it however a goal came
    // in. Steles have no flag to set.
    for (const MissionInfo& m : s.missionInfo)
    {
        switch (m.type)
        {
        case MissionType::OrderN:
            s.isOrderNMission = true;
            break;
        case MissionType::OrderS:
            s.isOrderSMission = true;
            break;
        case MissionType::Wafer:
            s.isWaferMission = true;
            break;
        case MissionType::Food:
            s.isFoodMission = true;
            break;
        case MissionType::Bear:
            s.isBearMission = true;
            break;
        case MissionType::IceCream:
            s.isIceCreamMission = true;
            break;
        case MissionType::Jam:
            s.isJamMission = true;
            break;
        case MissionType::Stele:
            break;
        }
    }
    // The first goal names the stage's type, so the order of the goal words matters. The list
    // cannot be empty at this point.
    s.missionType = s.missionInfo.front().type;

    const auto stars = SplitWords(d.Get("stars").value_or("1000:2000:3000"), ':');
    if (stars.size() != 3) return R::Fail(where + "stars takes three scores");
    s.scoreStar1 = b.Int(stars[0], 1000);
    s.scoreStar2 = b.Int(stars[1], 2000);
    s.scoreStar3 = b.Int(stars[2], 3000);

    // Catches misspelt numbers in the food counts and the star scores, which were read after the
    // earlier test.
    if (b.fault) return R::Fail(where + b.fault->text);
    if (auto fault = StageCheck::Validate(s))
        return R::Fail(where + "the stage check refuses it: " + fault->Describe());
    // What the file will say must read back as this very record.
    const auto text = RecordJson::Write(s);
    if (!text) return R::Fail(where + "the record does not write");
    auto back = RecordJson::ReadStage(*text);
    if (!back) return R::Fail(where + "the loader refuses it: " + back.Error().Describe());
    // Compares the whole record, so a value lost or altered on the way through the text refuses
    // the stage instead of passing unnoticed.
    if (!(back.Value() == s)) return R::Fail(where + "the file does not read back as written");
    return s;
}

} // namespace m3
