/*
 * Turns sound files held in memory into clips of 16-bit samples. FromBytes lets libsndfile read
 * through callbacks that move a cursor over the bytes, collects the decoded blocks, mixes down if
 * needed and hands the result to FromSamples. That function checks the format before it constructs
 * a clip, so the divisions by channel count and sample rate elsewhere never meet a zero.
 */
#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>

namespace eng
{
namespace
{

// libsndfile reads the bytes through these callbacks, so no temporary file is needed.
struct MemoryFile
{
    std::string_view bytes;
    sf_count_t pos = 0;
};

sf_count_t MemLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }

sf_count_t MemSeek(sf_count_t offset, int whence, void* user)
{
    auto* f = static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(f->bytes.size());
    sf_count_t base = 0;
    if (whence == SEEK_CUR) base = f->pos;
    if (whence == SEEK_END) base = size;
    // Clamping keeps the cursor within the bytes, so MemRead never computes a negative remainder.
    // In a 100-byte file, -10 from the end gives 90 and +10 from the end gives 100.
    f->pos = std::clamp<sf_count_t>(base + offset, 0, size);
    return f->pos;
}

sf_count_t MemRead(void* out, sf_count_t count, void* user)
{
    auto* f = static_cast<MemoryFile*>(user);
    const auto size = static_cast<sf_count_t>(f->bytes.size());
    // A read near the end is cut short: at position 90 of 100, a request for 4096 bytes returns 10
    // and the next one returns 0.
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, size - f->pos);
    std::copy_n(f->bytes.data() + f->pos, n, static_cast<char*>(out));
    f->pos += n;
    return n;
}

sf_count_t MemWrite(const void*, sf_count_t, void*) { return 0; } // read-only
sf_count_t MemTell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

std::uint64_t NextSerial()
{
    // Atomic, so clips made on different threads still get different serials; the first one is 1.
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

} // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate, int channels)
    : m_name(std::move(name)), m_samples(std::move(samples)), m_sampleRate(sampleRate), m_channels(channels),
      m_serial(NextSerial())
{
}

float AudioClip::Length() const
{
    // Dividing in double keeps long clips exact until the final rounding; 22050 frames at 44100 Hz
    // give 0.5.
    return static_cast<float>(static_cast<double>(FrameCount()) / static_cast<double>(m_sampleRate));
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<std::int16_t> samples, int sampleRate,
                                                  int channels)
{
    // The channel check must come first, because the modulo after it would divide by zero.
    if (channels < 1 || channels > 2 || sampleRate <= 0) return nullptr;
    if (samples.size() % static_cast<std::size_t>(channels) != 0) return nullptr;
    return std::unique_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), sampleRate, channels));
}

Result<std::unique_ptr<AudioClip>, AudioClipError> AudioClip::FromBytes(std::string name, std::string_view bytes)
{
    using R = Result<std::unique_ptr<AudioClip>, AudioClipError>;
    if (bytes.empty()) return R::Fail(AudioClipError::Empty);

    // Must outlive the libsndfile handle, which passes its address to the callbacks.
    MemoryFile file{bytes, 0};
    SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
    SF_INFO info{};
    SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sf) return R::Fail(AudioClipError::Unreadable);
    if (info.channels < 1 || info.samplerate <= 0)
    {
        sf_close(sf);
        return R::Fail(AudioClipError::Unsupported);
    }

    // Read in chunks: compressed formats may report an inexact frame count.
    const int channels = info.channels;
    std::vector<std::int16_t> interleaved;
    std::vector<std::int16_t> chunk(static_cast<std::size_t>(4096 * channels));
    for (;;)
    {
        const sf_count_t got = sf_readf_short(sf, chunk.data(), 4096);
        if (got <= 0) break;
        // The result counts frames, not samples: 100 stereo frames append 200 values.
        interleaved.insert(interleaved.end(), chunk.begin(), chunk.begin() + got * channels);
    }
    // The error has to be read before the handle is closed. It only fails the load when nothing
    // was decoded, so a damaged file can still yield the part before the damage.
    const bool readError = sf_error(sf) != SF_ERR_NO_ERROR;
    sf_close(sf);
    if (readError && interleaved.empty()) return R::Fail(AudioClipError::Unreadable);

    int outChannels = channels;
    if (channels > 2)
    {
        std::vector<std::int16_t> mono(interleaved.size() / static_cast<std::size_t>(channels));
        for (std::size_t f = 0; f < mono.size(); ++f)
        {
            // The sum needs an int: six channels at 32767 add up to 196602, and dividing by 6
            // brings that back into the 16-bit range.
            int sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += interleaved[f * static_cast<std::size_t>(channels) + c];
            mono[f] = static_cast<std::int16_t>(sum / channels);
        }
        interleaved = std::move(mono);
        outChannels = 1;
    }
    return FromSamples(std::move(name), std::move(interleaved), info.samplerate, outChannels);
}

} // namespace eng
