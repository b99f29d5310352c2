#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace m3
{

// Why a stage or weight file did not load.
enum class StageLoadFailure : std::uint8_t
{
    Missing,       // no resource at that path
    EmptyArchive,  // a zip archive without an entry
    WrongPassword, // the archive password does not open it
    Damaged,       // not a zip archive, truncated, or an entry that fails its check
    BadJson,       // the text is not JSON, or not a JSON object
    BadField,      // a field does not fit the record or what the board indexes; see field
};

[[nodiscard]] constexpr std::string_view StageLoadFailureName(StageLoadFailure failure)
{
    switch (failure)
    {
    case StageLoadFailure::Missing:
        return "missing";
    case StageLoadFailure::EmptyArchive:
        return "empty archive";
    case StageLoadFailure::WrongPassword:
        return "wrong password";
    case StageLoadFailure::Damaged:
        return "damaged archive";
    case StageLoadFailure::BadJson:
        return "not JSON";
    case StageLoadFailure::BadField:
        return "bad field";
    }
    return "unknown";
}

struct StageLoadError
{
    StageLoadFailure failure = StageLoadFailure::Missing;
    std::string field;  // path of the offending field, e.g. "panels[12].listinfo[0].paneltype"; may be empty
    std::string detail; // what is wrong with it, for the log

    // One line for the log: failure, field and detail. Never holds the password.
    [[nodiscard]] std::string Describe() const
    {
        std::string text{StageLoadFailureName(failure)};
        if (!field.empty()) text += ": " + field;
        if (!detail.empty()) text += " (" + detail + ")";
        return text;
    }
};

} // namespace m3
