/*
 * Builds the tweens whose motion is more than a straight blend: hops, shakes, turns, paths,
 * counters and revealed text. Each one is a 0-to-1 Float tween whose callback turns eased progress
 * into a value. The Vector3 motions go through Shaped, which reads the start value on the first
 * step and passes it with the progress to a shape function; Counter and Typewriter use Float
 * directly. Shake offsets and reveal points are worked out at creation, while a path's line has to
 * wait for the start value.
 */
#include "engine/Tween.h"

#include "engine/TweenPool.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Drives a shaped motion from its eased progress; the start value is read on the first step.
class Shaped {
public:
    using Shape = std::function<Vector3(Vector3 start, float progress)>;

    // The step callback shares ownership of the state, so the state lives as long as the callback
    // does.
    static Tween Make(Vector3Property property, float duration, Shape shape)
    {
        auto state = std::make_shared<Shaped>(std::move(property), std::move(shape));
        Tween tween = Tweens::Float(0, 1, duration, [state](float progress) { state->Step(progress); });
        tween.SetTarget(state->_property.target);
        // An empty or expired pointer locks to null. Linking it would make the object look already
        // destroyed, so such a tween stays unlinked.
        if (state->_property.alive.lock()) {
            auto* record = detail::FindRecord(detail::TweenAccess::Ref(tween).index, detail::TweenAccess::Ref(tween).generation);
            record->link = state->_property.alive;
            record->linked = true;
        }
        return tween;
    }

    // Public because std::make_shared constructs the object from outside the class.
    Shaped(Vector3Property property, Shape shape) : _property(std::move(property)), _shape(std::move(shape)) {}

private:
    void Step(float progress)
    {
        // Reading here rather than in Make lets a delayed tween start from wherever the property
        // is by then. The flag is never cleared, so later loops reuse the same start.
        if (!_started) {
            _started = true;
            _start = _property.get ? _property.get() : Vector3 {};
        }
        if (_property.set)
            _property.set(_shape(_start, progress));
    }

    Vector3Property _property;
    Shape _shape;
    Vector3 _start;
    bool _started { false };
};

// Leaves t unclamped, so an ease that overshoots to 1.1 carries the value past b.
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

float Length(Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Brings a turn into -180 to 180: 350 becomes -10 and -270 becomes 90. fmod keeps the sign and
// stays within one full turn, so a single correction is enough.
float ShortestTurn(float degrees)
{
    float turn = std::fmod(degrees, 360.0f);
    if (turn > 180)
        turn -= 360;
    if (turn < -180)
        turn += 360;
    return turn;
}

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only bend the curve between them.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t)
{
    float t2 = t * t, t3 = t2 * t;
    auto axis = [&](float a, float b, float c, float d) {
        return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
    };
    return { axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y), axis(p0.z, p1.z, p2.z, p3.z) };
}

// The path as a polyline fine enough for an even speed: a curve is sampled per segment.
std::vector<Vector3> Polyline(const std::vector<Vector3>& points, PathType type)
{
    if (type == PathType::Linear || points.size() < 3)
        return points;
    constexpr int SamplesPerSegment = 16;
    std::vector<Vector3> line { points.front() };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        // The first and last segments lack an outer neighbour, so the end point itself is repeated
        // in its place.
        Vector3 p0 = points[i == 0 ? 0 : i - 1], p3 = points[std::min(i + 2, points.size() - 1)];
        // Starts at 1 because the line already holds the segment's first point. Four points give 1
        // + 3 * 16 = 49 samples.
        for (int s = 1; s <= SamplesPerSegment; ++s)
            line.push_back(CatmullRom(p0, points[i], points[i + 1], p3, float(s) / SamplesPerSegment));
    }
    return line;
}

