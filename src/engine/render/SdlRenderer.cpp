/*
 * Turns a list of drawing commands into pixels on an SDL surface, redrawing just the areas that
 * differ from the list drawn before. Draw fits the surface to the list, works out the changed
 * areas, then the bounds and opaque cover of the commands, and draws area by area: from the top
 * down to learn what stays visible, then from the bottom up to paint it. Pixels reach the surface
 * by two routes, SDL's queued renderer and raster functions writing straight to memory, so the
 * order between them matters. Clip, view, area and visible runs are members set just before a
 * command is drawn and read deep inside the drawing methods. Commands count y upwards and the
 * surface downwards; FlipY converts between them.
 */
#include "engine/render/SdlRenderer.h"

#include "engine/AssetFolder.h"
#include "engine/Debug.h"
#include "engine/SceneChanges.h"
#include "engine/WorldScene.h"
#include "engine/render/TextCache.h"
#include "engine/render/QuadRaster.h"
#include "engine/render/ShownRows.h"
#include "engine/render/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>
#include <vector>

namespace engine {

// An image's corners on the surface (y downwards): lower-left, upper-left, upper-right, lower-right.
struct SdlRenderer::Quad {
    std::array<SDL_FPoint, 4> p;
    // The point at fractions (u across, v up) of the picture.
    SDL_FPoint At(float u, float v) const
    {
        // Starts at the lower-left corner and adds u of the lower edge and v of the left edge; the
        // upper-right corner is not read, so the shape is taken as a parallelogram. With corners
        // (10,50), (10,10) and (30,50) for p[0], p[1] and p[3], At(0.5, 0.25) is (20, 40).
        return { p[0].x + (p[3].x - p[0].x) * u + (p[1].x - p[0].x) * v, p[0].y + (p[3].y - p[0].y) * u + (p[1].y - p[0].y) * v };
    }
    // Lengths of the lower and left edges, so they hold for a turned picture too and are never
    // negative for a mirrored one.
    float Width() const { return std::hypot(p[3].x - p[0].x, p[3].y - p[0].y); }
    float Height() const { return std::hypot(p[1].x - p[0].x, p[1].y - p[0].y); }
    // Unturned and unmirrored.
    bool Upright() const { return p[0].x == p[1].x && p[0].y == p[3].y && p[3].x > p[0].x && p[1].y < p[0].y; }
    // Unturned, maybe mirrored: its edges follow the surface's rows and columns.
    bool AxisAligned() const { return p[0].x == p[1].x && p[0].y == p[3].y; }
};

// A text as drawn: its rendering and where that lands on the surface.
struct SdlRenderer::TextLayout {
    TextCache::Entry text;
    // In surface pixels and before any turn: the command's angle is applied when the text is
    // drawn.
    SDL_FRect target { 0, 0, 0, 0 };
};

namespace {

constexpr const char* SystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float Turn = 2 * std::numbers::pi_v<float>;

// Clamped before the conversion, as a value past 1 would wrap round in eight bits. 0.5 gives
// 127.5, which rounds to 128.
Uint8 Channel(float value) { return Uint8(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(const Color& color) { return { Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a) }; }

// SDL, SDL_image and SDL_ttf are set up once for the process and kept.
bool InitialiseLibraries()
{
    // The lambda runs on the first call only; its result is kept, so a failed start is not tried
    // again and later calls return false at once.
    static const bool ready = [] {
        // Drawing into a memory surface needs no video subsystem, so events are enough; where
        // video is already up, SDL has started events along with it.
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
            Debug::LogError(std::string("SDL could not start: ") + SDL_GetError());
            return false;
        }
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            Debug::LogError(std::string("SDL_ttf could not start: ") + TTF_GetError());
            return false;
        }
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    return ready;
}

// The polygon of the unit square that lies on the kept side (dot(n, p) <= limit) of a line.
std::vector<SDL_FPoint> ClipHalfPlane(const std::vector<SDL_FPoint>& polygon, SDL_FPoint n, float limit)
{
    // Walks the edges in order and keeps the corners on the kept side plus the points where an
    // edge crosses the line. The corner order survives, so the result can be clipped again; an
    // empty polygon stays empty.
    std::vector<SDL_FPoint> out;
    for (size_t i = 0; i < polygon.size(); ++i) {
        SDL_FPoint a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        // Signed distances to the line, scaled by the length of n: zero or less means kept.
        float da = n.x * a.x + n.y * a.y - limit, db = n.x * b.x + n.y * b.y - limit;
        if (da <= 0)
            out.push_back(a);
        // One end is strictly inside and the other is not. For (0,0) to (1,0) with n (1,0) and
        // limit 0.25, da is -0.25 and db 0.75, so t is 0.25 and the crossing is (0.25, 0). A
        // corner exactly on the line may appear twice.
        if ((da < 0) != (db < 0) && da != db) {
            float t = da / (da - db);
            out.push_back({ a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t });
        }
    }
    return out;
}


// Widened before multiplying, so the product is worked out in 64 bits.
long long AreaOf(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

// What joining two areas adds to what is drawn.
long long JoiningCost(const SDL_Rect& a, const SDL_Rect& b)
{
    SDL_Rect joined;
    SDL_UnionRect(&a, &b, &joined);
    // Negative when the two overlap enough: two equal 10 by 10 areas give 100 - 200 = -100, while
    // two side by side give 0.
    return AreaOf(joined) - AreaOf(a) - AreaOf(b);
}

// Joins overlapping changed areas where the joined one costs little more to draw than both
// apart (drawing a pixel twice gives the same pixel, so a frame's four edges stay four
// strips rather than becoming the whole screen), then the cheapest pairs while there are
// more than a frame draws well; far too many are first joined as they come.
void JoinAreas(std::vector<SDL_Rect>& areas)
{
    // The upper bound on what JoinAreas leaves behind; four times as many is where the careful
    // comparison starts.
    constexpr size_t MostAreas = 12;
    // Needs i < j: the union is stored at i, and erasing j then leaves i where it was.
    auto join = [&](size_t i, size_t j) {
        SDL_UnionRect(&areas[i], &areas[j], &areas[i]);
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
    };
    auto worthJoining = [](const SDL_Rect& a, const SDL_Rect& b) {
        // Two 100 by 100 areas shifted by 50 sideways cost 15000 - 20000 = -5000 and are joined.
        // Shifted by 90 both ways, the union is 36100, the cost 16100, and twice that exceeds
        // 20000, so they stay apart.
        return SDL_HasIntersection(&a, &b) && JoiningCost(a, b) * 2 <= AreaOf(a) + AreaOf(b);
    };
    // Starts over after each join, because the indices have shifted and the grown area may now
    // overlap ones it was compared with before.
    for (bool joined = true; joined;) {
        joined = false;
        // Above 48 areas the very first pair is taken whatever it costs, which ends the search at
        // once instead of comparing all pairs.
        for (size_t i = 0; i < areas.size() && !joined; ++i)
            for (size_t j = i + 1; j < areas.size() && !joined; ++j)
                if (areas.size() > 4 * MostAreas || worthJoining(areas[i], areas[j])) {
                    join(i, j);
                    joined = true;
                }
    }
    // At most 48 areas are left here, which keeps the search over all pairs short, and more than
    // 12, so the starting pair 0 and 1 exists.
    while (areas.size() > MostAreas) {
        size_t bestI = 0, bestJ = 1;
        for (size_t i = 0; i < areas.size(); ++i)
            for (size_t j = i + 1; j < areas.size(); ++j)
                if (JoiningCost(areas[i], areas[j]) < JoiningCost(areas[bestI], areas[bestJ]))
                    bestI = i, bestJ = j;
        join(bestI, bestJ);
    }
}

}

std::filesystem::path SdlRenderer::DefaultAssetRoot() { return AssetFolder(); }

SdlRenderer::SdlRenderer(std::filesystem::path assetRoot)
    : _assetRoot(assetRoot.empty() ? DefaultAssetRoot() : std::move(assetRoot))
{
    // Each early return leaves before _ready is set at the end, and Draw refuses to work without
    // it.
    if (!InitialiseLibraries())
        return;
    // With an error code the lookup does not throw for file system errors; a path that cannot be
    // examined counts as not there.
    std::error_code error;
    _fontFile = _assetRoot / "fonts" / "DejaVuSans.ttf";
    // A font in the asset folder wins over the system's, so text looks the same on machines that
    // have different fonts installed.
    if (!std::filesystem::exists(_fontFile, error))
        _fontFile = SystemFont;
    if (!std::filesystem::exists(_fontFile, error)) {
        Debug::LogError("No font found for the renderer: " + _fontFile.string());
        return;
    }
    _ready = true;
}

SdlRenderer::~SdlRenderer()
{
    // The caches were built on the renderer and the renderer draws into the surface, so they go in
    // that order: caches, renderer, surface.
    _texts.reset();
    _textures.reset();
    if (_font)
        TTF_CloseFont(_font);
    if (_renderer)
        SDL_DestroyRenderer(_renderer);
    // A surface taken over from _target belongs to someone else and is left alone.
    if (_surface && _ownsSurface)
        SDL_FreeSurface(_surface);
}

size_t SdlRenderer::CachedTexts() const { return _texts ? _texts->Size() : 0; }

// Makes _surface and _renderer fit the asked size, drawing straight into _target where its layout
// allows and into a surface of its own otherwise. Changing the surface means building the renderer
// and both caches again.
void SdlRenderer::Resize(int width, int height)
{
    // The rasteriser writes 0xAARRGGBB words: a target with those colour channels, alpha or not, fits.
    const SDL_PixelFormat* format = _target ? _target->format : nullptr;
    // The pitch must be a multiple of 4 because rows are stepped over in 32-bit words, not in
    // bytes.
    bool fits = format && _target->w == width && _target->h == height && format->BytesPerPixel == 4 && format->Rmask == 0x00FF0000u
        && format->Gmask == 0x0000FF00u && format->Bmask == 0x000000FFu && _target->pitch % 4 == 0;
    SDL_Surface* wanted = fits ? _target : nullptr;
    // Nothing to do if the size is the same and the surface is already the right one: the fitting
    // target itself, or an owned one when no target fits.
    if (_surface && width == _width && height == _height && (wanted ? _surface == wanted : _ownsSurface))
        return;
    // Taken down in the same order as in the destructor, while the renderer they were built on
    // still exists.
    _texts.reset();
    _textures.reset();
    if (_renderer)
        SDL_DestroyRenderer(_renderer);
    if (_surface && _ownsSurface)
        SDL_FreeSurface(_surface);
    _renderer = nullptr;
    // The new surface holds none of the last list's pixels, so the next drawing must cover all of
    // it rather than the differences.
    _drawn = false;
    _width = width;
    _height = height;
    _ownsSurface = !wanted;
    _surface = wanted ? wanted : SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, DrawingFormat);
    // On this failure and the next one _renderer stays null, which is what Draw checks before it
    // goes on.
    if (!_surface) {
        Debug::LogError(std::string("Could not create the drawing surface: ") + SDL_GetError());
        return;
    }
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer) {
        Debug::LogError(std::string("Could not create the software renderer: ") + SDL_GetError());
        return;
    }
    // Geometry without a texture blends by the renderer's own mode, which starts as none; a
    // translucent flat shape that is turned depends on this line.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _textures = std::make_unique<TextureCache>(_renderer, _assetRoot);
    _texts = std::make_unique<TextCache>(_renderer);
}

