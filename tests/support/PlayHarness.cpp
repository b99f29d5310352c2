/*
 * Turns a text map into a stage, plays it inside a complete play scene and prints the board back
 * as text. StageFromMap splits the map into rows and tokens, and ParseToken writes each token into
 * the stage's panels, items, colours and drop directions. The constructor builds the scene around
 * the harness's own recorders and random sources; LoadStage or StartStage then hands a stage to
 * the match. After that, game time moves only through m_engine, one fixed step per frame, so a
 * test acts, steps and then looks. Many calls go through m_play.match and check it first, since it
 * is set only when the scene was built.
 */
#include "support/PlayHarness.h"

#include <algorithm>
#include <sstream>

#include "board/Board.h"
#include "board/MatchManager.h"
#include "core/Singleton.h"
#include "engine/scene/Scene.h"
#include "pieces/Item.h"

namespace test
{

using namespace m3;

// Counts exact matches of the whole clip name, repeats included.
int RecordingSound::Count(std::string_view clip) const
{
    return static_cast<int>(std::count(clips.begin(), clips.end(), clip));
}

namespace
{

// Empty parts are dropped except between newlines, so "a::b" split on ':' gives "a" and "b", while
// a blank map line stays as an empty string. An empty part at the very end is dropped for both.
std::vector<std::string> Split(std::string_view text, char sep)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : text)
    {
        if (c == sep)
        {
            if (!cur.empty() || sep == '\n') out.push_back(cur);
            cur.clear();
        }
        else
        {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

// None doubles as the answer for "not a colour letter", and ParseToken relies on that to tell a
// plain piece from other tokens.
ColorType ColourOf(char c)
{
    switch (c)
    {
    case 'R':
        return ColorType::RED;
    case 'Y':
        return ColorType::YELLOW;
    case 'G':
        return ColorType::GREEN;
    case 'B':
        return ColorType::BLUE;
    case 'P':
        return ColorType::PURPLE;
    case 'O':
        return ColorType::ORANGE;
    case '*':
        return ColorType::Rnd;
    default:
        return ColorType::None;
    }
}

// The way back from ColourOf for the six colours; Rnd and None both come out as '-', which
// ColourOf reads as None.
char LetterOf(ColorType c)
{
    switch (c)
    {
    case ColorType::RED:
        return 'R';
    case ColorType::YELLOW:
        return 'Y';
    case ColorType::GREEN:
        return 'G';
    case ColorType::BLUE:
        return 'B';
    case ColorType::PURPLE:
        return 'P';
    case ColorType::ORANGE:
        return 'O';
    default:
        return '-';
    }
}

// Reads one token: a piece part, then any number of {panel:value:defence} and [directions] groups.
// The cell's layer list must be empty on entry, because layers are only added here. The piece part
// can't be left out: a panel on a cell without a piece is written with a leading ".", as a bare
// "{" group fails the check below.
void ParseToken(const std::string& token, int index, Stage& stage)
{
    auto& layers = stage.panels[static_cast<std::size_t>(index)].listinfo;
    // With no bracket this is npos, so the substr takes the whole token and the group loop never
    // runs.
    std::size_t end = token.find_first_of("{[");
    const std::string piece = token.substr(0, end);
    bool tile = true;
    if (piece == "#")
        layers.push_back({PanelType::Fixed_Block, 0, 0, std::nullopt});
    else if (piece == "_")
    {
        tile = false;
        layers.push_back({PanelType::Default_Empty, -1, 0, std::nullopt});
    }
    else if (piece.size() == 1 && ColourOf(piece[0]) != ColorType::None)
    {
        stage.items[static_cast<std::size_t>(index)] = ItemType::Normal;
        stage.colors[static_cast<std::size_t>(index)] = ColourOf(piece[0]);
    }
    else if (const auto colon = piece.find(':'); colon != std::string::npos)
    {
        const auto kind = ItemTypeFromName(piece.substr(0, colon));
        EXPECT_TRUE(kind.has_value()) << "unknown piece kind in map token " << token;
        stage.items[static_cast<std::size_t>(index)] = kind.value_or(ItemType::Normal);
        // With nothing after the colon this reads the string's terminating null character, which
        // gives ColorType::None.
        stage.colors[static_cast<std::size_t>(index)] = ColourOf(piece[colon + 1]);
    }
    else
    {
        EXPECT_TRUE(piece == ".") << "unknown map token " << token;
    }
    // The tile goes in front of whatever the piece part added, so "#" ends as Default_Full,
    // Fixed_Block, and bracketed panels follow in the order written. Only "_" gets no tile.
    if (tile) layers.insert(layers.begin(), PanelData{PanelType::Default_Full, -1, 0, std::nullopt});
    while (end != std::string::npos && end < token.size())
    {
        const char open = token[end];
        const std::size_t close = token.find(open == '{' ? '}' : ']', end);
        // An unclosed group runs to the end of the token, and the loop then stops.
        const std::string inner = token.substr(end + 1, close - end - 1);
        if (open == '{')
        {
            const auto parts = Split(inner, ':');
            const auto type = PanelTypeFromName(parts.empty() ? "" : parts[0]);
            EXPECT_TRUE(type.has_value()) << "unknown panel type in map token " << token;
            // Value is 1 and defence 0 unless given: {name} keeps both, {name:3} sets value 3,
            // {name:3:2} also sets defence 2. An unknown name fails the test but still adds a
            // Fixed_Block, so parsing can go on.
            PanelData d{type.value_or(PanelType::Fixed_Block), 1, 0, std::nullopt};
            if (parts.size() > 1) d.value = std::stoi(parts[1]);
            if (parts.size() > 2) d.defence = std::stoi(parts[2]);
            layers.push_back(d);
        }
        else
        {
            std::vector<DROP_DIR> dirs;
            for (char c : inner)
                dirs.push_back(c == 'U'   ? DROP_DIR::U
                               : c == 'D' ? DROP_DIR::D
                               : c == 'L' ? DROP_DIR::L
                               : c == 'R' ? DROP_DIR::R
                                          : DROP_DIR::List);
            // Replaces the default {U} rather than adding to it: "[LR]" leaves just L and R.
            // Letters other than U, D, L and R become DROP_DIR::List.
            stage.DropDirs[static_cast<std::size_t>(index)] = dirs;
        }
        end = close == std::string::npos ? close : close + 1;
    }
}

} // namespace

// Cells the map doesn't mention stay Default_Empty with no piece, so a short map gives a small
// board in the top rows and left columns.
Stage StageFromMap(std::string_view map)
{
    Stage stage;
    stage.isUseGravity = true; // the map's own fall sides; cells without one are fed from above
    stage.DropDirs.assign(kCellCount, std::vector<DROP_DIR>{DROP_DIR::U});
    for (int i = 0; i < kCellCount; ++i)
        stage.panels[static_cast<std::size_t>(i)].listinfo = {{PanelType::Default_Empty, -1, 0, std::nullopt}};
    stage.items.fill(ItemType::None);
    stage.colors.fill(ColorType::None);
    stage.appearColor = {true, true, true, true, false, false};
    stage.defaultSpawnLine.fill(true);
    stage.defaultSpawnLineY.fill(false);
    stage.defaultSpawnLineY[0] = true;
    stage.limit_Move = 20;
    stage.isOrderNMission = true; // a goal far away: a map stage neither clears nor fails by itself
    stage.missionInfo = {{MissionType::OrderN, MissionKind::Red, 999}};
    int y = 0;
    for (const std::string& line : Split(map, '\n'))
    {
        std::istringstream row(line);
        std::string token;
        int x = 0;
        bool any = false;
        while (row >> token)
        {
            // Tokens past the ninth column or row are ignored. The index runs row by row: x 3, y 2
            // is cell 21.
            if (x < 9 && y < 9)
            {
                const int index = x + 9 * y;
                // Takes out the Default_Empty filled in above, which would otherwise stay beneath
                // the token's own layers.
                stage.panels[static_cast<std::size_t>(index)].listinfo.clear();
                ParseToken(token, index, stage);
            }
            ++x;
            any = true;
        }
        // Lines without tokens don't use up a row, so a raw string may open with a newline or hold
        // blank lines.
        if (any) ++y;
    }
    return stage;
}

PlayHarness::PlayHarness(HarnessOptions options) : m_seeded(options.seed)
{
    m_options.templates = std::string(M3_SOURCE_DIR) + "/assets/templates";
    // The cast gives both branches a common pointer type. Both sources are members, so the pointer
    // stays good as long as the harness lives.
    m_options.random = options.scripted ? static_cast<eng::IRandom*>(&m_scripted) : &m_seeded;
    m_options.ui = &m_ui;
    m_options.sound = &m_sound;
    m_options.services = &m_services;
    m_options.pointer = &m_engine.Pointer();
    auto built = BuildPlayScene(m_engine.GetScene(), m_options);
    EXPECT_TRUE(built.Ok()) << (built.Ok() ? std::string() : built.Error());
    if (built.Ok()) m_play = built.Value();
}

PlayHarness::~PlayHarness() = default;

// The match reports to the recording windows only from this call on, so call it before the action
// whose windows a test wants to see.
RecordingWindows& PlayHarness::UseWindows()
{
    if (m_play.match) m_play.match->m_windows = &m_windows;
    return m_windows;
}

// Sets the stage up without starting the game, then allows 10 frames for regenRunning to drop. Use
// StartStage when the test needs the match to reach its waiting step.
bool PlayHarness::LoadStage(const Stage& stage)
{
    if (!m_play.match) return false;
    if (!m_play.match->SetUpStage(stage)) return false;
    const bool done = RunUntil([&] { return !m_play.match->regenRunning; }, 10);
    EXPECT_TRUE(done);
    return done;
}

bool PlayHarness::StartStage(const Stage& stage, int maxFrames)
{
    if (!m_play.match || !m_play.match->StartGame(stage)) return false;
    const auto ready = RunUntil([&] { return InWait(); }, maxFrames);
    EXPECT_TRUE(ready);
    return static_cast<bool>(ready);
}

// The step alone isn't enough: the match must also be in play with no swap under way.
bool PlayHarness::InWait() const
{
    const MatchManager* mm = m_play.match;
    return mm && mm->m_MatchState == MatchState::Playing && mm->m_StepType == StepType::Wait && !mm->isSwitching;
}

// Calls the match directly, without pointer events, and runs no frame; the caller steps
// afterwards. ItemAt gives null when there is no match, so the check on both pieces also covers
// m_play.match.
void PlayHarness::Swap(int ax, int ay, int bx, int by)
{
    Item* a = ItemAt(ax, ay);
    Item* b = ItemAt(bx, by);
    EXPECT_TRUE(a && b) << "no piece to swap at (" << ax << "," << ay << ") or (" << bx << "," << by << ")";
    if (a && b) m_play.match->Switching(a, b);
}

void PlayHarness::Step(int frames)
{
    for (int i = 0; i < frames; ++i)
        m_engine.Step(eng::kFrameDt);
}

::testing::AssertionResult PlayHarness::RunUntil(const std::function<bool()>& pred, int maxFrames)
{
    // The condition is tested before the first step and again after the last, so one that already
    // holds costs no frame, and a limit of 10 means up to 11 tests and 10 steps.
    for (int i = 0; i <= maxFrames; ++i)
    {
        if (pred()) return ::testing::AssertionSuccess();
        if (i < maxFrames) m_engine.Step(eng::kFrameDt);
    }
    return ::testing::AssertionFailure() << "still not there after " << maxFrames << " frames; board:\n" << DumpBoard();
}

Board* PlayHarness::Cell(int x, int y) { return m_play.match ? m_play.match->GetBoard(x, y) : nullptr; }

Item* PlayHarness::ItemAt(int x, int y)
{
    Board* b = Cell(x, y);
    return b ? b->GetItem() : nullptr;
}

namespace
{
// Drops z, since pointer events take a 2D point. The cell must exist: unlike Swap, Press, MoveTo
// and Release don't check for null.
eng::Vec2 WorldOf(Board* b)
{
    const eng::Vec3 p = b->GetBoardPos();
    return {p.x, p.y};
}
} // namespace

void PlayHarness::PressWorld(eng::Vec2 world)
{
    // Queued before the step so that the event is waiting when the frame runs.
    m_engine.QueuePointer(eng::PointerPhase::Down, {world, world});
    Step();
}
void PlayHarness::MoveWorld(eng::Vec2 world)
{
    m_engine.QueuePointer(eng::PointerPhase::Move, {world, world});
    Step();
}
void PlayHarness::ReleaseWorld(eng::Vec2 world)
{
    m_engine.QueuePointer(eng::PointerPhase::Up, {world, world});
    Step();
}
void PlayHarness::Press(int x, int y) { PressWorld(WorldOf(Cell(x, y))); }
void PlayHarness::MoveTo(int x, int y) { MoveWorld(WorldOf(Cell(x, y))); }
void PlayHarness::Release(int x, int y) { ReleaseWorld(WorldOf(Cell(x, y))); }

// Prints nine rows in nearly the map's notation: "R" for a normal red piece, kind and colour
// letter for others, "?" where there is no cell. A piece hides the panels of its cell, and fall
// directions aren't shown, so the text can't rebuild the full stage.
std::string PlayHarness::DumpBoard()
{
    std::ostringstream out;
    for (int y = 0; y < 9; ++y)
    {
        for (int x = 0; x < 9; ++x)
        {
            Board* b = Cell(x, y);
            std::string token;
            if (!b)
                token = "?";
            else if (const Item* i = b->GetItem())
                token = i->m_ItemType == ItemType::Normal
                            ? std::string(1, LetterOf(i->m_Color))
                            : std::string(ItemTypeName(i->m_ItemType)) + ":" + LetterOf(i->m_Color);
            else if (b->IsEmptyPanel())
                token = "_";
            else if (b->IsPanelFixed())
                token = "#";
            else
                token = ".";
            // An apostrophe marks a cell still in motion or being worked on, such as "R'", which
            // helps when RunUntil times out.
            if (b && (b->IsDropAnim || b->IsItemBrusting || b->PanelBrustingCount > 0 || b->IsMatchingCheck))
                token += "'";
            out << token << (x < 8 ? " " : "");
        }
        out << "\n";
    }
    if (m_play.match)
        out << "step " << StepTypeName(m_play.match->m_StepType) << ", state "
            << MatchStateName(m_play.match->m_MatchState) << "\n";
    return out.str();
}

} // namespace test
