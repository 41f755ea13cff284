#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

// Rendered texts kept from frame to frame: a text is rasterised once and reused until
// it changes. What a frame did not draw is dropped when the frame ends.
class TextCache final {
public:
    struct Entry {
        SDL_Texture* texture { nullptr };
        int width { 0 };
        int height { 0 };
    };

    explicit TextCache(SDL_Renderer* renderer) : _renderer(renderer) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The text in white-on-clear (tinted when drawn); an empty entry when it cannot be
    // rendered. The font is asked for only when the text is not kept: setting its size
    // costs more than finding a kept text.
    Entry Get(const std::function<TTF_Font*()>& font, int fontSize, const std::string& text, int wrapWidth, int align);
    void EndFrame();
    size_t Size() const { return _entries.size(); }

private:
    using Key = std::tuple<std::string, int, int, int>;
    struct Kept {
        Entry entry;
        bool used { true };
    };
    SDL_Renderer* _renderer;
    std::map<Key, Kept> _entries;
};

}
