/*
 * Declares the command line with CLI11 and lets the parser write straight into the caller's
 * Options. An option that is not given leaves its field alone, so the defaults are the ones
 * Options starts with. An empty result means carry on; a number means stop with that exit code.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

namespace m3
{

std::optional<int> ParseOptions(int argc, char** argv, Options& out)
{
    CLI::App app{"m3: a match-3 puzzle game"};
    app.add_flag("--headless", out.headless, "No window or sound; fixed 1/60 s frames");
    // The handle is kept because the value alone cannot tell an explicit "--seed 1" from the
    // default of 1.
    auto* seed = app.add_option("--seed", out.seed, "Seed of the random source");
    app.add_option("--data-dir", out.dataDir, "Folder for saves (default: $XDG_DATA_HOME/m3)");
    app.add_option("--assets", out.assetsDir, "Folder of plain resources searched before the packed ones");
    // Zero is refused here, while --frames below accepts it.
    app.add_option("--stage", out.stage, "Start in this stage")->check(CLI::PositiveNumber);
    app.add_option("--frames", out.frames, "Quit after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--script", out.script, "Input events by frame or by board cell");
    app.add_flag("--autoplay", out.autoplay, "Play the hinted move whenever the game waits for input");
    app.add_option("--player", out.player, "Who --autoplay plays as: hint, casual, expert or random")
        ->check(CLI::IsMember({"hint", "casual", "expert", "random"}));
    app.add_flag("--until-end", out.untilEnd, "Quit once the stage started with --stage is cleared or failed");
    app.add_flag("--ui-gallery", out.uiGallery, "Show every UI widget");
    app.add_flag("--demo", out.demo, "Show the engine demo scene (sprites, text, particles, sound)");
    app.add_option("--screenshot", out.screenshot, "Write the last frame as PNG");
    app.add_flag("--editor", out.editor, "Open the level editor (with --stage: on that stage)");
    app.add_option("--editor-out", out.editorOut, "Folder the editor saves stages into (default: <data dir>/editor)");
    app.add_option("--dump-state", out.dumpState, "Write the game state as JSON at exit");
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& e)
    {
        // --help arrives here as well, since CLI11 reports it by throwing; exit prints the help or
        // the error and gives 0 for help.
        return app.exit(e);
    }
    out.seedGiven = seed->count() > 0;
    return std::nullopt;
}

} // namespace m3
