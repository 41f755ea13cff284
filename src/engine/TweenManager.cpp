/*
 * Owns the pool of tween records and moves them through time. Tick walks the live top-level
 * records and advances each by game or real time; Goto turns the elapsed time into a loop and a
 * progress, then writes a value or moves a sequence's children. A record that ends is retired
 * first, and its slot is recycled only outside the walk, because one of its callbacks may still be
 * running. Awaiters are signalled as records end and resumed after the walk, so coroutines do not
 * run in the middle of it.
 */
#include "engine/TweenManager.h"

#include "engine/Debug.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "engine/TweenPool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>

namespace engine {

namespace detail {

namespace {

// A deque keeps records in place while callbacks create more during a tick.
struct PoolState {
    std::deque<TweenRecord> records;
    // Indexes of emptied records, reused from the back before the deque grows.
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> retired; // killed; recycled once no callback can be running on them
    // Records created during the current tick, which the walk must pass over until the next one.
    std::vector<uint32_t> fresh;
    // Starts at 1 because generation 0 marks an empty handle.
    uint32_t nextGeneration { 1 };
    bool ticking { false };
};

PoolState& Pool()
{
    // Allocated once and not deleted, so the pool is still there for handles used by static
    // destructors at exit.
    static auto* pool = new PoolState();
    return *pool;
}

// A tween this close to its end counts as ended, so that one of a second ends
// after ten frames of 0.1 s despite rounding (as the scheduler's waits do).
constexpr double EndTolerance = 1e-6;

// Where a tween stands: which loop, and how far through it (0..1, before easing).
struct Position {
    int loop { 0 };
    double progress { 0 };
    bool done { false };
};

int LoopCount(const TweenRecord& record) { return record.loops < 0 ? -1 : std::max(record.loops, 1); }

// The per-frame path (Locate, ApplyProperty, Write) is forced inline: it runs
// once per live tween per frame, and the calls cost more than the work.
[[gnu::always_inline]] inline Position Locate(const TweenRecord& record, double local)
{
    int loops = LoopCount(record);
    // A tween without length is done as soon as it is located, even one set to loop forever;
    // dividing by its duration is avoided too.
    if (record.duration <= 0)
        return { std::max(loops, 1) - 1, 1, true };
    if (loops > 0 && local + EndTolerance >= static_cast<double>(record.duration) * loops)
        return { loops - 1, 1, true };
    // With a duration of 0.5 and 3 loops, a local time of 1.2 gives 2.4 cycles: loop 2, progress
    // 0.4. At 1.5 the test above reports loop 2, progress 1 and done, instead of the start of a
    // fourth loop.
    double cycles = local / record.duration;
    // local is never negative here, so truncation is the floor (and cheaper than calling it).
    constexpr double maxLoop = std::numeric_limits<int>::max() - 1;
    // The cap keeps the cast in range for a tiny duration or a very long run.
    int loop = static_cast<int>(std::min(cycles, maxLoop));
    return { loop, cycles - loop, false };
}

// Loops count from 0, so the odd ones run backwards and a yoyo of two loops ends on its start
// value.
bool Backwards(const TweenRecord& record, int loop) { return record.loopType == LoopType::Yoyo && loop % 2 == 1; }

[[gnu::always_inline]] inline void Write(TweenRecord& record, const float* value)
{
    if (record.direct) {
        for (int d = 0; d < record.dims; ++d)
            record.direct[d] = value[d];
    } else if (record.setter) {
        record.setter(value);
    }
}

[[gnu::always_inline]] inline float Eased(const TweenRecord& record, float progress)
{
    if (record.customEase) [[unlikely]]
        return record.customEase(progress);
    if (record.ease >= Ease::Flash) [[unlikely]]
        return Evaluate(record.ease, progress, record.easeFlashes, record.easePeriod);
    return Evaluate(record.ease, progress);
}

// A stepped tween holds the value of the step it is in; a hair of slack lets a frame woken
// at a step's time take that step despite rounding.
double StepProgress(const TweenRecord& record, double progress)
{
    // With 4 steps, progress 0.6 gives floor(2.4) / 4 = 0.5. Progress 1 still gives 1, so the end
    // value is reached.
    return std::floor(progress * record.steps + 1e-6) / record.steps;
}

[[gnu::always_inline]] inline void ApplyProperty(TweenRecord& record, Position position)
{
    double progress = record.steps > 0 ? StepProgress(record, position.progress) : position.progress;
    progress = Backwards(record, position.loop) ? 1 - progress : progress;
    float eased = Eased(record, static_cast<float>(progress));
    // Incremental loops shift the value by whole distances: from 10 to 15, in loop 2 at eased 0.5,
    // it is 10 + 5 * 2.5 = 22.5.
    float offset = record.loopType == LoopType::Incremental ? static_cast<float>(position.loop) : 0.0f;
    float value[4];
    for (int d = 0; d < record.dims; ++d)
        value[d] = record.from[d] + (record.to[d] - record.from[d]) * (offset + eased);
    Write(record, value);
}

void CaptureStart(TweenRecord& record)
{
    // Set for all kinds, and left set by a restart, so the start value is read once and a replay
    // begins from that same value.
    record.started = true;
    if (record.kind != TweenKind::Property || record.fromSet)
        return;
    if (record.direct)
        std::memcpy(record.from, record.direct, record.dims * sizeof(float));
    else if (record.getter)
        record.getter(record.from);
}

// The sequence's own timeline position for a position in its loops.
float TimelinePosition(const TweenRecord& sequence, Position position)
{
    double progress = Backwards(sequence, position.loop) ? 1 - position.progress : position.progress;
    if (sequence.ease != Ease::Linear || sequence.customEase)
        progress = Eased(sequence, static_cast<float>(progress));
    return static_cast<float>(progress * sequence.duration);
}

bool Goto(TweenRecord& record, double elapsed, bool silent);
void SignalAwaiters(TweenRecord& record);

bool ChildAlive(const SequenceChild& child)
{
    return FindRecord(child.index, child.generation) != nullptr;
}

// Moves the sequence's timeline from one position to another: children follow,
// and the callbacks passed on the way run (unless silent, as in a rewind).
void Traverse(TweenRecord& sequence, float from, float to, bool includeFrom, bool silent)
{
    // Callbacks run from this loop can add children or kill the sequence, hence the index, the
    // copied child and the repeated test of alive.
    for (size_t index = 0; index < sequence.children.size() && sequence.alive; ++index) {
        SequenceChild child = sequence.children[index];
        if (!ChildAlive(child))
            continue;
        TweenRecord& record = RecordAt(child.index);
        double local = static_cast<double>(to) - child.start;
        // A child the timeline has not reached yet is left alone, so its start value is captured
        // when its turn comes. One that had started is put back to its beginning, silently.
        if (local < 0 && !record.started)
            continue;
        bool ended = Goto(record, std::max(local, 0.0), silent || local < 0);
        if (silent || local < 0)
            continue;
        if (record.onUpdate)
            Invoke(record.onUpdate, "OnUpdate");
        // An ended child is not retired, since a later loop of the sequence or a restart needs it
        // again.
        if (ended) {
            Invoke(record.onComplete, "OnComplete");
            SignalAwaiters(record);
        }
    }
    if (silent)
        return;
    bool forward = to >= from;
    for (size_t index = 0; index < sequence.callbacks.size() && sequence.alive; ++index) {
        size_t at = forward ? index : sequence.callbacks.size() - 1 - index;
        float time = sequence.callbacks[at].time;
        // The starting point is excluded and the end included, so a callback on a frame boundary
        // runs once: one at 0.5 runs in the move from 0.4 to 0.5 and not in that from 0.5 to 0.6.
        // includeFrom adds the starting point where no earlier move covered it.
        bool passed = forward ? (time > from && time <= to) : (time < from && time >= to);
        if (passed || (includeFrom && time == from)) {
            auto callback = sequence.callbacks[at].callback; // a callback may add callbacks
            Invoke(callback, "Sequence callback");
        }
    }
}

void AdvanceSequence(TweenRecord& sequence, Position previous, Position now, bool first, bool silent)
{
    float target = TimelinePosition(sequence, now);
    // On the first move there is no earlier position, so the timeline starts at 0 and callbacks
    // placed exactly there run as well.
    if (first) {
        previous = {};
        if (now.loop == 0) {
            Traverse(sequence, 0, target, true, silent);
            return;
        }
    }
    float start = TimelinePosition(sequence, previous);
    // A move to an earlier loop is a rewind and runs no callbacks.
    if (previous.loop == now.loop || now.loop < previous.loop) {
        Traverse(sequence, start, target, first, silent || now.loop < previous.loop);
        return;
    }
    // Crossed into a later loop: finish this one, then play the new one up to now.
    float loopEnd = Backwards(sequence, previous.loop) ? 0 : sequence.duration;
    // With a duration of 2, going from 1.8 in one loop to 0.3 in the next traverses 1.8 to 2, then
    // 0 to 0.3. A yoyo loop begins where the last one ended, so its starting point is not included
    // a second time.
    float loopStart = Backwards(sequence, now.loop) ? sequence.duration : 0;
    Traverse(sequence, start, loopEnd, first, silent);
    Traverse(sequence, loopStart, target, sequence.loopType != LoopType::Yoyo, silent);
}

// A sequence has no value of its own, so it is rewound silently from its end to 0, which puts its
// started children back.
void RenderStart(TweenRecord& record)
{
    if (record.kind == TweenKind::Property)
        ApplyProperty(record, {});
    else if (record.kind == TweenKind::Sequence)
        Traverse(record, record.duration, 0, false, true);
}

// Puts a tween at the given time since it began (delay included). Returns true
// when this move took it to its end.
bool Goto(TweenRecord& record, double elapsed, bool silent)
{
    double previousElapsed = record.elapsed;
    record.elapsed = std::max(elapsed, 0.0);
    double local = record.elapsed - record.delay;
    // Inside the delay nothing is captured or advanced; a tween that had started, and so was moved
    // back, shows its start value again.
    if (local < 0) {
        if (record.started)
            RenderStart(record);
        record.complete = false;
        record.completedLoops = 0;
        return false;
    }
    // Read before CaptureStart sets the flag, because the sequence branch below still needs to
    // know.
    bool first = !record.started;
    if (first)
        CaptureStart(record);
    Position now = Locate(record, local);
    if (record.kind == TweenKind::Property) {
        ApplyProperty(record, now);
    } else if (record.kind == TweenKind::Sequence) {
        Position previous = Locate(record, std::max(previousElapsed - record.delay, 0.0));
        AdvanceSequence(record, previous, now, first, silent);
    }
    // An endless tween of zero length has a loop count of -1, so the maximum makes it count one
    // finished loop.
    int loopsDone = now.done ? std::max(LoopCount(record), now.loop + 1) : now.loop;
    // One call covers all the loops finished in this move, however many a long frame crossed.
    if (loopsDone > record.completedLoops && !silent && record.alive)
        Invoke(record.onStepComplete, "OnStepComplete");
    record.completedLoops = loopsDone;
    // True only on the move that reaches the end, so staying there does not report completion
    // again.
    bool ended = now.done && !record.complete;
    record.complete = now.done;
    return ended;
}

double EndElapsed(const TweenRecord& record)
{
    int loops = LoopCount(record);
    // Endless tweens are measured as a single loop here; FullDuration handles infinity separately.
    return record.delay + static_cast<double>(record.duration) * (loops > 0 ? loops : 1);
}

void SignalAwaiters(TweenRecord& record)
{
    // The list is taken out of the record first, so each node is signalled once and changes to the
    // record's list cannot disturb the loop.
    auto awaiters = std::move(record.awaiters);
    record.awaiters.clear();
    for (auto* node : awaiters)
        Scheduler::Signal(*node);
}

void Retire(TweenRecord& record)
{
    if (!record.alive)
        return;
    // Cleared before anything else, so a second Retire returns at once and lookups by handle
    // already fail. The slot itself waits for Recycle.
    record.alive = false;
    record.playing = false;
    record.cancelRegistration.Reset();
    for (const auto& child : record.children)
        if (auto* nested = FindRecord(child.index, child.generation))
            Retire(*nested);
    SignalAwaiters(record);
    Pool().retired.push_back(record.index);
}

void Recycle()
{
    auto& pool = Pool();
    for (uint32_t index : pool.retired) {
        // Overwriting the record destroys its callbacks and what they captured, which is why this
        // must not happen while one of them is running.
        pool.records[index] = TweenRecord {};
        pool.freeSlots.push_back(index);
    }
    pool.retired.clear();
}

void FinishNaturally(TweenRecord& record)
{
    // Stopped before the callback, so that a Restart made inside it can set playing again and have
    // it last when auto-kill is off.
    record.playing = false;
    Invoke(record.onComplete, "OnComplete");
    if (!record.alive)
        return;
    if (record.autoKill)
        Retire(record);
    else
        SignalAwaiters(record);
}

void Advance(TweenRecord& record, double delta)
{
    bool ended = Goto(record, record.elapsed + delta, false);
    if (!record.alive)
        return;
    // The new value is already written when OnUpdate runs, and the callback stays quiet while the
    // first delay is passing.
    if (record.started && record.onUpdate)
        Invoke(record.onUpdate, "OnUpdate");
    if (ended && record.alive)
        FinishNaturally(record);
}

void ResumeAwaitersOutsideTick()
{
    // During a tick this is left to Tick, which resumes the awaiters after its walk.
    if (!Pool().ticking)
        Scheduler::ResumeSignalled();
}

}

TweenRef CreateRecord(TweenKind kind)
{
    auto& pool = Pool();
    uint32_t index;
    if (!pool.freeSlots.empty()) {
        index = pool.freeSlots.back();
        pool.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(pool.records.size());
        pool.records.emplace_back();
    }
    TweenRecord& record = pool.records[index];
    // A new number for each use of a slot makes handles to its former tween fail the lookup.
    record.generation = pool.nextGeneration++;
    record.index = index;
    record.kind = kind;
    record.alive = true;
    record.playing = true;
    // An interval or a sequence should pass through time evenly unless told otherwise.
    if (kind != TweenKind::Property)
        record.ease = Ease::Linear;
    // A reused slot can lie ahead of the walk, so without this mark a tween made in a callback
    // could advance in the tick that created it.
    if (pool.ticking) {
        record.fresh = true;
        pool.fresh.push_back(index);
    }
    return { index, record.generation };
}

TweenRecord* FindRecord(uint32_t index, uint32_t generation)
{
    auto& pool = Pool();
    if (generation == 0 || index >= pool.records.size())
        return nullptr;
    TweenRecord& record = pool.records[index];
    return record.generation == generation && record.alive ? &record : nullptr;
}

// Finds a killed record as long as its slot has not been recycled.
TweenRecord* FindRecordEvenIfKilled(uint32_t index, uint32_t generation)
{
    auto& pool = Pool();
    if (generation == 0 || index >= pool.records.size())
        return nullptr;
    TweenRecord& record = pool.records[index];
    return record.generation == generation ? &record : nullptr;
}

TweenRecord& RecordAt(uint32_t index) { return Pool().records[index]; }

size_t RecordCount() { return Pool().records.size(); }

// An infinite tween completes at the end of the loop it is in.
void GotoEnd(TweenRecord& record)
{
    // An endless tween of 1 s at 2.4 s has completed 2 loops, so it gets 3 and ends at 3 s.
    if (record.loops < 0)
        record.loops = record.completedLoops + 1;
    // The maximum keeps a tween already past its computed end from moving back.
    Goto(record, std::max(EndElapsed(record), record.elapsed), false);
}

void KillRecord(TweenRecord& record, bool complete)
{
    if (!record.alive)
        return;
    if (complete && !record.complete) {
        GotoEnd(record);
        record.complete = true;
        record.playing = false;
        // Runs while the record is still alive, so the callback can use the handle; if it kills
        // the tween itself, the Retire below does nothing.
        Invoke(record.onComplete, "OnComplete");
    }
    Retire(record);
    ResumeAwaitersOutsideTick();
}

void CompleteRecord(TweenRecord& record)
{
    if (!record.alive || record.complete)
        return;
    if (record.autoKill) {
        KillRecord(record, true);
        return;
    }
    GotoEnd(record);
    record.complete = true;
    FinishNaturally(record);
    ResumeAwaitersOutsideTick();
}

void RestartRecord(TweenRecord& record)
{
    if (record.started)
        Goto(record, 0, true);
    // Cleared after the rewind, because Goto marks a tween of zero length and no delay complete
    // again even at time 0.
    record.elapsed = 0;
    record.complete = false;
    record.completedLoops = 0;
    record.playing = true;
}

double FullDuration(const TweenRecord& record)
{
    if (record.loops < 0)
        return std::numeric_limits<double>::infinity();
    return EndElapsed(record);
}

void RefreshSequenceDuration(TweenRecord& sequence)
{
    float end = sequence.intervalEnd;
    for (const auto& child : sequence.children)
        if (auto* record = FindRecord(child.index, child.generation)) {
            // An endless child would leave the sequence without an end, so it is cut to one loop.
            if (record->loops < 0)
                record->loops = 1;
            // A child placed at 1 with a delay of 0.5 and a duration of 2 ends at 3.5; a callback
            // at 4 would then stretch the sequence to 4.
            end = std::max(end, child.start + static_cast<float>(EndElapsed(*record)));
        }
    for (const auto& callback : sequence.callbacks)
        end = std::max(end, callback.time);
    sequence.duration = end;
}

void Invoke(const std::function<void()>& callback, const char* what)
{
    if (!callback)
        return;
    try {
        callback();
    } catch (const std::exception& error) {
        // A standard exception from a callback is logged and goes no further, so the tween carries
        // on as if the callback had returned.
        Debug::LogException(error, std::string("Exception in tween ") + what);
    }
}

}

void TweenManager::Tick()
{
    auto& pool = detail::Pool();
    // A callback that calls Tick again must not start a second walk over the same records.
    if (pool.ticking)
        return;
    detail::Recycle();
    pool.ticking = true;
    double gameDelta = Time::DeltaTime();
    double realDelta = Time::UnscaledDeltaTime();
    // Taken once, so records appended by callbacks lie beyond this walk.
    size_t count = pool.records.size();
    for (size_t index = 0; index < count; ++index) {
        detail::TweenRecord& record = pool.records[index];
        if (!record.alive || record.nested || record.fresh)
            continue;
        // Tested before the playing flag and before any write, so a paused tween is also dropped
        // and nothing is written for a destroyed object.
        if (record.linked && record.link.expired()) [[unlikely]] {
            detail::Retire(record);
            continue;
        }
        if (!record.playing)
            continue;
        try {
            detail::Advance(record, record.realTime ? realDelta : gameDelta);
        } catch (const std::exception& error) {
            // A failing getter, setter or curve costs just this tween; the walk goes on with the
            // next.
            Debug::LogException(error, "Exception in tween; killed");
            detail::Retire(record);
        }
    }
    for (uint32_t index : pool.fresh)
        pool.records[index].fresh = false;
    pool.fresh.clear();
    // Cleared before awaiters resume, so tweens they create are not marked fresh and kills they
    // make resume their own awaiters.
    pool.ticking = false;
    detail::Recycle();
    Scheduler::ResumeSignalled();
}

void TweenManager::Reset()
{
    // nextGeneration is kept on purpose: starting over at 1 would let old handles match new
    // records. Call this between ticks, as the walk holds references into the deque.
    auto& pool = detail::Pool();
    pool.records.clear();
    pool.freeSlots.clear();
    pool.retired.clear();
    pool.fresh.clear();
}

size_t TweenManager::ActiveCount()
{
    size_t count = 0;
    // Paused tweens and completed ones kept with auto-kill off count too.
    for (const auto& record : detail::Pool().records)
        if (record.alive && !record.nested)
            ++count;
    return count;
}

namespace {

// Game seconds until the record next acts: a plain interval (a delayed call) only at its
// end, anything else once its delay has passed.
double GameSecondsToNextChange(const detail::TweenRecord& record)
{
    const bool idleUntilEnd = record.kind == detail::TweenKind::Interval && record.loops == 1 && !record.onUpdate;
    const double quietUntil = idleUntilEnd ? detail::FullDuration(record) : record.delay;
    const double local = record.elapsed - record.delay;
    const bool stepped = record.kind == detail::TweenKind::Property && record.steps > 0 && !record.onUpdate && record.duration > 0;
    // Without steps the answer drops to 0 once the quiet time is over, meaning a change at every
    // frame. An interval of 3 s with 1.2 s elapsed gives 1.8.
    if (!stepped || local < 0)
        return std::max(0.0, quietUntil - record.elapsed);
    // The next step's time, counted over every loop played so far.
    const double step = static_cast<double>(record.duration) / record.steps;
    // For 2 s in 4 steps a step lasts 0.5; at 0.7 the next falls at 1.0, so 0.3 remains. The slack
    // counts a step reached just short of its time as taken.
    const double next = (std::floor(local / step + 1e-6) + 1) * step;
    return std::max(0.0, next - local);
}

}

double TweenManager::SecondsToNextChange()
{
    double soonest = std::numeric_limits<double>::infinity();
    for (const auto& record : detail::Pool().records) {
        if (!record.alive || record.nested || !record.playing)
            continue;
        const double seconds = GameSecondsToNextChange(record);
        if (seconds == 0)
            return 0;
        // The result is in real seconds, so game time is divided by the scale: 1 s at scale 0.5 is
        // 2 s away. At scale 0 a waiting game-time tween sets no limit, and infinity means nothing
        // is due.
        if (record.realTime)
            soonest = std::min(soonest, seconds);
        else if (Time::TimeScale() > 0)
            soonest = std::min(soonest, seconds / Time::TimeScale());
    }
    return soonest;
}

}
