// Tracks and queues, then time and callbacks (Update), then posing (Apply).
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace eng
{

namespace
{

constexpr std::string_view kTag = "Skeleton";

} // namespace

AnimationState::AnimationState(const SkeletonData& data) : m_data(data)
{
    // Both lists get room because Update swaps them, so their storage changes places with every
    // round of callbacks.
    m_pending.reserve(16);
    m_firing.reserve(16);
}

// Must pass before a track number is used to grow m_tracks: a negative one cast to size_t would
// ask for an enormous list. The name only serves the warning.
bool AnimationState::CheckTrack(int track, std::string_view name) const
{
    if (track >= 0 && track < kMaxTracks) return true;
    LogWarn(kTag, "track " + std::to_string(track) + " is out of range for \"" + std::string(name) + "\"");
    return false;
}

// The result points into m_tracks, so it must not be kept across a call that adds a track or
// replaces the current entry.
const AnimationState::Entry* AnimationState::CurrentEntry(int track) const
{
    if (track < 0 || static_cast<std::size_t>(track) >= m_tracks.size()) return nullptr;
    const Track& t = m_tracks[static_cast<std::size_t>(track)];
    return t.current ? &*t.current : nullptr;
}

// Both checks come before any change, so a failed call leaves the track playing as it was. On
// success the old entry and its queue go at once, without a completion for them; callbacks already
// pending still fire.
bool AnimationState::SetAnimation(int track, std::string_view name, bool loop, float timeScale)
{
    if (!CheckTrack(track, name)) return false;
    const SkeletonAnimation* animation = m_data.FindAnimation(name);
    if (!animation)
    {
        LogWarn(kTag, "unknown animation \"" + std::string(name) + "\"");
        return false;
    }
    if (m_tracks.size() <= static_cast<std::size_t>(track)) m_tracks.resize(static_cast<std::size_t>(track) + 1);
    Track& t = m_tracks[static_cast<std::size_t>(track)];
    t.queue.clear();
    t.current = Entry{animation, loop, std::max(0.0f, timeScale)};
    return true;
}

// Start times are kept on the clock of the entry before, the same clock AdvanceTrack compares them
// with, so a delay stretches or shrinks with that entry's time scale.
bool AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay, float timeScale)
{
    if (!CheckTrack(track, name)) return false;
    const SkeletonAnimation* animation = m_data.FindAnimation(name);
    if (!animation)
    {
        LogWarn(kTag, "unknown animation \"" + std::string(name) + "\"");
        return false;
    }
    if (m_tracks.size() <= static_cast<std::size_t>(track)) m_tracks.resize(static_cast<std::size_t>(track) + 1);
    Track& t = m_tracks[static_cast<std::size_t>(track)];
    Entry entry{animation, loop, std::max(0.0f, timeScale)};
    if (!t.current)
    {
        // With nothing to follow, the delay becomes negative time: 0.5 starts the entry at -0.5,
        // and neither events nor pose come from it until it reaches 0.
        entry.time = -std::max(0.0f, delay);
        t.current = entry;
        return true;
    }
    const bool afterCurrent = t.queue.empty();
    const Entry& previous = afterCurrent ? *t.current : t.queue.back();
    // An entry still in the queue will start at 0, so only the current one can have time behind
    // it.
    const double now = afterCurrent ? std::max(0.0, previous.time) : 0.0;
    double startAt = delay;
    if (delay <= 0.0f)
    {
        // A delay of zero or less counts from the previous entry's end. For a 2 s loop at time 5,
        // the pass under way ends at 2 * (2 + 1) = 6, so a delay of -0.5 gives 5.5.
        const double d = previous.animation->duration;
        // The end of the pass under way for a loop; for a one-shot its end, or now when that is already behind.
        const double end = (previous.loop && d > 0.0) ? d * (std::floor(now / d) + 1.0) : std::max(d, now);
        startAt = end + delay;
    }
    // A queued animation always starts from its beginning, never partway through.
    entry.startAt = std::max(startAt, now);
    t.queue.push_back(entry);
    return true;
}

void AnimationState::ClearTrack(int track)
{
    if (track < 0 || static_cast<std::size_t>(track) >= m_tracks.size()) return;
    Track& t = m_tracks[static_cast<std::size_t>(track)];
    t.current.reset();
    t.queue.clear();
}

