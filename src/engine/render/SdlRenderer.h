#pragma once

#include "engine/ui/UiDrawList.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

// Rasterises a canvas draw list with SDL's software renderer into an offscreen surface,
// which can be written as PNG or shown in a window. Sprites load from their files under
// the asset folder; a sprite without a file is a flat rectangle of its colour.
class SdlRenderer final {
public:
    // `assetRoot` holds fonts/ and the sprite files; empty means the QB_ASSETS variable or ./assets.
    explicit SdlRenderer(std::filesystem::path assetRoot = {});
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // False when SDL or the font could not be set up; Draw then draws nothing.
    bool Ready() const { return _ready; }

    void Draw(const UiDrawList& list);
    // Writes the last drawn frame; false (and a logged error) when nothing was drawn or writing failed.
    bool SavePng(const std::filesystem::path& file) const;
    SDL_Surface* Surface() const { return _surface; }

    static std::filesystem::path DefaultAssetRoot();

private:
    void Resize(int width, int height);
    void DrawImage(const UiDrawCommand& command);
    void DrawText(const UiDrawCommand& command);
    void SetClip(const Rect& clip);
    SDL_Texture* Texture(const std::string& spriteFile);
    TTF_Font* Font(int pixelSize);
    // Canvas y grows upwards, the surface's downwards.
    float FlipY(float y) const { return float(_height) - y; }

    std::filesystem::path _assetRoot;
    std::filesystem::path _fontFile;
    bool _ready { false };
    int _width { 0 };
    int _height { 0 };
    SDL_Surface* _surface { nullptr };
    SDL_Renderer* _renderer { nullptr };
    std::map<std::string, SDL_Texture*> _textures;   // null entries remember files that failed
    std::map<int, TTF_Font*> _fonts;
};

}
