/*
 * Rasterises wrapped text with SDL_ttf and keeps the textures in a map keyed by text, size, wrap
 * width and alignment. Get marks what it hands out as used; EndFrame, run once after a frame's
 * drawing, destroys what stayed unmarked and clears the other marks for the next frame. The cache
 * owns the textures, so an Entry is valid only until its text is dropped.
 */
#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

namespace engine {

TextCache::~TextCache()
{
    for (auto& [key, kept] : _entries)
        if (kept.entry.texture)
            SDL_DestroyTexture(kept.entry.texture);
}

TextCache::Entry TextCache::Get(const std::function<TTF_Font*()>& fontNow, int fontSize, const std::string& text, int wrapWidth, int align)
{
    Key key { text, fontSize, wrapWidth, align };
    if (auto found = _entries.find(key); found != _entries.end()) {
        found->second.used = true;
        return found->second.entry;
    }
    // A missing font is not remembered, so the next call asks again.
    TTF_Font* font = fontNow();
    if (!font)
        return {};
    TTF_SetFontWrappedAlign(font, align);
    Entry entry;
    if (SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), { 255, 255, 255, 255 }, Uint32(wrapWidth))) {
        entry.texture = SDL_CreateTextureFromSurface(_renderer, rendered);
        entry.width = rendered->w;
        entry.height = rendered->h;
        if (entry.texture)
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(rendered);
    }
    // A failed rendering is kept too, with a null texture, and is not retried while it is still
    // asked for.
    _entries[key] = { entry, true };
    return entry;
}

void TextCache::EndFrame()
{
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.used) {
            it->second.used = false;
            ++it;
            continue;
        }
        if (it->second.entry.texture)
            SDL_DestroyTexture(it->second.entry.texture);
        it = _entries.erase(it);
    }
}

}