void AnimationState::ClearTracks()
{
    for (Track& t : m_tracks)
    {
        t.current.reset();
        t.queue.clear();
    }
}

void AnimationState::SetTrackTimeScale(int track, float scale)
{
    if (track < 0 || static_cast<std::size_t>(track) >= m_tracks.size()) return;
    Track& t = m_tracks[static_cast<std::size_t>(track)];
    // Only the current entry changes; queued ones keep the scale they were added with.
    if (t.current) t.current->timeScale = std::max(0.0f, scale);
}

float AnimationState::TrackTimeScale(int track) const
{
    const Entry* e = CurrentEntry(track);
    return e ? e->timeScale : 1.0f;
}

std::string_view AnimationState::CurrentAnimationName(int track) const
{
    const Entry* e = CurrentEntry(track);
    // The view refers to the name held by the skeleton data, so it is good only as long as that
    // data.
    return e ? std::string_view(e->animation->name) : std::string_view();
}

bool AnimationState::IsComplete(int track) const
{
    const Entry* e = CurrentEntry(track);
    // Time is not wrapped for loops, so a loop counts as complete from the end of its first pass
    // on. The started flag keeps a zero-length animation from counting before its first step.
    return e && e->isStarted && e->time >= e->animation->duration;
}

float AnimationState::TrackTime(int track) const
{
    const Entry* e = CurrentEntry(track);
    return e ? static_cast<float>(e->time) : 0.0f;
}

void AnimationState::Update(float dt)
{
    // Written this way round so that a NaN is turned away along with zero and negative steps.
    if (!(dt > 0.0f)) return;
    const double scaled = static_cast<double>(dt) * std::max(0.0f, m_timeScale);
    // All tracks move before the first callback runs, so a handler may set, queue or clear
    // animations without disturbing this walk.
    for (std::size_t i = 0; i < m_tracks.size(); ++i)
        AdvanceTrack(static_cast<int>(i), m_tracks[i], scaled);

    // An Update called from a handler only queues; the outer loop fires what it adds.
    if (m_isDispatching) return;
    m_isDispatching = true;
    while (!m_pending.empty())
    {
        // Handlers that call Update add to m_pending while m_firing is being walked, so the walk
        // stays valid and the next round picks up the additions.
        m_firing.swap(m_pending);
        for (const Pending& p : m_firing)
        {
            if (p.event)
                onEvent(p.track, *p.event);
            else
                onComplete(p.track, p.animation->name);
        }
        m_firing.clear();
    }
    m_isDispatching = false;
}

// Spends dt across as many entries as it reaches. With 0.5 s left, an entry at 1.8 with time scale
// 2 and the next due at 2.0, the switch costs 0.2 / 2 = 0.1 s and the next entry gets the other
// 0.4 s.
void AnimationState::AdvanceTrack(int index, Track& track, double dt)
{
    double left = dt; // seconds still to spend, before the entry's own time scale
    // Bounded so a queue of zero-length entries cannot spin; any left over waits for the next Update.
    for (int hop = 0; hop < 64 && track.current; ++hop)
    {
        Entry& e = *track.current;
        const double from = e.time;
        const double to = from + left * e.timeScale;
        if (track.queue.empty() || track.queue.front().startAt > to)
        {
            Reached(index, e, from, to);
            e.time = to;
            return;
        }
        const double switchAt = std::max(from, track.queue.front().startAt);
        Reached(index, e, from, switchAt);
        // At time scale 0 the entry used no time, so all of it passes on, and the division is
        // avoided.
        if (e.timeScale > 0.0f) left = std::max(0.0, left - (switchAt - from) / e.timeScale);
        // Copied out first, because the erase destroys the front entry.
        const Entry next = track.queue.front();
        track.queue.erase(track.queue.begin());
        track.current = next;
        track.current->time = 0.0;
    }
}

