#pragma once

#include <array>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Blending rows of premultiplied 0xAARRGGBB pixels, four at a time where SSE2 is there.
// The wide and the one-pixel forms give the same bits, so where a row is cut into pieces
// (a partial redraw, a hidden part skipped) does not change what it looks like.
namespace engine::blend {

// Every channel times f of 256.
inline uint32_t Scale(uint32_t c, uint32_t f)
{
    return ((((c & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu) | ((((c >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u);
}

// A premultiplied pixel over the surface's pixel.
inline void Over(uint32_t src, uint32_t& dst)
{
    uint32_t alpha = src >> 24;
    if (alpha == 255)
        dst = src;
    else if (alpha != 0)
        dst = src + Scale(dst, 256 - (alpha + (alpha >> 7)));
}

// A tint as factors of 256 for the premultiplied channels: alpha, red, green, blue.
struct Tint {
    explicit Tint(const std::array<uint8_t, 4>& rgba)
        : plain(rgba == std::array<uint8_t, 4> { 255, 255, 255, 255 })
        , alpha(rgba[3] + (rgba[3] >> 7))
        , red(rgba[0] * alpha / 255)
        , green(rgba[1] * alpha / 255)
        , blue(rgba[2] * alpha / 255)
    {
    }
    uint32_t Apply(uint32_t c) const
    {
        if (plain)
            return c;
        return ((c >> 24) * alpha) >> 8 << 24 | (((c >> 16) & 255) * red) >> 8 << 16 | (((c >> 8) & 255) * green) >> 8 << 8
            | ((c & 255) * blue) >> 8;
    }
    bool plain;
    uint32_t alpha, red, green, blue;
};

#if defined(__SSE2__)
namespace wide {

// Each pixel's channels times its own factor of 256, in 16-bit lanes: two pixels a half.
inline __m128i ScaleLanes(__m128i pixels, __m128i lowFactors, __m128i highFactors)
{
    const __m128i zero = _mm_setzero_si128();
    __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), lowFactors), 8);
    __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), highFactors), 8);
    return _mm_packus_epi16(low, high);
}

// Four premultiplied pixels over four surface pixels, as Over does each.
inline __m128i Over(__m128i src, __m128i dst)
{
    __m128i alpha = _mm_srli_epi32(src, 24);
    __m128i factor = _mm_sub_epi32(_mm_set1_epi32(256), _mm_add_epi32(alpha, _mm_srli_epi32(alpha, 7)));
    factor = _mm_or_si128(factor, _mm_slli_epi32(factor, 16));
    __m128i blended = _mm_add_epi32(src, ScaleLanes(dst, _mm_unpacklo_epi32(factor, factor), _mm_unpackhi_epi32(factor, factor)));
    // A clear pixel leaves the surface as it is, whatever its colour bits hold.
    __m128i clear = _mm_cmpeq_epi32(alpha, _mm_setzero_si128());
    return _mm_or_si128(_mm_and_si128(clear, dst), _mm_andnot_si128(clear, blended));
}

inline __m128i Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

}
#endif

// `count` pixels of `src`, tinted, over `dst`; `reversed` reads `src` backwards from
// its last pixel (a mirrored picture): dst[i] takes src[count - 1 - i].
inline void OverRow(uint32_t* dst, const uint32_t* src, int count, const Tint& tint, bool reversed = false)
{
    int i = 0;
#if defined(__SSE2__)
    // Blue, green, red and alpha factors, as the channels lie in memory.
    const __m128i factors = _mm_setr_epi16(short(tint.blue), short(tint.green), short(tint.red), short(tint.alpha), short(tint.blue),
        short(tint.green), short(tint.red), short(tint.alpha));
    for (; i + 4 <= count; i += 4) {
        __m128i s = reversed ? _mm_shuffle_epi32(wide::Load(src + count - 4 - i), _MM_SHUFFLE(0, 1, 2, 3)) : wide::Load(src + i);
        if (!tint.plain)
            s = wide::ScaleLanes(s, factors, factors);
        wide::Store(dst + i, wide::Over(s, wide::Load(dst + i)));
    }
#endif
    for (; i < count; ++i)
        Over(tint.Apply(reversed ? src[count - 1 - i] : src[i]), dst[i]);
}

// One premultiplied colour over `count` pixels.
inline void OverSolid(uint32_t* dst, uint32_t colour, int count)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i s = _mm_set1_epi32(int(colour));
    for (; i + 4 <= count; i += 4)
        wide::Store(dst + i, wide::Over(s, wide::Load(dst + i)));
#endif
    for (; i < count; ++i)
        Over(colour, dst[i]);
}

// A straight colour (r, g, b, a) over `count` pixels the way SDL's software renderer
// fills a blended rectangle, each channel d * (255 - a) / 255 + c * a / 255, so that
// flat panels look alike whichever of the two draws them.
inline void FillRow(uint32_t* dst, int count, const std::array<uint8_t, 4>& rgba)
{
    const uint32_t a = rgba[3], keep = 255 - a;
    const uint32_t added = a << 24 | (rgba[0] * a / 255) << 16 | (rgba[1] * a / 255) << 8 | rgba[2] * a / 255;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), factor = _mm_set1_epi16(short(keep));
    const __m128i add = _mm_set1_epi32(int(added));
    // x / 255 as (x + 1 + x / 256) / 256, exact for every product of two bytes.
    auto divide = [&](__m128i x) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8); };
    for (; i + 4 <= count; i += 4) {
        __m128i d = wide::Load(dst + i);
        __m128i low = divide(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), factor));
        __m128i high = divide(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), factor));
        wide::Store(dst + i, _mm_add_epi32(_mm_packus_epi16(low, high), add));
    }
#endif
    for (; i < count; ++i) {
        uint32_t d = dst[i];
        auto channel = [&](int shift) { return ((d >> shift & 255) * keep / 255) << shift; };
        dst[i] = (channel(24) | channel(16) | channel(8) | channel(0)) + added;
    }
}

}
