#pragma once

// The tween manager's storage, shared by the tween handles and the manager.

#include "engine/Tween.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine::detail {

enum class TweenKind : uint8_t { Free, Property, Interval, Sequence };

struct SequenceChild {
    uint32_t index;
    uint32_t generation;
    float start;
};

struct SequenceCallback {
    float time;
    std::function<void()> callback;
};

// One tween, sequence or delayed call. The fields the frame loop reads come first.
struct TweenRecord {
    uint32_t generation { 0 };
    uint32_t index { 0 };
    TweenKind kind { TweenKind::Free };
    bool alive { false };
    bool playing { false };
    bool started { false };  // its delay has passed and its start value is known
    bool complete { false };
    bool realTime { false };
    bool nested { false };   // driven by a sequence
    bool fresh { false };    // created during this tick: first advanced at the next
    bool fromSet { false };
    bool autoKill { true };
    bool linked { false };   // ends when the linked object is destroyed
    bool cancelledOnBind { false }; // bound to a token that was already cancelled
    uint8_t dims { 0 };
    Ease ease { Ease::OutQuad };
    LoopType loopType { LoopType::Restart };
    int loops { 1 };
    int completedLoops { 0 };
    int steps { 0 };         // of each loop, for a value tween; 0 moves every frame
    float delay { 0 };
    float duration { 0 };
    double elapsed { 0 };
    float easeFlashes { 1 };
    float easePeriod { 0 };
    float from[4] {};
    float to[4] {};
    float* direct { nullptr };

    std::function<void(const float*)> setter;
    std::function<void(float*)> getter;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<float(float)> customEase;
    std::weak_ptr<void> link;
    CancellationRegistration cancelRegistration;
    const void* target { nullptr };
    std::variant<std::monostate, int64_t, std::string> id;
    std::vector<WaitNode*> awaiters;

    std::vector<SequenceChild> children;
    std::vector<SequenceCallback> callbacks;
    float intervalEnd { 0 }; // end of the last appended interval
    float lastPlaced { 0 }; // start of the last tween, interval or callback placed
};

struct TweenRef {
    uint32_t index;
    uint32_t generation;
};

// Turns pool references into handles and back.
struct TweenAccess {
    static Tween Handle(TweenRef ref) { return Tween(ref.index, ref.generation); }
    static TweenRef Ref(const Tween& tween) { return { tween._index, tween._generation }; }
};

TweenRef CreateRecord(TweenKind kind);
// The live record behind a handle, or null once it has been killed.
TweenRecord* FindRecord(uint32_t index, uint32_t generation);
// The record behind a handle until its slot is recycled (at the next tick), killed or not.
TweenRecord* FindRecordEvenIfKilled(uint32_t index, uint32_t generation);
TweenRecord& RecordAt(uint32_t index);
size_t RecordCount();

// Kills a tween (jumping to its end and running OnComplete first when asked).
void KillRecord(TweenRecord& record, bool complete);
// Jumps to the end and runs OnComplete; keeps the record when auto-kill is off.
void CompleteRecord(TweenRecord& record);
void RestartRecord(TweenRecord& record);
// Full length: delay plus every loop (infinite loops give infinity).
double FullDuration(const TweenRecord& record);
void RefreshSequenceDuration(TweenRecord& sequence);

// Logs a callback's exception; exceptions never leave the frame loop.
void Invoke(const std::function<void()>& callback, const char* what);

}
