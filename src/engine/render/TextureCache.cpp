#include "engine/render/TextureCache.h"

#include "engine/Debug.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float DotAlpha(float x, float y, int size)
{
    float half = float(size) / 2;
    float distance = std::hypot(x - half, y - half) / half;
    float fade = std::clamp(1 - distance, 0.0f, 1.0f);
    return fade * fade * (3 - 2 * fade);
}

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
    for (auto& [file, texture] : _files)
        if (texture)
            SDL_DestroyTexture(texture);
    for (auto& [key, entry] : _made)
        SDL_DestroyTexture(entry.second);
    for (SDL_Texture* texture : { _dot, _halo })
        if (texture)
            SDL_DestroyTexture(texture);
}

SDL_Texture* TextureCache::For(const UiDrawCommand& command)
{
    if (command.round)
        return SoftDot();
    if (command.sprite && command.sprite->pixels)
        return FromPixels(*command.sprite);
    return command.spriteFile.empty() ? nullptr : FromFile(command.spriteFile);
}

SDL_Texture* TextureCache::FromFile(const std::string& spriteFile)
{
    if (auto found = _files.find(spriteFile); found != _files.end())
        return found->second;
    // A sprite's path names its file under the asset folder, with or without ".png".
    // Most sprites ship no art: those are drawn as placeholders without a word.
    SDL_Texture* texture = nullptr;
    std::error_code error;
    for (std::filesystem::path candidate : { std::filesystem::path(spriteFile), std::filesystem::path(spriteFile + ".png") }) {
        if (candidate.is_relative())
            candidate = _assetRoot / candidate;
        if (!std::filesystem::is_regular_file(candidate, error))
            continue;
        texture = IMG_LoadTexture(_renderer, candidate.string().c_str());
        if (!texture)
            Debug::LogWarning("Sprite file could not be loaded, drawing a placeholder: " + candidate.string() + ": " + IMG_GetError());
        break;
    }
    if (texture)
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    _files[spriteFile] = texture;
    return texture;
}

SDL_Texture* TextureCache::FromPixels(const Sprite& sprite)
{
    const auto& pixels = sprite.pixels;
    if (auto found = _made.find(pixels.get()); found != _made.end())
        return found->second.second;
    if (sprite.width <= 0 || sprite.height <= 0 || pixels->size() < size_t(sprite.width) * size_t(sprite.height) * 4) {
        Debug::LogError("Sprite '" + sprite.name + "' has fewer pixels than its size; drawing a placeholder");
        return nullptr;
    }
    SDL_Texture* texture = Upload(sprite.width, sprite.height, pixels->data());
    if (!texture)
        return nullptr;
    _made[pixels.get()] = { pixels, texture };
    return texture;
}

SDL_Texture* TextureCache::Generated(int size, float (*alphaAt)(float x, float y, int size))
{
    std::vector<uint8_t> pixels(size_t(size) * size_t(size) * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels[(size_t(y) * size_t(size) + size_t(x)) * 4 + 3] = uint8_t(std::lround(alphaAt(float(x) + 0.5f, float(y) + 0.5f, size) * 255));
    return Upload(size, size, pixels.data());
}

SDL_Texture* TextureCache::Upload(int width, int height, const uint8_t* rgba)
{
    // SDL's copy, in the drawing surface's layout, serves its own shapes (rings, pies);
    // plain pictures are drawn from the rasteriser's copy.
    SDL_Texture* texture = SDL_CreateTexture(_renderer, DrawingFormat, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture)
        return nullptr;
    std::vector<uint8_t> converted(size_t(width) * size_t(height) * 4);
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_RGBA32, rgba, width * 4, DrawingFormat, converted.data(), width * 4);
    SDL_UpdateTexture(texture, nullptr, converted.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    _rasters[texture] = std::make_unique<RasterImage>(width, height, rgba);
    return texture;
}

void TextureCache::EndFrame()
{
    // Two seconds at sixty frames: a card that stopped growing keeps no copy of each size it passed.
    constexpr uint64_t KeptFrames = 120;
    if (++_frame % KeptFrames == 0)
        for (auto& [texture, raster] : _rasters)
            raster->ForgetUnusedSince(_frame - KeptFrames);
}

const RasterImage* TextureCache::Raster(SDL_Texture* texture) const
{
    auto found = _rasters.find(texture);
    return found == _rasters.end() ? nullptr : found->second.get();
}

SDL_Texture* TextureCache::SoftDot()
{
    if (!_dot)
        _dot = Generated(32, DotAlpha);
    return _dot;
}

SDL_Texture* TextureCache::Halo()
{
    if (!_halo)
        _halo = Generated(HaloSize, HaloAlpha);
    return _halo;
}

}
