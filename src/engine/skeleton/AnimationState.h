#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace eng
{

class Skeleton;
class SkeletonData;
struct SkeletonAnimation;
struct SkeletonEventData;

// Animations playing on numbered tracks. Each track has a current entry and a queue; higher tracks are applied
// after lower ones and win where they key the same property. A new animation replaces the old one at once
// (there is no cross-fade). Callbacks fire at the end of Update, after every track has advanced, so handlers may
// set, add or clear animations freely.
class AnimationState final
{
public:
    static constexpr int kMaxTracks = 16;

    explicit AnimationState(const SkeletonData& data); // data is borrowed; it must outlive the state

    // Replaces the track's current entry and queue. False (logged) for an unknown name or a bad track.
    bool SetAnimation(int track, std::string_view name, bool loop, float timeScale = 1.0f);
    // Queues after the last entry of the track. delay > 0: seconds after that entry starts; delay <= 0: when it
    // ends (for a looping entry, the end of its current pass) plus delay. On an empty track it starts after delay.
    bool AddAnimation(int track, std::string_view name, bool loop, float delay, float timeScale = 1.0f);
    void ClearTrack(int track); // drops the current entry and the queue; fires nothing
    void ClearTracks();

    void SetTimeScale(float scale) { m_timeScale = scale; } // for every track
    [[nodiscard]] float TimeScale() const { return m_timeScale; }
    void SetTrackTimeScale(int track, float scale);      // the current entry only
    [[nodiscard]] float TrackTimeScale(int track) const; // 1 when the track is empty

    [[nodiscard]] std::string_view CurrentAnimationName(int track) const; // empty when the track is empty
    [[nodiscard]] bool HasAnimation(int track) const { return CurrentEntry(track) != nullptr; }
    // True once the current entry has played to its end (a looping one: its first pass). False on an empty track.
    [[nodiscard]] bool IsComplete(int track) const;
    [[nodiscard]] float TrackTime(int track) const; // seconds into the current entry, 0 on an empty track

    // Advances every track by dt × time scales; fires completions and keyed events met on the way, each once.
    // A looping entry that passes more than one whole pass in one step fires the keys of the first and last.
    void Update(float dt);
    // Poses the skeleton: setup pose, then each track's current animation in track order.
    void Apply(Skeleton& skeleton) const;

    Event<int, std::string_view> onComplete;      // track, animation name; each pass of a loop
    Event<int, const SkeletonEventData&> onEvent; // track, keyed event

private:
    struct Entry
    {
        const SkeletonAnimation* animation = nullptr;
        bool loop = false;
        float timeScale = 1.0f;
        double time = 0.0;    // seconds into the entry; negative while a start delay runs
        double startAt = 0.0; // queued entries: when to start, in the previous entry's time
        bool isStarted = false;
        bool isCompleteFired = false;
    };
    struct Track
    {
        std::optional<Entry> current;
        std::vector<Entry> queue;
    };
    struct Pending
    {
        int track = 0;
        const SkeletonAnimation* animation = nullptr; // for a completion
        const SkeletonEventData* event = nullptr;     // for a keyed event
    };

    [[nodiscard]] const Entry* CurrentEntry(int track) const;
    [[nodiscard]] bool CheckTrack(int track, std::string_view name) const; // logs a bad index
    void AdvanceTrack(int index, Track& track, double dt);
    void Reached(int track, Entry& entry, double from, double to); // queues what lies in (from, to]
    void QueueEvents(int track, const SkeletonAnimation& a, double from, double to, bool isFromIncluded);

    const SkeletonData& m_data;
    std::vector<Track> m_tracks;
    float m_timeScale = 1.0f;
    std::vector<Pending> m_pending;
    std::vector<Pending> m_firing;
    bool m_isDispatching = false;
};

} // namespace eng
