/*
 * Builds a whole WAV file in memory: a 44-byte header, then the samples, written low byte first by
 * Put16 and Put32.
 */
#include "WavEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace m3
{
namespace
{

void Put16(std::string& s, std::uint16_t v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& s, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

} // namespace

std::string WavEncoder::EncodeMono16(const std::vector<float>& samples, int sampleRate)
{
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string w;
    w.reserve(44 + dataBytes);
    w += "RIFF";
    // Counts the bytes after this field: 36 of header plus the data.
    Put32(w, 36 + dataBytes);
    w += "WAVEfmt ";
    Put32(w, 16);
    Put16(w, 1); // PCM
    Put16(w, 1); // mono
    Put32(w, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, at two bytes per sample.
    Put32(w, static_cast<std::uint32_t>(sampleRate * 2));
    Put16(w, 2);
    Put16(w, 16);
    w += "data";
    Put32(w, dataBytes);
    for (float x : samples)
    {
        // Scaling by 32767 keeps both ends within int16: 1 gives 32767 and -1 gives -32767.
        const long v = std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f);
        Put16(w, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return w;
}

} // namespace m3
