/*
 * Builds WAV bytes in memory, so that the audio tests need no sound files on disk.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng::test
{

// A minimal 16-bit PCM WAV file in memory.
inline std::string MakeWav(int sampleRate, int channels, const std::vector<std::int16_t>& samples)
{
    auto put32 = [](std::string& s, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [](std::string& s, std::uint16_t v)
    {
        // WAV numbers are little-endian, so the low byte goes first.
        s.push_back(static_cast<char>(v & 0xFF));
        s.push_back(static_cast<char>(v >> 8));
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string w = "RIFF";
    // The header is 44 bytes; this size leaves out the first 8, so 36 plus the data.
    put32(w, 36 + dataBytes);
    w += "WAVEfmt ";
    put32(w, 16);
    put16(w, 1);
    put16(w, static_cast<std::uint16_t>(channels));
    put32(w, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second: 22050 Hz mono gives 22050 * 1 * 2 = 44100.
    put32(w, static_cast<std::uint32_t>(sampleRate * channels * 2));
    put16(w, static_cast<std::uint16_t>(channels * 2));
    put16(w, 16);
    w += "data";
    put32(w, dataBytes);
    for (std::int16_t v : samples)
        put16(w, static_cast<std::uint16_t>(v));
    return w;
}

} // namespace eng::test
