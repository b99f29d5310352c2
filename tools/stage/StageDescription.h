#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace m3
{

// One stage as the stage list describes it: its number and its `key=value` words, in order. A key may repeat
// (several `layer=` words add several obstacles).
struct StageDescription
{
    int number = 0;
    int line = 0; // in the list, for messages
    std::vector<std::pair<std::string, std::string>> words;
    // The arc of the campaign the stage belongs to (the last "arc" line above it), the kind that arc brings in,
    // and where in the arc the stage stands (1 = its opening).
    std::string arc;
    std::string arcNew;
    int arcIndex = 0;
    int arcLength = 0;

    // The last value of a key, or none.
    [[nodiscard]] std::optional<std::string> Get(std::string_view key) const;
    [[nodiscard]] int GetInt(std::string_view key, int fallback) const;
    // Every value of a key, in order; a value with commas counts as several.
    [[nodiscard]] std::vector<std::string> All(std::string_view key) const;

    // The list: one stage per line, "N key=value key=value ..."; '#' starts a comment; a line "defaults ..." sets
    // words every following stage starts from (its own words come after them, so they win); a line
    // "arc name=NAME [new=KIND]" starts an arc. Fills `error` and answers nothing on a malformed line or a word
    // the maker does not know, naming the line and the word.
    [[nodiscard]] static std::optional<std::vector<StageDescription>> ParseList(std::string_view text,
                                                                                std::string& error);
};

// Every key a stage line may use.
[[nodiscard]] bool IsStageWord(std::string_view key);

// Splits on a separator; empty parts are kept.
[[nodiscard]] std::vector<std::string> SplitWords(std::string_view text, char separator);

} // namespace m3