// Returns true only when some area was redrawn; _changed then holds those areas. An unusable size,
// a missing renderer or a list equal to the last one gives false and leaves the surface as it is.
bool SdlRenderer::Draw(const UiDrawList& list)
{
    if (!_ready || list.width <= 0 || list.height <= 0)
        return false;
    Resize(list.width, list.height);
    if (!_renderer || (_drawn && list == _last))
        return false;
    SDL_Rect whole { 0, 0, _width, _height };
    // A new background can show through anywhere between the pictures, so it calls for the whole
    // surface.
    bool partly = _drawn && list.background == _last.background;
    // Compares with _last, so it has to run before _last is replaced below.
    std::vector<SDL_Rect> areas = partly ? ChangedAreas(list) : std::vector<SDL_Rect> { whole };
    // Fills the per-command lists that DrawArea reads, once for all areas.
    FindBoundsAndCovers(list);
    for (const SDL_Rect& area : areas)
        DrawArea(list, area);
    // Texts outside every redrawn area are still on the surface: the cache keeps them.
    if (partly)
        for (const auto& command : list.commands)
            if (command.kind == UiDrawCommand::Kind::Text && !command.text.empty())
                LayOutText(command);
    // Carries out what is still queued in the renderer, so that the surface's memory holds the
    // finished frame.
    SDL_RenderPresent(_renderer);
    // The caches' frame ends only now, after the lookups for bounds, covers, drawing and the texts
    // laid out above.
    _texts->EndFrame();
    _textures->EndFrame();
    _last = list;
    _drawn = true;
    // The lists differed, but in nothing visible, for instance in a fully transparent command. The
    // new list is remembered all the same, and _changed keeps its earlier value.
    if (areas.empty())
        return false;
    _changed = std::move(areas);
    return true;
}

