// Sections: oscillators, envelope, voices, echo, mix.
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "SoundRecipe.h"

namespace m3
{
namespace
{

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kEchoFloor = 0.01; // an echo quieter than this is treated as gone
constexpr double kEndFade = 0.004;  // seconds; a cut-off clip never ends on a click
// Caps the lengths that Length works out from voices and echo; an explicit length is returned as
// it is.
constexpr double kMaxSeconds = 60.0;

// ---- oscillators
// Smooths the jump of a square or saw wave over one sample, which keeps high notes from sounding harsh.
double PolyBlep(double phase, double step)
{
    // phase and step are in cycles. The correction climbs from 0 to 1 just before the wrap and
    // from -1 to 0 just after it. At phase 0 a square's 1 becomes 1 - 1 = 0, the middle of its
    // jump.
    if (phase < step)
    {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step)
    {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

struct Noise
{
    std::uint32_t state;
    // Xorshift would stay at zero for ever from a zero state, hence the replacement.
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    double Next() // xorshift32 mapped to [-1, 1]
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483647.5 - 1.0;
    }
};

double Oscillate(Wave wave, double phase, double step, double duty, Noise& noise)
{
    switch (wave)
    {
    case Wave::Sine:
        return std::sin(kTwoPi * phase);
    case Wave::Square:
    {
        double v = phase < duty ? 1.0 : -1.0;
        v += PolyBlep(phase, step);
        // Shifts the phase so that the falling edge sits at 0: with duty 0.25, phase 0.25 gives
        // fmod(1.0, 1.0) = 0. Subtracted because this jump goes down.
        v -= PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), step);
        return v;
    }
    case Wave::Triangle:
        // Runs from 1 at phase 0 to -1 at 0.5 and back; with no jump it needs no smoothing.
        return 4.0 * std::abs(phase - 0.5) - 1.0;
    case Wave::Saw:
        return 2.0 * phase - 1.0 - PolyBlep(phase, step);
    case Wave::Noise:
        return noise.Next();
    }
    return 0.0;
}

// ---- envelope
double HeldLevel(const SoundVoice& v, double t)
{
    // Zero attack or decay makes its test false, so neither division sees a zero. With attack 0.1,
    // decay 0.2 and sustain 0.5, t = 0.2 gives 1 - 0.5 * 0.1 / 0.2 = 0.75.
    if (t < v.attack) return t / v.attack;
    if (t < v.attack + v.decay) return 1.0 - (1.0 - v.sustain) * (t - v.attack) / v.decay;
    return v.sustain;
}

// The release starts from the level reached at length, so a note that ends during its attack fades
// without a jump. Halfway through the release a quarter of that level is left.
double Envelope(const SoundVoice& v, double t, double length)
{
    if (t < length) return HeldLevel(v, t);
    if (v.release <= 0.0) return 0.0;
    const double r = 1.0 - (t - length) / v.release;
    return r <= 0.0 ? 0.0 : HeldLevel(v, length) * r * r; // squared: a release that fades like a real one
}

// ---- voices
double VoiceEnd(const SoundVoice& v)
{
    double end = 0.0;
    for (const SoundNote& n : v.notes)
        end = std::max(end, n.start + n.length + v.release);
    return end;
}

double LastNoteEnd(const SoundRecipe& r)
{
    double end = 0.0; // whole steps: a loop of sequences is a whole number of bars
    for (const SoundVoice& v : r.voices)
        end = std::max(end, v.spanEnd);
    return end;
}

// Counts repeats until the level falls to the floor. Mix 0.5 and feedback 0.5 give 7, so a 0.2 s
// delay adds 1.4 s; the cap of 64 bounds slow decays.
double EchoTail(const SoundEcho& e)
{
    if (e.delay <= 0.0 || e.mix <= 0.0) return 0.0;
    int repeats = 1;
    for (double level = e.mix; level > kEchoFloor && repeats < 64; level *= e.feedback)
        ++repeats;
    return e.delay * repeats;
}

// Moves y a fraction a of the way to each input; a higher cutoff brings a nearer to 1 and lets
// more through.
void OnePoleLowpass(std::vector<double>& s, double cutoff, int rate)
{
    const double a = 1.0 - std::exp(-kTwoPi * cutoff / rate);
    double y = 0.0;
    for (double& x : s)
        x = y += a * (x - y);
}

void OnePoleHighpass(std::vector<double>& s, double cutoff, int rate)
{
    const double a = std::exp(-kTwoPi * cutoff / rate);
    double prevX = 0.0, y = 0.0;
    for (double& x : s)
    {
        y = a * (y + x - prevX);
        prevX = x;
        x = y;
    }
}

// Works in a buffer of its own so the filters touch this voice alone, then adds it to mix. Sound
// beyond mix.size() is cut off.
void RenderVoice(const SoundVoice& v, int rate, std::vector<double>& mix)
{
    std::vector<double> buf(mix.size(), 0.0);
    const double dt = 1.0 / rate;
    const bool bends = v.slide != 0.0 || v.vibratoDepth > 0.0;
    for (std::size_t ni = 0; ni < v.notes.size(); ++ni)
    {
        const SoundNote& n = v.notes[ni];
        const auto first = static_cast<std::size_t>(std::llround(n.start * rate));
        const auto count = static_cast<std::size_t>(std::ceil((n.length + v.release) * rate));
        for (double base : n.freqs)
        {
            // Mixing in the note index gives each hit its own noise, yet the same on every run;
            // the unsigned product may wrap.
            Noise noise(v.seed * 2654435761u + static_cast<std::uint32_t>(ni));
            double phase = 0.0;
            for (std::size_t k = 0; k < count && first + k < buf.size(); ++k)
            {
                const double t = static_cast<double>(k) * dt;
                double freq = base;
                if (bends)
                {
                    // The glide reaches its full value at the note's length and stays there
                    // through the release. A slide of -12 is at -6 semitones halfway, about 0.707
                    // of the base pitch.
                    double semis = v.slide * std::min(1.0, n.length > 0.0 ? t / n.length : 1.0);
                    if (v.vibratoDepth > 0.0) semis += v.vibratoDepth * std::sin(kTwoPi * v.vibratoRate * t);
                    freq = base * std::pow(2.0, semis / 12.0);
                }
                // Half a cycle per sample is the highest pitch the rate can carry. The limit also
                // lets the single subtraction below bring phase back under 1.
                const double step = std::min(0.5, freq * dt);
                buf[first + k] += Envelope(v, t, n.length) * Oscillate(v.wave, phase, step, v.duty, noise);
                phase += step;
                if (phase >= 1.0) phase -= 1.0;
            }
        }
    }
    if (v.lowpass > 0.0) OnePoleLowpass(buf, v.lowpass, rate);
    if (v.highpass > 0.0) OnePoleHighpass(buf, v.highpass, rate);
    for (std::size_t i = 0; i < mix.size(); ++i)
        mix[i] += v.gain * buf[i];
}

// ---- echo
void ApplyEcho(std::vector<double>& s, const SoundEcho& e, int rate, bool loop)
{
    const auto d = static_cast<std::size_t>(std::llround(e.delay * rate));
    if (d == 0 || e.mix <= 0.0 || s.empty()) return;
    const std::size_t n = s.size();
    std::vector<double> wet(n, 0.0);
    if (!loop)
    {
        // Runs forwards because wet[i - d] must be finished before it is fed back.
        for (std::size_t i = d; i < n; ++i)
            wet[i] = s[i - d] + e.feedback * wet[i - d];
    }
    else
    {
        // Circular: run the delay line over a few passes so the echoes of the end ring into the start.
        int passes = 1;
        for (double level = 1.0; level > kEchoFloor * 0.1 && passes < 64; level *= e.feedback)
            ++passes;
        for (int p = 0; p < passes; ++p)
            for (std::size_t i = 0; i < n; ++i)
            {
                // Reducing d first allows a delay longer than the clip: n = 100, d = 250 and i =
                // 10 read index 60.
                const std::size_t j = (i + n - d % n) % n;
                wet[i] = s[j] + e.feedback * wet[j];
            }
    }
    for (std::size_t i = 0; i < n; ++i)
        s[i] += e.mix * wet[i];
}

} // namespace

