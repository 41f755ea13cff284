#pragma once

#include "engine/render/QuadRaster.h"

#include <cstdint>
#include <utility>
#include <vector>

#include <SDL_rect.h>

namespace engine {

// What of each command of a frame shows past the opaque pixels of the commands drawn
// after it, inside one area of the surface, in bands of a few rows. The commands are
// given from the top-most down: each takes what the bands covered so far leave of its
// bounds, then adds the runs its own opaque pixels cover on every row of a band. Drawing
// only what shows gives the same frame as drawing everything, since a covered pixel is
// overwritten whatever lies under it.
class ShownRows final {
public:
    using Run = std::pair<int, int>;   // half-open columns

    void Start(const SDL_Rect& area, size_t commands);
    // The next command down, drawing inside `bounds`; `cover` (may be null) holds the runs
    // where its pixels are sure to be opaque.
    void Add(size_t command, const SDL_Rect& bounds, const OpaqueRows* cover);
    // The runs of a command given since Start; it shows nowhere when it was not given.
    RowRuns Of(size_t command) const;
    bool ShowsAnywhere(size_t command) const;
    // The runs of the area that no command covers, where the background shows.
    RowRuns Uncovered();

private:
    struct Shown {
        int top { 0 };
        int rows { 0 };
        int firstBandRow { 0 };
        size_t firstOffset { 0 };   // into _offsets
        bool any { false };
    };
    void Cover(size_t band, Run run);

    // Rows are taken a few at a time, which costs a sliver of a turned picture's cover.
    static constexpr int BandRows = 8;
    // A band keeps at most this many covered runs; past that its narrowest is dropped,
    // which only means drawing a little more than needed.
    static constexpr size_t MostRuns = 8;
    SDL_Rect _area { 0, 0, 0, 0 };
    // Per band of the area, the sorted, disjoint runs covered so far: MostRuns places a band.
    std::vector<Run> _covered;
    std::vector<uint8_t> _coveredCount;
    std::vector<Shown> _shown;
    std::vector<uint32_t> _offsets;
    std::vector<Run> _runs;
    std::vector<uint32_t> _backgroundOffsets;
    std::vector<Run> _backgroundRuns;
};

}