// Builds the frame from the scene and draws it, using two change counts to avoid work: one for
// anything at all, one for the world's part, whose built commands are kept in _world.
bool SdlRenderer::DrawScene()
{
    // A window whose surface was made anew (resized) needs the frame drawn into the new one.
    bool targetMoved = !_ownsSurface && _surface != _target;
    if (_drawn && _sceneChanges == SceneChanges::Count() && !targetMoved)
        return false;
    // After changes that only the canvases show, the world's part is the one built last.
    if (!_drawn || targetMoved || _worldChanges != SceneChanges::WorldCount()) {
        // Read before the build, so a world change made while building leaves this count behind,
        // and the next build made here starts from the world again.
        _worldChanges = SceneChanges::WorldCount();
        _world = WorldScene::BuildWorld();
    }
    UiDrawList frame = WorldScene::BuildFrame(_world);
    // Counted after the build: the layout pass it runs may itself move what it then describes.
    _sceneChanges = SceneChanges::Count();
    return Draw(frame);
}

// Redraws one area completely, from the background up. _bounds and _covers must already belong to
// this list, as they are read by the command's index.
void SdlRenderer::DrawArea(const UiDrawList& list, const SDL_Rect& area)
{
    // From the top down: what each command leaves showing of those under it.
    _shownRows.Start(area, list.commands.size());
    // Tests before it counts down, so the unsigned index goes from the last command to 0 and an
    // empty list does nothing.
    for (size_t i = list.commands.size(); i-- > 0;)
        if (_bounds[i].w > 0 && _bounds[i].h > 0)
            _shownRows.Add(i, _bounds[i], _covers[i] ? &*_covers[i] : nullptr);
    // Must come after the loop above, since the uncovered rows are known only once all covers have
    // been added.
    FillBackground(list.background, _shownRows.Uncovered());
    for (size_t i = 0; i < list.commands.size(); ++i) {
        // _area becomes the part of this area the command can touch; SetClip narrows the clip to
        // it.
        if (!_shownRows.ShowsAnywhere(i) || !SDL_IntersectRect(&_bounds[i], &area, &_area))
            continue;
        // The runs live only for this one command, so the pointer is cleared right after. Raster
        // drawing is handed them; what goes through SDL is held by its clip alone, and anything
        // hidden is painted over by the commands above.
        RowRuns shown = _shownRows.Of(i);
        _shown = &shown;
        DrawCommand(list.commands[i]);
        _shown = nullptr;
    }
}

// The background shows only where no opaque picture (the felt) covers it.
void SdlRenderer::FillBackground(const Color& color, const RowRuns& uncovered)
{
    SDL_Color background = ToSdl(color);
    // Alpha is fixed at 255: the background replaces the old pixels whatever alpha its colour has.
    const Uint32 pixel = SDL_MapRGBA(_surface->format, background.r, background.g, background.b, 255);
    auto* pixels = static_cast<Uint32*>(_surface->pixels);
    // The end of a run is exclusive, as std::fill expects. With a pitch of 1280 bytes a row is 320
    // words, so row 2 from column 10 starts at word 650.
    for (int y = uncovered.top; y < uncovered.top + uncovered.rows; ++y)
        for (auto [from, to] : uncovered.Row(y))
            std::fill(pixels + ptrdiff_t(y) * (_surface->pitch / 4) + from, pixels + ptrdiff_t(y) * (_surface->pitch / 4) + to, pixel);
}

void SdlRenderer::DrawCommand(const UiDrawCommand& command)
{
    // Sets the view and clip that the drawing below relies on; a command whose clip leaves nothing
    // is dropped here.
    if (!SetClip(command.clip))
        return;
    if (command.kind == UiDrawCommand::Kind::Text)
        DrawText(command);
    else
        DrawImage(command);
}

// Both lists run parallel to the commands. An empty rectangle marks a command that draws nothing,
// and a missing cover one that hides nothing for sure.
void SdlRenderer::FindBoundsAndCovers(const UiDrawList& list)
{
    _bounds.assign(list.commands.size(), SDL_Rect { 0, 0, 0, 0 });
    _covers.assign(list.commands.size(), std::nullopt);
    for (size_t i = 0; i < list.commands.size(); ++i) {
        const UiDrawCommand& command = list.commands[i];
        if (command.color.a <= 0 && command.glow <= 0)
            continue;
        _bounds[i] = Bounds(command);
        // Without _skipHidden no cover is recorded, so nothing is left out for being underneath
        // something else.
        if (_skipHidden)
            _covers[i] = CoverOf(command);
    }
}

// Where a whole, untransparent picture (or flat rectangle) is sure to leave only its own
// opaque pixels, as it will be drawn in this frame, inside its clip.
std::optional<OpaqueRows> SdlRenderer::CoverOf(const UiDrawCommand& command)
{
    // Each of these can leave pixels where something below shows through. Alpha is tested after
    // rounding to eight bits, as it will be drawn: 0.999 becomes 255 and counts as opaque.
    if (command.kind != UiDrawCommand::Kind::Image || ToSdl(command.color).a != 255 || command.fillAmount < 1 || command.hole.width > 0
        || command.hole.height > 0 || command.round || command.sliced || command.uv != Rect { 0, 0, 1, 1 })
        return std::nullopt;
    Quad quad = QuadOf(command);
    SDL_Rect view;
    // The same size limit as in DrawImage: a picture too thin to be drawn must not hide what lies
    // under it.
    if (quad.Width() <= 0.01f || quad.Height() <= 0.01f || !ViewOf(command.clip, view))
        return std::nullopt;
    CachedPicture* picture = _textures->For(command);
    if (!picture) {
        if (!quad.AxisAligned())
            return std::nullopt;
        // The very rectangle DrawPatch fills for a flat shape, so the cover and the drawn pixels
        // agree. A turned one is drawn as triangles and promises no cover.
        SDL_Rect flat = FlatRect(quad, { 0, 0, 1, 1 });
        return OpaqueRows { flat.y, flat.x, flat.w, flat.h, nullptr, false, false, view.x, view.y, view.x + view.w, view.y + view.h };
    }
    if (!picture->raster)
        return std::nullopt;
    // Carries no pixels, since only positions are asked for. The clip is the command's whole view
    // rather than one changed area, as the cover serves all areas of the frame.
    RasterTarget target { nullptr, 0, view.x, view.y, view.x + view.w, view.y + view.h, view.x, view.y, view.x + view.w, view.y + view.h };
    OpaqueRows rows;
    // Described with the same piece and frame as when DrawPatch draws it; otherwise the cover
    // could claim pixels that the drawing leaves open.
    if (!OpaqueRowsOf(target, *picture->raster, PieceOf(quad, { 0, 0, 1, 1 }, command.uv, ToSdl(command.color), true), _textures->Frame(), rows))
        return std::nullopt;
    return rows;
}