// lengths[i] is the distance travelled up to line[i], starting with 0. With lengths 0, 3, 7 and
// progress 0.5, the distance is 3.5, which lies in segment 2, an eighth of the way along.
Vector3 AlongPolyline(const std::vector<Vector3>& line, const std::vector<float>& lengths, float progress)
{
    if (line.size() == 1 || lengths.back() <= 0)
        return line.back();
    float distance = std::clamp(progress, 0.0f, 1.0f) * lengths.back();
    size_t segment = std::upper_bound(lengths.begin(), lengths.end(), distance) - lengths.begin();
    // At the full distance upper_bound runs past the end, so the index is pulled back to the last
    // segment.
    segment = std::clamp<size_t>(segment, 1, line.size() - 1);
    float from = lengths[segment - 1], span = lengths[segment] - from;
    return Lerp(line[segment - 1], line[segment], span > 0 ? (distance - from) / span : 1);
}

// Byte offsets where the typewriter may cut: after each shown character (and after the
// tags right behind it, with markup on).
std::vector<size_t> RevealPoints(const std::string& text, TextMarkup markup)
{
    std::vector<size_t> points;
    size_t at = 0;
    auto skipTags = [&] {
        while (markup == TextMarkup::Tags && at < text.size() && text[at] == '<') {
            size_t close = text.find('>', at);
            // A '<' that is never closed counts as ordinary text and is revealed like any other
            // character.
            if (close == std::string::npos)
                return;
            at = close + 1;
        }
    };
    // Leading tags get no point of their own and appear with the first character. A three-byte
    // tag, "Hi" and a four-byte tag give the points 4 and 9.
    skipTags();
    while (at < text.size()) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at; // continuation bytes of one UTF-8 character
        skipTags();
        points.push_back(at);
    }
    return points;
}

// Advanced by each Shake call so that successive shakes differ; the fixed first value makes the
// series repeat from run to run.
uint32_t nextShakeSeed = 0x9E3779B9u;

}

Tween Tweens::Jump(Vector3Property property, Vector3 end, float height, int jumps, float duration)
{
    int arcs = std::max(1, jumps);
    return Shaped::Make(std::move(property), duration, [end, height, arcs](Vector3 start, float progress) {
        Vector3 value = Lerp(start, end, progress);
        // The factor 4 * within * (1 - within) peaks at 1 mid-hop: with two jumps, progress 0.25
        // adds the full height. No hop is added at or beyond the ends, so an overshooting ease
        // cannot begin another arc.
        if (progress > 0 && progress < 1) {
            float within = progress * float(arcs) - std::floor(progress * float(arcs));
            value.y += height * 4 * within * (1 - within);
        }
        return value;
    });
}

Tween Tweens::Shake(Vector3Property property, Vector3 strength, float duration, int vibrato, float randomness, bool fadeOut)
{
    // vibrato counts shakes per second: 10 over half a second gives 5.
    int shakes = std::max(2, static_cast<int>(std::lround(float(std::max(vibrato, 1)) * duration)));
    uint32_t seed = (nextShakeSeed = nextShakeSeed * 1664525u + 1013904223u);
    auto random = [seed]() mutable {
        seed = seed * 1664525u + 1013904223u;
        // Keeps the upper 24 bits, which a float holds exactly, so the result stays below 1.
        return float(seed >> 8) / float(1u << 24);
    };
    // The extra last entry is never filled and keeps the default Vector3, which the final stretch
    // blends towards.
    std::vector<Vector3> offsets(size_t(shakes) + 1);
    float angle = random() * 360;
    for (int i = 0; i < shakes; ++i) {
        float radians = angle * std::numbers::pi_v<float> / 180;
        float fade = fadeOut ? 1 - float(i) / float(shakes) : 1;
        Vector3 direction { std::cos(radians), std::sin(radians), random() * 2 - 1 };
        offsets[size_t(i)] = Vector3 { strength.x * direction.x, strength.y * direction.y, strength.z * direction.z } * fade;
        // Turns about half a circle each time, so successive offsets point roughly opposite ways
        // in x and y; randomness 0 makes that exact.
        angle += 180 + (random() * 2 - 1) * std::clamp(randomness, 0.0f, 180.0f);
    }
    Tween tween = Shaped::Make(std::move(property), duration, [offsets, shakes](Vector3 start, float progress) {
        float position = std::clamp(progress, 0.0f, 1.0f) * float(shakes);
        // With 5 shakes, progress 0.5 is position 2.5, halfway between offsets 2 and 3. The cap
        // keeps index + 1 inside the list at progress 1.
        size_t index = std::min(static_cast<size_t>(position), size_t(shakes) - 1);
        return start + Lerp(offsets[index], offsets[index + 1], position - float(index));
    });
    // The record's default OutQuad would crowd the shakes together early on and stretch the late
    // ones.
    return tween.SetEase(Ease::Linear);
}

