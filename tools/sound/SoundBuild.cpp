/*
 * Turns a folder of JSON recipes into WAV files, redoing just those that are out of date.
 * BuildFolder lists and sorts the recipes, asks NeedsRebuild about each unless forced, and passes
 * the text of a stale one through Make, which parses, renders and encodes it in memory. A recipe
 * that fails adds a line to the report and the loop goes on, while a folder that can't be read or
 * created ends the run at once.
 */
#include "SoundBuild.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "SoundRecipe.h"
#include "SoundSynth.h"
#include "WavEncoder.h"

namespace m3
{
namespace fs = std::filesystem;

std::optional<std::string> SoundBuild::Make(std::string name, std::string_view json, std::string& error)
{
    SoundRecipeParse parsed = ParseSoundRecipe(std::move(name), json);
    if (!parsed.recipe)
    {
        error = parsed.error;
        return std::nullopt;
    }
    const std::vector<float> samples = SoundSynth::Render(*parsed.recipe);
    // An empty render counts as silence too, since none_of is true for an empty range; a length
    // that rounds to zero samples ends up here.
    if (std::none_of(samples.begin(), samples.end(), [](float x) { return x != 0.0f; }))
    {
        error = "the recipe renders silence";
        return std::nullopt;
    }
    return WavEncoder::EncodeMono16(samples, parsed.recipe->rate);
}

// A missing output makes last_write_time fail, which reads as stale. Equal times count as up to
// date, and a toolTime of file_time_type::max() makes an ordinary WAV stale whatever its recipe's
// age.
bool SoundBuild::NeedsRebuild(const fs::path& recipe, const fs::path& output, fs::file_time_type toolTime)
{
    std::error_code ec;
    const fs::file_time_type outTime = fs::last_write_time(output, ec);
    if (ec) return true;
    const fs::file_time_type inTime = fs::last_write_time(recipe, ec);
    if (ec) return true;
    return outTime < std::max(inTime, toolTime);
}

SoundBuildReport SoundBuild::BuildFolder(const fs::path& recipeDir, const fs::path& outDir, fs::file_time_type toolTime,
                                         bool force)
{
    SoundBuildReport report;
    std::error_code ec;
    std::vector<fs::path> recipes;
    for (fs::directory_iterator it(recipeDir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") recipes.push_back(it->path());
    // Checked after the loop, so a listing that breaks off midway builds nothing rather than part
    // of the folder.
    if (ec)
    {
        report.errors.push_back(recipeDir.string() + ": cannot read the folder (" + ec.message() + ")");
        return report;
    }
    std::sort(recipes.begin(), recipes.end()); // stable order of messages
    fs::create_directories(outDir, ec);
    if (ec)
    {
        report.errors.push_back(outDir.string() + ": cannot create the folder (" + ec.message() + ")");
        return report;
    }

    for (const fs::path& recipe : recipes)
    {
        const std::string name = recipe.stem().string();
        const fs::path output = outDir / (name + ".wav");
        if (!force && !NeedsRebuild(recipe, output, toolTime))
        {
            ++report.upToDate;
            continue;
        }
        std::ifstream in(recipe, std::ios::binary);
        const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        const std::optional<std::string> wav = Make(name, json, error);
        if (!wav)
        {
            report.errors.push_back(recipe.string() + ": " + error);
            continue;
        }
        // Write beside and rename, so an interrupted build never leaves half a WAV that looks up to date.
        const fs::path partial = outDir / (name + ".wav.partial");
        {
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out.write(wav->data(), static_cast<std::streamsize>(wav->size()));
            if (!out)
            {
                report.errors.push_back(output.string() + ": cannot write");
                continue;
            }
        }
        // Both names lie in outDir, so the rename stays within one folder and takes the place of
        // an older WAV.
        fs::rename(partial, output, ec);
        if (ec)
        {
            report.errors.push_back(output.string() + ": cannot write (" + ec.message() + ")");
            fs::remove(partial, ec);
            continue;
        }
        ++report.built;
    }
    return report;
}

} // namespace m3
