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

// The textures one software renderer draws with: sprite files under the asset folder,
// sprites whose pixels were made at run time, and two soft shapes of its own (a round
// dot for particles and a blurred frame for glow halos). Kept until the renderer goes.
class TextureCache final {
public:
    TextureCache(SDL_Renderer* renderer, std::filesystem::path assetRoot);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The picture of an image command, or null for a flat rectangle.
    SDL_Texture* For(const UiDrawCommand& command);
    SDL_Texture* SoftDot();
    // A white frame fading out from its inner edge; HaloBorder pixels wide on each side.
    SDL_Texture* Halo();
    // The rasteriser's copy of a texture made from pixels, or null for one without.
    const RasterImage* Raster(SDL_Texture* texture) const;
    // Frames drawn so far; the rasteriser's resized copies not drawn for a while are dropped.
    uint64_t Frame() const { return _frame; }
    void EndFrame();
    static constexpr int HaloSize = 64;
    static constexpr int HaloBorder = 24;

private:
    SDL_Texture* FromFile(const std::string& spriteFile);
    SDL_Texture* FromPixels(const Sprite& sprite);
    SDL_Texture* Generated(int size, float (*alphaAt)(float x, float y, int size));
    SDL_Texture* Upload(int width, int height, const uint8_t* rgba);

    SDL_Renderer* _renderer;
    std::filesystem::path _assetRoot;
    std::map<std::string, SDL_Texture*> _files;   // null entries remember files that failed
    // Keyed by the pixel buffer, which the entry keeps alive so the key stays unique.
    std::map<const void*, std::pair<std::shared_ptr<const std::vector<uint8_t>>, SDL_Texture*>> _made;
    std::map<SDL_Texture*, std::unique_ptr<RasterImage>> _rasters;
    uint64_t _frame { 0 };
    SDL_Texture* _dot { nullptr };
    SDL_Texture* _halo { nullptr };
};

}