Tween Tweens::Rotate(Vector3Property eulerAngles, Vector3 end, float duration, RotateMode mode)
{
    return Shaped::Make(std::move(eulerAngles), duration, [end, mode](Vector3 start, float progress) {
        Vector3 turn = end - start;
        // Fast from 350 to 10 turns by +20 and ends at 370, the same orientation. Other modes
        // cover the whole difference, so 0 to 720 spins twice.
        if (mode == RotateMode::Fast)
            turn = { ShortestTurn(turn.x), ShortestTurn(turn.y), ShortestTurn(turn.z) };
        return start + turn * progress;
    });
}

Tween Tweens::Path(Vector3Property property, std::vector<Vector3> waypoints, float duration, PathType type)
{
    struct Route {
        std::vector<Vector3> line;
        std::vector<float> lengths;
    };
    // Held by pointer because the lambda's own captures are const, while the line is filled in on
    // its first call.
    auto route = std::make_shared<Route>();
    return Shaped::Make(std::move(property), duration, [route, waypoints = std::move(waypoints), type](Vector3 start, float progress) {
        if (route->line.empty()) {
            std::vector<Vector3> points { start };
            points.insert(points.end(), waypoints.begin(), waypoints.end());
            route->line = Polyline(points, type);
            route->lengths = { 0 };
            for (size_t i = 1; i < route->line.size(); ++i)
                route->lengths.push_back(route->lengths.back() + Length(route->line[i] - route->line[i - 1]));
        }
        if (progress >= 1)
            return route->line.back();
        return AlongPolyline(route->line, route->lengths, progress);
    });
}

Tween Tweens::Counter(int64_t from, int64_t to, float duration, std::function<void(int64_t)> onUpdate)
{
    return Float(0, 1, duration, [from, to, onUpdate = std::move(onUpdate)](float progress) {
        // In double, so that chip balances in the billions count exactly to their end.
        double span = static_cast<double>(to) - static_cast<double>(from);
        // Rounds to the nearest integer, halves away from zero: 100 to 105 at progress 0.5 shows
        // 103. The end is returned as given, without rounding.
        int64_t value = progress >= 1 ? to : from + static_cast<int64_t>(std::llround(span * double(progress)));
        if (onUpdate)
            onUpdate(value);
    });
}

Tween Tweens::Typewriter(std::string text, float duration, std::function<void(const std::string&)> setText, TextMarkup markup)
{
    auto points = RevealPoints(text, markup);
    // -1 differs from every real count, so the first step sends the text even when nothing is
    // revealed yet.
    auto shown = std::make_shared<int>(-1);
    return Float(0, 1, duration, [text = std::move(text), points = std::move(points), shown, setText = std::move(setText)](float progress) {
        // The small addition keeps a product that lands just under a whole number from showing one
        // character too few.
        int count = static_cast<int>(std::floor(std::clamp(progress, 0.0f, 1.0f) * float(points.size()) + 1e-4f));
        count = std::min(count, static_cast<int>(points.size()));
        if (count == *shown || !setText)
            return;
        *shown = count;
        setText(count == 0 ? std::string() : text.substr(0, points[size_t(count) - 1]));
    });
}

}
