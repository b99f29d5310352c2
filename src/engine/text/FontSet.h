#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/TextScript.h"

namespace eng
{

// Font files per script, in the order they are tried: the first file that opens and has the glyph wins.
class FontSet
{
public:
    // Looks the usual system fonts up under the search roots (empty = the standard font folders). An override
    // (script -> font file, from the settings) goes first in that script's chain; one that does not exist is
    // logged and skipped.
    [[nodiscard]] static FontSet FindSystem(const std::map<TextScript, std::string>& overrides = {},
                                            const std::vector<std::string>& searchRoots = {});

    [[nodiscard]] const std::vector<std::string>& Chain(TextScript script) const; // Common reads Latin's
    void SetChain(TextScript script, std::vector<std::string> files);
    [[nodiscard]] bool Empty() const; // no file for any script
    // The path of a font a label names: an existing file as given, else a file of that name found by FindSystem
    // (or in a chain); "" when there is none.
    [[nodiscard]] std::string Resolve(std::string_view name) const;

private:
    std::array<std::vector<std::string>, kFontScriptCount> m_chains;
    std::map<std::string, std::string, std::less<>> m_index; // file name -> path, from FindSystem
};

} // namespace eng