// ---- mix
double SoundSynth::Length(const SoundRecipe& recipe)
{
    if (recipe.length > 0.0) return recipe.length;
    // Releases and echoes don't lengthen a loop, since Render wraps them round to the start.
    if (recipe.loop) return std::min(kMaxSeconds, LastNoteEnd(recipe));
    double end = 0.0;
    for (const SoundVoice& v : recipe.voices)
        end = std::max(end, VoiceEnd(v));
    return std::min(kMaxSeconds, end + EchoTail(recipe.echo));
}

std::vector<float> SoundSynth::Render(const SoundRecipe& recipe)
{
    const int rate = recipe.rate;
    const double length = Length(recipe);
    const auto frames = static_cast<std::size_t>(std::llround(length * rate));
    if (frames == 0) return {};

    // Render past the end when looping, then fold the overhang back onto the start.
    double renderEnd = length;
    if (recipe.loop)
        for (const SoundVoice& v : recipe.voices)
            renderEnd = std::max(renderEnd, VoiceEnd(v));
    std::vector<double> mix(std::max(frames, static_cast<std::size_t>(std::ceil(renderEnd * rate))), 0.0);
    for (const SoundVoice& v : recipe.voices)
        RenderVoice(v, rate, mix);
    if (recipe.loop)
    {
        // The modulo also folds an overhang longer than the clip: with 100 frames, sample 250
        // lands on 50.
        for (std::size_t i = frames; i < mix.size(); ++i)
            mix[i % frames] += mix[i];
    }
    // Must come before the echo, whose circular delay takes the buffer size as the loop length.
    mix.resize(frames);
    ApplyEcho(mix, recipe.echo, rate, recipe.loop);

    if (!recipe.loop)
    {
        // At 22050 this is 88 samples, the last one scaled to 0. A loop skips it, as the fade
        // would leave a dip at the seam.
        const auto fade = std::min(frames, static_cast<std::size_t>(kEndFade * rate));
        for (std::size_t k = 0; k < fade; ++k)
            mix[frames - 1 - k] *= static_cast<double>(k) / fade;
    }

    double peak = 0.0;
    for (double x : mix)
        peak = std::max(peak, std::abs(x));
    // Normalising comes last so the echo counts towards the peak: a peak of 1.6 with a target of
    // 0.8 scales by 0.5. Silence stays silent without dividing by zero.
    const double scale = peak > 0.0 ? recipe.peak / peak : 0.0;
    std::vector<float> out(frames);
    for (std::size_t i = 0; i < frames; ++i)
        out[i] = static_cast<float>(std::clamp(mix[i] * scale, -1.0, 1.0));
    return out;
}

} // namespace m3
