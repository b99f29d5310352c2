// m3_pack: packs the assets the game loads zipped (Data/, Table/) into the build's data folder.
#include "ContentPacker.h"

#include "engine/platform/Settings.h"
#include "engine/resources/ArchivePassword.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv)
{
    CLI::App app{"Packs Data/ and Table/ of the assets into password-protected zip archives"};
    std::string assets;
    std::string out;
    std::string settingsFile;
    app.add_option("--assets", assets, "asset folder (holds Data/ and Table/)")->required();
    app.add_option("--out", out, "output folder (the build's data folder)")->required();
    app.add_option("--settings", settingsFile, "settings file with the archive password")->required();
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& e)
    {
        return app.exit(e);
    }

    const eng::Settings settings = eng::Settings::Load(settingsFile);
    m3::PackOptions options;
    options.assetsDir = assets;
    options.outDir = out;
    options.password = eng::ArchivePasswordFromSetting(settings.GetOr("zipCode", ""));
    // A new password (or any settings change) must reach every archive, not only the ones whose source changed.
    std::error_code ec;
    const auto settingsChangedAt = std::filesystem::last_write_time(settingsFile, ec);
    if (!ec) options.rebuildOlderThan = settingsChangedAt;

    auto report = m3::PackContent(options);
    if (!report.Ok()) return 1;
    std::printf("m3_pack: %d written, %d up to date, %d removed\n", report->written, report->upToDate, report->removed);
    return 0;
}
