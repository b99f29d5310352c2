/*
 * Serves clips by name, reading and decoding each on first request. Get looks among the loaded
 * clips, then among the remembered failures, and only then checks the name, calls the reader and
 * decodes; the outcome lands in one of the two containers, so later requests skip the reader. Add
 * supplies a ready clip under its own name. Loaded clips are never replaced or removed, which
 * keeps the borrowed pointers valid.
 */
#include "engine/audio/AudioClips.h"

#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace eng
{
namespace
{

constexpr std::string_view kTag = "audio";

// Clip names come from code and content; a name must never reach outside the clip folder.
bool IsSafeName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..") return false;
    // A zero byte is refused as well, since C path functions would end the name there.
    return name.find_first_of("/\\") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path)
{
    auto bytes = ReadWholeFile(path);
    if (!bytes) return std::nullopt;
    return std::move(bytes.Value());
}

std::string_view ErrorText(AudioClipError e)
{
    switch (e)
    {
    case AudioClipError::Empty:
        return "empty file";
    case AudioClipError::Unreadable:
        return "not a readable sound file";
    case AudioClipError::Unsupported:
        return "unsupported sound format";
    }
    return "unknown error";
}

} // namespace

AudioClips::AudioClips(std::filesystem::path folder)
    : m_reader(
          [folder = std::move(folder)](std::string_view name) -> std::optional<std::string>
          {
              const std::string base(name);
              if (auto wav = ReadFile(folder / (base + ".wav"))) return wav;
              return ReadFile(folder / (base + ".ogg"));
          })
{
}

AudioClips::AudioClips(Reader reader) : m_reader(std::move(reader)) {}

AudioClips::~AudioClips() = default;

const AudioClip* AudioClips::Get(std::string_view name)
{
    if (auto it = m_clips.find(name); it != m_clips.end()) return it->second.get();
    if (m_failed.contains(name)) return nullptr;

    // The lookups above work on the view directly; the string is built only for a name not seen
    // before.
    const std::string key(name);
    if (!IsSafeName(name))
    {
        LogWarn(kTag, "clip name refused: \"" + key + "\"");
        m_failed.insert(key);
        return nullptr;
    }
    // Calling an empty std::function throws, so a missing reader is treated as a clip not found.
    std::optional<std::string> bytes = m_reader ? m_reader(name) : std::nullopt;
    if (!bytes)
    {
        LogWarn(kTag, "clip not found: " + key);
        m_failed.insert(key);
        return nullptr;
    }
    auto clip = AudioClip::FromBytes(key, *bytes);
    if (!clip)
    {
        LogWarn(kTag, "clip " + key + ": " + std::string(ErrorText(clip.Error())));
        m_failed.insert(key);
        return nullptr;
    }
    // Taken before the move; moving the unique_ptr into the map leaves the clip at the same
    // address.
    const AudioClip* result = clip.Value().get();
    m_clips.emplace(key, std::move(clip.Value()));
    return result;
}

bool AudioClips::Add(std::unique_ptr<AudioClip> clip)
{
    if (!clip || m_clips.contains(clip->Name())) return false;
    // Copied, because the clip that owns the name is moved away below. A name that failed earlier
    // can be supplied this way.
    std::string name = clip->Name();
    m_failed.erase(name);
    m_clips.emplace(std::move(name), std::move(clip));
    return true;
}

} // namespace eng
