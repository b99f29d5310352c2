// m3_soundmaker --recipes DIR --out DIR [--force]: makes the game's WAV clips from their recipes.
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

#include "SoundBuild.h"

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    fs::path recipes, out;
    bool force = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        if (arg == "--force")
            force = true;
        else if (arg == "--recipes" && i + 1 < argc)
            recipes = argv[++i];
        else if (arg == "--out" && i + 1 < argc)
            out = argv[++i];
        else
        {
            std::cerr << "usage: m3_soundmaker --recipes DIR --out DIR [--force]\n";
            return 2;
        }
    }
    if (recipes.empty() || out.empty())
    {
        std::cerr << "usage: m3_soundmaker --recipes DIR --out DIR [--force]\n";
        return 2;
    }

    // A newer synth remakes every clip, not only those whose recipe changed.
    std::error_code ec;
    fs::file_time_type toolTime = fs::file_time_type::min();
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) toolTime = fs::last_write_time(self, ec);
    if (ec) toolTime = fs::file_time_type::max(); // unknown: remake everything rather than keep stale clips

    const m3::SoundBuildReport report = m3::SoundBuild::BuildFolder(recipes, out, toolTime, force);
    for (const std::string& e : report.errors)
        std::cerr << "m3_soundmaker: " << e << "\n";
    std::cout << "m3_soundmaker: " << report.built << " made, " << report.upToDate << " up to date";
    if (!report.errors.empty()) std::cout << ", " << report.errors.size() << " failed";
    std::cout << "\n";
    return report.errors.empty() ? 0 : 1;
}
