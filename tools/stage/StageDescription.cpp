/*
 * Parses the line-based stage list and answers lookups on the parsed stages. ParseList cuts the
 * text into lines, and the first word of each decides whether it names an arc, sets defaults or
 * describes a stage. Arc and defaults lines apply to the stages below them, so line order matters.
 * Each stage keeps its words as an ordered key and value list with the defaults in front, and the
 * getters rely on that order.
 */
#include "StageDescription.h"

#include <charconv>
#include <sstream>

namespace m3
{

// Empty parts are kept: "a,,b" gives three parts and an empty text gives one. ParseList needs this
// to count blank lines.
std::vector<std::string> SplitWords(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t at = text.find(separator, start);
        parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

bool IsStageWord(std::string_view key)
{
    static constexpr std::string_view kWords[] = {
        "shape",      "colors",    "moves", "goal",   "layer",   "piece",     "spawn",    "food",
        "foodspawn",  "bears",     "belt",  "warp",   "gravity", "gate",      "creator",  "stele",
        "cake",       "jeweltree", "pair",  "pocket", "hint",    "bombcount", "icecream", "icecreamcreator",
        "difficulty", "stars",     "seed",  "target"};
    for (std::string_view w : kWords)
        if (w == key) return true;
    return false;
}

std::optional<std::string> StageDescription::Get(std::string_view key) const
{
    // The last match wins, so a stage's own word overrides the default placed before it.
    std::optional<std::string> found;
    for (const auto& [k, v] : words)
        if (k == key) found = v;
    return found;
}

int StageDescription::GetInt(std::string_view key, int fallback) const
{
    const auto text = Get(key);
    if (!text) return fallback;
    int value = fallback;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text has to be a number that fits an int; "12x", "+5" or an empty value gives the
    // fallback.
    return ec == std::errc{} && end == text->data() + text->size() ? value : fallback;
}

std::vector<std::string> StageDescription::All(std::string_view key) const
{
    // Unlike Get, this gathers every occurrence: a default hint=a,b and the stage's own hint=c
    // give a, b, c.
    std::vector<std::string> values;
    for (const auto& [k, v] : words)
        if (k == key)
            for (std::string& part : SplitWords(v, ','))
                if (!part.empty()) values.push_back(std::move(part));
    return values;
}

// Stops at the first bad line and returns nullopt with its number in error; error is left
// untouched on success.
std::optional<std::vector<StageDescription>> StageDescription::ParseList(std::string_view text, std::string& error)
{
    std::vector<StageDescription> list;
    std::vector<std::pair<std::string, std::string>> defaults;
    std::string arc;
    std::string arcNew;
    int lineNumber = 0;
    for (std::string line : SplitWords(text, '\n'))
    {
        ++lineNumber;
        // A # starts a comment anywhere, even inside a value.
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::string head;
        if (!(in >> head)) continue;
        std::vector<std::pair<std::string, std::string>> words;
        std::string word;
        while (in >> word)
        {
            // Splits at the first =, so a=b=c has the value b=c. An empty key is refused, an empty
            // value is accepted.
            const std::size_t eq = word.find('=');
            if (eq == std::string::npos || eq == 0)
            {
                error = "line " + std::to_string(lineNumber) + ": '" + word + "' is not key=value";
                return std::nullopt;
            }
            words.emplace_back(word.substr(0, eq), word.substr(eq + 1));
        }
        if (head == "arc")
        {
            // Both are reset so that an arc without new= does not inherit it from the arc before.
            arc.clear();
            arcNew.clear();
            for (const auto& [k, v] : words)
            {
                if (k == "name")
                    arc = v;
                else if (k == "new")
                    arcNew = v;
                else
                {
                    error = "line " + std::to_string(lineNumber) + ": an arc takes name= and new=, not '" + k + "'";
                    return std::nullopt;
                }
            }
            if (arc.empty())
            {
                error = "line " + std::to_string(lineNumber) + ": an arc needs a name=";
                return std::nullopt;
            }
            continue;
        }
        // Runs after the arc branch, whose keys are not stage words, and before the defaults
        // branch, so a typo in the defaults is reported on its own line.
        for (const auto& [k, v] : words)
            if (!IsStageWord(k))
            {
                error = "line " + std::to_string(lineNumber) + ": unknown word '" + k + "=" + v + "'";
                return std::nullopt;
            }
        if (head == "defaults")
        {
            // Replaces the earlier defaults rather than adding to them; a bare defaults line
            // clears them. Stages already read keep their copy.
            defaults = std::move(words);
            continue;
        }
        int number = 0;
        const auto [end, ec] = std::from_chars(head.data(), head.data() + head.size(), number);
        if (ec != std::errc{} || end != head.data() + head.size() || number <= 0)
        {
            error = "line " + std::to_string(lineNumber) + ": '" + head + "' is not a stage number";
            return std::nullopt;
        }
        StageDescription d;
        d.number = number;
        d.line = lineNumber;
        d.words = defaults;
        d.words.insert(d.words.end(), words.begin(), words.end());
        d.arc = arc;
        d.arcNew = arcNew;
        list.push_back(std::move(d));
    }
    // Positions in the arcs, now that each arc's length is known.
    for (std::size_t k = 0; k < list.size();)
    {
        // An arc is a run of neighbouring stages with the same arc name. Three stages in one arc
        // and two in the next get index 1 to 3 with length 3, then 1 to 2 with length 2. Stages
        // before the first arc line form a run with an empty name.
        std::size_t end = k;
        while (end < list.size() && list[end].arc == list[k].arc)
            ++end;
        for (std::size_t i = k; i < end; ++i)
        {
            list[i].arcIndex = static_cast<int>(i - k) + 1;
            list[i].arcLength = static_cast<int>(end - k);
        }
        k = end;
    }
    return list;
}

} // namespace m3
