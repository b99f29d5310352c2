#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace eng
{

class AudioClip;

// The game's clips by name, loaded on first use and kept. A clip that is missing or unreadable yields null and
// one warning; the failure is remembered, so a clip asked for every frame does not flood the log.
class AudioClips
{
public:
    using Reader = std::function<std::optional<std::string>(std::string_view name)>; // bytes or nullopt

    explicit AudioClips(std::filesystem::path folder); // reads <folder>/<name>.wav, else <name>.ogg
    explicit AudioClips(Reader reader);                // any other source of bytes (packed resources, tests)
    ~AudioClips();
    AudioClips(const AudioClips&) = delete;
    AudioClips& operator=(const AudioClips&) = delete;

    [[nodiscard]] const AudioClip* Get(std::string_view name); // borrowed, valid while this lives; may be null
    // False (and the clip dropped) when the name is taken: pointers already handed out must stay valid.
    [[nodiscard]] bool Add(std::unique_ptr<AudioClip> clip);
    [[nodiscard]] std::size_t LoadedCount() const { return m_clips.size(); }

private:
    Reader m_reader;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> m_clips;
    std::set<std::string, std::less<>> m_failed;
};

} // namespace eng
