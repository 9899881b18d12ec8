#include "social/avatars/TavoOnlineAvatarRenderer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace {
template <class D, class SetRecord>
void SetLayer(Shared<D> definition, const Shared<D>& current, Shared<Texture>& asset, SetRecord setRecord) {
    if (definition && definition == current && asset) return;
    setRecord(definition);
    asset = definition ? definition->GetAvatarAsset() : Shared<Texture>();
}

// The texels of a layer that are not fully transparent, in texel rows from the bottom; none when
// xMax < 0. Worked out once per picture and kept while the picture lives. A picture not on the GPU
// yet goes up as its covered part alone, a window kept while a batch of avatars is drawn.
struct Layer {
    WeakShared<Texture> texture;
    uint64_t version;
    int xMin, yMin, xMax, yMax;
    Shared<Texture> window;
    int windowX = 0, windowY = 0;
};

std::vector<Layer>& KnownLayers() {
    static std::vector<Layer> known;
    return known;
}

int openBatches = 0;

// A base drawn over the clear, kept while a batch is open: each avatar of the batch on that base
// starts from a copy of it instead of clearing and drawing the base again. Kept only for a base
// drawn from its covered texels, which make it whatever the picture's filter.
struct PrimedBase {
    WeakShared<Texture> base;
    uint64_t version;
    Shared<RenderTarget> target;
};

std::vector<PrimedBase>& PrimedBases() {
    static std::vector<PrimedBase> primed;
    return primed;
}

const PrimedBase* PrimedFor(const Shared<Texture>& base) {
    for (const PrimedBase& p : PrimedBases())
        if (p.base.lock().get() == base.get() && p.version == base->version()) return &p;
    return nullptr;
}

// The bounds of the texels that are not fully transparent, in texel rows from the bottom; none when
// xMax < 0.
struct Covered {
    int xMin, yMin, xMax, yMax;
};

// Whether any texel of a row has some alpha, and the first and the last that has within the
// bounds asked: sixteen texels a step, then four, the rest one at a time.
#if defined(__SSE2__)
__m128i Alphas() { return _mm_set1_epi32(int(0xFF000000u)); }

// Whether any of sixteen texels has some alpha.
bool Covers16(const uint8_t* texels) {
    const auto* at = reinterpret_cast<const __m128i*>(texels);
    const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(at), _mm_loadu_si128(at + 1)),
                                     _mm_or_si128(_mm_loadu_si128(at + 2), _mm_loadu_si128(at + 3)));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(any, Alphas()), _mm_setzero_si128())) != 0xFFFF;
}

// A bit for each of four texels whose alpha is not zero.
int CoveredOf4(const uint8_t* texels) {
    const __m128i alpha = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(texels)), Alphas());
    return ~_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(alpha, _mm_setzero_si128()))) & 0xF;
}
#endif

#if defined(__x86_64__)
// Where the processor has AVX2, thirty-two texels a step: the clear ones from x on, up to limit and
// as far as whole steps fit before end, and back from x while texels beyond limit are clear.
bool Wide() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}

__attribute__((target("avx2"))) bool Covers32(const uint8_t* texels) {
    const auto* at = reinterpret_cast<const __m256i*>(texels);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(_mm256_loadu_si256(at), _mm256_loadu_si256(at + 1)),
                                        _mm256_or_si256(_mm256_loadu_si256(at + 2), _mm256_loadu_si256(at + 3)));
    return !_mm256_testz_si256(any, _mm256_set1_epi32(int(0xFF000000u)));
}

__attribute__((target("avx2"))) int ClearOnward(const uint8_t* row, int x, int end, int limit) {
    while (x < limit && x + 32 <= end && !Covers32(row + size_t(x) * 4)) x += 32;
    return x;
}

__attribute__((target("avx2"))) int ClearBack(const uint8_t* row, int x, int limit) {
    while (x - 1 > limit && x >= 32 && !Covers32(row + size_t(x - 32) * 4)) x -= 32;
    return x;
}
#endif

bool RowCovers(const uint8_t* row, int w) {
    int x = 0;
#if defined(__x86_64__)
    if (Wide()) x = ClearOnward(row, 0, w, w);
#endif
#if defined(__SSE2__)
    for (; x + 16 <= w; x += 16)
        if (Covers16(row + size_t(x) * 4)) return true;
#endif
    for (; x < w; ++x)
        if (row[size_t(x) * 4 + 3] != 0) return true;
    return false;
}

// The first texel of [0, limit) with some alpha, or limit.
int FirstCovered(const uint8_t* row, int w, int limit) {
    int x = 0;
#if defined(__x86_64__)
    if (Wide()) x = ClearOnward(row, 0, w, limit);
#endif
#if defined(__SSE2__)
    while (x < limit && x + 16 <= w && !Covers16(row + size_t(x) * 4)) x += 16;
    for (; x < limit && x + 4 <= w; x += 4)
        if (const int covered = CoveredOf4(row + size_t(x) * 4))
            return std::min(limit, x + std::countr_zero(unsigned(covered)));
#endif
    while (x < limit && row[size_t(x) * 4 + 3] == 0) ++x;
    return std::min(x, limit);
}