// Where two lists differ: the commands they share at the start and the end are skipped;
// between them, commands at the same place that differ (or, when the lists' lengths
// differ, every command) mark where they were and where they are. Areas that overlap are
// joined, too many are joined into fewer, and areas covering most of the surface become
// the whole surface.
std::vector<SDL_Rect> SdlRenderer::ChangedAreas(const UiDrawList& list)
{
    const auto& now = list.commands;
    const auto& before = _last.commands;
    // The tail below stops short of the head, so no command is counted in both: going from [A, A]
    // to [A] gives head 1 and tail 0, and the second A is marked as gone.
    size_t head = 0;
    while (head < now.size() && head < before.size() && now[head] == before[head])
        ++head;
    size_t tail = 0;
    while (tail < now.size() - head && tail < before.size() - head && now[now.size() - 1 - tail] == before[before.size() - 1 - tail])
        ++tail;
    std::vector<SDL_Rect> areas;
    auto mark = [&](const UiDrawCommand& command) {
        // An invisible command changed no pixel, neither where it was nor where it is.
        if (command.color.a <= 0 && command.glow <= 0)
            return;
        SDL_Rect bounds = Bounds(command);
        if (bounds.w > 0 && bounds.h > 0)
            areas.push_back(bounds);
    };
    // With equal lengths, [A, B, C, D] turning into [A, X, C, Y] marks B, X, D and Y but not C.
    // With different lengths the same index no longer means the same command.
    bool paired = now.size() == before.size();
    for (size_t i = head; i < now.size() - tail; ++i)
        if (!paired || !(now[i] == before[i]))
            mark(now[i]);
    // The old places need redrawing too, or a moved picture would stay visible where it was.
    // now[i] is read only when the lengths are equal, so the index is valid.
    for (size_t i = head; i < before.size() - tail; ++i)
        if (!paired || !(now[i] == before[i]))
            mark(before[i]);

    JoinAreas(areas);
    long long covered = 0;
    for (const SDL_Rect& area : areas)
        covered += AreaOf(area);
    // More than six tenths of the surface: on 1000 by 500 pixels, anything above 300000. Pixels in
    // two areas count twice, as they would be drawn twice.
    if (covered * 10 > static_cast<long long>(_width) * _height * 6)
        return { SDL_Rect { 0, 0, _width, _height } };
    return areas;
}

// The surface pixels a command can touch: its rectangle (which holds a turned picture's
// corners), its glow's reach, a text's real extent, and a margin for smoothed edges,
// inside its clip.
SDL_Rect SdlRenderer::Bounds(const UiDrawCommand& command)
{
    constexpr float Margin = 2;
    // Flipping swaps the order: YMax, the upper edge, gives the smaller surface y.
    float x0 = command.rect.XMin(), x1 = command.rect.XMax(), y0 = FlipY(command.rect.YMax()), y1 = FlipY(command.rect.YMin());
    if (command.kind == UiDrawCommand::Kind::Text) {
        // A text can be larger than its rectangle, so its laid-out extent counts instead.
        TextLayout text = LayOutText(command);
        x0 = text.target.x, x1 = text.target.x + text.target.w, y0 = text.target.y, y1 = text.target.y + text.target.h;
        if (command.angle != 0) {
            // Any turn stays inside the circle about the pivot through the farthest corner.
            float cx = command.rect.x + command.rect.width / 2, cy = FlipY(command.rect.YMax()) + command.rect.height / 2;
            float reach = 0;
            for (float x : { x0, x1 })
                for (float y : { y0, y1 })
                    reach = std::max(reach, std::hypot(x - cx, y - cy));
            x0 = cx - reach, x1 = cx + reach, y0 = cy - reach, y1 = cy + reach;
        }
    } else if (command.glow > 0) {
        Quad quad = QuadOf(command);
        // DrawGlow moves both pairs of edges out by its reach, so the corner of a rectangle moves
        // by the square root of 2 times that. For a 100 by 100 picture the reach is 20 and the
        // corner moves 28.3, which a turned picture may point straight along an axis.
        float reach = 0.2f * std::min(quad.Width(), quad.Height()) * std::numbers::sqrt2_v<float>;
        x0 -= reach, x1 += reach, y0 -= reach, y1 += reach;
    }
    const Rect& clip = command.clip;
    x0 = std::max(x0 - Margin, std::floor(clip.XMin())), x1 = std::min(x1 + Margin, std::ceil(clip.XMax()));
    y0 = std::max(y0 - Margin, std::floor(FlipY(clip.YMax()))), y1 = std::min(y1 + Margin, std::ceil(FlipY(clip.YMin())));
    // Written as a negation so that an edge that is not a number also ends up as empty, before it
    // is converted to int.
    if (!(x1 > x0 && y1 > y0))
        return { 0, 0, 0, 0 };
    // Rounded outwards so that partly touched pixels are included: 10.4 to 20.2 becomes x 10 and
    // width 11.
    SDL_Rect bounds { int(std::floor(x0)), int(std::floor(y0)), 0, 0 };
    bounds.w = int(std::ceil(x1)) - bounds.x;
    bounds.h = int(std::ceil(y1)) - bounds.y;
    SDL_Rect whole { 0, 0, _width, _height }, inside;
    return SDL_IntersectRect(&bounds, &whole, &inside) ? inside : SDL_Rect { 0, 0, 0, 0 };
}

// A command's clip in whole surface pixels, cut to the surface. Returns false when nothing of it
// is left.
bool SdlRenderer::ViewOf(const Rect& clip, SDL_Rect& view) const
{
    SDL_Rect area { int(std::floor(clip.x)), int(std::floor(FlipY(clip.YMax()))), int(std::ceil(clip.width)),
        int(std::ceil(clip.height)) };
    SDL_Rect whole { 0, 0, _width, _height };
    return SDL_IntersectRect(&area, &whole, &view);
}

