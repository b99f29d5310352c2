// m3_stages: makes the world map's stage files from the stage list, measures them by autoplay and sets their
// star scores from what the play reached.
#include "StageDescription.h"
#include "StageMaker.h"
#include "StagePlayer.h"
#include "StageStars.h"

#include "stage/FileWrite.h"
#include "stage/RecordJson.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// One stage's line in the measure table, kept after printing because the block summary at the end
// adds the rows up again.
struct Row
{
    int number = 0;
    int cleared = 0;
    int runs = 0;
    double movesLeft = 0; // mean over the cleared runs
    int moves = 0;
    std::int64_t stars[3] = {};
};

// The kinds a stage uses: its pieces, its layers and its goals, by name.
std::set<std::string> KindsOf(const m3::Stage& s)
{
    // A set, so a kind met in many cells counts once. The prefixes keep a piece, a panel and a
    // goal of the same name apart.
    std::set<std::string> kinds;
    for (m3::ItemType t : s.items)
        if (t != m3::ItemType::None) kinds.insert("piece " + std::string(m3::ItemTypeName(t)));
    for (const m3::Pannels& cell : s.panels)
        for (const m3::PanelData& d : cell.listinfo)
            kinds.insert("panel " + std::string(m3::PanelTypeName(d.paneltype)));
    for (const m3::MissionInfo& m : s.missionInfo)
        kinds.insert("goal " + std::string(m3::MissionKindName(m.kind)));
    // Pieces that come in by spawning may not stand in the item list at the start, so a count
    // above zero also marks the kind as used. The names must match what ItemTypeName gives, or one
    // piece would show up as two kinds.
    auto spawns = [&](int count, const char* name)
    {
        if (count > 0) kinds.insert(std::string("piece ") + name);
    };
    spawns(s.Spiral_SpawnCnt, "Spiral");
    spawns(s.Donut_SpawnCnt, "Donut");
    spawns(s.TimeBomb_SpawnCnt, "TimeBomb");
    spawns(s.Mystery_SpawnCnt, "Mystery");
    spawns(s.Chameleon_SpawnCnt, "Chameleon");
    spawns(s.Key_SpawnCnt, "Key");
    spawns(s.Bear_SpawnCnt, "JellyBear");
    if (s.isUseGravity) kinds.insert("board gravity");
    return kinds;
}

} // namespace