// The last texel of (limit, w) with some alpha, or limit.
int LastCovered(const uint8_t* row, int w, int limit) {
    int x = w;
#if defined(__x86_64__)
    if (Wide()) x = ClearBack(row, x, limit);
#endif
#if defined(__SSE2__)
    while (x - 1 > limit && x >= 16 && !Covers16(row + size_t(x - 16) * 4)) x -= 16;
    for (; x - 1 > limit && x >= 4; x -= 4)
        if (const int covered = CoveredOf4(row + size_t(x - 4) * 4))
            return std::max(limit, x - 4 + 31 - std::countl_zero(unsigned(covered)));
#endif
    while (x - 1 > limit && row[size_t(x - 1) * 4 + 3] == 0) --x;
    return std::max(x - 1, limit);
}

Covered CoveredTexels(std::span<const uint8_t> bytes, int w, int h) {
    const size_t stride = size_t(w) * 4;
    auto row = [&](int y) { return bytes.data() + size_t(y) * stride; };
    // Mostly clear, a picture is looked at whole only for rows that cover nothing, and between the
    // first and the last row that cover any only outside the columns found so far.
    int yMin = 0;
    while (yMin < h && !RowCovers(row(yMin), w)) ++yMin;
    if (yMin == h) return {w, h, -1, -1};
    int yMax = h - 1;
    while (!RowCovers(row(yMax), w)) --yMax;
    int xMin = w, xMax = -1;
    for (int y = yMin; y <= yMax; ++y) {
        xMin = FirstCovered(row(y), w, xMin);
        xMax = LastCovered(row(y), w, xMax);
    }
    return {xMin, yMin, xMax, yMax};
}

// A layer's pictures decoded one at a time for their covered texels, kept while a batch is open.
PixelBytes& DecodedScratch() {
    static PixelBytes scratch;
    return scratch;
}

const Layer* LayerOf(const Shared<Texture>& texture) {
    std::vector<Layer>& known = KnownLayers();
    std::erase_if(known, [](const Layer& l) { return !l.texture.lock(); });
    for (const Layer& l : known)
        if (l.texture.lock().get() == texture.get() && l.version == texture->version()) return &l;
    std::erase_if(known, [&](const Layer& l) { return l.texture.lock().get() == texture.get(); });
    if (!texture->isReadable() || texture->format() != TextureFormat::RGBA32) return nullptr;
    const int w = texture->width(), h = texture->height();
    // A picture on the GPU already is drawn from there and read back for the look. One that is not
    // is decoded for the look without keeping a copy, and only its window goes up: power-of-two sides
    // as the picture's own, so that it is sampled as the picture would be.
    const bool windowed =
        !texture->glName() && !texture->hasMipmaps() && Mathf::IsPowerOfTwo(w) && Mathf::IsPowerOfTwo(h);
    if (!windowed) texture->Bind();
    const std::span<const uint8_t> bytes = texture->PixelsForOneRead(DecodedScratch());
    if (bytes.size() < size_t(w) * size_t(h) * 4) return nullptr;
    const Covered c = CoveredTexels(bytes, w, h);
    Layer l{texture, texture->version(), c.xMin, c.yMin, c.xMax, c.yMax};
    if (windowed && l.xMax >= 0) {
        const int ww = Mathf::NextPowerOfTwo(l.xMax - l.xMin + 1), wh = Mathf::NextPowerOfTwo(l.yMax - l.yMin + 1);
        l.windowX = std::min(l.xMin, w - ww);
        l.windowY = std::min(l.yMin, h - wh);
        // The window's rows go up straight from the picture's, as the texture is made.
        const auto* texels = reinterpret_cast<const Color32*>(bytes.data());
        const size_t first = size_t(l.windowY) * size_t(w) + size_t(l.windowX);
        l.window = Texture::CreateOnGpu(ww, wh, std::span(texels + first, size_t(w) * size_t(h) - first), w);
        l.window->name = texture->name;
        l.window->setWrapMode(texture->wrapMode());
        l.window->setFilterMode(FilterMode::Point);
    }
    known.push_back(std::move(l));
    return &known.back();
}

Material* TintMaterial() {
    static Shared<Material> material;
    if (!material)
        if (Shared<Shader> shader = Shader::Find("Sprites/Default")) material = Material::Create(shader);
    return material.get();
}

// A layer's covered texels for blending on the CPU: the block from (xMin, yMin), row after row.
// Kept while a batch of avatars is drawn, as the layers' windows are.
struct Texels {
    WeakShared<Texture> texture;
    uint64_t version;
    Covered covered;
    PixelBytes block;
};

