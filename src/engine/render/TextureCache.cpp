/*
 * Turns draw commands into pictures, from sprite files, sprite pixels or two generated shapes, and
 * keeps each one for later frames. For picks the source; pictures made from pixels all pass
 * through FromRgba, which gives them a raster, while file pictures hold only an SDL texture.
 * Texture adds an SDL copy to a raster picture on demand. EndFrame advances the frame counter that
 * the ageing of resized copies relies on, so it must run once per drawn frame. Textures are raw
 * pointers released through Forget, and the renderer must outlive the cache.
 */
#include "engine/render/TextureCache.h"

#include "engine/Debug.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <malloc.h>

namespace engine {
namespace {

// Two seconds at sixty frames: a card that stopped growing keeps no copy of each size it passed.
constexpr uint64_t KeptFrames = 120;
// A premultiplied picture not asked for in this many drawn frames is made again when next needed.
constexpr int LevelIdleFrames = 30;
// Freed memory past this goes back to the system at once instead of waiting in the heap.
constexpr size_t TrimBytes = size_t(1) << 20;

// Opacity falls from 1 at the centre to 0 at the inscribed circle along a smoothstep curve, which
// is flat at both ends and so shows no edge. For size 32, a point 8 pixels from the centre has
// distance 0.5, fade 0.5 and alpha 0.25 * 2 = 0.5. Corners lie further out than 1 and clamp to 0.
float DotAlpha(float x, float y, int size)
{
    float half = float(size) / 2;
    float distance = std::hypot(x - half, y - half) / half;
    float fade = std::clamp(1 - distance, 0.0f, 1.0f);
    return fade * fade * (3 - 2 * fade);
}

// dx and dy measure how far the point lies outside the inner square and are 0 within it, so the
// middle is opaque and the corners fade in a round shape. With size 64 and border 24 the inner
// square runs from 24 to 40; at (12, 32) dx is 12, fade 0.5 and alpha 0.25.
float HaloAlpha(float x, float y, int size)
{
    float border = float(TextureCache::HaloBorder);
    float dx = std::max({ 0.0f, border - x, x - (float(size) - border) });
    float dy = std::max({ 0.0f, border - y, y - (float(size) - border) });
    float fade = std::clamp(1 - std::hypot(dx, dy) / border, 0.0f, 1.0f);
    return fade * fade;
}

}

TextureCache::TextureCache(SDL_Renderer* renderer, std::filesystem::path assetRoot)
    : _renderer(renderer), _assetRoot(std::move(assetRoot))
{
}

TextureCache::~TextureCache()
{
    // Null entries stand for files that gave no picture.
    for (auto& [file, picture] : _files)
        if (picture)
            Forget(*picture);
    for (auto& [key, entry] : _made)
        Forget(*entry.picture);
    for (auto* picture : { _dot.get(), _halo.get() })
        if (picture)
            Forget(*picture);
}

void TextureCache::Forget(Picture& picture)
{
    if (picture.texture)
        SDL_DestroyTexture(picture.texture);
    // Cleared so that the picture never points at a destroyed texture.
    picture.texture = nullptr;
}

// The order is a priority: round wins over any sprite, and pixels in memory win over a file name.
TextureCache::Picture* TextureCache::For(const UiDrawCommand& command)
{
    if (command.round)
        return SoftDot();
    if (command.sprite && command.sprite->pixels)
        return FromPixels(*command.sprite);
    return command.spriteFile.empty() ? nullptr : FromFile(command.spriteFile);
}

TextureCache::Picture* TextureCache::FromFile(const std::string& spriteFile)
{
    if (auto found = _files.find(spriteFile); found != _files.end())
        return found->second.get();
    // A sprite's path names its file under the asset folder, with or without ".png".
    // Most sprites ship no art: those are drawn as placeholders without a word.
    std::unique_ptr<Picture> picture;
    // Passing an error code keeps is_regular_file from throwing on a path that cannot be examined;
    // such a path counts as absent.
    std::error_code error;
    for (std::filesystem::path candidate : { std::filesystem::path(spriteFile), std::filesystem::path(spriteFile + ".png") }) {
        // Absolute paths are used as they are.
        if (candidate.is_relative())
            candidate = _assetRoot / candidate;
        if (!std::filesystem::is_regular_file(candidate, error))
            continue;
        if (SDL_Texture* texture = IMG_LoadTexture(_renderer, candidate.string().c_str())) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            picture = std::make_unique<Picture>();
            picture->texture = texture;
            SDL_QueryTexture(texture, nullptr, nullptr, &picture->width, &picture->height);
        } else {
            Debug::LogWarning("Sprite file could not be loaded, drawing a placeholder: " + candidate.string() + ": " + IMG_GetError());
        }
        // The first file that exists decides, even if it failed to load: the ".png" variant is
        // tried only when the plain name is no file.
        break;
    }
    // A null result is stored as well, so the disk is searched and the warning logged once per
    // name.
    return (_files[spriteFile] = std::move(picture)).get();
}

