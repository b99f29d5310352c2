/*
 * Builds, for each script, the list of font files to try, and finds the file for a font that a
 * label names. FindSystem walks the font folders once into an index from file name to path, then
 * fills each chain with the override, if its file exists, followed by the known names found in the
 * index. The index is kept for Resolve, so later lookups by name need no second walk. Files are
 * only located here; whether they open as fonts is not tested.
 */
#include "engine/text/FontSet.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unordered_map>

namespace eng
{

namespace
{

constexpr std::string_view kTag = "Text";

// File names tried per script, best first. The last resort of every chain is a Latin font, so text in a script
// without its font still shows its digits and punctuation.
const std::array<std::vector<std::string>, kFontScriptCount>& KnownFiles()
{
    // Rows are indexed by the number of a TextScript, so a row's place decides which script it
    // serves.
    static const std::array<std::vector<std::string>, kFontScriptCount> kFiles{{
        {"NotoSans-Regular.ttf", "DejaVuSans.ttf"},
        {"NotoSansArabic-Regular.ttf", "NotoNaskhArabic-Regular.ttf", "NotoKufiArabic-Regular.ttf", "DejaVuSans.ttf"},
        {"NotoSansHebrew-Regular.ttf", "NotoSerifHebrew-Regular.ttf", "DejaVuSans.ttf"},
        {"NotoSansThai-Regular.ttf", "NotoLoopedThai-Regular.ttf", "NotoSerifThai-Regular.ttf"},
        {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Regular.otf", "NotoSerifCJK-Regular.ttc"},
        {"NotoSansDevanagari-Regular.ttf", "NotoSerifDevanagari-Regular.ttf"},
    }};
    return kFiles;
}

std::vector<std::string> DefaultRoots()
{
    std::vector<std::string> roots{"/usr/share/fonts", "/usr/local/share/fonts"};
    // The user's folder comes last, so a system font of the same file name wins over it.
    if (const char* home = std::getenv("HOME"); home && *home)
        roots.push_back(std::string(home) + "/.local/share/fonts");
    return roots;
}

// File name -> first path found, over every root, in directory order sorted for a stable choice.
std::unordered_map<std::string, std::string> IndexFonts(const std::vector<std::string>& roots)
{
    std::unordered_map<std::string, std::string> index;
    for (const std::string& root : roots)
    {
        std::error_code ec;
        if (!std::filesystem::is_directory(root, ec)) continue;
        std::vector<std::filesystem::path> files;
        const auto options = std::filesystem::directory_options::skip_permission_denied;
        // An error ends the walk of this root only; the files gathered before it are still
        // indexed.
        for (auto it = std::filesystem::recursive_directory_iterator(root, options, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        {
            if (it->is_regular_file(ec)) files.push_back(it->path());
        }
        std::sort(files.begin(), files.end());
        // A name already present is not replaced, so an earlier root wins, and within one root the
        // path that sorts first.
        for (const auto& f : files)
            index.emplace(f.filename().string(), f.string());
    }
    return index;
}

} // namespace

FontSet FontSet::FindSystem(const std::map<TextScript, std::string>& overrides,
                            const std::vector<std::string>& searchRoots)
{
    // Roots given by the caller replace the default folders rather than adding to them.
    const auto index = IndexFonts(searchRoots.empty() ? DefaultRoots() : searchRoots);
    FontSet set;
    for (std::size_t s = 0; s < kFontScriptCount; ++s)
    {
        const auto script = static_cast<TextScript>(s);
        std::vector<std::string> chain;
        if (const auto it = overrides.find(script); it != overrides.end())
        {
            std::error_code ec;
            if (std::filesystem::is_regular_file(it->second, ec))
                chain.push_back(it->second);
            else
                LogWarn(kTag, "font override for " + std::string(kTextScriptNames[s].second) +
                                  " not found, using the system font: " + it->second);
        }
        for (const std::string& name : KnownFiles()[s])
            if (const auto found = index.find(name); found != index.end()) chain.push_back(found->second);
        if (chain.empty()) LogWarn(kTag, "no font found for " + std::string(kTextScriptNames[s].second));
        set.m_chains[s] = std::move(chain);
    }
    // Copied into an ordered map whose transparent comparison lets Resolve search by string_view.
    set.m_index.insert(index.begin(), index.end());
    return set;
}

const std::vector<std::string>& FontSet::Chain(TextScript script) const
{
    const auto s = static_cast<std::size_t>(script);
    // A script outside the table falls back to the first row, so the index stays in range.
    return m_chains[s < kFontScriptCount ? s : 0];
}

void FontSet::SetChain(TextScript script, std::vector<std::string> files)
{
    const auto s = static_cast<std::size_t>(script);
    if (s < kFontScriptCount) m_chains[s] = std::move(files);
}

std::string FontSet::Resolve(std::string_view name) const
{
    if (name.empty()) return {};
    std::error_code ec;
    // Only a name with a slash is taken as a path; a bare name never picks up a file from the
    // working directory.
    if (name.find('/') != std::string_view::npos && std::filesystem::is_regular_file(name, ec))
        return std::string(name);
    if (const auto it = m_index.find(name); it != m_index.end()) return it->second;
    // An override outside the search roots, or a file given through SetChain, is not in the index
    // but is found here by its exact file name.
    for (const auto& chain : m_chains)
        for (const std::string& path : chain)
            if (std::filesystem::path(path).filename() == name) return path;
    return {};
}

bool FontSet::Empty() const
{
    for (const auto& c : m_chains)
        if (!c.empty()) return false;
    return true;
}

} // namespace eng