// A layer's covered texels where they lie: the first of them, at (xMin, yMin), and the texels from
// one row to the next.
struct CoveredView {
    Covered covered;
    const Color32* first;
    size_t stride;
    const Color32* row(int y) const { return first + size_t(y - covered.yMin) * stride; }
};

CoveredView ViewOf(const Texels& t) {
    return {t.covered, reinterpret_cast<const Color32*>(t.block.data()), size_t(t.covered.xMax - t.covered.xMin + 1)};
}

// The covered texels of a whole picture's bytes, in place.
CoveredView ViewOf(std::span<const uint8_t> bytes, int w, int h) {
    const Covered c = CoveredTexels(bytes, w, h);
    const auto* texels = reinterpret_cast<const Color32*>(bytes.data());
    return {c, c.xMax < 0 ? texels : texels + size_t(c.yMin) * size_t(w) + size_t(c.xMin), size_t(w)};
}

// Each apart, so that one found stays where it is while others are added.
std::vector<std::unique_ptr<Texels>>& KnownTexels() {
    static std::vector<std::unique_ptr<Texels>> known;
    return known;
}

const Texels* TexelsOf(const Shared<Texture>& texture) {
    std::vector<std::unique_ptr<Texels>>& known = KnownTexels();
    for (const auto& t : known)
        if (t->texture.lock().get() == texture.get() && t->version == texture->version()) return t.get();
    std::erase_if(known, [&](const auto& t) { return t->texture.lock().get() == texture.get(); });
    if (!texture->isReadable() || texture->format() != TextureFormat::RGBA32) return nullptr;
    const int w = texture->width(), h = texture->height();
    const std::span<const uint8_t> bytes = texture->PixelsForOneRead(DecodedScratch());
    if (bytes.size() < size_t(w) * size_t(h) * 4) return nullptr;
    auto t = std::make_unique<Texels>(Texels{texture, texture->version(), CoveredTexels(bytes, w, h), {}});
    const Covered& c = t->covered;
    if (c.xMax >= 0) {
        const int cw = c.xMax - c.xMin + 1;
        t->block.resize(size_t(cw) * size_t(c.yMax - c.yMin + 1) * sizeof(Color32));
        for (int y = c.yMin; y <= c.yMax; ++y)
            std::memcpy(t->block.data() + size_t(y - c.yMin) * size_t(cw) * 4,
                        bytes.data() + (size_t(y) * size_t(w) + size_t(c.xMin)) * 4, size_t(cw) * sizeof(Color32));
    }
    known.push_back(std::move(t));
    return known.back().get();
}

// A base blended over the clear, kept while a batch is open, as the GPU's primed bases are.
struct BlendedBase {
    WeakShared<Texture> base;
    uint64_t version;
    PixelBytes pixels;
};

std::vector<BlendedBase>& BlendedBases() {
    static std::vector<BlendedBase> blended;
    return blended;
}

// The sprite shader's blend on an 8-bit target, done as the GPU's rasteriser does it: colour by the
// source's alpha and its complement, alpha by one and the complement, each product a * b / 255
// rounded its way.
int MulUnorm8(int a, int b) {
    const int t = a * b;
    return (t + (t >> 8) + 0x80) >> 8;
}

void BlendOver(Color32& dst, Color32 src) {
    const int a = src.a, inverse = 255 - a;
    auto colour = [&](uint8_t s, uint8_t d) { return uint8_t(std::min(255, MulUnorm8(s, a) + MulUnorm8(d, inverse))); };
    dst = {colour(src.r, dst.r), colour(src.g, dst.g), colour(src.b, dst.b),
           uint8_t(std::min(255, a + MulUnorm8(dst.a, inverse)))};
}

// A tint's channels as 16-bit factors, and as tables of what each 8-bit texel value becomes: the
// product v * 257 * factor in 16-bit steps, back to 8 bits rounded. The GPU's own may differ from it
// by one step at a value.
struct Tint {
    uint16_t red, green, blue;
    std::array<uint8_t, 256> reds, greens, blues;

    explicit Tint(const Color& tint)
        : red(Factor(tint.r)),
          green(Factor(tint.g)),
          blue(Factor(tint.b)),
          reds(Table(red)),
          greens(Table(green)),
          blues(Table(blue)) {}
    Color32 operator()(Color32 texel) const { return {reds[texel.r], greens[texel.g], blues[texel.b], texel.a}; }

    static uint16_t Factor(float channel) { return uint16_t(std::clamp(channel, 0.0f, 1.0f) * 65535.0f); }
    static std::array<uint8_t, 256> Table(uint32_t factor) {
        std::array<uint8_t, 256> table;
        for (uint32_t v = 0; v < 256; ++v) {
            const uint32_t product = (v * 257 * factor) >> 16;
            table[v] = uint8_t((product * 255 + 32767) / 65535);
        }
        return table;
    }
};

