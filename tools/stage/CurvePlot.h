#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace m3
{

// One point of a difficulty curve: a stage, the attempts a player expects to need on it (infinite when no run
// cleared it), and whether it opens an arc of the campaign.
struct CurvePoint
{
    int stage = 0;
    double attempts = 1.0;
    bool arcStart = false;
};

// Draws expected attempts against stage number on a log scale (1 to 40 attempts; a stage nobody cleared sits on
// the top line), with the arcs as alternating bands and the 3-attempt and 10-attempt lines marked, and writes it
// as PNG. False (with the reason in `error`) when the file cannot be written.
[[nodiscard]] bool WriteCurvePng(const std::vector<CurvePoint>& points, const std::filesystem::path& file,
                                 std::string& error);

} // namespace m3