bool SdlRenderer::SetClip(const Rect& clip)
{
    // _view depends on the command alone, _clip also on the area being redrawn. Raster drawing
    // gets both, SDL only the second.
    if (!ViewOf(clip, _view) || !SDL_IntersectRect(&_view, &_area, &_clip))
        return false;
    SDL_RenderSetClipRect(_renderer, &_clip);
    return true;
}

RasterTarget SdlRenderer::RasterTargetNow()
{
    // What SDL has queued lies underneath.
    SDL_RenderFlush(_renderer);
    // The pitch is passed in words, and right and bottom edges lie one past the last pixel.
    return { static_cast<uint32_t*>(_surface->pixels), _surface->pitch / 4, _clip.x, _clip.y, _clip.x + _clip.w, _clip.y + _clip.h, _view.x,
        _view.y, _view.x + _view.w, _view.y + _view.h, 0, 0, _shown };
}

RasterQuad SdlRenderer::PieceOf(const Quad& quad, const Rect& part, const Rect& uv, SDL_Color color, bool whole)
{
    // Describes the piece by one corner and two edge vectors, which lets the same form serve
    // upright, mirrored and turned pictures.
    SDL_FPoint origin = quad.At(part.XMin(), part.YMin()), across = quad.At(part.XMax(), part.YMin()), up = quad.At(part.XMin(), part.YMax());
    return { { origin.x, origin.y }, { across.x - origin.x, across.y - origin.y }, { up.x - origin.x, up.y - origin.y }, uv,
        { color.r, color.g, color.b, color.a }, whole };
}

// Cut to whole pixels as SDL cuts a filled rectangle.
SDL_Rect SdlRenderer::FlatRect(const Quad& quad, const Rect& part)
{
    // Taking the smaller coordinate and the absolute size makes a mirrored quad the same
    // rectangle. From x 10.7 to 13.2 the start is cut to 10 and the width 2.5 to 2; a side shorter
    // than a pixel still gets one.
    SDL_FPoint low = quad.At(part.XMin(), part.YMin()), high = quad.At(part.XMax(), part.YMax());
    SDL_FRect target { std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x), std::abs(low.y - high.y) };
    return { int(target.x), int(target.y), std::max(int(target.w), 1), std::max(int(target.h), 1) };
}

SdlRenderer::Quad SdlRenderer::QuadOf(const UiDrawCommand& command) const
{
    Quad quad;
    // A command either brings its own four corners or gets those of its rectangle, listed in the
    // same order that Quad expects.
    std::array<Vector2, 4> corners = command.quad ? command.corners
                                                  : std::array<Vector2, 4> { command.rect.Min(), Vector2 { command.rect.XMin(), command.rect.YMax() },
                                                        command.rect.Max(), Vector2 { command.rect.XMax(), command.rect.YMin() } };
    for (size_t i = 0; i < 4; ++i)
        quad.p[i] = { corners[i].x, FlipY(corners[i].y) };
    return quad;
}

void SdlRenderer::DrawImage(const UiDrawCommand& command)
{
    float fill = std::clamp(command.fillAmount, 0.0f, 1.0f);
    Quad quad = QuadOf(command);
    if (fill <= 0 || quad.Width() <= 0.01f || quad.Height() <= 0.01f)
        return;
    // Drawn first so that it lies under the picture, and before the alpha test, so a fully
    // transparent picture can still glow.
    if (command.glow > 0)
        DrawGlow(command, quad);
    if (command.color.a <= 0)
        return;
    CachedPicture* picture = _textures->For(command);
    SDL_Color color = ToSdl(command.color);
    // Colour and alpha modulation stays on a cached texture from one draw to the next, so it is
    // put back to neutral before this command uses it.
    if (picture && picture->texture) {
        SDL_SetTextureColorMod(picture->texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(picture->texture, 255);
    }
    // The first matching form wins. Ring and pie are worked out from the rectangle, so a command
    // with its own corners skips both. Slices need a picture to cut up; without one a flat shape
    // is drawn.
    if (!command.quad && command.hole.width > 0 && command.hole.height > 0)
        DrawRing(picture, color, command);
    else if (!command.quad && command.fillMethod == FillMethod::Radial360 && fill < 1)
        DrawRadial(picture, color, command, fill);
    else if (command.sliced && picture)
        DrawSliced(picture, color, command, quad);
    else
        DrawPicture(picture, color, command, quad);
    // Swept over the finished picture; a location outside 0 to 1 means no shine.
    if (command.shineLocation >= 0 && command.shineLocation <= 1)
        DrawShine(command, quad);
}

void SdlRenderer::DrawPicture(CachedPicture* picture, SDL_Color color, const UiDrawCommand& command, const Quad& quad)
{
    // The part of the image to fill and the part of the picture shown there are cut alike, so a
    // partial fill hides some of the picture instead of squeezing it.
    Rect part { 0, 0, 1, 1 };
    Rect uv = command.uv;
    float fill = std::clamp(command.fillAmount, 0.0f, 1.0f);
    if (fill < 1 && command.fillMethod == FillMethod::Horizontal) {
        // Origin 1 fills from the right: at fill 0.25 the part starts at 0.75 and is 0.25 wide,
        // and a full uv is cut to the same range.
        part = command.fillOrigin == 1 ? Rect { 1 - fill, 0, fill, 1 } : Rect { 0, 0, fill, 1 };
        uv = { uv.x + part.x * uv.width, uv.y, uv.width * fill, uv.height };
    } else if (fill < 1 && command.fillMethod == FillMethod::Vertical) {
        // Origin 0 fills from the bottom upwards.
        part = command.fillOrigin == 1 ? Rect { 0, 1 - fill, 1, fill } : Rect { 0, 0, 1, fill };
        uv = { uv.x, uv.y + part.y * uv.height, uv.width, uv.height * fill };
    }
    if (!picture || (uv.XMin() >= 0 && uv.XMax() <= 1 && uv.YMin() >= 0 && uv.YMax() <= 1)) {
        // The last argument is true only for the uncut image, whose sides are then all its own
        // outer edges.
        DrawPatch(picture, color, quad, part, uv, part == Rect { 0, 0, 1, 1 });
        return;
    }
    // A range past the picture repeats it: one patch per whole repeat it crosses.
    for (float u0 = uv.XMin(); u0 < uv.XMax() - 1e-4f;) {
        // Ends at the next whole number: a range from 0.5 to 2.25 is drawn as 0.5 to 1, 1 to 2 and
        // 2 to 2.25. The small tolerance in the loops stops a rounding remainder from making a
        // sliver.
        float u1 = std::min(uv.XMax(), std::floor(u0) + 1);
        for (float v0 = uv.YMin(); v0 < uv.YMax() - 1e-4f;) {
            float v1 = std::min(uv.YMax(), std::floor(v0) + 1);
            // Maps the repeat's share of the uv range to the same share of the filled part.
            Rect piece { part.x + (u0 - uv.x) / uv.width * part.width, part.y + (v0 - uv.y) / uv.height * part.height,
                (u1 - u0) / uv.width * part.width, (v1 - v0) / uv.height * part.height };
            // Taking off the whole number brings the range back into the picture: 2 becomes 0 and
            // -0.25 becomes 0.75.
            DrawPatch(picture, color, quad, piece, { u0 - std::floor(u0), v0 - std::floor(v0), u1 - u0, v1 - v0 }, false);
            v0 = v1;
        }
        u0 = u1;
    }
}

// Cuts the picture into three by three pieces by its borders, so that corners keep their
// proportions while the middle stretches. The fill amount and uv range are not read here.
void SdlRenderer::DrawSliced(CachedPicture* picture, SDL_Color color, const UiDrawCommand& command, const Quad& quad)
{
    // Never less than 1, as both divide the borders below.
    int textureWidth = std::max(1, picture->width), textureHeight = std::max(1, picture->height);
    auto [left, bottom, right, top] = command.slice;
    float width = quad.Width(), height = quad.Height();
    // Edges keep their size, shrunk together when the image is smaller than both of them.
    float shrinkX = std::min(1.0f, width / std::max(1e-3f, (left + right) * command.sliceScale));
    // With a height of 20 and two borders of 15, the factor is 2/3: each border gets 10 pixels and
    // the middle row vanishes. The small lower limit avoids dividing by zero when there are no
    // borders.
    float shrinkY = std::min(1.0f, height / std::max(1e-3f, (bottom + top) * command.sliceScale));
    // Fractions of the drawn image, while us and vs are fractions of the picture. A border of 10
    // in a picture 40 wide, drawn 200 wide at scale 2, ends at 0.1 here and at 0.25 in us.
    std::array<float, 4> xs { 0, left * command.sliceScale * shrinkX / width, 1 - right * command.sliceScale * shrinkX / width, 1 };
    std::array<float, 4> ys { 0, bottom * command.sliceScale * shrinkY / height, 1 - top * command.sliceScale * shrinkY / height, 1 };
    std::array<float, 4> us { 0, left / float(textureWidth), 1 - right / float(textureWidth), 1 };
    std::array<float, 4> vs { 0, bottom / float(textureHeight), 1 - top / float(textureHeight), 1 };
    // Pieces without any width or height are skipped. None is the whole picture, so the last
    // argument is false.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                DrawPatch(picture, color, quad, { xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j] },
                    { us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j] }, false);
}

