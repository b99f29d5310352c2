#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace m3
{

enum class Wave : std::uint8_t
{
    Sine,
    Square,
    Triangle,
    Saw,
    Noise
};
inline constexpr std::array<std::pair<Wave, std::string_view>, 5> kWaveNames{{{Wave::Sine, "sine"},
                                                                              {Wave::Square, "square"},
                                                                              {Wave::Triangle, "triangle"},
                                                                              {Wave::Saw, "saw"},
                                                                              {Wave::Noise, "noise"}}};

[[nodiscard]] constexpr std::optional<Wave> WaveFromName(std::string_view name)
{
    for (auto [value, text] : kWaveNames)
        if (text == name) return value;
    return std::nullopt;
}

// One sounding event of a voice: a tone, or a chord when it has several frequencies.
struct SoundNote
{
    double start = 0.0;        // seconds from the clip start
    double length = 0.0;       // seconds until the release begins
    std::vector<double> freqs; // Hz
};

struct SoundVoice
{
    Wave wave = Wave::Sine;
    double gain = 1.0;
    double duty = 0.5;         // square only: share of the period spent high
    double attack = 0.005;     // seconds
    double decay = 0.0;        // seconds from full level down to the sustain level
    double sustain = 1.0;      // level 0..1
    double release = 0.05;     // seconds after the note length
    double slide = 0.0;        // semitones the pitch glides over each note (negative: down)
    double vibratoRate = 0.0;  // Hz
    double vibratoDepth = 0.0; // semitones
    double lowpass = 0.0;      // Hz, 0 = off
    double highpass = 0.0;     // Hz, 0 = off
    std::uint32_t seed = 1;    // noise only
    std::vector<SoundNote> notes;
    double spanEnd = 0.0; // seconds: end of the last step (rests included), or of the single note
};

struct SoundEcho
{
    double delay = 0.0;    // seconds, 0 = off
    double feedback = 0.0; // 0..0.95
    double mix = 0.0;      // 0..1
};

// A sound described as data: voices of simple oscillators with envelopes, mixed, echoed and normalised.
struct SoundRecipe
{
    std::string name;
    int rate = 22050;    // 22050 or 44100
    double peak = 0.8;   // the loudest sample after normalising
    double length = 0.0; // seconds; 0 = until the last voice and echo die away (loops: the last note end)
    bool loop = false;   // sound past the end wraps to the start, so the clip loops without a seam
    std::vector<SoundVoice> voices;
    SoundEcho echo;
};

struct SoundRecipeParse
{
    std::optional<SoundRecipe> recipe;
    std::string error; // empty when recipe holds a value
};

// Parses our recipe JSON. Unknown keys, wave names and notes are errors, so a typo never goes unheard.
[[nodiscard]] SoundRecipeParse ParseSoundRecipe(std::string name, std::string_view json);

// "A4" = 440 Hz, "C#5", "Db3"; nullopt for anything else.
[[nodiscard]] std::optional<double> NoteFrequency(std::string_view note);

} // namespace m3
