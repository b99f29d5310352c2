// Sections: note names, field readers, voices, recipe.
#include "SoundRecipe.h"

#include "engine/core/JsonParse.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>
#include <sstream>

namespace m3
{
namespace
{

using Json = nlohmann::json;

// ---- note names
std::optional<int> SemitoneOfLetter(char letter)
{
    // Semitones above C within one octave. Only capitals match, which leaves a lower-case 'b' free
    // to mean flat in NoteFrequency.
    switch (letter)
    {
    case 'C':
        return 0;
    case 'D':
        return 2;
    case 'E':
        return 4;
    case 'F':
        return 5;
    case 'G':
        return 7;
    case 'A':
        return 9;
    case 'B':
        return 11;
    default:
        return std::nullopt;
    }
}

// ---- field readers: each returns false and fills the error when the value is unusable
struct Reader
{
    // obj and error are references, so both must outlive the reader; errors land straight in the
    // caller's string.
    const Json& obj;
    std::string where;
    std::string& error;

    // Keeps the first message if one is already set, and returns false so that callers can write
    // "return Fail(...)".
    bool Fail(const std::string& message)
    {
        if (error.empty()) error = where + message;
        return false;
    }

    // Needs obj to be a JSON object, as key() throws on array elements; callers check the type
    // first.
    bool CheckKeys(const std::set<std::string, std::less<>>& allowed)
    {
        for (auto it = obj.begin(); it != obj.end(); ++it)
            if (!allowed.contains(it.key())) return Fail("unknown key \"" + it.key() + "\"");
        return true;
    }

    // A missing key is a success that leaves out at the caller's default. Both limits are allowed
    // values, and out changes only once the value has passed.
    bool Number(const char* key, double& out, double min, double max)
    {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_number()) return Fail(std::string(key) + " must be a number");
        const double v = it->get<double>();
        if (!std::isfinite(v) || v < min || v > max)
        {
            std::ostringstream s;
            s << key << " must lie in [" << min << ", " << max << "]";
            return Fail(s.str());
        }
        out = v;
        return true;
    }

    // A number written as 2.0 is refused, because JSON reads it as a float. The range is checked
    // on a long long, before the cast to int could cut anything off.
    bool Integer(const char* key, int& out, int min, int max)
    {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_number_integer()) return Fail(std::string(key) + " must be a whole number");
        const auto v = it->get<long long>();
        if (v < min || v > max)
            return Fail(std::string(key) + " must lie in [" + std::to_string(min) + ", " + std::to_string(max) + "]");
        out = static_cast<int>(v);
        return true;
    }

    bool Bool(const char* key, bool& out)
    {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_boolean()) return Fail(std::string(key) + " must be true or false");
        out = it->get<bool>();
        return true;
    }

    // Leaves out empty when the key is missing, so the caller can tell that apart from an empty
    // text.
    bool Text(const char* key, std::optional<std::string>& out)
    {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_string()) return Fail(std::string(key) + " must be a text");
        out = it->get<std::string>();
        return true;
    }
};

// ---- voices
const std::set<std::string, std::less<>> kVoiceKeys{
    "comment", "wave",        "gain",         "duty",    "attack",   "decay",  "sustain", "release",
    "slide",   "vibratoRate", "vibratoDepth", "lowpass", "highpass", "seed",   "start",   "duration",
    "freq",    "note",        "notes",        "bpm",     "step",     "legato", "repeat",  "transpose"};

