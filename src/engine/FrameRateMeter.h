#pragma once

#include <optional>

namespace engine {

// Counts the frame loop's steps and the frames it showed, and sums them up about once a
// second of real time, so that a debug log can tell whether an animation holds the rate.
// A screen that animates in bursts (a pulse, then a pause) shows few frames in a second
// and still animates smoothly, so the rate that matters is the one within the runs of
// frames shown one after another, and the longest wait between two of them.
class FrameRateMeter final {
public:
    struct Summary {
        int steps;
        int shown;
        double seconds;
        // Frames shown right after a shown frame, and the real time between them.
        int runFrames;
        double runSeconds;
        double longestRunFrame;
        double ShownPerSecond() const { return seconds > 0 ? shown / seconds : 0; }
        double RunFramesPerSecond() const { return runSeconds > 0 ? runFrames / runSeconds : 0; }
    };

    // Records one step at `realTime`, whether it showed a frame; returns the summary of
    // the steps since the last one once at least a second has passed.
    std::optional<Summary> Record(double realTime, bool shown);

private:
    std::optional<double> _since;
    double _lastStep { 0 };
    bool _lastShown { false };
    Summary _counts {};
};

}
