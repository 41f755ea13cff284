#pragma once

#include "engine/ui/UiDrawList.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/QuadRaster.h"

#include <SDL_pixels.h>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// The layout of the drawing surface and of every texture drawn onto it.
inline constexpr Uint32 DrawingFormat = SDL_PIXELFORMAT_ARGB8888;

// A picture as the renderer keeps it.
struct CachedPicture {
    std::unique_ptr<RasterImage> raster;   // for pictures made from pixels
    SDL_Texture* texture { nullptr };      // SDL's copy: files, and made on demand for the others
    int width { 0 };
    int height { 0 };
};

// The pictures one software renderer draws with: sprite files under the asset folder,
// sprites whose pixels were made at run time, and two soft shapes of its own (a round
// dot for particles and a blurred frame for glow halos). A picture made from pixels is
// drawn by the renderer's own rasteriser; SDL's copy of it, which only SDL's own shapes
// (rings, pies) need, is made when first asked for. A picture whose sprite is gone is
// dropped.
class TextureCache final {
public:
    using Picture = CachedPicture;

    TextureCache(SDL_Renderer* renderer, std::filesystem::path assetRoot);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture of an image command, or null for a flat rectangle.
    Picture* For(const UiDrawCommand& command);
    Picture* SoftDot();
    // A white frame fading out from its inner edge; HaloBorder pixels wide on each side.
    Picture* Halo();
    // SDL's copy of a picture, made when first asked for; null when it cannot be made.
    SDL_Texture* Texture(Picture& picture);
    // Frames drawn so far; the rasteriser's resized copies not drawn for a while are dropped.
    uint64_t Frame() const { return _frame; }
    void EndFrame();
    // The bytes of pixels the cache keeps for the rasteriser now.
    size_t KeptBytes() const;
    static constexpr int HaloSize = 64;
    static constexpr int HaloBorder = 24;

private:
    struct Made {
        std::shared_ptr<const std::vector<uint8_t>> pixels;
        std::unique_ptr<Picture> picture;
    };
    Picture* FromFile(const std::string& spriteFile);
    Picture* FromPixels(const Sprite& sprite);
    std::unique_ptr<Picture> Generated(int size, float (*alphaAt)(float x, float y, int size));
    std::unique_ptr<Picture> FromRgba(int width, int height, std::shared_ptr<const std::vector<uint8_t>> rgba);
    void Forget(Picture& picture);
    size_t ForgetUnused();

    SDL_Renderer* _renderer;
    std::filesystem::path _assetRoot;
    std::map<std::string, std::unique_ptr<Picture>> _files;   // null entries remember files that failed
    // Keyed by the pixel buffer, which the entry keeps alive so the key stays unique.
    std::map<const void*, Made> _made;
    uint64_t _frame { 0 };
    std::unique_ptr<Picture> _dot;
    std::unique_ptr<Picture> _halo;
};

}
