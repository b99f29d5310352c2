// m3_stages: makes the world map's stage files from the stage list, measures them with the goal-aware players
// and sets their star scores and difficulty labels from what the play reached.
#include "CurvePlot.h"
#include "StageDescription.h"
#include "StageKinds.h"
#include "StageMaker.h"
#include "StagePlayer.h"
#include "StageStars.h"

#include "stage/FileWrite.h"
#include "stage/RecordJson.h"

#include <CLI/CLI.hpp>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using m3::AutoPlayer;
using m3::PlayOutcome;

// One autoplayed run to make: which stage (by its place in the list of made stages), who plays, which seed, and
// the move limit to play it with.
struct Task
{
    std::size_t stage = 0;
    AutoPlayer who = AutoPlayer::Casual;
    std::uint32_t seed = 1;
    // Replaces the record's own limit for this run, which lets tuning play far past the limit a
    // stage has now.
    int moves = 0;
};

// Plays the tasks in `jobs` worker processes (the play scene binds one global context, so runs cannot share a
// process at the same time) and answers the outcomes in task order.
std::vector<PlayOutcome> RunAll(const std::vector<m3::Stage>& stages, const std::vector<int>& numbers,
                                const std::vector<Task>& tasks, int jobs)
{
    // Sized up front so that results can land by task index in whatever order they arrive. A task
    // whose result is never read keeps the default outcome and so counts as not cleared.
    std::vector<PlayOutcome> out(tasks.size());
    jobs = std::clamp(jobs, 1, 6);
    // A forked child inherits a copy of unwritten stdout text and would print it a second time
    // when its stream is reopened, so the buffer is emptied first.
    std::fflush(stdout);
    std::vector<pid_t> children;
    std::vector<int> reads;
    for (int w = 0; w < jobs; ++w)
    {
        int fds[2];
        if (pipe(fds) != 0) break;
        const pid_t pid = fork();
        if (pid == 0)
        {
            close(fds[0]);
            // The game's own log lines would bury the table: a worker's go nowhere.
            (void)std::freopen("/dev/null", "w", stdout);
            (void)std::freopen("/dev/null", "w", stderr);
            // The parent's process id and the worker index keep folders apart, both between
            // workers and between two runs of the tool at once. They must not share one, since
            // Play deletes and rewrites the contents for each run.
            const fs::path scratch =
                fs::temp_directory_path() / ("m3-stages-" + std::to_string(getppid()) + "-" + std::to_string(w));
            const m3::StagePlayer player(scratch);
            FILE* to = fdopen(fds[1], "w");
            // Workers deal the tasks out by stride, with no queue to share: with 3 jobs, worker 1
            // plays tasks 1, 4, 7 and so on. The seeds of one slow stage are thereby spread over
            // the workers.
            for (std::size_t k = static_cast<std::size_t>(w); k < tasks.size(); k += static_cast<std::size_t>(jobs))
            {
                m3::Stage stage = stages[tasks[k].stage];
                stage.limit_Move = tasks[k].moves;
                const PlayOutcome r = player.Play(stage, numbers[tasks[k].stage], tasks[k].seed, tasks[k].who);
                // One text line per run, led by the task index because lines from different
                // workers arrive interleaved. The field order must match the extraction in the
                // parent's read loop below. openingMatch and board are not sent, so they keep
                // their defaults in the answer.
                std::fprintf(to, "%zu %d %d %d %d %d %lld %d\n", k, r.started, r.ended, r.cleared, r.movesLeft,
                             r.movesPlayed, static_cast<long long>(r.score), r.frames);
            }
            // Closing flushes the lines still buffered; _exit below does not flush stdio, so they
            // would be lost without it.
            std::fclose(to);
            std::error_code ec;
            fs::remove_all(scratch, ec);
            // Leaves without running the exit handlers and static destructors the child inherited
            // from the parent.
            _exit(0);
        }
        // The parent must drop its write end before the next fork. If it or a later child still
        // held it, the pipe would not report end of file when its worker finishes, and the read
        // loop would wait forever.
        close(fds[1]);
        if (pid < 0)
        {
            close(fds[0]);
            break;
        }
        children.push_back(pid);
        reads.push_back(fds[0]);
    }
    // Holds the unfinished tail of each pipe's text, since a read can stop in the middle of a
    // line; the rest is appended by a later read before the line is parsed.
    std::vector<std::string> pending(reads.size());
    std::size_t open = reads.size();
    while (open > 0)
    {
        // Rebuilt each round in the order of reads, so index i means the same worker in polls,
        // reads and pending. A finished pipe stays in its place as -1, which poll skips.
        std::vector<pollfd> polls;
        for (int fd : reads)
            polls.push_back({fd, POLLIN, 0});
        if (poll(polls.data(), polls.size(), -1) < 0) break;
        for (std::size_t i = 0; i < polls.size(); ++i)
        {
            // A hang-up without data must be let through as well: the read then returns 0, and
            // that is what retires the pipe and lets the loop end.
            if (reads[i] < 0 || !(polls[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            const ssize_t n = read(reads[i], buffer, sizeof buffer);
            if (n <= 0)
            {
                close(reads[i]);
                reads[i] = -1;
                --open;
                continue;
            }
            pending[i].append(buffer, static_cast<std::size_t>(n));
            std::size_t eol;
            while ((eol = pending[i].find('\n')) != std::string::npos)
            {
                std::istringstream line(pending[i].substr(0, eol));
                pending[i].erase(0, eol + 1);
                std::size_t k = 0;
                PlayOutcome r;
                long long score = 0;
                line >> k >> r.started >> r.ended >> r.cleared >> r.movesLeft >> r.movesPlayed >> score >> r.frames;
                r.score = score;
                if (k < out.size()) out[k] = r;
            }
        }
    }
    // Waiting comes after the pipes are drained. The other way round, a worker blocked on a full
    // pipe would never exit and the parent would never read.
    for (pid_t pid : children)
        waitpid(pid, nullptr, 0);
    return out;
}

// One row of the measured table. The pointer refers into the parsed list held by main, so a row
// must not outlive it; the index leads to the made stage with its limit and star scores.
struct Measured
{
    const m3::StageDescription* d = nullptr;
    std::size_t stage = 0;
    m3::PlayerFigures casual;
    m3::PlayerFigures expert;
    m3::PlayerFigures random;
};

std::string Attempts(double a)
{
    // Padded to the same five characters as the number format, so the columns stay aligned.
    if (std::isinf(a)) return "  inf";
    char text[16];
    std::snprintf(text, sizeof text, "%5.1f", a);
    return text;
}

// Sets `moves=N` on a stage's line of the list text (adding the word when the line has none).
void SetMovesOnLine(std::vector<std::string>& lines, int line, int moves)
{
    // Line numbers count from 1, the vector from 0. The pattern wants a line start or white space
    // before the word, so a longer word ending in moves= is left alone, and $1 puts that space
    // back: "a moves=20 b" with 25 becomes "a moves=25 b".
    std::string& text = lines[static_cast<std::size_t>(line - 1)];
    static const std::regex kMoves(R"((^|\s)moves=\d+)");
    if (std::regex_search(text, kMoves))
        text = std::regex_replace(text, kMoves, "$1moves=" + std::to_string(moves),
                                  std::regex_constants::format_first_only);
    else
        text += " moves=" + std::to_string(moves);
}

} // namespace

// Reads the list and makes the stages in range, then goes through the requested steps in order:
// measure, report, write, kinds. Measuring comes before writing because it puts the star scores
// into the stages that are then written. Tuning is a path of its own that rewrites the list and
// returns, so the other steps do not run with it. A failure on a single stage or output is counted
// and the work goes on; the exit code is 1 if there was one.
int main(int argc, char** argv)
{
    CLI::App app{"Makes assets/Data/Stage/N.json from the stage list and measures them by autoplay"};
    std::string list = M3_SOURCE_DIR "/tools/stage/stages.txt";
    std::string assets = M3_SOURCE_DIR "/assets";
    std::string report;
    int from = 1;
    int to = 300;
    int seeds = 30;
    int jobs = 6;
    bool measure = false;
    bool write = false;
    bool kinds = false;
    bool tune = false;
    bool verbose = false;
    app.add_option("--list", list, "the stage list");
    app.add_option("--assets", assets, "asset folder (stages go to Data/Stage/)");
    app.add_option("--from", from, "first stage");
    app.add_option("--to", to, "last stage");
    app.add_option("--seeds", seeds, "seeds 1..N each player plays each stage with")->check(CLI::Range(1, 1000));
    app.add_option("--jobs", jobs, "worker processes (at most 6)")->check(CLI::Range(1, 6));
    app.add_flag("--measure", measure,
                 "play each stage with the casual, expert and random players and print the figures");
    app.add_flag("--write", write, "write the stage files (measured: with the measured stars and difficulty)");
    app.add_option("--report", report, "with --measure: folder for measure.txt and the curve PNGs");
    app.add_flag("--tune", tune, "set each stage's moves= in the list so that the casual player meets its target=");
    app.add_flag("--verbose", verbose, "with --measure: print every run");
    app.add_flag("--kinds", kinds, "print the first stage that uses each piece, panel, goal and board kind");
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& e)
    {
        // CLI11 also throws for --help, so exit prints either the help or the error and gives the
        // matching code.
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

    int failures = 0;
    std::vector<m3::Stage> stages;
    std::vector<const m3::StageDescription*> made;
    std::map<std::string, int> firstUse;
    std::vector<std::pair<int, std::set<std::string>>> kindsByStage;
    for (const m3::StageDescription& d : *descriptions)
    {
        if (d.number < from || d.number > to) continue;
        // The making seed is fixed at 1 and has nothing to do with the play seeds that --seeds
        // counts.
        auto stage = m3::StageMaker::Make(d, 1);
        if (!stage)
        {
            std::fprintf(stderr, "%s\n", stage.Error().c_str());
            ++failures;
            continue;
        }
        kindsByStage.emplace_back(d.number, m3::KindsOf(stage.Value()));
        // emplace keeps an entry that is already there, so each kind stays with the first stage in
        // list order that uses it.
        for (const std::string& k : kindsByStage.back().second)
            firstUse.emplace(k, d.number);
        stages.push_back(stage.Value());
        // stages, made and numbers share one index, which Task and Measured also use. A refused
        // stage is left out of all three, so that index is not the stage number. The pointers stay
        // valid because descriptions is const and lives to the end of main.
        made.push_back(&d);
    }
    std::vector<int> numbers;
    for (const m3::StageDescription* d : made)
        numbers.push_back(d->number);

    if (tune)
    {
        // With the same seed a run plays the same moves whatever its limit, so one long run per seed tells the
        // move each seed meets the goals on; the limit is the one that lets the wanted share of seeds through.
        std::vector<Task> tasks;
        // Stages without target= get no tasks and keep their line as it is. The trial limit is
        // three times the present one but at least 60: a limit of 15 plays with 60, one of 25 with
        // 75.
        for (std::size_t k = 0; k < stages.size(); ++k)
            if (made[k]->Get("target"))
                for (int seed = 1; seed <= seeds; ++seed)
                    tasks.push_back({k, AutoPlayer::Casual, static_cast<std::uint32_t>(seed),
                                     std::max(60, stages[k].limit_Move * 3)});
        const std::vector<PlayOutcome> runs = RunAll(stages, numbers, tasks, jobs);
        std::vector<std::string> lines = m3::SplitWords(text.str(), '\n');
        std::map<std::size_t, std::vector<int>> used;
        // Limit minus moves left is the move the goals were met on: 75 - 52 = 23. A failed run
        // gets 1 << 20, which sorts behind every real count.
        for (std::size_t t = 0; t < tasks.size(); ++t)
            used[tasks[t].stage].push_back(runs[t].cleared ? tasks[t].moves - runs[t].movesLeft : 1 << 20);
        for (auto& [k, moves] : used)
        {
            const double target = std::stod(*made[k]->Get("target"));
            std::sort(moves.begin(), moves.end());
            // The number of seeds that must clear: 30 seeds at target 4 give 7.5, so 8. The small
            // subtraction stops a rounding error from lifting an exact quotient, such as 30 / 2.5
            // = 12, to the next number. A target below 1 is treated as 1, which asks for all
            // seeds, and a very large one still asks for one.
            const int need = std::clamp(static_cast<int>(std::ceil(seeds / std::max(1.0, target) - 1e-9)), 1, seeds);
            // The counts are sorted, so with need = 8 the eighth smallest is the lowest limit
            // under which eight seeds get through.
            const int limit = moves[static_cast<std::size_t>(need - 1)];
            if (limit >= 1 << 20)
            {
                std::printf("%4d  target %.1f: too few seeds clear even with %d moves; moves left as they are\n",
                            made[k]->number, target, std::max(60, stages[k].limit_Move * 3));
                continue;
            }
            std::printf("%4d  target %5.1f  moves %3d -> %3d\n", made[k]->number, target, stages[k].limit_Move, limit);
            SetMovesOnLine(lines, made[k]->line, limit);
        }
        std::string joined;
        // Newlines go between the lines and not after the last, so joining adds no line at the end
        // of the list.
        for (std::size_t i = 0; i < lines.size(); ++i)
            joined += lines[i] + (i + 1 < lines.size() ? "\n" : "");
        if (!m3::WriteWholeFile(list, joined)) ++failures;
        return failures == 0 ? 0 : 1;
    }

    std::vector<Measured> rows;
    // Sized even without --measure, with an empty run list for each stage. Tasks are later sorted
    // into them by stage index.
    std::vector<std::vector<PlayOutcome>> casualRuns(stages.size());
    std::vector<std::vector<PlayOutcome>> expertRuns(stages.size());
    if (measure)
    {
        std::vector<Task> tasks;
        for (std::size_t k = 0; k < stages.size(); ++k)
            for (AutoPlayer who : {AutoPlayer::Casual, AutoPlayer::Expert, AutoPlayer::Random})
                for (int seed = 1; seed <= seeds; ++seed)
                    tasks.push_back({k, who, static_cast<std::uint32_t>(seed), stages[k].limit_Move});
        const std::vector<PlayOutcome> runs = RunAll(stages, numbers, tasks, jobs);
        std::vector<std::vector<PlayOutcome>> randomRuns(stages.size());
        for (std::size_t t = 0; t < tasks.size(); ++t)
        {
            auto& into = tasks[t].who == AutoPlayer::Casual   ? casualRuns
                         : tasks[t].who == AutoPlayer::Expert ? expertRuns
                                                              : randomRuns;
            into[tasks[t].stage].push_back(runs[t]);
            if (verbose)
                std::printf(
                    "%4d %-6s seed %3u: %s, moves left %d, played %d, score %lld, frames %d\n",
                    made[tasks[t].stage]->number, std::string(m3::AutoPlayerName(tasks[t].who)).c_str(), tasks[t].seed,
                    runs[t].cleared ? "cleared"
                    : runs[t].ended ? "failed"
                                    : "unended",
                    runs[t].movesLeft, runs[t].movesPlayed, static_cast<long long>(runs[t].score), runs[t].frames);
        }
        for (std::size_t k = 0; k < stages.size(); ++k)
        {
            Measured m;
            m.d = made[k];
            m.stage = k;
            m.casual = m3::PlayerFigures::FromRuns(casualRuns[k]);
            m.expert = m3::PlayerFigures::FromRuns(expertRuns[k]);
            m.random = m3::PlayerFigures::FromRuns(randomRuns[k]);
            // Changes the stage in place, and must come before the table below, which prints the
            // star scores from the stage and not from the row. A difficulty= word in the list
            // keeps its label.
            m3::SetMeasured(stages[k], casualRuns[k], expertRuns[k], made[k]->Get("difficulty").has_value());
            rows.push_back(m);
        }
    }

    std::ostringstream table;
    if (measure)
    {
        table << "# " << seeds << " seeds per player; attempts = expected attempts per clear (runs / clears);\n"
              << "# best5 = mean moves left over the best 5 % of runs; random = share of seeds random swaps clear\n";
        table << "stage arc                  pos moves | casual clear attempts best5 | expert clear attempts best5 "
                 "median | random | stars\n";
        for (const Measured& m : rows)
        {
            const m3::Stage& s = stages[m.stage];
            char line[400];
            std::snprintf(line, sizeof line,
                          "%5d %-20s %2d/%-2d %3d | %5.0f %% %s %5.1f | %5.0f %% %s %5.1f %5.1f | %4.0f %% | %lld %lld "
                          "%lld\n",
                          m.d->number, m.d->arc.c_str(), m.d->arcIndex, m.d->arcLength, s.limit_Move,
                          100 * m.casual.ClearRate(), Attempts(m.casual.ExpectedAttempts()).c_str(),
                          m.casual.bestMovesLeft, 100 * m.expert.ClearRate(),
                          Attempts(m.expert.ExpectedAttempts()).c_str(), m.expert.bestMovesLeft,
                          m.expert.medianMovesLeft, 100 * m.random.ClearRate(), static_cast<long long>(s.scoreStar1),
                          static_cast<long long>(s.scoreStar2), static_cast<long long>(s.scoreStar3));
            table << line;
        }
        // Per arc: where it starts, what it brings, and its opening, typical and hardest figures.
        table << "\narc                  stages   new                  | casual: open  mean   end   max | expert: mean "
                 "  max | random wins\n";
        for (std::size_t k = 0; k < rows.size();)
        {
            // An arc is a stretch of neighbouring rows with the same name, end being one past its
            // last. The grouping relies on list order: an arc split by another one would get two
            // lines.
            std::size_t end = k;
            while (end < rows.size() && rows[end].d->arc == rows[k].d->arc)
                ++end;
            double sumC = 0, maxC = 0, sumE = 0, maxE = 0;
            int randomWins = 0;
            for (std::size_t i = k; i < end; ++i)
            {
                // Capped at 40 because one stage without clears is infinite and would make the
                // whole mean infinite: 2, 4 and infinity average to 46 / 3 = 15.3.
                const double c = std::min(40.0, rows[i].casual.ExpectedAttempts());
                const double e = std::min(40.0, rows[i].expert.ExpectedAttempts());
                sumC += c, sumE += e, maxC = std::max(maxC, c), maxE = std::max(maxE, e);
                // Adds 1 for a stage the random player cleared on every seed, not for each single
                // clear.
                randomWins += rows[i].random.cleared == rows[i].random.runs;
            }
            const double n = static_cast<double>(end - k);
            char line[300];
            std::snprintf(line, sizeof line,
                          "%-20s %3d-%-3d  %-20s |        %5.1f %5.1f %5.1f %5.1f |       %5.1f %5.1f | %d\n",
                          rows[k].d->arc.c_str(), rows[k].d->number, rows[end - 1].d->number,
                          rows[k].d->arcNew.empty() ? "-" : rows[k].d->arcNew.c_str(),
                          std::min(40.0, rows[k].casual.ExpectedAttempts()), sumC / n,
                          std::min(40.0, rows[end - 1].casual.ExpectedAttempts()), maxC, sumE / n, maxE, randomWins);
            table << line;
            k = end;
        }
        // What the plan asks of every stage, checked.
        table << "\nplan checks\n";
        int faults = 0;
        for (const Measured& m : rows)
        {
            const bool opening = m.d->arcIndex == 1;
            // The first stage of an arc is exempt from both checks, and stages up to 20 from this
            // one.
            if (!opening && m.d->number > 20 && m.random.cleared == m.random.runs)
                table << "  stage " << m.d->number << ": random swaps clear it on every seed\n", ++faults;
            // Doubling the median avoids halving the limit: with 20 moves, a median of 11 is
            // reported and 10 is not. An expert without clears has median 0 and is never reported
            // here. The findings only go into the table and leave the exit code alone.
            if (!opening && m.expert.medianMovesLeft * 2 > stages[m.stage].limit_Move)
                table << "  stage " << m.d->number << ": the expert clears it with more than half its moves left\n",
                    ++faults;
        }
        table << "  " << faults << " stage(s) off the plan\n";
        std::fputs(table.str().c_str(), stdout);
    }

    if (measure && !report.empty())
    {
        if (!m3::WriteWholeFile(fs::path(report) / "measure.txt", table.str())) ++failures;
        // Pairs each file name with a pointer to the matching member of Measured, so one loop
        // draws both curves. The attempts go in uncapped here, so a stage without clears passes
        // infinity to the plot.
        for (const auto& [name, pick] :
             {std::pair{"casual", &Measured::casual}, std::pair{"expert", &Measured::expert}})
        {
            std::vector<m3::CurvePoint> points;
            for (const Measured& m : rows)
                points.push_back({m.d->number, (m.*pick).ExpectedAttempts(), m.d->arcIndex == 1});
            const fs::path png = fs::path(report) / (std::string("curve-") + name + ".png");
            if (!m3::WriteCurvePng(points, png, error))
            {
                std::fprintf(stderr, "%s: %s\n", png.string().c_str(), error.c_str());
                ++failures;
            }
        }
    }

    if (write)
        for (std::size_t k = 0; k < stages.size(); ++k)
        {
            m3::Stage& stage = stages[k];
            const fs::path file = fs::path(assets) / "Data" / "Stage" / (std::to_string(made[k]->number) + ".json");
            if (!measure)
            {
                // Unmeasured, a stage keeps the star scores and label its file already has.
                std::ifstream current(file, std::ios::binary);
                std::stringstream old;
                old << current.rdbuf();
                // When the present file does not read as a stage, as on the first write of a new
                // one, the record keeps the values it was made with.
                if (auto shipped = m3::RecordJson::ReadStage(old.str()))
                {
                    stage.scoreStar1 = shipped.Value().scoreStar1;
                    stage.scoreStar2 = shipped.Value().scoreStar2;
                    stage.scoreStar3 = shipped.Value().scoreStar3;
                    if (!made[k]->Get("difficulty")) stage.difficultyType = shipped.Value().difficultyType;
                }
            }
            // Made and checked above; the measure only changes numbers, so the check still holds.
            const auto json = m3::RecordJson::Write(stage);
            // Reads the text back before touching the disk, which also covers the scores taken
            // over from the old file. A refused stage leaves its file as it was, and the next
            // stage is still tried.
            if (!json || !m3::RecordJson::ReadStage(*json))
            {
                std::fprintf(stderr, "stage %d: the stage check refuses it, not written\n", made[k]->number);
                ++failures;
                continue;
            }
            if (!m3::WriteWholeFile(file, *json + "\n")) ++failures;
        }

    if (kinds)
    {
        std::printf("\nfirst stage using each kind\n");
        // firstUse is ordered by kind, so the pairs are turned round to sort by stage number first
        // and by name within a stage.
        std::vector<std::pair<int, std::string>> byStage;
        for (const auto& [k, n] : firstUse)
            byStage.emplace_back(n, k);
        std::sort(byStage.begin(), byStage.end());
        for (const auto& [n, k] : byStage)
            std::printf("%-34s %d\n", k.c_str(), n);
        std::printf("\nkinds unseen for more than %d stages once they came in\n", m3::kMaxUnseen);
        // The last made stage is the end of the range looked at, or 0 when none was made; --from
        // and --to therefore narrow this report too.
        const auto gaps = m3::UnseenGaps(kindsByStage, numbers.empty() ? 0 : numbers.back(), m3::kMaxUnseen);
        for (const m3::KindGap& g : gaps)
            std::printf("  %s: not used on stages %d to %d\n", g.kind.c_str(), g.from, g.to);
        std::printf("  %zu gap(s)\n", gaps.size());
    }
    return failures == 0 ? 0 : 1;
}