// Lays the tokens of text on an even grid of steps: a note, chord or "x" starts a sound, "-"
// lengthens it and "." rests. ownFreq is the pitch used for "x".
bool ParseSequence(Reader& r, const std::string& text, double start, std::optional<double> ownFreq, int rate,
                   SoundVoice& voice)
{
    double bpm = 120.0, step = 0.5, legato = 0.9, transpose = 0.0;
    int repeat = 1;
    if (!r.Number("bpm", bpm, 20.0, 6000.0) || !r.Number("step", step, 1.0 / 64.0, 16.0) ||
        !r.Number("legato", legato, 0.01, 1.0) || !r.Number("transpose", transpose, -48.0, 48.0) ||
        !r.Integer("repeat", repeat, 1, 64))
        return false;
    if (r.obj.contains("duration")) return r.Fail("a voice with notes takes no duration");

    std::vector<std::string> tokens;
    std::istringstream in(text);
    for (std::string t; in >> t;)
        if (t != "|") tokens.push_back(t); // bar lines are only for the reader
    if (tokens.empty()) return r.Fail("notes is empty");

    // step counts beats: at the defaults, 0.5 * 60 / 120 gives 0.25 s per token.
    const double stepSeconds = step * 60.0 / bpm;
    const double shift = std::pow(2.0, transpose / 12.0);
    for (int pass = 0; pass < repeat; ++pass)
    {
        // Starts empty on each pass, so a "-" at the head of a repeat is an error and can't
        // stretch the last note of the pass before.
        SoundNote* last = nullptr;
        for (std::size_t i = 0; i < tokens.size(); ++i)
        {
            const std::string& t = tokens[i];
            // Computed from the step index rather than summed up, so rounding doesn't build up.
            // With 8 tokens of 0.25 s, token 3 of the second pass is step 11, at start + 2.75 s.
            const double at = start + stepSeconds * static_cast<double>(pass * tokens.size() + i);
            if (t == ".")
            {
                last = nullptr;
                continue;
            }
            if (t == "-")
            {
                if (!last) return r.Fail("\"-\" holds nothing at step " + std::to_string(i + 1));
                // A hold adds a whole step, not step * legato: 0.225 s becomes 0.475 s, which
                // keeps the same 0.025 s gap before the next step.
                last->length += stepSeconds;
                continue;
            }
            SoundNote note{at, stepSeconds * legato, {}};
            if (t == "x")
            {
                if (!ownFreq && voice.wave != Wave::Noise) return r.Fail("\"x\" needs the voice's freq or note");
                // transpose is not applied to "x". The 440 is reached only by noise, whose
                // oscillator ignores pitch.
                note.freqs.push_back(ownFreq.value_or(440.0));
            }
            else
            {
                std::istringstream chord(t);
                for (std::string name; std::getline(chord, name, '+');)
                {
                    const std::optional<double> f = NoteFrequency(name);
                    if (!f) return r.Fail("unknown note \"" + name + "\"");
                    // Half the rate is the highest pitch samples can carry. B8 is about 7902 Hz;
                    // transposed up 12 semitones it is about 15804 Hz, over the 11025 Hz limit of
                    // a 22050 rate.
                    if (*f * shift >= rate / 2.0) return r.Fail("note \"" + name + "\" is too high for the rate");
                    note.freqs.push_back(*f * shift);
                }
            }
            voice.notes.push_back(std::move(note));
            // Taken anew after each push_back, since growing the vector may move the notes and
            // leave an older pointer dangling.
            last = &voice.notes.back();
        }
    }
    voice.spanEnd = start + stepSeconds * static_cast<double>(tokens.size() * static_cast<std::size_t>(repeat));
    return true;
}

// voice arrives with its defaults and the caller's seed, and a key that is absent leaves them
// alone. rate must already be validated, because the filter and pitch limits derive from it.
bool ParseVoice(const Json& obj, std::size_t index, int rate, SoundVoice& voice, std::string& error)
{
    Reader r{obj, "voice " + std::to_string(index + 1) + ": ", error};
    if (!obj.is_object()) return r.Fail("must be an object");
    if (!r.CheckKeys(kVoiceKeys)) return false;

    std::optional<std::string> waveName, noteName, notes;
    if (!r.Text("wave", waveName) || !r.Text("note", noteName) || !r.Text("notes", notes)) return false;
    if (!waveName) return r.Fail("wave is missing");
    const std::optional<Wave> wave = WaveFromName(*waveName);
    if (!wave) return r.Fail("unknown wave \"" + *waveName + "\"");
    voice.wave = *wave;

    // The seed goes through a double, which holds every 32-bit integer exactly; the upper limit
    // below keeps the later cast in range.
    double seed = voice.seed, start = 0.0, duration = 0.0;
    std::optional<double> freq;
    double freqValue = 0.0;
    if (!r.Number("gain", voice.gain, 0.0, 4.0) || !r.Number("duty", voice.duty, 0.01, 0.99) ||
        !r.Number("attack", voice.attack, 0.0, 10.0) || !r.Number("decay", voice.decay, 0.0, 10.0) ||
        !r.Number("sustain", voice.sustain, 0.0, 1.0) || !r.Number("release", voice.release, 0.0, 10.0) ||
        !r.Number("slide", voice.slide, -60.0, 60.0) || !r.Number("vibratoRate", voice.vibratoRate, 0.0, 50.0) ||
        !r.Number("vibratoDepth", voice.vibratoDepth, 0.0, 12.0) ||
        !r.Number("lowpass", voice.lowpass, 0.0, rate / 2.0) ||
        !r.Number("highpass", voice.highpass, 0.0, rate / 2.0) || !r.Number("seed", seed, 0.0, 4294967295.0) ||
        !r.Number("start", start, 0.0, 60.0) || !r.Number("duration", duration, 0.0, 60.0) ||
        !r.Number("freq", freqValue, 1.0, rate / 2.0 - 1.0))
        return false;
    voice.seed = static_cast<std::uint32_t>(seed);
    // freqValue is 0 both before and after a missing key, so presence is tested on the object
    // itself.
    if (obj.contains("freq")) freq = freqValue;
    if (noteName)
    {
        if (freq) return r.Fail("give freq or note, not both");
        freq = NoteFrequency(*noteName);
        if (!freq) return r.Fail("unknown note \"" + *noteName + "\"");
    }

    // From here a sequence takes its timing from its steps; the duration and pitch checks below
    // apply to a single note.
    if (notes) return ParseSequence(r, *notes, start, freq, rate, voice);
    if (duration <= 0.0) return r.Fail("duration is missing");
    if (!freq && voice.wave != Wave::Noise) return r.Fail("freq or note is missing");
    voice.notes.push_back({start, duration, {freq.value_or(440.0)}});
    // Leaves the release out, as ParseSequence does, so that a loop's length follows the notes and
    // not their fading.
    voice.spanEnd = start + duration;
    return true;
}

} // namespace

