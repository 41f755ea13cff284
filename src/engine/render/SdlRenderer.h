#pragma once

#include "engine/render/ShownRows.h"
#include "engine/ui/UiDrawList.h"

#include <filesystem>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL_rect.h>

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Color;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class TextCache;
class TextureCache;
struct CachedPicture;

// Rasterises a frame's draw list (the world, then the canvases) with SDL's software
// renderer into an offscreen surface of the list's size, which can be written as PNG or
// shown in a window. A list equal to the last one drawn is not drawn again; of a list that
// differs from it only the areas where its commands differ are drawn again. Sprites load
// from their files under the asset folder or from their own pixels; a sprite without
// either is a flat rectangle of its colour. Rendered texts are kept until they change.
class SdlRenderer final {
public:
    // `assetRoot` holds fonts/ and the sprite files; empty means the QB_ASSETS variable or ./assets.
    explicit SdlRenderer(std::filesystem::path assetRoot = {});
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // False when SDL or the font could not be set up; Draw then draws nothing.
    bool Ready() const { return _ready; }

    // True when the surface changed: the list differs from the last one drawn.
    bool Draw(const UiDrawList& list);
    // Draws what the world and the canvases show now, as Draw does; after a frame in which
    // nothing drawn changed it neither builds nor compares the frame and answers false, and
    // after changes that only the canvases show it keeps the world's part it built last.
    bool DrawScene();
    // The parts of the surface the last Draw that returned true changed (surface pixels).
    const std::vector<SDL_Rect>& Changed() const { return _changed; }
    // The next Draw draws even an unchanged list.
    void Invalidate() { _drawn = false; }
    // Whether what opaque pictures above hide is left undrawn (it is unless a test compares).
    void SkipHiddenParts(bool skip) { _skipHidden = skip; }
    // Draws into `target` (a window's own surface) instead of a surface of its own while
    // it has the frame's size and the drawing layout, so the frame is not kept twice.
    // Null, or a target that does not fit, goes back to its own surface.
    void DrawInto(SDL_Surface* target) { _target = target; }
    // Writes the last drawn frame; false (and a logged error) when nothing was drawn or writing failed.
    bool SavePng(const std::filesystem::path& file) const;
    SDL_Surface* Surface() const { return _surface; }
    size_t CachedTexts() const;

    static std::filesystem::path DefaultAssetRoot();

private:
    struct Quad;
    struct TextLayout;
    void Resize(int width, int height);
    std::vector<SDL_Rect> ChangedAreas(const UiDrawList& list);
    SDL_Rect Bounds(const UiDrawCommand& command);
    std::optional<OpaqueRows> CoverOf(const UiDrawCommand& command);
    void FindBoundsAndCovers(const UiDrawList& list);
    void DrawArea(const UiDrawList& list, const SDL_Rect& area);
    void FillBackground(const Color& color, const RowRuns& uncovered);
    void DrawCommand(const UiDrawCommand& command);
    TextLayout LayOutText(const UiDrawCommand& command);
    void DrawImage(const UiDrawCommand& command);
    void DrawPicture(CachedPicture* picture, SDL_Color color, const UiDrawCommand& command, const Quad& quad);
    void DrawSliced(CachedPicture* picture, SDL_Color color, const UiDrawCommand& command, const Quad& quad);
    void DrawPatch(CachedPicture* picture, SDL_Color color, const Quad& quad, const Rect& part, const Rect& uv, bool whole);
    void DrawGlow(const UiDrawCommand& command, const Quad& quad);
    void DrawShine(const UiDrawCommand& command, const Quad& quad);
    void DrawRing(CachedPicture* picture, SDL_Color color, const UiDrawCommand& command);
    void DrawRadial(CachedPicture* picture, SDL_Color color, const UiDrawCommand& command, float fill);
    void DrawText(const UiDrawCommand& command);
    // False when nothing of the command's clip lies in the area being drawn.
    bool SetClip(const Rect& clip);
    // A clip on the surface; false when none of it is.
    bool ViewOf(const Rect& clip, SDL_Rect& view) const;
    TTF_Font* Font(int pixelSize);
    Quad QuadOf(const UiDrawCommand& command) const;
    // The surface for the renderer's own rasteriser, inside the current clip.
    RasterTarget RasterTargetNow();
    static RasterQuad PieceOf(const Quad& quad, const Rect& part, const Rect& uv, SDL_Color color, bool whole);
    static SDL_Rect FlatRect(const Quad& quad, const Rect& part);
    // Canvas y grows upwards, the surface's downwards.
    float FlipY(float y) const { return float(_height) - y; }

    std::filesystem::path _assetRoot;
    std::filesystem::path _fontFile;
    bool _ready { false };
    bool _drawn { false };
    bool _skipHidden { true };
    uint64_t _sceneChanges { 0 };   // the change count when DrawScene last built a frame
    uint64_t _worldChanges { 0 };   // the world's change count when DrawScene last built its part
    UiDrawList _world;              // that part
    int _width { 0 };
    int _height { 0 };
    SDL_Surface* _surface { nullptr };
    SDL_Surface* _target { nullptr };   // borrowed: the window's
    bool _ownsSurface { false };
    SDL_Renderer* _renderer { nullptr };
    std::unique_ptr<TextureCache> _textures;
    std::unique_ptr<TextCache> _texts;
    // One face for every size: each face opened holds its own copy of the font's tables.
    TTF_Font* _font { nullptr };
    int _fontSize { 0 };
    UiDrawList _last;
    std::vector<SDL_Rect> _changed;
    // Of the list being drawn, by position: where each command draws, and where what it
    // draws is surely opaque.
    std::vector<SDL_Rect> _bounds;
    std::vector<std::optional<OpaqueRows>> _covers;
    ShownRows _shownRows;
    const RowRuns* _shown { nullptr };   // what of the command being drawn shows
    SDL_Rect _area { 0, 0, 0, 0 };   // the part of the surface being drawn
    SDL_Rect _view { 0, 0, 0, 0 };   // the current command's own clip, inside the surface
    SDL_Rect _clip { 0, 0, 0, 0 };   // the current clip: the view inside the area
};

}