// Queues what lies after `from` and up to `to`. The open start and closed end let steps follow one
// another without losing a key or firing it twice.
void AnimationState::Reached(int track, Entry& e, double from, double to)
{
    if (to < 0.0) return; // the start delay still runs
    bool isFromIncluded = false;
    if (!e.isStarted || from < 0.0)
    {
        e.isStarted = true;
        from = 0.0;
        isFromIncluded = true; // keys at time 0 belong to the first step
    }
    const SkeletonAnimation& a = *e.animation;
    const double d = a.duration;
    if (!e.loop || d <= 0.0)
    {
        QueueEvents(track, a, from, std::min(to, d), isFromIncluded);
        // A one-shot's time keeps growing past its end, so the flag limits it to one completion.
        if (!e.isCompleteFired && to >= d)
        {
            e.isCompleteFired = true;
            m_pending.push_back({track, &a, nullptr});
        }
        return;
    }
    // For a 2 s loop going from 1.5 to 2.5, the pass goes from 0 to 1: keys after 1.5 up to 2 come
    // first, then the completion, then keys from 0 up to 0.5. A step over several passes still
    // queues one completion.
    const double passFrom = std::floor(from / d);
    const double passTo = std::floor(to / d);
    const double localFrom = from - passFrom * d;
    const double localTo = to - passTo * d;
    if (passTo == passFrom)
    {
        QueueEvents(track, a, localFrom, localTo, isFromIncluded);
        return;
    }
    QueueEvents(track, a, localFrom, d, isFromIncluded);
    e.isCompleteFired = true;
    m_pending.push_back({track, &a, nullptr});
    // The new pass includes its start, or keys at time 0 would fire on the first pass only.
    QueueEvents(track, a, 0.0, localTo, true);
}

void AnimationState::QueueEvents(int track, const SkeletonAnimation& a, double from, double to, bool isFromIncluded)
{
    for (const SkeletonEventData& ev : a.events)
    {
        const double t = ev.time;
        if (t > to) break; // sorted by time
        if (t > from || (isFromIncluded && t == from)) m_pending.push_back({track, nullptr, &ev});
    }
}

// Rebuilds the pose from the setup pose on each call, so nothing adds up between frames. Tracks go
// in rising order, and where two animate the same property the higher one replaces the lower.
void AnimationState::Apply(Skeleton& skeleton) const
{
    const bool ownData = &skeleton.Data() == &m_data;
    ENG_ASSERT(ownData, "an animation state is applied only to a skeleton of its own data");
    // Bone and slot indices in the timelines fit only a skeleton of the same data.
    if (!ownData) return;
    skeleton.SetToSetupPose();
    for (const Track& track : m_tracks)
    {
        if (!track.current || track.current->time < 0.0) continue;
        const Entry& e = *track.current;
        const SkeletonAnimation& a = *e.animation;
        const double d = a.duration;
        // A loop wraps, so time 5 in a 2 s animation samples at 1; a finished one-shot holds its
        // last pose.
        const auto t = static_cast<float>(e.loop && d > 0.0 ? std::fmod(e.time, d) : std::min(e.time, d));
        for (const BoneTimeline& tl : a.bones)
        {
            BonePose& pose = skeleton.Bone(tl.bone);
            const BoneData& setup = m_data.bones[static_cast<std::size_t>(tl.bone)];
            if (!tl.translate.Empty())
            {
                const Vec2 v = tl.translate.Sample(t);
                // Translation and rotation keys are offsets added to the setup pose, while scale
                // keys multiply it.
                pose.x = setup.x + v.x;
                pose.y = setup.y + v.y;
            }
            if (!tl.rotate.Empty()) pose.rotation = setup.rotation + tl.rotate.Sample(t);
            if (!tl.scale.Empty())
            {
                const Vec2 v = tl.scale.Sample(t);
                pose.scaleX = setup.scaleX * v.x;
                pose.scaleY = setup.scaleY * v.y;
            }
        }
        for (const SlotTimeline& tl : a.slots)
        {
            SlotState& slot = skeleton.Slot(tl.slot);
            if (!tl.color.Empty()) slot.color = tl.color.Sample(t);
            // Before its first key the slot keeps the attachment it had.
            const auto next = std::upper_bound(tl.attachment.begin(), tl.attachment.end(), t,
                                               [](float v, const AttachmentKey& k) { return v < k.time; });
            // The search finds the first key later than t, so the one before it is in force: with
            // keys at 0, 0.5 and 1, t = 0.5 takes the key at 0.5.
            if (next != tl.attachment.begin()) slot.attachment = (next - 1)->name;
        }
    }
}

} // namespace eng
