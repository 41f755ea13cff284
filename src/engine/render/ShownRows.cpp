/*
 * Works out which columns of each command remain visible, band by band, from a list of covered
 * runs that grows as commands are added. Start must come first, then Add from the top-most command
 * down, and Uncovered after the last Add. Of and Uncovered return pointers into this object's
 * vectors, so a later Add or Start can make them stale.
 */
#include "engine/render/ShownRows.h"

#include <algorithm>
#include <span>

namespace engine {

void ShownRows::Start(const SDL_Rect& area, size_t commands)
{
    _area = area;
    // Rounded up, so an area 20 rows high has 3 bands, the last with 4 rows.
    size_t bands = size_t(std::max(0, area.h) + BandRows - 1) / BandRows;
    _covered.resize(bands * MostRuns);
    _coveredCount.assign(bands, 0);
    _shown.assign(commands, Shown {});
    _offsets.clear();
    _runs.clear();
}

void ShownRows::Add(size_t command, const SDL_Rect& bounds, const OpaqueRows* cover)
{
    SDL_Rect inside;
    if (command >= _shown.size() || !SDL_IntersectRect(&bounds, &_area, &inside))
        return;
    // With the area at row 0, bounds over rows 10 to 29 touch bands 1 to 3.
    const int firstBand = (inside.y - _area.y) / BandRows, lastBand = (inside.y + inside.h - 1 - _area.y) / BandRows;
    Shown& shown = _shown[command];
    shown = { inside.y, inside.h, _area.y + firstBand * BandRows, _offsets.size(), false };
    size_t runsBefore = _runs.size();
    const int left = inside.x, right = inside.x + inside.w;
    for (int band = firstBand; band <= lastBand; ++band) {
        // Each band's runs lie between its offset and the next one; the offset pushed after the
        // loop closes the last band.
        _offsets.push_back(uint32_t(_runs.size()));
        const Run* covered = &_covered[size_t(band) * MostRuns];
        int from = left;
        // Collects the gaps between covered runs. For columns 0 to 100 with 20-40 and 60-120
        // covered, it stores 0-20 and 40-60.
        for (const Run& run : std::span(covered, _coveredCount[size_t(band)])) {
            if (run.second <= from)
                continue;
            if (run.first >= right)
                break;
            if (run.first > from)
                _runs.emplace_back(from, run.first);
            from = run.second;
            if (from >= right)
                break;
        }
        if (from < right)
            _runs.emplace_back(from, right);
        // A band is covered where the command covers every one of its rows.
        int y0 = _area.y + band * BandRows, y1 = std::min(y0 + BandRows, _area.y + _area.h);
        // The command's own runs are already stored, so its cover hides only what is added later.
        // A band it reaches only in part counts as uncovered.
        if (!cover || y0 < inside.y || y1 > inside.y + inside.h)
            continue;
        // Keeps the columns opaque in every row: rows of 10-50 and 12-52 leave 12-50.
        Run opaque { left, right };
        for (int y = y0; y < y1 && opaque.first < opaque.second; ++y) {
            Run row = cover->Row(y);
            opaque = { std::max(opaque.first, row.first), std::min(opaque.second, row.second) };
        }
        if (opaque.first < opaque.second)
            Cover(size_t(band), opaque);
    }
    _offsets.push_back(uint32_t(_runs.size()));
    shown.any = _runs.size() > runsBefore;
}

// Joins a run to the band's covered runs, merging those it touches.
void ShownRows::Cover(size_t band, Run run)
{
    Run* runs = &_covered[band * MostRuns];
    size_t count = _coveredCount[band];
    size_t first = 0;
    // The strict comparison lets touching runs merge: 10-20 and 20-30 become 10-30.
    while (first < count && runs[first].second < run.first)
        ++first;
    size_t last = first;
    for (; last < count && runs[last].first <= run.second; ++last)
        run = { std::min(run.first, runs[last].first), std::max(run.second, runs[last].second) };
    if (first == last && count == MostRuns) {
        // Full: the narrower of the new run and the row's narrowest stays uncovered.
        Run* narrowest = std::min_element(runs, runs + count, [](const Run& a, const Run& b) { return a.second - a.first < b.second - b.first; });
        if (narrowest->second - narrowest->first >= run.second - run.first)
            return;
        std::copy(narrowest + 1, runs + count, narrowest);
        --count;
        // Dropping a run left of the insertion point moves that point down by one.
        if (narrowest < runs + first)
            --first;
        last = first;
    }
    // [first, last) become the one run.
    if (first == last) {
        // There is room for one more: a full band has either returned or lost a run above.
        std::copy_backward(runs + first, runs + count, runs + count + 1);
        ++count;
    } else {
        // Adding 18-35 to 10-20, 30-40, 50-60 merges the first two into 10-40 and closes the gap,
        // leaving 2 runs.
        std::copy(runs + last, runs + count, runs + first + 1);
        count -= last - first - 1;
    }
    runs[first] = run;
    _coveredCount[band] = uint8_t(count);
}

RowRuns ShownRows::Of(size_t command) const
{
    if (command >= _shown.size() || !_shown[command].any)
        return {};
    const Shown& shown = _shown[command];
    return { shown.top, shown.rows, shown.firstBandRow, BandRows, _offsets.data() + shown.firstOffset, _runs.data() };
}

bool ShownRows::ShowsAnywhere(size_t command) const { return command < _shown.size() && _shown[command].any; }

// Uses vectors of its own, so runs handed out by Of stay valid.
RowRuns ShownRows::Uncovered()
{
    _backgroundOffsets.clear();
    _backgroundRuns.clear();
    const int left = _area.x, right = _area.x + _area.w;
    for (size_t band = 0; band < _coveredCount.size(); ++band) {
        _backgroundOffsets.push_back(uint32_t(_backgroundRuns.size()));
        int from = left;
        for (const Run& run : std::span(&_covered[band * MostRuns], _coveredCount[band])) {
            if (run.first > from)
                _backgroundRuns.emplace_back(from, std::min(run.first, right));
            from = std::max(from, run.second);
        }
        if (from < right)
            _backgroundRuns.emplace_back(from, right);
    }
    _backgroundOffsets.push_back(uint32_t(_backgroundRuns.size()));
    return { _area.y, _area.h, _area.y, BandRows, _backgroundOffsets.data(), _backgroundRuns.data() };
}

}
