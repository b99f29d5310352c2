// The machine side of a run: the save store as the game finds it on disk, and the end of the game on a signal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "StoredConsent.h"
#include "app/App.h"
#include "app/Options.h"
#include "app/Platform.h"
#include "app/SavedTerms.h"
#include "core/GameData.h"
#include "core/SceneContext.h"
#include "core/SecurityPlayerPrefs.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/storage/SqliteKeyValueStore.h"
#include "engine/ui/UiContext.h"
#include "services/LocalShellServices.h"

namespace
{

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int RunHeadless(const fs::path& data, int frames)
{
    m3::Options o;
    o.headless = true;
    o.frames = frames;
    o.dataDir = data.string();
    return m3::RunApp(o);
}

// The save record as the game reads it back from the data folder.
std::optional<m3::GameData> StoredGameData(const fs::path& data)
{
    auto store = eng::SqliteKeyValueStore::Open(data / "m3.db", "game");
    const eng::Settings settings = eng::Settings::Load(M3_SOURCE_DIR "/assets/config/settings.json");
    const auto secrets = m3::SecurityPlayerPrefs::Secrets::FromSettings(settings);
    if (!store || !secrets) return std::nullopt;
    m3::SecurityPlayerPrefs prefs(*store, *secrets);
    return m3::GameData::LoadData(prefs);
}

std::vector<fs::path> Aside(const fs::path& data, const std::string& kind)
{
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(data))
    {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("m3.db." + kind + "-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            out.push_back(entry.path());
    }
    return out;
}

// Runs the built game in a process of its own: args after the program, stderr into log, prepare run in the child
// just before the game starts. The child's wait status.
int SpawnGame(std::vector<std::string> args, const fs::path& log, const std::function<void()>& prepare)
{
    args.insert(args.begin(), M3_GAME_BINARY);
    const pid_t child = fork();
    if (child == 0)
    {
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        if (fd >= 0) dup2(fd, STDERR_FILENO);
        prepare();
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return status;
}

// Every scene's context carries this machine's services and the given providers, and each scene gets its own.
TEST(Platform, ASceneContextCarriesTheMachinesServices)
{
    const fs::path dir = fs::path(testing::TempDir()) / ("m3-platform-context-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    m3::Options o;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    const auto platform = m3::Platform::Create(o);
    ASSERT_TRUE(platform);
    m3::LocalShellServices services;
    eng::UiContext ui{platform->renderer.get(), platform->text.get(), &platform->random};
    eng::Scene scene;
    const auto context = platform->ContextFor(scene, &services, &ui);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->scene, &scene);
    EXPECT_EQ(context->renderer, platform->renderer.get());
    EXPECT_EQ(context->text, platform->text.get());
    EXPECT_EQ(context->audio, platform->audio.get());
    EXPECT_EQ(context->clips, platform->clips.get());
    EXPECT_EQ(context->resources, &platform->resources);
    EXPECT_EQ(context->prefs, platform->prefs.get());
    EXPECT_EQ(context->services, &services);
    EXPECT_EQ(context->random, &platform->random);
    EXPECT_EQ(context->ui, &ui);
    eng::Scene next;
    const auto other = platform->ContextFor(next, &services, &ui);
    EXPECT_NE(other.get(), context.get());
    EXPECT_EQ(other->scene, &next);
    fs::remove_all(dir);
}

TEST(Platform, ADamagedStoreIsKeptAsideAndTheStartSaysSoInOneLine)
{
    const fs::path dir = fs::path(testing::TempDir()) / ("m3-platform-damaged-" + std::to_string(getpid()));
    fs::remove_all(dir);
    ASSERT_EQ(RunHeadless(dir, 300), 0);
    ASSERT_TRUE(StoredGameData(dir).has_value());

    // The page that holds the saves gets an impossible page type.
    std::string bytes = ReadText(dir / "m3.db");
    const std::size_t page =
        (static_cast<std::size_t>(static_cast<unsigned char>(bytes[16])) << 8) | static_cast<unsigned char>(bytes[17]);
    ASSERT_GE(bytes.size(), 2 * page);
    bytes[page] = 0x00;
    std::ofstream(dir / "m3.db", std::ios::binary | std::ios::trunc) << bytes;

    std::vector<std::string> lines;
    {
        eng::ScopedLogSink sink(
            [&](eng::LogLevel level, std::string_view, std::string_view message)
            {
                if (level != eng::LogLevel::Log) lines.emplace_back(message);
            });
        ASSERT_EQ(RunHeadless(dir, 300), 0);
    }
    const auto kept = Aside(dir, "damaged");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadText(kept[0]), bytes);
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    ASSERT_EQ(lines.size(), 1u) << all;
    EXPECT_NE(lines[0].find(kept[0].string()), std::string::npos) << lines[0];
    // The run went on with defaults in a fresh store, and saved them there.
    EXPECT_TRUE(StoredGameData(dir).has_value());
    fs::remove_all(dir);
}

TEST(Platform, WithNoStorePossibleTheGamePlaysFromMemoryAndSaysSoOnce)
{
    const fs::path dir = fs::path(testing::TempDir()) / ("m3-platform-nostore-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "plain-file") << "not a folder";

    std::vector<std::string> lines;
    {
        eng::ScopedLogSink sink(
            [&](eng::LogLevel level, std::string_view, std::string_view message)
            {
                if (level != eng::LogLevel::Log) lines.emplace_back(message);
            });
        EXPECT_EQ(RunHeadless(dir / "plain-file" / "data", 120), 0);
    }
    int said = 0;
    for (const std::string& line : lines)
        said += line.find("plays from memory") != std::string::npos;
    EXPECT_EQ(said, 1);
    EXPECT_EQ(ReadText(dir / "plain-file"), "not a folder");
    fs::remove_all(dir);
}

constexpr int kCannotRunAsOther = 77;

// The saves of earlier runs in a folder the game may not write: shown, and said once that saves will fail.
TEST(Platform, AReadOnlyDataFolderIsStillReadAndSaysOnceThatSavesWillFail)
{
    const fs::path dir = fs::path(testing::TempDir()) / ("m3-platform-readonly-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "out");
    m3::test::AcceptTerms(dir / "data");
    ASSERT_TRUE(m3::test::StoreAcceptedConsent(dir / "data")); // start-up goes on past the consent form
    ASSERT_EQ(RunHeadless(dir / "data", 300), 0);              // the first start plays stage 1 and saves
    const std::string before = ReadText(dir / "data" / "m3.db");
    // The saves are readable by their owner only: when the tests run as root, "nobody" below is made their owner,
    // who may read them but not write the folder.
    if (geteuid() == 0)
    {
        for (const fs::path& p : {dir / "data", dir / "data" / "m3.db"})
        {
            ASSERT_EQ(chown(p.c_str(), 65534, 65534), 0) << p;
        }
    }
    fs::permissions(dir / "data", fs::perms(0555));
    fs::permissions(dir / "out", fs::perms(0777));
    const std::string dump = (dir / "out" / "dump.json").string();

    // As "nobody" when the tests run as root, who may write anything.
    const int status = SpawnGame(
        {"--headless", "--data-dir", (dir / "data").string(), "--frames", "300", "--dump-state", dump},
        dir / "out" / "log.txt",
        []
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
            // A checkout in a folder only its owner may enter cannot run as anyone else.
            if (access(M3_GAME_BINARY, X_OK) != 0 || access(M3_SOURCE_DIR "/assets/config/settings.json", R_OK) != 0)
                _exit(kCannotRunAsOther);
        });
    fs::permissions(dir / "data", fs::perms::owner_all, fs::perm_options::add);
    if (status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == kCannotRunAsOther)
        GTEST_SKIP() << "the game cannot be run as another user from " << M3_GAME_BINARY;
    const std::string log = ReadText(dir / "out" / "log.txt");
    ASSERT_TRUE(status != -1 && WIFEXITED(status)) << log;
    EXPECT_EQ(WEXITSTATUS(status), 0) << log;
    const nlohmann::json state = nlohmann::json::parse(ReadText(dump), nullptr, false);
    ASSERT_TRUE(state.is_object()) << log;
    EXPECT_EQ(state.value("state", ""), "WorldMap"); // not a first start: the save was read
    std::size_t said = 0;
    for (std::size_t at = log.find("saves will fail"); at != std::string::npos;
         at = log.find("saves will fail", at + 1))
        ++said;
    EXPECT_EQ(said, 1u) << log;
    EXPECT_EQ(ReadText(dir / "data" / "m3.db"), before);
    fs::remove_all(dir);
}

// --- quit signals ------------------------------------------------------------------------------------------------

struct QuitCase
{
    const char* name;
    int signal;
    const char* signalName;
    bool headless;
    int frames; // a cap that a run which ignored the signal would reach
};

class QuitSignal : public ::testing::TestWithParam<QuitCase>
{
};

// The built game in its own process. The signal is raised in the child before the game starts and kept blocked,
// so it is pending when the game takes over: no race with the game's start, and no sleep in the test.
TEST_P(QuitSignal, EndsTheGameInOrderWithItsQuitSave)
{
    const QuitCase& c = GetParam();
    const fs::path dir =
        fs::path(testing::TempDir()) / ("m3-quit-" + std::string(c.name) + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string data = (dir / "data").string();
    const std::string dump = (dir / "dump.json").string();
    const std::string frames = std::to_string(c.frames);
    std::vector<std::string> args{"--data-dir", data, "--dump-state", dump, "--stage", "1", "--frames", frames};
    if (c.headless) args.emplace_back("--headless");

    const int status = SpawnGame(args, dir / "log.txt",
                                 [&]
                                 {
                                     signal(c.signal, SIG_DFL); // an ignored SIGINT would stay ignored, rightly
                                     sigset_t set;
                                     sigemptyset(&set);
                                     sigaddset(&set, c.signal);
                                     sigprocmask(SIG_BLOCK, &set, nullptr);
                                     raise(c.signal);
                                 });
    const std::string log = ReadText(dir / "log.txt");
    ASSERT_TRUE(status != -1 && WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << log;
    EXPECT_EQ(WEXITSTATUS(status), 0) << log;
    EXPECT_NE(log.find(std::string(c.signalName) + ": quitting"), std::string::npos) << log;

    // It stopped at the signal, not at the frame cap, and ran its end: the state dump, the quit save, the store
    // closed (a closed store folds its write-ahead log away).
    const nlohmann::json state = nlohmann::json::parse(ReadText(dump), nullptr, false);
    ASSERT_TRUE(state.is_object()) << log;
    EXPECT_LT(state.value("frames", c.frames), c.frames);
    EXPECT_FALSE(fs::exists(dir / "data" / "m3.db-wal"));
    EXPECT_TRUE(StoredGameData(dir / "data").has_value());
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal,
                         ::testing::Values(QuitCase{"term_headless", SIGTERM, "SIGTERM", true, 3000},
                                           QuitCase{"int_headless", SIGINT, "SIGINT", true, 3000},
                                           QuitCase{"hup_headless", SIGHUP, "SIGHUP", true, 3000},
                                           QuitCase{"term_windowed", SIGTERM, "SIGTERM", false, 600}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