// Four texels over four: each channel in 16-bit lanes, colour by the source's alpha and alpha by
// one (a * 255 rounds back to a), both complements by 255 - alpha; the sums saturate as min(255, ...)
// does. A product is at most 65025 and its rounding adds under 512, so no lane overflows.
#if defined(__SSE2__)
__m128i BlendOver4(__m128i src, __m128i dst) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), round = _mm_set1_epi16(0x80);
    const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    auto mul = [&](__m128i a, __m128i b) {
        const __m128i t = _mm_mullo_epi16(a, b);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), round), 8);
    };
    auto half = [&](__m128i s, __m128i d) {
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        const __m128i factor = _mm_or_si128(_mm_andnot_si128(alphaLane, alpha), _mm_and_si128(alphaLane, full));
        return std::pair{mul(s, factor), mul(d, _mm_sub_epi16(full, alpha))};
    };
    const auto [sLo, dLo] = half(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero));
    const auto [sHi, dHi] = half(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero));
    return _mm_adds_epu8(_mm_packus_epi16(sLo, sHi), _mm_packus_epi16(dLo, dHi));
}

// Four texels tinted as the tables do, alpha as it is: v * 257 is the byte beside itself, the
// product the high half of its 16-bit product with the factor, and (product * 255 + 32767) / 65535
// is (product + 128) / 257, which is ((product * 65281 >> 16) + 128) >> 8 for every product.
__m128i Tint4(__m128i src, __m128i factors) {
    const __m128i divide = _mm_set1_epi16(int16_t(65281)), round = _mm_set1_epi16(128);
    auto half = [&](__m128i doubled) {
        const __m128i product = _mm_mulhi_epu16(doubled, factors);
        return _mm_srli_epi16(_mm_add_epi16(_mm_mulhi_epu16(product, divide), round), 8);
    };
    return _mm_packus_epi16(half(_mm_unpacklo_epi8(src, src)), half(_mm_unpackhi_epi8(src, src)));
}
#endif

#if defined(__x86_64__)
// BlendOver4 and Tint4 eight texels at a time where the processor has AVX2: unpacking and packing
// stay within each half, so the texels come back in their order.
__attribute__((target("avx2"))) __m256i Product8(__m256i a, __m256i b) {
    const __m256i t = _mm256_mullo_epi16(a, b);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), _mm256_set1_epi16(0x80)),
                             8);
}

__attribute__((target("avx2"))) __m256i BlendOver8(__m256i src, __m256i dst) {
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(255);
    const __m256i alphaLane = _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
    const __m256i sLo = _mm256_unpacklo_epi8(src, zero), sHi = _mm256_unpackhi_epi8(src, zero);
    const __m256i aLo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sLo, 0xFF), 0xFF);
    const __m256i aHi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sHi, 0xFF), 0xFF);
    const __m256i fLo = _mm256_or_si256(_mm256_andnot_si256(alphaLane, aLo), _mm256_and_si256(alphaLane, full));
    const __m256i fHi = _mm256_or_si256(_mm256_andnot_si256(alphaLane, aHi), _mm256_and_si256(alphaLane, full));
    const __m256i over = _mm256_packus_epi16(Product8(sLo, fLo), Product8(sHi, fHi));
    const __m256i below = _mm256_packus_epi16(Product8(_mm256_unpacklo_epi8(dst, zero), _mm256_sub_epi16(full, aLo)),
                                              Product8(_mm256_unpackhi_epi8(dst, zero), _mm256_sub_epi16(full, aHi)));
    return _mm256_adds_epu8(over, below);
}

__attribute__((target("avx2"))) __m256i Tint8(__m256i src, __m256i factors) {
    const __m256i divide = _mm256_set1_epi16(int16_t(65281)), round = _mm256_set1_epi16(128);
    const __m256i lo = _mm256_mulhi_epu16(_mm256_unpacklo_epi8(src, src), factors);
    const __m256i hi = _mm256_mulhi_epu16(_mm256_unpackhi_epi8(src, src), factors);
    return _mm256_packus_epi16(_mm256_srli_epi16(_mm256_add_epi16(_mm256_mulhi_epu16(lo, divide), round), 8),
                               _mm256_srli_epi16(_mm256_add_epi16(_mm256_mulhi_epu16(hi, divide), round), 8));
}

__attribute__((target("avx2"))) bool AllEqual8(__m256i a, __m256i b) {
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, b)) == -1;
}