// Reads the whole list first, then takes each stage in range through making, optional measuring
// and optional writing before the next one starts. A stage that fails is counted and skipped, so
// the others still get done, and the summaries come last.
int main(int argc, char** argv)
{
    CLI::App app{"Makes assets/Data/Stage/N.json from the stage list and measures them by autoplay"};
    // M3_SOURCE_DIR has to be a string literal from the build, since it is joined to the path at
    // compile time.
    std::string list = M3_SOURCE_DIR "/tools/stage/stages.txt";
    std::string assets = M3_SOURCE_DIR "/assets";
    int from = 1;
    int to = 300;
    int seeds = 10;
    bool measure = false;
    bool write = false;
    bool kinds = false;
    bool verbose = false;
    app.add_option("--list", list, "the stage list");
    app.add_option("--assets", assets, "asset folder (stages go to Data/Stage/)");
    app.add_option("--from", from, "first stage");
    app.add_option("--to", to, "last stage");
    app.add_option("--seeds", seeds, "seeds 1..N to autoplay each stage with");
    app.add_flag("--measure", measure, "autoplay each stage, print the table and set the star scores");
    app.add_flag("--write", write, "write the stage files");
    app.add_flag("--verbose", verbose, "print every run");
    app.add_flag("--kinds", kinds, "print the first stage that uses each piece, panel and goal kind");
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& e)
    {
        // CLI11 also reports --help by throwing, so exit prints the right text and gives zero for
        // help and nonzero for real errors.
        return app.exit(e);
    }

    std::ifstream in(list, std::ios::binary);
    if (!in)
    {
        std::fprintf(stderr, "cannot read %s\n", list.c_str());
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto descriptions = m3::StageDescription::ParseList(text.str(), error);
    if (!descriptions)
    {
        std::fprintf(stderr, "%s: %s\n", list.c_str(), error.c_str());
        return 1;
    }

    const m3::StagePlayer player{fs::path(assets)};
    std::vector<Row> rows;
    std::map<std::string, int> firstUse;
    int failures = 0;
    for (const m3::StageDescription& d : *descriptions)
    {
        if (d.number < from || d.number > to) continue;
        // The layout seed is fixed at 1 and has nothing to do with --seeds, which only varies the
        // autoplay, so all runs of a stage play the same board description.
        auto made = m3::StageMaker::Make(d, 1);
        if (!made)
        {
            std::fprintf(stderr, "%s\n", made.Error().c_str());
            ++failures;
            continue;
        }
        m3::Stage stage = made.Value();
        // emplace keeps the entry already there, so the number shown is the first in list order
        // within --from and --to, among stages that could be made.
        for (const std::string& k : KindsOf(stage))
            firstUse.emplace(k, d.number);
        if (measure)
        {
            Row row;
            row.number = d.number;
            row.moves = stage.limit_Move;
            std::vector<m3::PlayOutcome> runs;
            for (int seed = 1; seed <= seeds; ++seed)
            {
                // The board dump is only asked for when verbose, as it is printed below just for
                // runs that did not clear.
                const m3::PlayOutcome r = player.Play(stage, static_cast<std::uint32_t>(seed), verbose);
                runs.push_back(r);
                if (verbose)
                    std::printf(
                        "      seed %d: started %d opening match %d ended %d cleared %d moves played %d left %d "
                        "score %lld frames %d\n",
                        seed, r.started, r.openingMatch, r.ended, r.cleared, r.movesPlayed, r.movesLeft,
                        static_cast<long long>(r.score), r.frames);
                if (verbose && !r.cleared) std::printf("%s\n", r.board.c_str());
                ++row.runs;
                if (r.cleared)
                {
                    ++row.cleared;
                    row.movesLeft += r.movesLeft;
                }
            }
            // Up to here movesLeft is a sum: two clears with 4 and 6 moves left give 10 / 2 = 5.
            // With no clear it stays 0.
            if (row.cleared > 0) row.movesLeft /= row.cleared;
            // With --seeds 0 there are no runs, and FromRuns falls back to a single score of 1000,
            // which gives stars at 600, 1000 and 1050.
            const m3::StarScores stars = m3::StarScores::FromRuns(runs);
            stage.scoreStar1 = stars.star1;
            stage.scoreStar2 = stars.star2;
            stage.scoreStar3 = stars.star3;
            row.stars[0] = stars.star1;
            row.stars[1] = stars.star2;
            row.stars[2] = stars.star3;
            std::printf("%4d  clear %2d/%-2d  moves %3d  left %5.1f  stars %6lld %6lld %6lld\n", row.number,
                        row.cleared, row.runs, row.moves, row.movesLeft, static_cast<long long>(row.stars[0]),
                        static_cast<long long>(row.stars[1]), static_cast<long long>(row.stars[2]));
            // Measuring is slow, so each row is pushed out at once, even when the output goes to a
            // pipe or file.
            std::fflush(stdout);
            rows.push_back(row);
        }
        const fs::path file = fs::path(assets) / "Data" / "Stage" / (std::to_string(d.number) + ".json");
        // Skipped when measuring, or the old scores would replace the ones just set. If the
        // present file does not read as a stage, the scores from the maker stay. This must run
        // before the write below, which replaces the file.
        if (write && !measure)
        {
            // Unmeasured, a stage keeps the star scores its file already has.
            std::ifstream current(file, std::ios::binary);
            std::stringstream old;
            old << current.rdbuf();
            if (auto shipped = m3::RecordJson::ReadStage(old.str()))
            {
                stage.scoreStar1 = shipped.Value().scoreStar1;
                stage.scoreStar2 = shipped.Value().scoreStar2;
                stage.scoreStar3 = shipped.Value().scoreStar3;
            }
        }
        if (write)
        {
            // Made and checked above; the stars only change numbers, so the check still holds.
            const auto json = m3::RecordJson::Write(stage);
            // The text is read back before the file is touched, so a refused stage leaves the file
            // on disk as it was.
            if (!json || !m3::RecordJson::ReadStage(*json))
            {
                std::fprintf(stderr, "stage %d: the stage check refuses it, not written\n", d.number);
                ++failures;
                continue;
            }
            if (!m3::WriteWholeFile(file, *json + "\n")) ++failures;
        }
    }
    if (measure && !rows.empty())
    {
        std::printf("\nblock      clear rate  mean moves left\n");
        // Blocks count rows, not stage numbers: 60 rows make blocks of 25, 25 and 10, and stages
        // skipped by --from or by a failure shift the edges.
        for (std::size_t start = 0; start < rows.size(); start += 25)
        {
            int cleared = 0;
            int runs = 0;
            double left = 0;
            int withClear = 0;
            const std::size_t end = std::min(rows.size(), start + 25);
            for (std::size_t k = start; k < end; ++k)
            {
                cleared += rows[k].cleared;
                runs += rows[k].runs;
                if (rows[k].cleared > 0)
                {
                    left += rows[k].movesLeft;
                    ++withClear;
                }
            }
            // The clear rate is over all runs, but the moves left are a mean of stage means, and
            // stages without a clear stay out of it. Stages at 10/10 with 6 left and 0/10 print
            // 50.0 % and 6.0. The max keeps the division defined when there were no runs.
            std::printf("%3d-%-3d    %5.1f %%     %5.1f\n", rows[start].number, rows[end - 1].number,
                        100.0 * cleared / std::max(1, runs), withClear ? left / withClear : 0.0);
        }
    }
    if (kinds)
    {
        std::printf("\nfirst stage using each kind\n");
        for (const auto& [k, n] : firstUse)
            std::printf("%-34s %d\n", k.c_str(), n);
    }
    // A stage that could not be made, checked or written turns the exit code to 1; a stage that
    // autoplay never clears does not.
    return failures == 0 ? 0 : 1;
}