// All plain and sliced pictures end here, by the first route that fits: raster image, flat
// rectangle, upright texture copy, and triangles for the rest.
void SdlRenderer::DrawPatch(CachedPicture* picture, SDL_Color color, const Quad& quad, const Rect& part, const Rect& uv, bool whole)
{
    if (const RasterImage* raster = picture ? picture->raster.get() : nullptr) {
        DrawRasterQuad(RasterTargetNow(), *raster, PieceOf(quad, part, uv, color, whole), _textures->Frame());
        return;
    }
    SDL_Texture* texture = picture ? picture->texture : nullptr;
    // A flat rectangle, mirrored or not, is the same rectangle.
    if (!texture && quad.AxisAligned()) {
        // Must stay the rectangle that CoverOf announces, or hidden commands could be left out
        // where nothing is painted over them.
        SDL_Rect flat = FlatRect(quad, part);
        FillRasterRect(RasterTargetNow(), flat.x, flat.y, flat.x + flat.w, flat.y + flat.h, { color.r, color.g, color.b, color.a });
        return;
    }
    // Upright and unmirrored: a plain copy, which the software renderer does exactly
    // (its triangles misread large textures) and fastest.
    if (texture && quad.Upright()) {
        SDL_FPoint low = quad.At(part.XMin(), part.YMin()), high = quad.At(part.XMax(), part.YMax());
        SDL_FRect target { low.x, high.y, high.x - low.x, low.y - high.y };
        int width = 0, height = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
        // The copy's source counts rows from the top, so the upper end of uv gives its start: in a
        // texture 100 high, uv from 0.25 to 0.75 reads 50 rows from row 25.
        SDL_FRect source { uv.XMin() * float(width), (1 - uv.YMax()) * float(height), uv.width * float(width), uv.height * float(height) };
        // Whole texels, and at least one each way, so a very narrow piece still has something to
        // copy.
        SDL_Rect whole { int(std::lround(source.x)), int(std::lround(source.y)), std::max(1, int(std::lround(source.w))),
            std::max(1, int(std::lround(source.h))) };
        // The plain copy takes its tint from the texture; the triangles further down carry it in
        // their corners.
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        SDL_RenderCopyF(_renderer, texture, &whole, &target);
        return;
    }
    // uv fractions count from the picture's bottom; the texture's rows from its top.
    auto vertex = [&](float u, float v, float tu, float tv) { return SDL_Vertex { quad.At(u, v), color, { tu, 1 - tv } }; };
    std::array<SDL_Vertex, 4> corners { vertex(part.XMin(), part.YMin(), uv.XMin(), uv.YMin()),
        vertex(part.XMin(), part.YMax(), uv.XMin(), uv.YMax()), vertex(part.XMax(), part.YMax(), uv.XMax(), uv.YMax()),
        vertex(part.XMax(), part.YMin(), uv.XMax(), uv.YMin()) };
    // Two triangles that share the diagonal from lower left to upper right.
    static constexpr int Indices[] = { 0, 1, 2, 0, 2, 3 };
    SDL_RenderGeometry(_renderer, texture, corners.data(), 4, Indices, 6);
}

