#pragma once
#include <array>
#include <map>
#include <string>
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

private:
    std::array<std::vector<std::string>, kFontScriptCount> m_chains;
};

} // namespace eng