// BlendSpan's steps of thirty-two texels; how many it blended.
__attribute__((target("avx2"))) int BlendSpanWide(Color32* to, const Color32* from, int n, const Tint* tint) {
    const __m256i alphas = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i factors = tint ? _mm256_setr_epi16(int16_t(tint->red), int16_t(tint->green), int16_t(tint->blue), -1,
                                                     int16_t(tint->red), int16_t(tint->green), int16_t(tint->blue), -1,
                                                     int16_t(tint->red), int16_t(tint->green), int16_t(tint->blue), -1,
                                                     int16_t(tint->red), int16_t(tint->green), int16_t(tint->blue), -1)
                                 : _mm256_setzero_si256();
    int x = 0;
    for (; x + 32 <= n; x += 32) {
        const auto* at = reinterpret_cast<const __m256i*>(from + x);
        const __m256i v[4] = {_mm256_loadu_si256(at), _mm256_loadu_si256(at + 1), _mm256_loadu_si256(at + 2),
                              _mm256_loadu_si256(at + 3)};
        if (_mm256_testz_si256(_mm256_or_si256(_mm256_or_si256(v[0], v[1]), _mm256_or_si256(v[2], v[3])), alphas))
            continue;
        const bool opaque = AllEqual8(
            _mm256_and_si256(_mm256_and_si256(_mm256_and_si256(v[0], v[1]), _mm256_and_si256(v[2], v[3])), alphas),
            alphas);
        for (int i = 0; i < 4; ++i) {
            auto* out = reinterpret_cast<__m256i*>(to + x + 8 * i);
            const __m256i shown = tint ? Tint8(v[i], factors) : v[i];
            if (opaque || AllEqual8(_mm256_and_si256(v[i], alphas), alphas))
                _mm256_storeu_si256(out, shown);
            else if (!_mm256_testz_si256(v[i], alphas))
                _mm256_storeu_si256(out, BlendOver8(shown, _mm256_loadu_si256(out)));
        }
    }
    return x;
}
#endif

// A span of texels over the same number below, tinted first when there is a tint: clear texels leave
// what lies below them, opaque ones replace it, and any other blends. Where the processor can, sixteen
// texels are looked at a step (thirty-two with AVX2), clear and opaque ones passed or copied whole and
// the rest blended four (eight) at a time.
void BlendSpan(Color32* to, const Color32* from, int n, const Tint* tint) {
    int x = 0;
#if defined(__x86_64__)
    if (Wide()) x = BlendSpanWide(to, from, n, tint);
#endif
#if defined(__SSE2__)
    const __m128i alphas = _mm_set1_epi32(int(0xFF000000u)), zero = _mm_setzero_si128();
    // The alpha lanes' factor keeps alpha as it is.
    const __m128i factors = tint ? _mm_setr_epi16(int16_t(tint->red), int16_t(tint->green), int16_t(tint->blue), -1,
                                                  int16_t(tint->red), int16_t(tint->green), int16_t(tint->blue), -1)
                                 : zero;
    auto all = [](__m128i a, __m128i b) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF; };
    auto shown = [&](__m128i src) { return tint ? Tint4(src, factors) : src; };
    auto four = [&](int at, __m128i src) {
        const __m128i alpha = _mm_and_si128(src, alphas);
        if (all(alpha, zero)) return;
        auto* out = reinterpret_cast<__m128i*>(to + at);
        _mm_storeu_si128(out, all(alpha, alphas) ? shown(src) : BlendOver4(shown(src), _mm_loadu_si128(out)));
    };
    for (; x + 16 <= n; x += 16) {
        const auto* at = reinterpret_cast<const __m128i*>(from + x);
        const __m128i a = _mm_loadu_si128(at), b = _mm_loadu_si128(at + 1), c = _mm_loadu_si128(at + 2),
                      d = _mm_loadu_si128(at + 3);
        if (all(_mm_and_si128(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)), alphas), zero)) continue;
        if (all(_mm_and_si128(_mm_and_si128(_mm_and_si128(a, b), _mm_and_si128(c, d)), alphas), alphas)) {
            auto* out = reinterpret_cast<__m128i*>(to + x);
            _mm_storeu_si128(out, shown(a));
            _mm_storeu_si128(out + 1, shown(b));
            _mm_storeu_si128(out + 2, shown(c));
            _mm_storeu_si128(out + 3, shown(d));
            continue;
        }
        four(x, a);
        four(x + 4, b);
        four(x + 8, c);
        four(x + 12, d);
    }
    for (; x + 4 <= n; x += 4) four(x, _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x)));
#endif
    while (x < n) {
        const Color32 texel = from[x];
        if (texel.a == 0) {
            ++x;
            continue;
        }
        if (texel.a == 255 && !tint) {
            // Parts are mostly opaque runs: copied whole.
            int end = x + 1;
            while (end < n && from[end].a == 255) ++end;
            std::memcpy(to + x, from + x, size_t(end - x) * sizeof(Color32));
            x = end;
            continue;
        }
        const Color32 over = tint ? (*tint)(texel) : texel;
        if (over.a == 255)
            to[x] = over;
        else
            BlendOver(to[x], over);
        ++x;
    }
}

// Only the covered block is walked, a row at a time. The tint leaves alpha as it is.
void BlendLayer(Color32* pixels, int w, const CoveredView& layer, const Color& tint) {
    const Covered& c = layer.covered;
    if (c.xMax < 0) return;
    std::optional<Tint> tinted;
    if (tint.r != 1 || tint.g != 1 || tint.b != 1) tinted.emplace(tint);
    const int cw = c.xMax - c.xMin + 1;
    for (int y = c.yMin; y <= c.yMax; ++y)
        BlendSpan(&pixels[size_t(y) * size_t(w) + size_t(c.xMin)], layer.row(y), cw, tinted ? &*tinted : nullptr);
}