void SdlRenderer::DrawGlow(const UiDrawCommand& command, const Quad& quad)
{
    CachedPicture* halo = _textures->Halo();
    if (!halo)
        return;
    // The halo reaches a fifth of the picture's smaller side beyond its edge.
    float reach = 0.2f * std::min(quad.Width(), quad.Height());
    // The same distance in pixels as a fraction of each side: for 200 by 100 the reach is 20, so
    // ux is 0.1 and vy 0.2, and the grown quad measures 240 by 140.
    float ux = reach / quad.Width(), vy = reach / quad.Height();
    Quad grown { { quad.At(-ux, -vy), quad.At(-ux, 1 + vy), quad.At(1 + ux, 1 + vy), quad.At(1 + ux, -vy) } };
    // Only carries the slice borders and their scale, which are all DrawSliced reads from a
    // command.
    UiDrawCommand frame;
    frame.slice = { float(TextureCache::HaloBorder), float(TextureCache::HaloBorder), float(TextureCache::HaloBorder),
        float(TextureCache::HaloBorder) };
    // Makes the halo's border twice the reach wide: half lies outside the picture's edge, half
    // inside it.
    frame.sliceScale = 2 * reach / float(TextureCache::HaloBorder);
    Color glow = command.glowColor;
    // The strength scales the alpha; a product above 1 is clamped to fully opaque.
    SDL_Color color = ToSdl({ glow.r, glow.g, glow.b, glow.a * command.glow });
    DrawSliced(halo, color, frame, grown);
}

void SdlRenderer::DrawShine(const UiDrawCommand& command, const Quad& quad)
{
    // A band a fifth of the picture wide, slanted, swept from beyond the left edge (0)
    // to beyond the right edge (1).
    constexpr float HalfWidth = 0.1f, BaseSlant = 20;
    // Degrees to radians, with the command's turn added to the basic slant.
    float angle = (BaseSlant + command.shineRotate) * Turn / 360;
    SDL_FPoint normal { std::cos(angle), std::sin(angle) };
    // Location 0 gives -0.35, 0.5 the middle and 1 gives 1.35, so at the basic slant the band
    // starts and ends off the picture.
    float centre = -0.35f + 1.7f * command.shineLocation;
    // Puts the band's middle line through (centre, 0.5), so another slant turns it about the
    // picture's half height.
    float offset = normal.x * centre + normal.y * 0.5f;
    std::vector<SDL_FPoint> band { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 } };
    // Two cuts leave the strip between offset - 0.1 and offset + 0.1; the second turns the normal
    // and the limit round to keep the other side.
    band = ClipHalfPlane(band, normal, offset + HalfWidth);
    band = ClipHalfPlane(band, { -normal.x, -normal.y }, -(offset - HalfWidth));
    // The band has missed the picture, or touches it without any area.
    if (band.size() < 3)
        return;
    SDL_Color color = ToSdl({ 1, 1, 0.95f, 0.55f * command.color.a });
    std::vector<Vector2> corners;
    for (SDL_FPoint p : band) {
        // The band was cut in fractions of the picture, so it follows a turned or mirrored one.
        SDL_FPoint on = quad.At(p.x, p.y);
        corners.push_back({ on.x, on.y });
    }
    FillRasterPolygon(RasterTargetNow(), corners, { color.r, color.g, color.b, color.a });
}

void SdlRenderer::DrawRing(CachedPicture* picture, SDL_Color color, const UiDrawCommand& command)
{
    SDL_Texture* texture = picture ? _textures->Texture(*picture) : nullptr;
    SDL_FRect target { command.rect.x, FlipY(command.rect.YMax()), command.rect.width, command.rect.height };
    auto vertex = [&](SDL_FPoint p) {
        // The picture is stretched over the whole rectangle and the hole simply leaves some of it
        // out. Both count downwards from the top here, so v needs no flip.
        return SDL_Vertex { p, color, { (p.x - target.x) / target.w, (p.y - target.y) / target.h } };
    };
    // A ring from the hole's ellipse out to the image's edge, one quad per angle step,
    // plus the corner triangles that fall between two steps.
    constexpr int Steps = 96;
    SDL_FPoint centre { command.hole.Center().x, FlipY(command.hole.Center().y) };
    float rx = command.hole.width / 2, ry = command.hole.height / 2;
    auto distanceToEdge = [&](float dx, float dy) {
        // How far the ray goes before it meets the side it points at; a ray parallel to those
        // sides never does and gets a huge distance instead of a division by zero.
        float tx = dx > 0 ? (target.x + target.w - centre.x) / dx : dx < 0 ? (target.x - centre.x) / dx : 1e9f;
        float ty = dy > 0 ? (target.y + target.h - centre.y) / dy : dy < 0 ? (target.y - centre.y) / dy : 1e9f;
        // The nearer of the two sides is where the ray leaves the image. Zero stands in when the
        // hole's centre lies outside it.
        return std::max(0.0f, std::min(tx, ty));
    };
    auto points = [&](float angle) {
        float dx = std::cos(angle), dy = std::sin(angle);
        float edge = distanceToEdge(dx, dy);
        // The ellipse's radius in this direction: with rx 30 and ry 20 it is 30 sideways and 20
        // straight up or down.
        float radius = 1 / std::sqrt((dx / rx) * (dx / rx) + (dy / ry) * (dy / ry));
        // A hole reaching past the image ends at its edge, which leaves no thickness there instead
        // of turning the quad inside out.
        float inner = std::min(radius, edge);
        return std::pair { SDL_FPoint { centre.x + dx * inner, centre.y + dy * inner }, SDL_FPoint { centre.x + dx * edge, centre.y + dy * edge } };
    };
    std::vector<std::pair<float, SDL_FPoint>> corners;
    for (SDL_FPoint corner : { SDL_FPoint { target.x, target.y }, SDL_FPoint { target.x + target.w, target.y },
             SDL_FPoint { target.x + target.w, target.y + target.h }, SDL_FPoint { target.x, target.y + target.h } }) {
        // atan2 gives angles from minus half a turn to half a turn; negative ones are moved up a
        // turn to compare with the steps, which start at 0.
        float angle = std::atan2(corner.y - centre.y, corner.x - centre.x);
        corners.push_back({ angle < 0 ? angle + Turn : angle, corner });
    }
    std::vector<SDL_Vertex> ring;
    for (int i = 0; i < Steps; ++i) {
        float a0 = Turn * float(i) / Steps, a1 = Turn * float(i + 1) / Steps;
        auto [in0, out0] = points(a0);
        auto [in1, out1] = points(a1);
        for (SDL_FPoint p : { in0, out0, out1, in0, out1, in1 })
            ring.push_back(vertex(p));
        // When the rim turns a corner within a step, the straight line from out0 to out1 would cut
        // that corner off. The half-open range gives a corner lying exactly on a step's boundary
        // to one step only.
        for (const auto& [angle, corner] : corners)
            if (angle >= a0 && angle < a1)
                for (SDL_FPoint p : { out0, corner, out1 })
                    ring.push_back(vertex(p));
    }
    SDL_RenderGeometry(_renderer, texture, ring.data(), int(ring.size()), nullptr, 0);
}