std::optional<double> NoteFrequency(std::string_view note)
{
    if (note.size() < 2) return std::nullopt;
    const std::optional<int> letter = SemitoneOfLetter(note[0]);
    if (!letter) return std::nullopt;
    std::size_t i = 1;
    int semitone = *letter;
    if (note[i] == '#' || note[i] == 'b')
    {
        semitone += note[i] == '#' ? 1 : -1;
        ++i;
    }
    // Exactly one digit must remain. For "A#" the length test fails first, so note[i] is not read
    // past the end; "A9" and "C10" are refused as well.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '8') return std::nullopt;
    const int octave = note[i] - '0';
    // "Db3" gives 2 - 1 = 1, then 12 * 4 + 1 = 49, which is 20 semitones below A4 or about 138.6
    // Hz. "Cb4" goes to -1 and lands on 59, the same as "B3".
    const int midi = 12 * (octave + 1) + semitone; // A4 = 69
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// ---- recipe
SoundRecipeParse ParseSoundRecipe(std::string name, std::string_view json)
{
    // recipe is filled only at the very end, so each early return hands back an error and no
    // half-read recipe.
    SoundRecipeParse out;
    Json root;
    std::string error;
    if (!eng::ParseJson(json, root, error))
    {
        out.error = "not valid JSON: " + error;
        return out;
    }
    if (!root.is_object())
    {
        out.error = "the recipe must be a JSON object";
        return out;
    }

    SoundRecipe recipe;
    recipe.name = std::move(name);
    Reader r{root, "", out.error};
    if (!r.CheckKeys({"comment", "rate", "peak", "length", "loop", "voices", "echo"})) return out;
    if (!r.Integer("rate", recipe.rate, 8000, 48000) || !r.Number("peak", recipe.peak, 0.05, 1.0) ||
        !r.Number("length", recipe.length, 0.0, 60.0) || !r.Bool("loop", recipe.loop))
        return out;
    // Narrows the range accepted above to the two supported rates, before the voices use the rate
    // for their limits.
    if (recipe.rate != 22050 && recipe.rate != 44100)
    {
        out.error = "rate must be 22050 or 44100";
        return out;
    }

    if (auto echo = root.find("echo"); echo != root.end())
    {
        if (!echo->is_object())
        {
            out.error = "echo must be an object";
            return out;
        }
        Reader e{*echo, "echo: ", out.error};
        if (!e.CheckKeys({"comment", "delay", "feedback", "mix"}) || !e.Number("delay", recipe.echo.delay, 0.0, 5.0) ||
            !e.Number("feedback", recipe.echo.feedback, 0.0, 0.95) || !e.Number("mix", recipe.echo.mix, 0.0, 1.0))
            return out;
    }

    auto voices = root.find("voices");
    if (voices == root.end() || !voices->is_array() || voices->empty())
    {
        out.error = "voices must be a list of at least one voice";
        return out;
    }
    for (std::size_t i = 0; i < voices->size(); ++i)
    {
        SoundVoice voice;
        // Voices get seeds 1, 2, 3 and so on unless the recipe sets one, so two noise voices don't
        // play identical noise by default.
        voice.seed = static_cast<std::uint32_t>(i + 1);
        if (!ParseVoice((*voices)[i], i, recipe.rate, voice, out.error)) return out;
        recipe.voices.push_back(std::move(voice));
    }
    out.recipe = std::move(recipe);
    return out;
}

} // namespace m3