// What the target is cleared to before the base is drawn: a transparent grey.
constexpr Color32 kCleared(128, 128, 128, 0);

// An avatar's layers, base first, each with its tint; none when they are left to the GPU: without the
// sprite shader, for a see-through hair colour (it changes the hair's alpha too), or for a layer of
// another size than the base, which is stretched over the picture and sampled by its own filter.
struct CpuLayers {
    std::array<const Shared<Texture>*, 4> textures;
    std::array<Color, 4> tints;
};

std::optional<CpuLayers> CpuLayersOf(TavoOnlineAvatarRenderer& r) {
    if (!r.baseAsset || !TintMaterial()) return std::nullopt;
    const Shared<TavoAvatarHairColor> hairColor = r.avatarData.hairColorDefinition();
    const CpuLayers layers{
        {&r.baseAsset, &r.hairstyleAsset, &r.overlayAsset, &r.hatAsset},
        {Color(1, 1, 1, 1), hairColor ? hairColor->color : Color(0, 0, 0, 1), Color(1, 1, 1, 1), Color(1, 1, 1, 1)}};
    if (layers.tints[1].a != 1) return std::nullopt;
    const int w = r.baseAsset->width(), h = r.baseAsset->height();
    for (const Shared<Texture>* texture : layers.textures)
        if (*texture && ((*texture)->width() != w || (*texture)->height() != h)) return std::nullopt;
    return layers;
}

bool ReadableOnCpu(const Texture& texture) { return texture.isReadable() && texture.format() == TextureFormat::RGBA32; }
}  // namespace

void TavoOnlineAvatarRenderer::SetBase(Shared<TavoAvatarBase> definition) {
    SetLayer(definition, avatarData.baseDefinition(), baseAsset,
             [this](const auto& d) { avatarData.setBaseDefinition(d); });
}

void TavoOnlineAvatarRenderer::SetHairstyle(Shared<TavoAvatarHairstyle> definition) {
    SetLayer(definition, avatarData.hairstyleDefinition(), hairstyleAsset,
             [this](const auto& d) { avatarData.setHairstyleDefinition(d); });
}

void TavoOnlineAvatarRenderer::SetHairColor(Shared<TavoAvatarHairColor> definition) {
    avatarData.setHairColorDefinition(std::move(definition));
}

void TavoOnlineAvatarRenderer::SetOverlay(Shared<TavoAvatarOverlay> definition) {
    SetLayer(definition, avatarData.overlayDefinition(), overlayAsset,
             [this](const auto& d) { avatarData.setOverlayDefinition(d); });
}

void TavoOnlineAvatarRenderer::SetHat(Shared<TavoAvatarHat> definition) {
    SetLayer(definition, avatarData.hatDefinition(), hatAsset,
             [this](const auto& d) { avatarData.setHatDefinition(d); });
}

void TavoOnlineAvatarRenderer::SetComponentsFromAvatarData(TavoOnlineAvatarData& record) {
    SetBase(record.baseDefinition());
    SetHairstyle(record.hairstyleDefinition());
    SetHairColor(record.hairColorDefinition());
    SetOverlay(record.overlayDefinition());
    // A record without a hat draws none, whatever was cached before.
    SetHat(record.hatId == TavoOnlineAvatarData::UNSET_COMPONENT_ID ? nullptr : record.hatDefinition());
}

TavoOnlineAvatarRenderer::LayerBatch::LayerBatch() { ++openBatches; }

TavoOnlineAvatarRenderer::LayerBatch::~LayerBatch() {
    if (--openBatches != 0) return;
    std::erase_if(KnownLayers(), [](const Layer& l) { return bool(l.window); });
    for (const PrimedBase& p : PrimedBases()) RenderTarget::ReleaseTemporary(p.target);
    PrimedBases().clear();
    KnownTexels().clear();
    BlendedBases().clear();
    PixelBytes().swap(DecodedScratch());
}

