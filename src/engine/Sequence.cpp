/*
 * Builds a sequence's timeline in its pooled record: child tweens, callbacks sorted by time and
 * the end of the last interval. Place and InsertCallback add an entry, move lastPlaced to its
 * start and refresh the duration. Append reads that duration and Join reads lastPlaced, so the
 * order of the calls shapes the timeline. When the record is gone, these calls change nothing.
 */
#include "engine/Sequence.h"

#include "engine/Debug.h"
#include "engine/TweenPool.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float ValidTime(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0; }

}

Sequence Sequence::Create()
{
    detail::TweenRef ref = detail::CreateRecord(detail::TweenKind::Sequence);
    Sequence sequence;
    sequence._index = ref.index;
    sequence._generation = ref.generation;
    return sequence;
}

bool Sequence::Place(float atSeconds, const Tween& tween)
{
    auto* sequence = Record();
    if (!sequence)
        return false;
    detail::TweenRef ref = detail::TweenAccess::Ref(tween);
    auto* child = detail::FindRecord(ref.index, ref.generation);
    // A child is driven by one sequence alone, so a tween already nested or started is refused, as
    // is the sequence itself.
    if (!child || child == sequence || child->nested || child->started) {
        Debug::LogWarning("Only a live tween that has not started and is in no sequence can join a sequence");
        return false;
    }
    child->nested = true;
    child->playing = true;
    // An endless child would have no end for later entries to follow, so a negative loop count
    // becomes one pass.
    if (child->loops < 0)
        child->loops = 1;
    float start = ValidTime(atSeconds);
    sequence->children.push_back({ ref.index, ref.generation, start });
    sequence->lastPlaced = start;
    detail::RefreshSequenceDuration(*sequence);
    return true;
}

Sequence& Sequence::Append(const Tween& tween)
{
    if (auto* sequence = Record())
        Place(sequence->duration, tween);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween)
{
    if (auto* sequence = Record())
        Place(sequence->lastPlaced, tween);
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween)
{
    Place(atSeconds, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds)
{
    if (auto* sequence = Record()) {
        // With a duration of 2, an interval of 0.5 sets lastPlaced to 2 and intervalEnd to 2.5, so
        // a Join straight after starts at 2, alongside the interval.
        sequence->lastPlaced = sequence->duration;
        sequence->intervalEnd = sequence->duration + ValidTime(seconds);
        detail::RefreshSequenceDuration(*sequence);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds)
{
    auto* sequence = Record();
    if (!sequence)
        return *this;
    float shift = ValidTime(seconds);
    for (auto& child : sequence->children)
        child.start += shift;
    for (auto& callback : sequence->callbacks)
        callback.time += shift;
    sequence->intervalEnd += shift;
    sequence->lastPlaced += shift;
    detail::RefreshSequenceDuration(*sequence);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback)
{
    auto* sequence = Record();
    return sequence ? InsertCallback(sequence->duration, std::move(callback)) : *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback)
{
    auto* sequence = Record();
    if (!sequence || !callback)
        return *this;
    float time = ValidTime(atSeconds);
    // Finds the first entry later than the new time, so callbacks at equal times keep the order
    // they were added in.
    auto later = std::upper_bound(sequence->callbacks.begin(), sequence->callbacks.end(), time,
        [](float at, const detail::SequenceCallback& entry) { return at < entry.time; });
    sequence->callbacks.insert(later, { time, std::move(callback) });
    sequence->lastPlaced = time;
    detail::RefreshSequenceDuration(*sequence);
    return *this;
}

}