// The lookup goes by the address of the pixel buffer, so sprites sharing one buffer share one
// picture, with the size of the first sprite that asked.
TextureCache::Picture* TextureCache::FromPixels(const Sprite& sprite)
{
    const auto& pixels = sprite.pixels;
    if (auto found = _made.find(pixels.get()); found != _made.end())
        return found->second.picture.get();
    // Four bytes per pixel are needed; a shorter buffer would be read past its end. Widening to
    // size_t before multiplying keeps large sizes from overflowing int.
    if (sprite.width <= 0 || sprite.height <= 0 || pixels->size() < size_t(sprite.width) * size_t(sprite.height) * 4) {
        Debug::LogError("Sprite '" + sprite.name + "' has fewer pixels than its size; drawing a placeholder");
        return nullptr;
    }
    auto& entry = _made[pixels.get()];
    entry = { pixels, FromRgba(sprite.width, sprite.height, pixels) };
    return entry.picture.get();
}

// Every byte starts at 255, which makes the picture white, and only the fourth byte of each pixel,
// its alpha, is then written. alphaAt must return 0 to 1 for the result to fit a byte. It is
// sampled at pixel centres, hence the added 0.5, which keeps the shape symmetric.
std::unique_ptr<TextureCache::Picture> TextureCache::Generated(int size, float (*alphaAt)(float x, float y, int size))
{
    auto pixels = std::make_shared<std::vector<uint8_t>>(size_t(size) * size_t(size) * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            (*pixels)[(size_t(y) * size_t(size) + size_t(x)) * 4 + 3] = uint8_t(std::lround(alphaAt(float(x) + 0.5f, float(y) + 0.5f, size) * 255));
    return FromRgba(size, size, std::move(pixels));
}

// No SDL texture is made here; that waits until Texture is called.
std::unique_ptr<TextureCache::Picture> TextureCache::FromRgba(int width, int height, std::shared_ptr<const std::vector<uint8_t>> rgba)
{
    auto picture = std::make_unique<Picture>();
    picture->width = width;
    picture->height = height;
    picture->raster = std::make_unique<RasterImage>(width, height, std::move(rgba));
    return picture;
}

SDL_Texture* TextureCache::Texture(Picture& picture)
{
    // File pictures have no raster and return here with the texture they were loaded with.
    if (picture.texture || !picture.raster)
        return picture.texture;
    SDL_Texture* texture = SDL_CreateTexture(_renderer, DrawingFormat, SDL_TEXTUREACCESS_STATIC, picture.width, picture.height);
    if (!texture)
        return nullptr;
    // The source bytes are in R, G, B, A order and the texture is in DrawingFormat, so they are
    // converted first. Both layouts take four bytes per pixel, which makes each row width * 4
    // bytes.
    std::vector<uint8_t> converted(size_t(picture.width) * size_t(picture.height) * 4);
    SDL_ConvertPixels(picture.width, picture.height, SDL_PIXELFORMAT_RGBA32, picture.raster->Source().data(), picture.width * 4, DrawingFormat,
        converted.data(), picture.width * 4);
    SDL_UpdateTexture(texture, nullptr, converted.data(), picture.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    picture.texture = texture;
    return texture;
}

void TextureCache::EndFrame()
{
    ++_frame;
    size_t freed = 0;
    // Visits the pictures that have a raster. Those in _files are left out because their raster is
    // null.
    auto each = [&](auto&& visit) {
        for (auto& [key, entry] : _made)
            visit(*entry.picture->raster);
        for (auto* picture : { _dot.get(), _halo.get() })
            if (picture)
                visit(*picture->raster);
    };
    // What is drawn from its resized copies needs the premultiplied picture only to make a new size.
    each([&](const RasterImage& raster) { freed += raster.ForgetLevelsIfUnused(LevelIdleFrames); });
    // Runs at frames 120, 240 and so on. The counter was raised above, so the first pass is at 120
    // and the subtraction below gives 0 instead of wrapping around.
    if (_frame % KeptFrames == 0) {
        each([&](const RasterImage& raster) { raster.ForgetUnusedSince(_frame - KeptFrames); });
        freed += ForgetUnused();
    }
    if (freed >= TrimBytes)
        malloc_trim(0);
}

// Pictures whose sprites are gone can never be drawn again.
size_t TextureCache::ForgetUnused()
{
    size_t freed = 0;
    std::erase_if(_made, [&](auto& entry) {
        if (entry.second.pixels.use_count() > 1)
            return false;
        freed += entry.second.picture->raster->KeptBytes() + entry.second.pixels->size();
        // Erasing the entry would not free the SDL texture, as the picture holds it by a plain
        // pointer.
        Forget(*entry.second.picture);
        return true;
    });
    return freed;
}

// Counts the rasters of sprites only; SDL textures and the two generated shapes are not included.
size_t TextureCache::KeptBytes() const
{
    size_t kept = 0;
    for (const auto& [key, entry] : _made)
        kept += entry.picture->raster->KeptBytes();
    return kept;
}

TextureCache::Picture* TextureCache::SoftDot()
{
    // Generated on first use and then kept as long as the cache.
    if (!_dot)
        _dot = Generated(32, DotAlpha);
    return _dot.get();
}

TextureCache::Picture* TextureCache::Halo()
{
    if (!_halo)
        _halo = Generated(HaloSize, HaloAlpha);
    return _halo.get();
}

}