Shared<Texture> TavoOnlineAvatarRenderer::BlendAvatarOnCpu() {
    const std::optional<CpuLayers> layers = CpuLayersOf(*this);
    if (!layers) return {};
    const int w = baseAsset->width(), h = baseAsset->height();
    std::array<const Texels*, 4> texels{};
    for (size_t i = 0; i < texels.size(); ++i)
        if (*layers->textures[i] && !(texels[i] = TexelsOf(*layers->textures[i]))) return {};
    std::vector<BlendedBase>& blended = BlendedBases();
    auto same = [&](const BlendedBase& b) {
        return b.base.lock().get() == baseAsset.get() && b.version == baseAsset->version();
    };
    auto primed = std::find_if(blended.begin(), blended.end(), same);
    // Blended straight into the bytes the texture takes over.
    const size_t count = size_t(w) * size_t(h);
    PixelBytes bytes(count * sizeof(Color32));
    auto* pixels = reinterpret_cast<Color32*>(bytes.data());
    if (primed != blended.end()) {
        std::memcpy(pixels, primed->pixels.data(), bytes.size());
    } else {
        std::fill_n(pixels, count, kCleared);
        BlendLayer(pixels, w, ViewOf(*texels[0]), layers->tints[0]);
        // This avatar's own batch is one; another open means more avatars may follow.
        if (openBatches > 1) {
            std::erase_if(blended, [&](const BlendedBase& b) { return b.base.lock().get() == baseAsset.get(); });
            PixelBytes kept(bytes.size());
            std::memcpy(kept.data(), pixels, bytes.size());
            blended.push_back({baseAsset, baseAsset->version(), std::move(kept)});
        }
    }
    for (size_t i = 1; i < texels.size(); ++i)
        if (texels[i]) BlendLayer(pixels, w, ViewOf(*texels[i]), layers->tints[i]);
    return Texture::FromPixelBytes(w, h, std::move(bytes));
}

std::vector<Shared<Texture>> TavoOnlineAvatarRenderer::BlendAvatarsOnCpu(
    std::span<TavoOnlineAvatarRenderer* const> renderers) {
    std::vector<Shared<Texture>> textures(renderers.size());
    struct Avatar {
        size_t index;
        CpuLayers layers;
        PixelBytes bytes;
        std::array<bool, 4> done{};
        bool left = false;
    };
    std::vector<Avatar> avatars;
    for (size_t i = 0; i < renderers.size(); ++i) {
        if (!renderers[i]) continue;
        std::optional<CpuLayers> layers = CpuLayersOf(*renderers[i]);
        bool readable = bool(layers);
        for (size_t l = 0; readable && l < layers->textures.size(); ++l)
            readable = !*layers->textures[l] || ReadableOnCpu(**layers->textures[l]);
        if (readable) avatars.push_back({i, *layers, {}});
    }
    // Layer after layer, each picture read once and blended into every avatar that shows it there: each
    // avatar still takes its layers in their order, over its base blended once for all on that base.
    PixelBytes scratch;
    for (size_t layer = 0; layer < 4; ++layer) {
        for (size_t a = 0; a < avatars.size(); ++a) {
            const Shared<Texture>& picture = *avatars[a].layers.textures[layer];
            if (!picture || avatars[a].left || avatars[a].done[layer]) continue;
            const int w = picture->width(), h = picture->height();
            const std::span<const uint8_t> bytes = picture->PixelsForOneRead(scratch);
            const bool read = bytes.size() >= size_t(w) * size_t(h) * sizeof(Color32);
            const CoveredView view = read ? ViewOf(bytes, w, h) : CoveredView{};
            const Avatar* primed = nullptr;
            for (size_t b = a; b < avatars.size(); ++b) {
                Avatar& avatar = avatars[b];
                if (avatar.left || avatar.layers.textures[layer]->get() != picture.get()) continue;
                avatar.done[layer] = true;
                // One whose picture cannot be read is left to the GPU whole.
                if (!read) {
                    avatar.left = true;
                    continue;
                }
                if (layer == 0) {
                    const size_t count = size_t(w) * size_t(h);
                    avatar.bytes = PixelBytes(count * sizeof(Color32));
                    if (primed) {
                        std::memcpy(avatar.bytes.data(), primed->bytes.data(), avatar.bytes.size());
                        continue;
                    }
                    std::fill_n(reinterpret_cast<Color32*>(avatar.bytes.data()), count, kCleared);
                    primed = &avatar;
                }
                BlendLayer(reinterpret_cast<Color32*>(avatar.bytes.data()), w, view, avatar.layers.tints[layer]);
            }
        }
    }
    for (Avatar& avatar : avatars)
        if (!avatar.left) {
            const Texture& base = **avatar.layers.textures[0];
            textures[avatar.index] = Texture::FromPixelBytes(base.width(), base.height(), std::move(avatar.bytes));
        }
    return textures;
}

Shared<Texture> TavoOnlineAvatarRenderer::RenderAvatarTexture() {
    if (!baseAsset) return {};
    {
        // A lone avatar lets go of its layers' texels once blended; a batch keeps them for the next.
        const LayerBatch layers;
        if (Shared<Texture> blended = BlendAvatarOnCpu()) return blended;
    }
    Shared<RenderTarget> target = RenderAvatarIfNeeded(true);
    if (!target) return {};
    Shared<Texture> texture = target->ToTexture();
    RenderTarget::ReleaseTemporary(target);
    return texture;
}

