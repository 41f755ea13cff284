/*
 * Converts between encoded image files held in memory and sprites, leaving the formats to
 * SDL_image. Decoding checks the input, converts the decoded surface to RGBA bytes and packs the
 * rows tightly. Encoding wraps the sprite's own pixels in a surface and writes it to a memory
 * stream. Both report failure by logging and returning an empty result.
 */
#include "engine/art/ImageBytes.h"

#include "engine/Debug.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

namespace engine {

namespace {

// Images larger than this are refused: a downloaded picture must not exhaust memory.
constexpr int MaxSide = 4096;

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}

std::optional<Sprite> ImageBytes::ToSprite(const std::vector<uint8_t>& bytes, std::string name, std::string path)
{
    // The upper limit keeps the size within the int that SDL_RWFromConstMem takes.
    if (bytes.empty() || bytes.size() > size_t(1) << 30) {
        Debug::LogError("Image '" + path + "' has no bytes to decode");
        return std::nullopt;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The 1 hands the stream to SDL_image, which closes it whether or not decoding works.
    SurfacePtr decoded(stream ? IMG_Load_RW(stream, 1) : nullptr);
    if (!decoded) {
        Debug::LogError("Image '" + path + "' could not be decoded: " + IMG_GetError());
        return std::nullopt;
    }
    // Caps the RGBA copies below at 4096 x 4096 x 4 bytes, 64 MiB each.
    if (decoded->w <= 0 || decoded->h <= 0 || decoded->w > MaxSide || decoded->h > MaxSide) {
        Debug::LogError("Image '" + path + "' is " + std::to_string(decoded->w) + "x" + std::to_string(decoded->h) + ", refused");
        return std::nullopt;
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        Debug::LogError("Image '" + path + "' could not be converted: " + SDL_GetError());
        return std::nullopt;
    }
    auto pixels = std::make_shared<std::vector<uint8_t>>(size_t(rgba->w) * size_t(rgba->h) * 4);
    // Copied row by row because a surface's pitch may be larger than width * 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels->data() + size_t(y) * size_t(rgba->w) * 4, static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
            size_t(rgba->w) * 4);
    Sprite sprite;
    sprite.name = std::move(name);
    sprite.path = std::move(path);
    sprite.width = rgba->w;
    sprite.height = rgba->h;
    sprite.pixels = std::move(pixels);
    return sprite;
}

std::vector<uint8_t> ImageBytes::ToPng(const Sprite& sprite)
{
    if (!sprite.pixels || sprite.width <= 0 || sprite.height <= 0
        || sprite.pixels->size() < size_t(sprite.width) * size_t(sprite.height) * 4) {
        Debug::LogError("Sprite '" + sprite.name + "' has no pixels to write");
        return {};
    }
    // The surface borrows the sprite's pixels, so freeing it leaves them alone; the const_cast
    // holds because saving only reads them.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(sprite.pixels->data()), sprite.width, sprite.height, 32,
        sprite.width * 4, SDL_PIXELFORMAT_RGBA32));
    // A PNG is never much larger than the raw pixels.
    std::vector<uint8_t> file(sprite.pixels->size() + 65536);
    SDL_RWops* stream = SDL_RWFromMem(file.data(), int(file.size()));
    // The 0 keeps the stream open, since its position afterwards gives the file's length; both
    // paths below must therefore close it themselves.
    if (!surface || !stream || IMG_SavePNG_RW(surface.get(), stream, 0) != 0) {
        Debug::LogError("Sprite '" + sprite.name + "' could not be written as PNG: " + IMG_GetError());
        if (stream)
            SDL_RWclose(stream);
        return {};
    }
    file.resize(size_t(SDL_RWtell(stream)));
    SDL_RWclose(stream);
    return file;
}

}
