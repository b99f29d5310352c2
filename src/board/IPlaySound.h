#pragma once
#include <string_view>

namespace m3
{

// The sound calls of the play, by clip name. The game wires its sound manager; tests record the names.
class IPlaySound
{
public:
    virtual ~IPlaySound() = default;
    virtual void PlayEffect(std::string_view clip) = 0;
    // An effect that fades out from `seconds` to its end, to last as long as what it goes with.
    virtual void PlayEffect(std::string_view clip, float seconds)
    {
        (void)seconds;
        PlayEffect(clip);
    }
    virtual void PlayBGM(std::string_view clip) = 0;
    virtual void StopBGM(float fadeSeconds) { (void)fadeSeconds; }
};

} // namespace m3