void SdlRenderer::DrawRadial(CachedPicture* picture, SDL_Color color, const UiDrawCommand& command, float fill)
{
    SDL_Texture* texture = picture ? _textures->Texture(*picture) : nullptr;
    // A pie from twelve o'clock, clockwise, as a fan of triangles.
    constexpr int Steps = 48;
    SDL_FRect target { command.rect.x, FlipY(command.rect.YMax()), command.rect.width, command.rect.height };
    SDL_FPoint centre { target.x + target.w / 2, target.y + target.h / 2 };
    std::vector<SDL_Vertex> vertices;
    // Fewer steps for a smaller pie, so the triangles stay about equally narrow: a quarter takes
    // 12 of the 48, and a tiny fill still gets one.
    int steps = std::max(1, int(std::ceil(Steps * fill)));
    for (int i = 0; i < steps; ++i) {
        float a0 = Turn * fill * float(i) / float(steps);
        float a1 = Turn * fill * float(i + 1) / float(steps);
        auto rim = [&](float angle) {
            // Angle 0 points up, as y grows downwards, and a quarter turn points right, hence
            // clockwise.
            float dx = std::sin(angle), dy = -std::cos(angle);
            // Stretches the direction until its larger part is 1, which puts it on the rim of a
            // square, then fitted to the rectangle: an eighth of a turn lands on the upper right
            // corner.
            float scale = 1 / std::max(std::abs(dx), std::abs(dy));
            SDL_FPoint p { centre.x + dx * scale * target.w / 2, centre.y + dy * scale * target.h / 2 };
            SDL_FPoint uv { (p.x - target.x) / target.w, (p.y - target.y) / target.h };
            return SDL_Vertex { p, color, uv };
        };
        vertices.push_back({ centre, color, { 0.5f, 0.5f } });
        vertices.push_back(rim(a0));
        vertices.push_back(rim(a1));
    }
    SDL_RenderGeometry(_renderer, texture, vertices.data(), int(vertices.size()), nullptr, 0);
}

// Keeps one open font and changes its size on demand, so a pointer returned earlier also takes on
// the size asked for last. Returns null on failure.
TTF_Font* SdlRenderer::Font(int pixelSize)
{
    pixelSize = std::clamp(pixelSize, 4, 512);
    if (!_font) {
        _font = TTF_OpenFont(_fontFile.string().c_str(), pixelSize);
        if (!_font) {
            Debug::LogError(std::string("Font could not be opened: ") + TTF_GetError());
            return nullptr;
        }
        _fontSize = pixelSize;
    }
    // _fontSize changes only after success, so a failed size is tried again on the next call.
    if (pixelSize != _fontSize) {
        if (TTF_SetFontSize(_font, pixelSize) != 0) {
            Debug::LogError("Font size " + std::to_string(pixelSize) + " could not be set: " + TTF_GetError());
            return nullptr;
        }
        _fontSize = pixelSize;
    }
    return _font;
}

// Used for measuring and for drawing alike, so a text's bounds and its pixels come from the same
// layout. Empty text, or no cache yet, gives a layout without a texture.
SdlRenderer::TextLayout SdlRenderer::LayOutText(const UiDrawCommand& command)
{
    int size = std::clamp(int(std::lround(command.fontSize)), 4, 512);
    if (command.text.empty() || !_texts)
        return {};
    Vector2 align = AnchorFractions(command.alignment);
    // Any fraction other than 0 or 1 counts as centred.
    int wrapAlign = align.x == 0 ? TTF_WRAPPED_ALIGN_LEFT : align.x == 1 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER;
    // The font comes in whole pixel sizes: the wrap width grows or shrinks with the rounding,
    // so a scaled canvas breaks its lines where the unscaled one does.
    const float rounding = command.fontSize > 0 ? float(size) / command.fontSize : 1.0f;
    // At font size 12.5 the font is opened at 13, so a width of 100 wraps at about 104. Zero means
    // no wrapping, so a wrapped text gets at least 1.
    int wrapWidth = command.wrap ? int(std::max(1.0f, command.rect.width * rounding)) : 0;
    // The font goes in as a function, so Font, which may resize the shared handle, runs only if
    // Get calls it.
    TextLayout layout { _texts->Get([this, size] { return Font(size); }, size, command.text, wrapWidth, wrapAlign) };
    float top = FlipY(command.rect.YMax());
    // The spare room is shared out by the alignment. When the text is larger the room is negative
    // and it sticks out: 140 wide in 100, centred, starts 20 to the left.
    layout.target = { command.rect.x + (command.rect.width - float(layout.text.width)) * align.x,
        top + (command.rect.height - float(layout.text.height)) * align.y, float(layout.text.width), float(layout.text.height) };
    return layout;
}

void SdlRenderer::DrawText(const UiDrawCommand& command)
{
    auto [text, target] = LayOutText(command);
    if (!text.texture)
        return;
    SDL_Color color = ToSdl(command.color);
    // The cache is not told the colour, so one rendering serves all colours and has to be tinted
    // before each drawing.
    SDL_SetTextureColorMod(text.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(text.texture, color.a);
    if (command.angle == 0) {
        SDL_RenderCopyF(_renderer, text.texture, nullptr, &target);
        return;
    }
    // Turned about the rectangle's centre; SDL turns clockwise on a surface that grows downwards.
    float top = FlipY(command.rect.YMax());
    // SDL takes the pivot relative to the target's own upper-left corner, hence the subtraction.
    SDL_FPoint pivot { command.rect.x + command.rect.width / 2 - target.x, top + command.rect.height / 2 - target.y };
    SDL_RenderCopyExF(_renderer, text.texture, nullptr, &target, -command.angle, &pivot, SDL_FLIP_NONE);
}

// Writes the surface as it stands, without drawing anything. It returns false and logs the reason
// when no surface exists yet or the file cannot be written.
bool SdlRenderer::SavePng(const std::filesystem::path& file) const
{
    if (!_surface) {
        Debug::LogError("Nothing has been drawn, no screenshot written: " + file.string());
        return false;
    }
    if (IMG_SavePNG(_surface, file.string().c_str()) != 0) {
        Debug::LogError("Screenshot could not be written to " + file.string() + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}
