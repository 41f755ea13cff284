#include "engine/render/SdlRenderer.h"

#include "engine/Debug.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr const char* SystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

Uint8 Channel(float value) { return Uint8(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(const Color& color) { return { Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a) }; }

// SDL, SDL_image and SDL_ttf are set up once for the process and kept.
bool InitialiseLibraries()
{
    static const bool ready = [] {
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

}

std::filesystem::path SdlRenderer::DefaultAssetRoot()
{
    if (const char* assets = std::getenv("QB_ASSETS"); assets && *assets)
        return assets;
    return "assets";
}

SdlRenderer::SdlRenderer(std::filesystem::path assetRoot)
    : _assetRoot(assetRoot.empty() ? DefaultAssetRoot() : std::move(assetRoot))
{
    if (!InitialiseLibraries())
        return;
    std::error_code error;
    _fontFile = _assetRoot / "fonts" / "DejaVuSans.ttf";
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
    for (auto& [file, texture] : _textures)
        if (texture)
            SDL_DestroyTexture(texture);
    for (auto& [size, font] : _fonts)
        TTF_CloseFont(font);
    if (_renderer)
        SDL_DestroyRenderer(_renderer);
    if (_surface)
        SDL_FreeSurface(_surface);
}

void SdlRenderer::Resize(int width, int height)
{
    if (_surface && width == _width && height == _height)
        return;
    for (auto& [file, texture] : _textures)
        if (texture)
            SDL_DestroyTexture(texture);
    _textures.clear();
    if (_renderer)
        SDL_DestroyRenderer(_renderer);
    if (_surface)
        SDL_FreeSurface(_surface);
    _renderer = nullptr;
    _width = width;
    _height = height;
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!_surface) {
        Debug::LogError(std::string("Could not create the drawing surface: ") + SDL_GetError());
        return;
    }
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer) {
        Debug::LogError(std::string("Could not create the software renderer: ") + SDL_GetError());
        return;
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::Draw(const UiDrawList& list)
{
    if (!_ready || list.width <= 0 || list.height <= 0)
        return;
    Resize(list.width, list.height);
    if (!_renderer)
        return;
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    for (const auto& command : list.commands) {
        if (command.color.a <= 0)
            continue;
        SetClip(command.clip);
        if (command.kind == UiDrawCommand::Kind::Text)
            DrawText(command);
        else
            DrawImage(command);
    }
    SDL_RenderPresent(_renderer);
}

void SdlRenderer::SetClip(const Rect& clip)
{
    SDL_Rect area { int(std::floor(clip.x)), int(std::floor(FlipY(clip.YMax()))), int(std::ceil(clip.width)),
        int(std::ceil(clip.height)) };
    SDL_RenderSetClipRect(_renderer, &area);
}

SDL_Texture* SdlRenderer::Texture(const std::string& spriteFile)
{
    if (auto found = _textures.find(spriteFile); found != _textures.end())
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
    _textures[spriteFile] = texture;
    return texture;
}

void SdlRenderer::DrawImage(const UiDrawCommand& command)
{
    float fill = std::clamp(command.fillAmount, 0.0f, 1.0f);
    if (fill <= 0 || command.rect.width <= 0 || command.rect.height <= 0)
        return;
    SDL_Texture* texture = command.spriteFile.empty() ? nullptr : Texture(command.spriteFile);
    SDL_Color color = ToSdl(command.color);
    SDL_FRect target { command.rect.x, FlipY(command.rect.YMax()), command.rect.width, command.rect.height };
    auto vertex = [&](SDL_FPoint p) {
        return SDL_Vertex { p, color, { (p.x - target.x) / target.w, (p.y - target.y) / target.h } };
    };

    if (command.hole.width > 0 && command.hole.height > 0) {
        // A ring from the hole's ellipse out to the image's edge, one quad per angle step,
        // plus the corner triangles that fall between two steps.
        constexpr int Steps = 96;
        constexpr float Turn = 2 * std::numbers::pi_v<float>;
        SDL_FPoint centre { command.hole.Center().x, FlipY(command.hole.Center().y) };
        float rx = command.hole.width / 2, ry = command.hole.height / 2;
        auto distanceToEdge = [&](float dx, float dy) {
            float tx = dx > 0 ? (target.x + target.w - centre.x) / dx : dx < 0 ? (target.x - centre.x) / dx : 1e9f;
            float ty = dy > 0 ? (target.y + target.h - centre.y) / dy : dy < 0 ? (target.y - centre.y) / dy : 1e9f;
            return std::max(0.0f, std::min(tx, ty));
        };
        auto points = [&](float angle) {
            float dx = std::cos(angle), dy = std::sin(angle);
            float edge = distanceToEdge(dx, dy);
            float radius = 1 / std::sqrt((dx / rx) * (dx / rx) + (dy / ry) * (dy / ry));
            float inner = std::min(radius, edge);
            return std::pair { SDL_FPoint { centre.x + dx * inner, centre.y + dy * inner }, SDL_FPoint { centre.x + dx * edge, centre.y + dy * edge } };
        };
        std::vector<std::pair<float, SDL_FPoint>> corners;
        for (SDL_FPoint corner : { SDL_FPoint { target.x, target.y }, SDL_FPoint { target.x + target.w, target.y },
                 SDL_FPoint { target.x + target.w, target.y + target.h }, SDL_FPoint { target.x, target.y + target.h } }) {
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
            for (const auto& [angle, corner] : corners)
                if (angle >= a0 && angle < a1)
                    for (SDL_FPoint p : { out0, corner, out1 })
                        ring.push_back(vertex(p));
        }
        SDL_RenderGeometry(_renderer, texture, ring.data(), int(ring.size()), nullptr, 0);
        return;
    }

    if (command.fillMethod == FillMethod::Radial360 && fill < 1) {
        // A pie from twelve o'clock, clockwise, as a fan of triangles.
        constexpr int Steps = 48;
        SDL_FPoint centre { target.x + target.w / 2, target.y + target.h / 2 };
        std::vector<SDL_Vertex> vertices;
        int steps = std::max(1, int(std::ceil(Steps * fill)));
        for (int i = 0; i < steps; ++i) {
            float a0 = 2 * std::numbers::pi_v<float> * fill * float(i) / float(steps);
            float a1 = 2 * std::numbers::pi_v<float> * fill * float(i + 1) / float(steps);
            auto rim = [&](float angle) {
                float dx = std::sin(angle), dy = -std::cos(angle);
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
        return;
    }

    SDL_Rect source { 0, 0, 0, 0 };
    if (texture)
        SDL_QueryTexture(texture, nullptr, nullptr, &source.w, &source.h);
    if (fill < 1 && command.fillMethod == FillMethod::Horizontal) {
        float cut = target.w * fill;
        if (command.fillOrigin == 1)
            target.x += target.w - cut;
        target.w = cut;
        int width = int(std::lround(float(source.w) * fill));
        if (command.fillOrigin == 1)
            source.x = source.w - width;
        source.w = width;
    } else if (fill < 1 && command.fillMethod == FillMethod::Vertical) {
        // Origin 0 fills from the bottom upwards.
        float cut = target.h * fill;
        if (command.fillOrigin == 0)
            target.y += target.h - cut;
        target.h = cut;
        int height = int(std::lround(float(source.h) * fill));
        if (command.fillOrigin == 0)
            source.y = source.h - height;
        source.h = height;
    }
    if (!texture) {
        SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(_renderer, &target);
        return;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopyF(_renderer, texture, &source, &target);
}

TTF_Font* SdlRenderer::Font(int pixelSize)
{
    pixelSize = std::clamp(pixelSize, 4, 512);
    if (auto found = _fonts.find(pixelSize); found != _fonts.end())
        return found->second;
    TTF_Font* font = TTF_OpenFont(_fontFile.string().c_str(), pixelSize);
    if (!font) {
        Debug::LogError(std::string("Font could not be opened: ") + TTF_GetError());
        return nullptr;
    }
    _fonts[pixelSize] = font;
    return font;
}

void SdlRenderer::DrawText(const UiDrawCommand& command)
{
    if (command.text.empty())
        return;
    TTF_Font* font = Font(int(std::lround(command.fontSize)));
    if (!font)
        return;
    Vector2 align = AnchorFractions(command.alignment);
    TTF_SetFontWrappedAlign(font, align.x == 0 ? TTF_WRAPPED_ALIGN_LEFT
            : align.x == 1                     ? TTF_WRAPPED_ALIGN_RIGHT
                                               : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Color color = ToSdl(command.color);
    Uint32 wrapWidth = command.wrap ? Uint32(std::max(1.0f, command.rect.width)) : 0;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, command.text.c_str(), { color.r, color.g, color.b, 255 }, wrapWidth);
    if (!rendered)
        return;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, rendered);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(texture, color.a);
        float top = FlipY(command.rect.YMax());
        SDL_FRect target { command.rect.x + (command.rect.width - float(rendered->w)) * align.x,
            top + (command.rect.height - float(rendered->h)) * align.y, float(rendered->w), float(rendered->h) };
        SDL_RenderCopyF(_renderer, texture, nullptr, &target);
        SDL_DestroyTexture(texture);
    }
    SDL_FreeSurface(rendered);
}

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