Shared<RenderTarget> TavoOnlineAvatarRenderer::RenderAvatarIfNeeded(bool temporary) {
    const std::string hash = avatarData.GetHashFromComponentDefinitions();
    if (!temporary && hash == renderedAvatarHash) return renderedAvatar;
    if (!baseAsset) return temporary ? Shared<RenderTarget>() : renderedAvatar;
    // A lone avatar lets go of its layers' windows once drawn; a batch keeps them for the next.
    const LayerBatch layers;
    const int w = baseAsset->width(), h = baseAsset->height();
    Shared<RenderTarget> target;
    if (temporary) {
        target = RenderTarget::GetTemporary(w, h, 0, TextureFormat::RGBA32, FilterMode::Trilinear);
    } else {
        if (!renderedAvatar || renderedAvatar->width() != w || renderedAvatar->height() != h) {
            if (renderedAvatar) renderedAvatar->Release();
            renderedAvatar = RenderTarget::Create(w, h, 0, TextureFormat::RGBA32);
        }
        target = renderedAvatar;
    }
    Material* tint = TintMaterial();
    auto layerOf = [&](const Shared<Texture>& texture) {
        return tint && texture && texture->width() == w && texture->height() == h ? LayerOf(texture) : nullptr;
    };
    // Windows are made before the target is drawn into: making one would send what was drawn so far.
    for (const Shared<Texture>* texture : {&baseAsset, &hairstyleAsset, &overlayAsset, &hatAsset}) layerOf(*texture);
    Shared<RenderTarget> previous = RenderTarget::active();
    RenderTarget::SetActive(target);
    const PrimedBase* primed = PrimedFor(baseAsset);
    if (primed)
        target->CopyColorFrom(*primed->target);
    else
        Graphics::Clear(true, true, Color(0.5f, 0.5f, 0.5f, 0.0f));
    Graphics::PushPixelMatrix(w, h, false);
    const Rect whole(0, 0, float(w), float(h));
    auto draw = [&](const Shared<Texture>& texture, Color color) {
        if (!texture) return;
        if (tint) tint->SetColor("_Color", color);
        const Layer* covered = layerOf(texture);
        if (!covered) {
            if (tint) tint->SetVector("_MainTex_ST", Vector4(1, 1, 0, 0));
            Graphics::DrawTexture(whole, texture, tint);
            return;
        }
        // A transparent texel blends to what lies below it, so only the covered part of a layer is
        // drawn. Texel for pixel, the nearest texel is the one a smooth filter would give.
        if (covered->xMax < 0) return;
        const float x = float(covered->xMin), y = float(covered->yMin);
        const float cw = float(covered->xMax - covered->xMin + 1), ch = float(covered->yMax - covered->yMin + 1);
        if (covered->window) {
            const float ww = float(covered->window->width()), wh = float(covered->window->height());
            tint->SetVector("_MainTex_ST", Vector4(cw / ww, ch / wh, (x - float(covered->windowX)) / ww,
                                                   (y - float(covered->windowY)) / wh));
            Graphics::DrawTexture(Rect(x, y, cw, ch), covered->window, tint);
            return;
        }
        tint->SetVector("_MainTex_ST", Vector4(cw / float(w), ch / float(h), x / float(w), y / float(h)));
        const FilterMode filter = texture->filterMode();
        texture->setFilterMode(FilterMode::Point);
        Graphics::DrawTexture(Rect(x, y, cw, ch), texture, tint);
        texture->setFilterMode(filter);
    };
    if (!primed) {
        draw(baseAsset, Color(1, 1, 1, 1));
        // This render's own batch is one; another open means more avatars may follow.
        if (openBatches > 1 && layerOf(baseAsset)) {
            std::erase_if(PrimedBases(), [&](const PrimedBase& p) {
                if (p.base.lock().get() != baseAsset.get()) return false;
                RenderTarget::ReleaseTemporary(p.target);
                return true;
            });
            Shared<RenderTarget> kept = RenderTarget::GetTemporary(w, h, 0, TextureFormat::RGBA32, FilterMode::Point);
            kept->CopyColorFrom(*target);
            PrimedBases().push_back({baseAsset, baseAsset->version(), kept});
        }
    }
    // Hair takes its colour channel by channel; without a colour it is drawn black in its own alpha.
    Shared<TavoAvatarHairColor> hairColor = avatarData.hairColorDefinition();
    draw(hairstyleAsset, hairColor ? hairColor->color : Color(0, 0, 0, 1));
    draw(overlayAsset, Color(1, 1, 1, 1));
    draw(hatAsset, Color(1, 1, 1, 1));
    Graphics::PopMatrix();
    RenderTarget::SetActive(previous);
    if (!temporary) renderedAvatarHash = hash;
    return target;
}

void TavoOnlineAvatarRenderer::Cleanup() {
    baseAsset.reset();
    hairstyleAsset.reset();
    overlayAsset.reset();
    hatAsset.reset();
    if (renderedAvatar) {
        renderedAvatar->Release();
        renderedAvatar.reset();
        renderedAvatarHash.clear();
    }
}
