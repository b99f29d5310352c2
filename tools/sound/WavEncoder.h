#pragma once
#include <string>
#include <vector>

namespace m3
{

// 16-bit PCM mono WAV bytes; samples are clamped to [-1, 1]. The header carries no date or tool name, so the
// same samples always give the same file.
class WavEncoder
{
public:
    [[nodiscard]] static std::string EncodeMono16(const std::vector<float>& samples, int sampleRate);
};

} // namespace m3
