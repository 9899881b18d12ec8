#include "engine/render/Texture.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "engine/base/Log.h"
#include "engine/render/FileIO.h"
#include "engine/render/GpuProgram.h"
#include "engine/render/Graphics.h"
#include "engine/render/PngRowWriter.h"

namespace {
struct GlFormat {
    GLenum internal, format, type;
};
GlFormat GlFormatOf(TextureFormat f) {
    switch (f) {
        case TextureFormat::RGBA32:
            return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
        case TextureFormat::RGB24:
            return {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE};
        case TextureFormat::R8:
            return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
        case TextureFormat::RG16:
            return {GL_RG8, GL_RG, GL_UNSIGNED_BYTE};
        case TextureFormat::Alpha8:
            return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
        case TextureFormat::RGBAHalf:
            return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
        case TextureFormat::RGHalf:
            return {GL_RG16F, GL_RG, GL_HALF_FLOAT};
    }
    return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

float HalfToFloat(uint16_t h) {
    uint32_t sign = uint32_t(h & 0x8000) << 16, exp = (h >> 10) & 0x1F, mant = h & 0x3FF, bits;
    if (exp == 0) {
        if (mant == 0)
            bits = sign;
        else {
            exp = 127 - 15 + 1;
            while (!(mant & 0x400)) mant <<= 1, --exp;
            mant &= 0x3FF;
            bits = sign | (exp << 23) | (mant << 13);
        }
    } else if (exp == 31)
        bits = sign | 0x7F800000 | (mant << 13);
    else
        bits = sign | ((exp + 127 - 15) << 23) | (mant << 13);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}
uint16_t FloatToHalf(float f) {
    uint32_t x;
    std::memcpy(&x, &f, 4);
    uint32_t sign = (x >> 16) & 0x8000;
    int exp = int((x >> 23) & 0xFF) - 127 + 15;
    uint32_t mant = x & 0x7FFFFF;
    if (((x >> 23) & 0xFF) == 0xFF) return uint16_t(sign | 0x7C00 | (mant ? 0x200 : 0));
    if (exp >= 31) return uint16_t(sign | 0x7C00);
    if (exp <= 0) {
        if (exp < -10) return uint16_t(sign);
        mant |= 0x800000;
        return uint16_t(sign | (mant >> (14 - exp)));
    }
    return uint16_t(sign | (uint32_t(exp) << 10) | (mant >> 13));
}
uint8_t ToByte(float v) { return uint8_t(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Never destroyed: textures held by statics elsewhere still leave it at exit.
std::vector<Texture*>& LiveTextures() {
    static auto* list = new std::vector<Texture*>;
    return *list;
}

// Growing in-memory sink for SDL_image's encoders.
struct MemorySink {
    std::vector<uint8_t> bytes;
    size_t pos = 0;
};
Sint64 SinkSize(SDL_RWops* rw) { return Sint64(static_cast<MemorySink*>(rw->hidden.unknown.data1)->bytes.size()); }
Sint64 SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* s = static_cast<MemorySink*>(rw->hidden.unknown.data1);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(s->pos) : Sint64(s->bytes.size());
    Sint64 p = base + offset;
    if (p < 0) return -1;
    s->pos = size_t(p);
    return p;
}
size_t SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t SinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t n) {
    auto* s = static_cast<MemorySink*>(rw->hidden.unknown.data1);
    size_t len = size * n;
    if (s->pos + len > s->bytes.size()) s->bytes.resize(s->pos + len);
    std::memcpy(s->bytes.data() + s->pos, data, len);
    s->pos += len;
    return n;
}
int SinkClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

// Swaps the rows of RGBA pixels end for end: the texture's run bottom-up, image files top-down.
void FlipRows(uint8_t* pixels, int w, int h) {
    const size_t pitch = size_t(w) * 4;
    std::vector<uint8_t> row(pitch);
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* a = pixels + size_t(y) * pitch;
        uint8_t* b = pixels + size_t(h - 1 - y) * pitch;
        std::memcpy(row.data(), a, pitch);
        std::memcpy(a, b, pitch);
        std::memcpy(b, row.data(), pitch);
    }
}

void PutBigEndian32(std::vector<uint8_t>& out, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    out.insert(out.end(), b, b + 4);
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t size) {
    PutBigEndian32(out, uint32_t(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    PutBigEndian32(out, libdeflate_crc32(0, out.data() + start, out.size() - start));
}

// zlib's Adler-32 of the bytes, a byte at a time.
uint32_t ZlibAdler32(uint32_t adler, const uint8_t* p, size_t n) {
    while (n > 0) {
        const uInt part = uInt(std::min<size_t>(n, 1u << 30));
        adler = uint32_t(adler32(adler, p, part));
        p += part, n -= part;
    }
    return adler;
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) inline uint32_t Sum32(__m256i v) {
    __m128i s = _mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    s = _mm_add_epi32(s, _mm_shuffle_epi32(s, _MM_SHUFFLE(1, 0, 3, 2)));
    s = _mm_add_epi32(s, _mm_shuffle_epi32(s, _MM_SHUFFLE(2, 3, 0, 1)));
    return uint32_t(_mm_cvtsi128_si32(s));
}

// The same sums 64 bytes a step where the processor has AVX2, the tail left to zlib: its own
// takes a byte at a time, a sixth of the time of deflating a picture of large clear areas, and a
// packed atlas's rows are megabytes, most of them clear.
__attribute__((target("avx2"))) uint32_t Adler32Wider(uint32_t adler, const uint8_t* p, size_t n) {
    constexpr uint32_t kBase = 65521;
    constexpr size_t kRun = 5552 / 64 * 64;
    uint32_t a = adler & 0xFFFF, b = adler >> 16;
    const __m256i zero = _mm256_setzero_si256(), ones = _mm256_set1_epi16(1);
    // The weight of each byte of a 64-byte step in b: the first counts 64 times, the last once.
    const __m256i first = _mm256_setr_epi8(64, 63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46,
                                           45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33);
    const __m256i second = _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14,
                                            13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    while (n >= 64) {
        size_t steps = std::min(n, kRun) / 64;
        n -= steps * 64;
        b += a * 64 * uint32_t(steps);
        // `before` sums a as it stood before each step: each step adds 64 times it to b.
        __m256i va = zero, before = zero, vb = zero;
        do {
            const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
            before = _mm256_add_epi32(before, va);
            va = _mm256_add_epi32(va, _mm256_add_epi32(_mm256_sad_epu8(lo, zero), _mm256_sad_epu8(hi, zero)));
            vb = _mm256_add_epi32(vb, _mm256_madd_epi16(_mm256_maddubs_epi16(lo, first), ones));
            vb = _mm256_add_epi32(vb, _mm256_madd_epi16(_mm256_maddubs_epi16(hi, second), ones));
            p += 64;
        } while (--steps);
        vb = _mm256_add_epi32(vb, _mm256_slli_epi32(before, 6));
        a = (a + Sum32(va)) % kBase;
        b = (b + Sum32(vb)) % kBase;
    }
    return ZlibAdler32((b << 16) | a, p, n);
}
#endif

uint32_t Adler32(uint32_t adler, const uint8_t* p, size_t n) {
#if defined(__x86_64__)
    static const bool wider = __builtin_cpu_supports("avx2");
    if (wider && n >= 64) return Adler32Wider(adler, p, n);
#endif
    return ZlibAdler32(adler, p, n);
}

// The signature and header of an RGBA PNG, into room for its rows as they stand: what is
// reserved and never written touches no page, and the file is not copied again each time it
// outgrows its room.
void StartPng(std::vector<uint8_t>& out, int w, int h) {
    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.clear();
    out.reserve(size_t(h) * (size_t(w) * 4 + 1) + size_t(h) * (size_t(w) * 4 + 1) / 4096 + 4096);
    out.assign(kSignature, kSignature + sizeof(kSignature));
    uint8_t header[13] = {};
    for (int i = 0; i < 4; ++i)
        header[i] = uint8_t(uint32_t(w) >> (24 - 8 * i)), header[4 + i] = uint8_t(uint32_t(h) >> (24 - 8 * i));
    header[8] = 8;  // bits a channel
    header[9] = 6;  // RGBA
    PutChunk(out, "IHDR", header, sizeof(header));
}

// Written in IDAT chunks of at most this much, so that no second copy of a large picture is held.
constexpr size_t kPngChunk = 64 * 1024;
constexpr uint8_t kZlibHeader[] = {0x78, 0x01};
constexpr uint8_t kNoFilter = 0;  // each row's filter, as the rows stand

// An RGBA PNG of rows top-down. Pictures saved by the game are read back by the game: the fast
// end of deflate with each row against its left neighbour gives files little larger than the
// thorough default, at a fraction of its time. Rows of a few flat colours (a packed atlas) come
// out smaller and sooner as they stand, deflated by runs and repeats of whole pixels, in a
// fraction of even zlib's fastest time.
bool WriteRgbaPng(const uint8_t* pixels, int w, int h, int pitch, bool leftFilter, std::vector<uint8_t>& out) {
    if (!leftFilter) {
        out = PngRowWriter::Write(pixels, w, h, size_t(pitch));
        return true;
    }
    StartPng(out, w, h);
    constexpr size_t kChunk = kPngChunk;
    const size_t rowBytes = size_t(w) * 4;
    // A bare deflate stream inside zlib's header and trailer, its checksum ours: the same bytes as
    // zlib's own wrapping at level 1 (a 32K window, no dictionary), whose checksum is slower.
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    uint32_t adler = 1;
    std::vector<uint8_t> row(rowBytes + 1), chunk(kChunk);
    std::memcpy(chunk.data(), kZlibHeader, sizeof(kZlibHeader));
    z.next_out = chunk.data() + sizeof(kZlibHeader);
    z.avail_out = uInt(chunk.size() - sizeof(kZlibHeader));
    // Deflates the bytes given, writing each full chunk; at the last, all that is left and the
    // checksum, which may fill one chunk and begin the next.
    auto feed = [&](const uint8_t* data, size_t size, bool last) {
        adler = Adler32(adler, data, size);
        z.next_in = const_cast<uint8_t*>(data);
        z.avail_in = uInt(size);
        auto emit = [&] {
            PutChunk(out, "IDAT", chunk.data(), chunk.size() - z.avail_out);
            z.next_out = chunk.data();
            z.avail_out = uInt(chunk.size());
        };
        for (;;) {
            const int rc = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            if (rc == Z_STREAM_ERROR) return false;
            const bool done = last ? rc == Z_STREAM_END : z.avail_in == 0 && z.avail_out > 0;
            if (z.avail_out == 0) emit();
            if (!done) continue;
            if (!last) return true;
            for (int shift = 24; shift >= 0; shift -= 8) {  // high byte first
                *z.next_out++ = uint8_t(adler >> shift);
                if (--z.avail_out == 0) emit();
            }
            if (z.avail_out < chunk.size()) emit();
            return true;
        }
    };
    bool ok = true;
    for (int y = 0; y < h && ok; ++y) {
        const uint8_t* src = pixels + size_t(y) * size_t(pitch);
        row[0] = 1;  // each byte less the one four to its left
        std::memcpy(row.data() + 1, src, std::min<size_t>(4, rowBytes));
        for (size_t i = 4; i < rowBytes; ++i) row[1 + i] = uint8_t(src[i] - src[i - 4]);
        ok = feed(row.data(), row.size(), y + 1 == h);
    }
    deflateEnd(&z);
    if (!ok) return false;
    PutChunk(out, "IEND", nullptr, 0);
    return true;
}

}  // namespace

PngRowWriter::PngRowWriter(const uint8_t* pixels, int width, int height, size_t pitch)
    : deflater_(pixels, width, height, pitch),
      pixels_(pixels),
      pitch_(pitch),
      rowBytes_(size_t(width) * 4),
      height_(size_t(height)),
      stream_(kZlibHeader, kZlibHeader + sizeof(kZlibHeader)) {
    StartPng(out_, width, height);
}

PngRowWriter::PngRowWriter(int width, int height)
    : deflater_(width, height),
      pixels_(nullptr),
      pitch_(size_t(std::max(width, 0)) * 4),
      rowBytes_(pitch_),
      height_(size_t(std::max(height, 0))),
      stream_(kZlibHeader, kZlibHeader + sizeof(kZlibHeader)) {
    if (width < 1 || height < 1)
        throw ArgumentException("A PNG needs rows of pixels, not " + std::to_string(width) + "x" +
                                std::to_string(height));
    StartPng(out_, width, height);
}

std::vector<uint8_t> PngRowWriter::Write(const uint8_t* pixels, int width, int height, size_t pitch) {
    return PngRowWriter(pixels, width, height, pitch).Finish();
}

void PngRowWriter::Push() {
    if (pixels_ || deflater_.rowsDeflated() >= height_) throw InvalidOperationException("No more rows are wanted");
    // The checksum of the row while it is at hand.
    adler_ = Adler32(Adler32(adler_, &kNoFilter, 1), deflater_.NextRow(), rowBytes_);
    deflater_.Push();
    if (!deflater_.output().empty()) Take(false);
}

std::vector<uint8_t> PngRowWriter::Finish() {
    while (deflater_.Deflate()) {
        if (pixels_)
            for (; summed_ < deflater_.rowsDeflated(); ++summed_)
                adler_ = Adler32(Adler32(adler_, &kNoFilter, 1), pixels_ + summed_ * pitch_, rowBytes_);
        Take(false);
    }
    if (deflater_.rowsDeflated() < height_) throw InvalidOperationException("A PNG's rows are not all in");
    Take(true);
    PutChunk(out_, "IEND", nullptr, 0);
    return std::move(out_);
}

// Moves what is deflated into the stream and writes each full chunk of it; at the last, the
// checksum and all that is left.
void PngRowWriter::Take(bool last) {
    auto& bytes = deflater_.output();
    stream_.insert(stream_.end(), bytes.begin(), bytes.end());
    bytes.clear();
    if (last) PutBigEndian32(stream_, adler_);
    size_t at = 0;
    while (stream_.size() - at >= kPngChunk || (last && at < stream_.size())) {
        const size_t size = std::min(kPngChunk, stream_.size() - at);
        PutChunk(out_, "IDAT", stream_.data() + at, size);
        at += size;
    }
    stream_.erase(stream_.begin(), stream_.begin() + long(at));
}

namespace {

std::vector<uint8_t> Encode(const Texture& t, bool png, int quality, bool leftFilter = true) {
    if (!t.isReadable()) throw InvalidOperationException("Texture '" + t.name + "' is not readable");
    int w = t.width(), h = t.height();
    SDL_Surface* surface = nullptr;
    std::vector<Color32> px;
    // An RGBA copy is encoded where it lies, its rows turned over and back again: a second and a
    // third copy of an atlas of several megabytes were the start's highest peak of memory.
    struct Turned {
        uint8_t* pixels = nullptr;
        int w = 0, h = 0;
        ~Turned() {
            if (pixels) FlipRows(pixels, w, h);
        }
    } turned;
    if (t.format() == TextureFormat::RGBA32) {
        // The copy is the texture's own mutable one; it reads the same again once turned back.
        auto& raw = const_cast<PixelBytes&>(t.rawData());
        if (raw.size() == size_t(w) * size_t(h) * 4) {
            FlipRows(raw.data(), w, h);
            turned.pixels = raw.data(), turned.w = w, turned.h = h;
            surface = SDL_CreateRGBSurfaceWithFormatFrom(raw.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
            if (!surface) throw InvalidOperationException(std::string("Cannot encode texture: ") + SDL_GetError());
        }
    }
    if (!surface) {
        px = t.GetPixels32();
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!surface) throw InvalidOperationException(std::string("Cannot encode texture: ") + SDL_GetError());
        for (int y = 0; y < h; ++y)  // image files run top-down
            std::memcpy(static_cast<uint8_t*>(surface->pixels) + size_t(y) * surface->pitch,
                        px.data() + size_t(h - 1 - y) * size_t(w), size_t(w) * 4);
        std::vector<Color32>().swap(px);
    }
    if (png) {
        std::vector<uint8_t> out;
        const bool written =
            WriteRgbaPng(static_cast<const uint8_t*>(surface->pixels), w, h, surface->pitch, leftFilter, out);
        SDL_FreeSurface(surface);
        if (!written) throw InvalidOperationException("Cannot encode texture: deflate failed");
        return out;
    }
    MemorySink sink;
    SDL_RWops* rw = SDL_AllocRW();
    rw->size = SinkSize;
    rw->seek = SinkSeek;
    rw->read = SinkRead;
    rw->write = SinkWrite;
    rw->close = SinkClose;
    rw->hidden.unknown.data1 = &sink;
    int rc;
    if (png) {
        rc = IMG_SavePNG_RW(surface, rw, 1);
    } else {
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
        rc = rgb ? IMG_SaveJPG_RW(rgb, rw, 1, std::clamp(quality, 1, 100)) : -1;
        if (rgb)
            SDL_FreeSurface(rgb);
        else
            SDL_RWclose(rw);
    }
    SDL_FreeSurface(surface);
    if (rc != 0) throw InvalidOperationException(std::string("Cannot encode texture: ") + IMG_GetError());
    return std::move(sink.bytes);
}
}  // namespace

Texture::Texture(int width, int height, TextureFormat format, bool mipmaps)
    : width_(width), height_(height), format_(format), mipmaps_(mipmaps) {
    if (width < 1 || height < 1 || width > maxSize() || height > maxSize())
        throw ArgumentException("Texture size " + std::to_string(width) + "x" + std::to_string(height) +
                                " is out of range");
    pixels_.assign(size_t(width) * size_t(height) * BytesPerPixel(format), 0);
    LiveTextures().push_back(this);
}

Texture::Texture(NoPixels, int width, int height, bool mipmaps)
    : width_(width), height_(height), format_(TextureFormat::RGBA32), mipmaps_(mipmaps), dropsPixels_(true) {
    LiveTextures().push_back(this);
}

Texture::~Texture() {
    std::erase(LiveTextures(), this);
    if (gl_ && Graphics::hasContext() && !wrapsTarget_) {
        glDeleteTextures(1, &gl_);
        GpuProgram::LetGoOfDeletedStorage(size_t(width_) * size_t(height_) * BytesPerPixel(format_));
    }
}

Shared<Texture> Texture::Create(int width, int height, TextureFormat format, bool mipmaps) {
    return MakeShared<Texture>(width, height, format, mipmaps);
}

Shared<Texture> Texture::MadeToBeWrittenWhole(int width, int height, bool mipmaps) {
    if (width < 1 || height < 1 || width > maxSize() || height > maxSize())
        throw ArgumentException("Texture size " + std::to_string(width) + "x" + std::to_string(height) +
                                " is out of range");
    auto t = MakeShared<Texture>(NoPixels{}, width, height, mipmaps);
    t->dropsPixels_ = false;
    t->pixels_.resize(size_t(width) * size_t(height) * 4);
    return t;
}

Shared<Texture> Texture::CreateOnGpu(int width, int height) {
    if (!Graphics::hasContext()) {
        auto t = Create(width, height);
        t->KeepOnGpuOnly();
        return t;
    }
    if (width < 1 || height < 1 || width > maxSize() || height > maxSize())
        throw ArgumentException("Texture size " + std::to_string(width) + "x" + std::to_string(height) +
                                " is out of range");
    auto t = MakeShared<Texture>(NoPixels{}, width, height, false);
    glGenTextures(1, &t->gl_);
    GLint bound = 0, readBound = 0, drawBound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, t->gl_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    t->ApplySampler();
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    // A new texture's contents are undefined: cleared through a framebuffer of its own.
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBound);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawBound);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->gl_, 0);
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    GLboolean mask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    if (scissor) glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readBound));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawBound));
    glDeleteFramebuffers(1, &fbo);
    t->readable_ = true;
    t->dirty_ = false;
    t->onGpuOnly_ = true;
    return t;
}

Shared<Texture> Texture::CreateOnGpu(int width, int height, std::span<const Color32> pixels, int stride) {
    if (width < 1 || height < 1 || width > maxSize() || height > maxSize())
        throw ArgumentException("Texture size " + std::to_string(width) + "x" + std::to_string(height) +
                                " is out of range");
    if (stride < width || pixels.size() < size_t(stride) * size_t(height - 1) + size_t(width))
        throw ArgumentException("CreateOnGpu needs " + std::to_string(height) + " rows of " + std::to_string(width) +
                                " pixels " + std::to_string(stride) + " apart");
    if (!Graphics::hasContext()) {
        auto t = Create(width, height);
        for (int row = 0; row < height; ++row)
            t->SetPixels32(0, row, width, 1, pixels.subspan(size_t(row) * size_t(stride), size_t(width)));
        t->KeepOnGpuOnly();
        return t;
    }
    auto t = MakeShared<Texture>(NoPixels{}, width, height, false);
    glGenTextures(1, &t->gl_);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, t->gl_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, stride == width ? 0 : stride);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    t->ApplySampler();
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    t->readable_ = true;
    t->dirty_ = false;
    t->onGpuOnly_ = true;
    return t;
}

Shared<Texture> Texture::FromPixels(int width, int height, std::span<const Color32> pixels, bool mipmaps) {
    auto t = Create(width, height, TextureFormat::RGBA32, mipmaps);
    t->SetPixels32(pixels);
    return t;
}

Shared<Texture> Texture::FromPixelBytes(int width, int height, PixelBytes&& bytes) {
    if (width < 1 || height < 1 || width > maxSize() || height > maxSize())
        throw ArgumentException("Texture size " + std::to_string(width) + "x" + std::to_string(height) +
                                " is out of range");
    if (bytes.size() != size_t(width) * size_t(height) * 4)
        throw ArgumentException("FromPixelBytes needs " + std::to_string(size_t(width) * size_t(height) * 4) +
                                " bytes, got " + std::to_string(bytes.size()));
    auto t = MakeShared<Texture>(NoPixels{}, width, height, false);
    t->dropsPixels_ = false;
    t->pixels_ = std::move(bytes);
    return t;
}

namespace {
// An image as SDL decodes it; null (logged) when it is not one.
SDL_Surface* DecodeSurface(std::span<const uint8_t> bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) Log::Error(std::string("Cannot decode image: ") + IMG_GetError());
    return loaded;
}

// The decoded image as RGBA rows from the bottom up into `out`. Plain RGB and RGBA convert
// straight into it, sparing a copy of the whole picture; palettes and colour keys go through SDL's
// surface conversion, which turns them into alpha.
bool ConvertFlipped(SDL_Surface& loaded, uint8_t* out) {
    const int w = loaded.w, h = loaded.h;
    const size_t row = size_t(w) * 4;
    const bool plain = !SDL_ISPIXELFORMAT_INDEXED(loaded.format->format) && !SDL_HasColorKey(&loaded);
    if (plain && SDL_ConvertPixels(w, h, loaded.format->format, loaded.pixels, loaded.pitch, SDL_PIXELFORMAT_RGBA32,
                                   out, int(row)) == 0) {
        std::vector<uint8_t> swap(row);
        for (int y = 0; y < h / 2; ++y) {
            uint8_t* a = out + size_t(y) * row;
            uint8_t* b = out + size_t(h - 1 - y) * row;
            std::memcpy(swap.data(), a, row);
            std::memcpy(a, b, row);
            std::memcpy(b, swap.data(), row);
        }
        return true;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(&loaded, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        Log::Error(std::string("Cannot convert image: ") + SDL_GetError());
        return false;
    }
    for (int y = 0; y < h; ++y)
        std::memcpy(out + size_t(h - 1 - y) * row, static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch,
                    row);
    SDL_FreeSurface(rgba);
    return true;
}

uint32_t BigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The most bytes of RGBA rows the quick decoding below inflates into the room it keeps beside the
// picture; larger ones are inflated into room of their own, let go of once undone. RGB rows, a
// quarter smaller than what they widen into, are inflated inside the picture itself and take no
// room of their own, whatever its size.
constexpr size_t kQuickRowBytes = size_t(4) << 20;

// Whether the quick decoding takes a PNG of this size and header colour type (as the bytes give it;
// the rest of the header is checked as it is decoded).
bool QuickSized(std::span<const uint8_t> b, int width, int height) {
    if (b.size() < 26 || width < 1 || height < 1) return false;
    return b[25] == 2 || b[25] == 6;
}

#if defined(__x86_64__)
// The filters that chain each pixel to the one on its left, a pixel at a time rather than a byte:
// the bytes of a pixel go side by side in the lanes of one register. The first pixel is undone.
template <size_t bpp>
__m128i PixelLanes(const uint8_t* p) {
    uint32_t v = 0;
    std::memcpy(&v, p, bpp);
    return _mm_cvtsi32_si128(int(v));
}

template <size_t bpp>
void PutPixel(uint8_t* p, __m128i bytes) {
    const uint32_t v = uint32_t(_mm_cvtsi128_si32(bytes));
    std::memcpy(p, &v, bpp);
}

template <size_t bpp>
void SubWide(const uint8_t* __restrict in, uint8_t* __restrict row, size_t rowBytes) {
    __m128i left = PixelLanes<bpp>(row);
    for (size_t i = bpp; i < rowBytes; i += bpp) {
        left = _mm_add_epi8(left, PixelLanes<bpp>(in + i));
        PutPixel<bpp>(row + i, left);
    }
}

// Paeth's choice in 16-bit lanes, as the bytewise loop makes it: the left byte where it is
// nearest, else the one above where that is nearer than the one above-left.
template <size_t bpp>
void PaethWide(const uint8_t* __restrict in, const uint8_t* __restrict up, uint8_t* __restrict row, size_t rowBytes) {
    const __m128i zero = _mm_setzero_si128(), low = _mm_set1_epi16(0xFF);
    auto widened = [&](const uint8_t* p) { return _mm_unpacklo_epi8(PixelLanes<bpp>(p), zero); };
    auto magnitude = [&](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
    __m128i a = widened(row), c = widened(up);
    for (size_t i = bpp; i < rowBytes; i += bpp) {
        const __m128i b = widened(up + i);
        const __m128i bc = _mm_sub_epi16(b, c), ac = _mm_sub_epi16(a, c);
        const __m128i pa = magnitude(bc), pb = magnitude(ac), pc = magnitude(_mm_add_epi16(bc, ac));
        const __m128i notLeft = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
        const __m128i notUp = _mm_cmpgt_epi16(pb, pc);
        const __m128i upOrCorner = _mm_or_si128(_mm_and_si128(notUp, c), _mm_andnot_si128(notUp, b));
        const __m128i nearest = _mm_or_si128(_mm_and_si128(notLeft, upOrCorner), _mm_andnot_si128(notLeft, a));
        a = _mm_and_si128(_mm_add_epi16(widened(in + i), nearest), low);
        PutPixel<bpp>(row + i, _mm_packus_epi16(a, a));
        c = b;
    }
}

bool HasSse41() {
    static const bool has = __builtin_cpu_supports("sse4.1");
    return has;
}

// Paeth's choice as PaethWide makes it, of pixels in 16-bit lanes, and the byte of `in` added:
// one step for each distance and for each choice, and the sum wrapping in its own lanes, which
// shortens the chain from a pixel to the next by a third.
__attribute__((target("sse4.1"))) inline __m128i PaethChosen(__m128i a, __m128i b, __m128i c, __m128i in) {
    const __m128i bc = _mm_sub_epi16(b, c), ac = _mm_sub_epi16(a, c);
    const __m128i pa = _mm_abs_epi16(bc), pb = _mm_abs_epi16(ac), pc = _mm_abs_epi16(_mm_add_epi16(bc, ac));
    const __m128i upOrCorner = _mm_blendv_epi8(b, c, _mm_cmpgt_epi16(pb, pc));
    const __m128i nearest = _mm_blendv_epi8(a, upOrCorner, _mm_cmpgt_epi16(pa, _mm_min_epi16(pb, pc)));
    return _mm_add_epi8(in, nearest);
}

template <size_t bpp>
__attribute__((target("sse4.1"))) inline __m128i Widened(const uint8_t* p) {
    return _mm_cvtepu8_epi16(PixelLanes<bpp>(p));
}

// PaethWide where the processor has SSE4.1.
template <size_t bpp>
__attribute__((target("sse4.1"))) void PaethBlended(const uint8_t* __restrict in, const uint8_t* __restrict up,
                                                    uint8_t* __restrict row, size_t rowBytes) {
    __m128i a = Widened<bpp>(row), c = Widened<bpp>(up);
    for (size_t i = bpp; i < rowBytes; i += bpp) {
        const __m128i b = Widened<bpp>(up + i);
        a = PaethChosen(a, b, c, Widened<bpp>(in + i));
        PutPixel<bpp>(row + i, _mm_packus_epi16(a, a));
        c = b;
    }
}

// Two RGBA rows, `first` with `up` above it and `second` below it, both filtered by Paeth's
// choice, undone side by side in one register: a pixel's chain of steps waits on the one to its
// left, and the two rows' chains run at once. The second row goes a pixel behind, so that the
// pixel above each of its pixels is done a step before.
__attribute__((target("sse4.1"))) void PaethTwoRowsBlended(const uint8_t* __restrict in1, const uint8_t* __restrict in2,
                                                           const uint8_t* __restrict up, uint8_t* __restrict first,
                                                           uint8_t* __restrict second, size_t rowBytes) {
    // With nothing to the left, the pixel above is the nearest.
    const __m128i first0 = _mm_add_epi8(PixelLanes<4>(in1), PixelLanes<4>(up));
    const __m128i second0 = _mm_add_epi8(PixelLanes<4>(in2), first0);
    PutPixel<4>(first, first0);
    PutPixel<4>(second, second0);
    if (rowBytes < 8) return;
    const __m128i first1 =
        PaethChosen(_mm_cvtepu8_epi16(first0), Widened<4>(up + 4), Widened<4>(up), Widened<4>(in1 + 4));
    PutPixel<4>(first + 4, _mm_packus_epi16(first1, first1));
    // The low lanes the first row's pixel x, the high lanes the second row's pixel x - 1.
    __m128i a = _mm_unpacklo_epi64(first1, _mm_cvtepu8_epi16(second0));
    __m128i c = _mm_unpacklo_epi64(Widened<4>(up + 4), _mm_cvtepu8_epi16(first0));
    size_t i = 8;
    for (; i < rowBytes; i += 4) {
        const __m128i b = _mm_unpacklo_epi64(Widened<4>(up + i), a);
        const __m128i in = _mm_cvtepu8_epi16(_mm_unpacklo_epi32(PixelLanes<4>(in1 + i), PixelLanes<4>(in2 + i - 4)));
        a = PaethChosen(a, b, c, in);
        c = b;
        const __m128i pixels = _mm_packus_epi16(a, a);
        PutPixel<4>(first + i, pixels);
        PutPixel<4>(second + i - 4, _mm_srli_si128(pixels, 4));
    }
    // The second row's last pixel; the low lanes are not kept.
    const __m128i b = _mm_unpacklo_epi64(_mm_setzero_si128(), a);
    const __m128i in = _mm_cvtepu8_epi16(_mm_unpacklo_epi32(_mm_setzero_si128(), PixelLanes<4>(in2 + i - 4)));
    a = PaethChosen(a, b, c, in);
    PutPixel<4>(second + i - 4, _mm_srli_si128(_mm_packus_epi16(a, a), 4));
}
#endif

// Undoes one PNG row's filter into `row`, `up` being the row above as undone (null for the first)
// and `bpp` the bytes of a pixel. False for a filter that PNG does not have. The first pixel of a
// row and the first row, which have nothing to their left or above, are undone apart, so that the
// loops over the rest carry no tests.
template <size_t bpp>
bool Unfilter(uint8_t filter, const uint8_t* __restrict in, const uint8_t* __restrict up, uint8_t* __restrict row,
              size_t rowBytes) {
    const size_t first = std::min(bpp, rowBytes);
    switch (filter) {
        case 0:
            std::memcpy(row, in, rowBytes);
            return true;
        case 2:
            if (up) {
                for (size_t i = 0; i < rowBytes; ++i) row[i] = uint8_t(in[i] + up[i]);
                return true;
            }
            std::memcpy(row, in, rowBytes);
            return true;
        case 3:
            if (up) {
                for (size_t i = 0; i < first; ++i) row[i] = uint8_t(in[i] + (up[i] >> 1));
                for (size_t i = first; i < rowBytes; ++i)
                    row[i] = uint8_t(in[i] + ((unsigned(row[i - bpp]) + unsigned(up[i])) >> 1));
            } else {
                for (size_t i = 0; i < first; ++i) row[i] = in[i];
                for (size_t i = first; i < rowBytes; ++i) row[i] = uint8_t(in[i] + (row[i - bpp] >> 1));
            }
            return true;
        case 4:
            if (up) {
                // With nothing to the left, the byte above is the nearest of the three.
                for (size_t i = 0; i < first; ++i) row[i] = uint8_t(in[i] + up[i]);
#if defined(__x86_64__)
                if (rowBytes >= bpp) {
                    if (HasSse41())
                        PaethBlended<bpp>(in, up, row, rowBytes);
                    else
                        PaethWide<bpp>(in, up, row, rowBytes);
                    return true;
                }
#endif
                for (size_t i = first; i < rowBytes; ++i) {
                    const int a = row[i - bpp], u = up[i], c = up[i - bpp];
                    const int pa = std::abs(u - c), pb = std::abs(a - c), pc = std::abs(a + u - 2 * c);
                    row[i] = uint8_t(in[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? u : c));
                }
                return true;
            }
            [[fallthrough]];  // with nothing above, the byte to the left is the nearest
        case 1:
            for (size_t i = 0; i < first; ++i) row[i] = in[i];
#if defined(__x86_64__)
            if (rowBytes >= bpp) {
                SubWide<bpp>(in, row, rowBytes);
                return true;
            }
#endif
            for (size_t i = first; i < rowBytes; ++i) row[i] = uint8_t(in[i] + row[i - bpp]);
            return true;
        default:
            return false;
    }
}

// The pixels' stream of a plain PNG as the game's art is baked, 8-bit RGBA or RGB (the opaque
// pictures: puzzles, backgrounds, ads) without interlacing, of `width` x `height`, and its
// channels; `joined` holds the stream when it spans chunks. False for anything else (another
// format, an RGB picture with a transparent colour, a damaged chunk, another size), which SDL
// decodes (or refuses) as it always has.
bool PlainPngStream(std::span<const uint8_t> b, int width, int height, size_t& channels, std::vector<uint8_t>& joined,
                    std::span<const uint8_t>& stream) {
    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 8 + 25 || std::memcmp(b.data(), kSignature, 8) != 0) return false;
    // The colour type as the header gives it, checked again with the rest of the header below.
    const uint8_t colourType = b[8 + 8 + 9];
    channels = colourType == 6 ? 4 : colourType == 2 ? 3 : 0;
    if (channels == 0 || width < 1 || height < 1) return false;
    int idats = 0;
    bool header = false, ended = false, inIdats = false;
    for (size_t at = 8; at + 12 <= b.size() && !ended;) {
        const uint32_t size = BigEndian32(b.data() + at);
        if (size > b.size() - at - 12) return false;
        const uint8_t* type = b.data() + at + 4;
        const uint8_t* data = type + 4;
        // Chunks that draw nothing (ancillary: a lower-case first letter) are skipped unchecked, as
        // libpng reads them for a picture of this kind; the others must be whole.
        const bool critical = !(type[0] & 0x20);
        // libdeflate's checksum takes many bytes a step where zlib's takes a few; the same value.
        if (critical && BigEndian32(data + size) != libdeflate_crc32(0, type, size_t(size) + 4)) return false;
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (header || size != 13 || BigEndian32(data) != uint32_t(width) ||
                BigEndian32(data + 4) != uint32_t(height) || data[8] != 8 || data[9] != colourType || data[10] != 0 ||
                data[11] != 0 || data[12] != 0)
                return false;
            header = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // One run of them, as libpng takes them.
            if (!header || (idats > 0 && !inIdats)) return false;
            inIdats = true;
            if (idats++ == 0) {
                stream = {data, size};
            } else {
                if (idats == 2) joined.assign(stream.begin(), stream.end());
                joined.insert(joined.end(), data, data + size);
            }
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        } else if (channels == 3 && std::memcmp(type, "tRNS", 4) == 0) {
            return false;  // a colour SDL keys out as transparent
        } else if (critical) {
            return false;  // a palette, or a chunk this decoding does not know
        }
        if (std::memcmp(type, "IDAT", 4) != 0) inIdats = false;
        at += 12 + size;
    }
    if (!ended || idats == 0) return false;
    if (idats > 1) stream = joined;
    return true;
}

// Inflates a whole stream of exactly `bytes` into `out`.
bool InflateWhole(std::span<const uint8_t> stream, uint8_t* out, size_t bytes) {
    static thread_local std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> inflater{
        libdeflate_alloc_decompressor(), &libdeflate_free_decompressor};
    if (!inflater) return false;
    size_t inflated = 0;
    return libdeflate_zlib_decompress(inflater.get(), stream.data(), stream.size(), out, bytes, &inflated) ==
               LIBDEFLATE_SUCCESS &&
           inflated == bytes;
}

// Room for inflated RGBA rows beside the picture, kept from one picture to the next, up to
// kQuickRowBytes: freed, a buffer this large goes back to the system and every picture would
// touch fresh pages again.
struct Beside {
    std::unique_ptr<uint8_t[]> room;
    size_t bytes = 0;
};
Beside& KeptBeside() {
    static thread_local Beside beside;
    return beside;
}

uint8_t* RoomBeside(size_t bytes) {
    Beside& b = KeptBeside();
    if (b.bytes < bytes) {
        b.room.reset();
        b.room.reset(new uint8_t[bytes]);
        b.bytes = bytes;
    }
    return b.room.get();
}

// A plain PNG (see PlainPngStream) decoded straight into `out` as RGBA rows from the bottom up,
// RGB taking an opaque alpha as SDL's conversion gives it: SDL's decoding inflates with zlib and
// undoes the filters a byte at a time, and adds a surface and two copies. False, leaving `out` to
// be written again, for what PlainPngStream leaves to SDL and a damaged stream.
bool DecodePlainPng(std::span<const uint8_t> b, int width, int height, uint8_t* out) {
    if (!QuickSized(b, width, height)) return false;
    size_t channels = 0;
    std::vector<uint8_t> joined;
    std::span<const uint8_t> stream;
    if (!PlainPngStream(b, width, height, channels, joined, stream)) return false;
    const size_t rowBytes = size_t(width) * channels, stride = rowBytes + 1, rows = stride * size_t(height);
    // RGBA rows are inflated beside the picture. RGB rows are inflated into the tail of `out`: row
    // y, widened, ends no further than where row y + 1 begins, so widening from the top never
    // overwrites a row still to be read.
    const size_t outBytes = size_t(width) * 4, whole = outBytes * size_t(height);
    // Past the kept room's bound (a large atlas), SDL's decoding would take longer than a room of
    // its own costs to fault in.
    std::unique_ptr<uint8_t[]> own;
    if (channels == 4 && rows > kQuickRowBytes) own.reset(new uint8_t[rows]);
    uint8_t* filtered = own ? own.get() : channels == 4 ? RoomBeside(rows) : out + (whole - rows);
    if (!InflateWhole(stream, filtered, rows)) return false;
    // The file's rows run from the top; each is filtered against the one above it. RGBA rows are
    // undone in place in `out`, where the row above lands just above (a row further on).
    if (channels == 4) {
        for (int y = 0; y < height; ++y) {
            const uint8_t* in = filtered + size_t(y) * stride;
            uint8_t* row = out + size_t(height - 1 - y) * outBytes;
#if defined(__x86_64__)
            // Rows of Paeth's choice often come in runs: two at a time where they do.
            if (in[0] == 4 && y > 0 && y + 1 < height && in[stride] == 4 && HasSse41()) {
                PaethTwoRowsBlended(in + 1, in + stride + 1, row + outBytes, row, row - outBytes, rowBytes);
                ++y;
                continue;
            }
#endif
            if (!Unfilter<4>(in[0], in + 1, y > 0 ? row + outBytes : nullptr, row, rowBytes)) return false;
        }
        return true;
    }
    // RGB rows are undone in two rows of their own, widened into `out` from the top, and the rows
    // turned over once all are read.
    std::unique_ptr<uint8_t[]> rgb(new uint8_t[rowBytes * 2]);
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = filtered + size_t(y) * stride;
        uint8_t* undone = rgb.get() + size_t(y & 1) * rowBytes;
        const uint8_t* up = y > 0 ? rgb.get() + size_t((y - 1) & 1) * rowBytes : nullptr;
        if (!Unfilter<3>(in[0], in + 1, up, undone, rowBytes)) return false;
        uint8_t* row = out + size_t(y) * outBytes;
        for (const uint8_t *from = undone, *end = undone + rowBytes; from != end; from += 3, row += 4) {
            const uint8_t pixel[4] = {from[0], from[1], from[2], 0xFF};
            std::memcpy(row, pixel, 4);
        }
    }
    uint8_t* swap = rgb.get();  // two RGB rows hold one RGBA row
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = out + size_t(y) * outBytes;
        uint8_t* b = out + size_t(height - 1 - y) * outBytes;
        std::memcpy(swap, a, outBytes);
        std::memcpy(a, b, outBytes);
        std::memcpy(b, swap, outBytes);
    }
    return true;
}

// The block of `blockWidth` x `blockHeight` pixels from (x, y) of a plain PNG, as DecodePlainPng
// gives the whole (RGBA rows from the bottom up, here side by side), into `out`: the rows are undone
// from the top only as far as the block reaches, two at a time, and only the block's own pixels
// are written. Its stream is inflated into the room beside when that holds it already, and into
// room of its own otherwise: an RGB picture is not to leave the kept room larger. False, as
// DecodePlainPng is, for the same files.
bool DecodePlainPngBlock(std::span<const uint8_t> b, int width, int height, int x, int y, int blockWidth,
                         int blockHeight, uint8_t* out) {
    size_t channels = 0;
    std::vector<uint8_t> joined;
    std::span<const uint8_t> stream;
    if (!PlainPngStream(b, width, height, channels, joined, stream)) return false;
    const size_t rowBytes = size_t(width) * channels, stride = rowBytes + 1, rows = stride * size_t(height);
    if (rows > kQuickRowBytes) return false;
    const Beside& beside = KeptBeside();
    std::unique_ptr<uint8_t[]> own;
    if (beside.bytes < rows) own.reset(new uint8_t[rows]);
    uint8_t* filtered = own ? own.get() : beside.room.get();
    if (!InflateWhole(stream, filtered, rows)) return false;
    // A row below the block, never undone, still has to name a filter that PNG has.
    const int top = height - y - blockHeight, bottom = height - 1 - y;
    for (int r = bottom + 1; r < height; ++r)
        if (filtered[size_t(r) * stride] > 4) return false;
    std::unique_ptr<uint8_t[]> undone(new uint8_t[rowBytes * 2]);
    const size_t outBytes = size_t(blockWidth) * 4;
    for (int r = 0; r <= bottom; ++r) {
        const uint8_t* in = filtered + size_t(r) * stride;
        uint8_t* row = undone.get() + size_t(r & 1) * rowBytes;
        const uint8_t* up = r > 0 ? undone.get() + size_t((r - 1) & 1) * rowBytes : nullptr;
        if (!(channels == 4 ? Unfilter<4>(in[0], in + 1, up, row, rowBytes)
                            : Unfilter<3>(in[0], in + 1, up, row, rowBytes)))
            return false;
        if (r < top) continue;
        uint8_t* to = out + size_t(bottom - r) * outBytes;
        const uint8_t* from = row + size_t(x) * channels;
        if (channels == 4) {
            std::memcpy(to, from, outBytes);
            continue;
        }
        for (const uint8_t* end = from + size_t(blockWidth) * 3; from != end; from += 3, to += 4) {
            const uint8_t pixel[4] = {from[0], from[1], from[2], 0xFF};
            std::memcpy(to, pixel, 4);
        }
    }
    return true;
}

// The size in a PNG's header, when it has one.
bool PngHeaderSize(std::span<const uint8_t> b, int& width, int& height) {
    if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return false;
    const uint32_t w = BigEndian32(b.data() + 16), h = BigEndian32(b.data() + 20);
    if (w < 1 || h < 1 || w > uint32_t(Texture::maxSize()) || h > uint32_t(Texture::maxSize())) return false;
    width = int(w), height = int(h);
    return true;
}

bool IsPng(std::span<const uint8_t> b) {
    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return b.size() >= sizeof(kSignature) && std::memcmp(b.data(), kSignature, sizeof(kSignature)) == 0;
}

// The size a PNG's header gives, when the bytes end with the closing chunk too (a file cut short
// is found at load, not at its first drawing).
bool WholePngSize(std::span<const uint8_t> b, int& width, int& height) {
    static constexpr uint8_t kEnd[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    if (b.size() < 33 + sizeof(kEnd) || std::memcmp(b.data() + 12, "IHDR", 4) != 0 ||
        std::memcmp(b.data() + b.size() - sizeof(kEnd), kEnd, sizeof(kEnd)) != 0)
        return false;
    const uint32_t w = BigEndian32(b.data() + 16), h = BigEndian32(b.data() + 20);
    if (w < 1 || h < 1 || w > uint32_t(Texture::maxSize()) || h > uint32_t(Texture::maxSize())) return false;
    width = int(w), height = int(h);
    return true;
}

// The same bytes give the same key; the length goes in so that a collision needs two files of one size.
uint64_t FileKeyOf(std::span<const uint8_t> bytes) {
    const uint64_t h =
        std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    const uint64_t key = h ^ (uint64_t(bytes.size()) * 0x9E3779B97F4A7C15ull);
    return key ? key : 1;
}

std::string BaseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    auto base = path.substr(slash == std::string::npos ? 0 : slash + 1);
    return base.substr(0, base.find_last_of('.'));
}
}  // namespace

Shared<Texture> Texture::Decode(std::span<const uint8_t> bytes, bool mipmaps) {
    // A picture larger than a texture may be is refused before any decoder makes room for it: a
    // header can claim billions of pixels in a few bytes.
    if (IsPng(bytes) && bytes.size() >= 24 && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
        const uint32_t cw = BigEndian32(bytes.data() + 16), ch = BigEndian32(bytes.data() + 20);
        if (cw > uint32_t(maxSize()) || ch > uint32_t(maxSize())) {
            Log::Error("Cannot decode image: " + std::to_string(cw) + "x" + std::to_string(ch) +
                       " is larger than a texture may be");
            return nullptr;
        }
    }
    int w = 0, h = 0;
    if (PngHeaderSize(bytes, w, h) && QuickSized(bytes, w, h)) {
        auto t = MadeToBeWrittenWhole(w, h, mipmaps);
        if (DecodePlainPng(bytes, w, h, t->pixels_.data())) {
            t->dirty_ = true;
            t->dropsPixels_ = true;
            t->fileKey_ = FileKeyOf(bytes);
            t->fileVersion_ = t->version_;
            return t;
        }
    }
    SDL_Surface* loaded = DecodeSurface(bytes);
    if (!loaded) return nullptr;
    Shared<Texture> t;
    try {
        t = MadeToBeWrittenWhole(loaded->w, loaded->h, mipmaps);
        if (ConvertFlipped(*loaded, t->pixels_.data())) {
            t->dirty_ = true;
            t->dropsPixels_ = true;
            t->fileKey_ = FileKeyOf(bytes);
            t->fileVersion_ = t->version_;
        } else {
            t.reset();
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("Cannot load image: ") + e.what());
        t.reset();
    }
    SDL_FreeSurface(loaded);
    return t;
}

Shared<Texture> Texture::Load(const std::string& path, bool mipmaps) {
    auto data = FileIO::Read(path);
    if (!data) {
        Log::Error("Cannot read image file " + path);
        return nullptr;
    }
    auto t = Decode({reinterpret_cast<const uint8_t*>(data->data()), data->size()}, mipmaps);
    if (t)
        t->name = BaseName(path);
    else
        Log::Error("Cannot load image file " + path);
    return t;
}

Shared<Texture> Texture::LoadOnDemand(const std::string& path, bool mipmaps) {
    auto data = FileIO::ReadBytes(path);
    if (!data) {
        Log::Error("Cannot read image file " + path);
        return nullptr;
    }
    int w = 0, h = 0;
    if (!IsPng(*data)) return Load(path, mipmaps);
    if (!WholePngSize(*data, w, h)) {
        Log::Error("Cannot load image file " + path + ": not a whole PNG");
        return nullptr;
    }
    auto t = KeptEncoded(std::move(*data), w, h, mipmaps);
    t->name = BaseName(path);
    return t;
}

Shared<Texture> Texture::DecodeOnDemand(std::span<const uint8_t> bytes, bool mipmaps) {
    int w = 0, h = 0;
    if (!IsPng(bytes) || !WholePngSize(bytes, w, h)) return Decode(bytes, mipmaps);
    return KeptEncoded(std::vector<uint8_t>(bytes.begin(), bytes.end()), w, h, mipmaps);
}

Shared<Texture> Texture::KeptEncoded(std::vector<uint8_t> bytes, int width, int height, bool mipmaps) {
    auto t = MakeShared<Texture>(NoPixels{}, width, height, mipmaps);
    t->encoded_ = std::move(bytes);
    t->fileVersion_ = t->version_;
    return t;
}

uint64_t Texture::contentKey() const {
    if (version_ != fileVersion_) return 0;
    KeepFileKey();
    return fileKey_;
}

void Texture::KeepFileKey() const {
    if (!fileKey_ && !encoded_.empty()) fileKey_ = FileKeyOf(encoded_);
}

namespace {
Shared<Texture> Solid(Color32 c, const char* name) {
    auto t = Texture::Create(1, 1);
    t->SetPixel(0, 0, c);
    t->name = name;
    return t;
}
}  // namespace
const Shared<Texture>& Texture::White() {
    static Shared<Texture> t = Solid({255, 255, 255, 255}, "white");
    return t;
}
const Shared<Texture>& Texture::Black() {
    static Shared<Texture> t = Solid({0, 0, 0, 255}, "black");
    return t;
}
const Shared<Texture>& Texture::Clear() {
    static Shared<Texture> t = Solid({0, 0, 0, 0}, "clear");
    return t;
}

int Texture::maxSize() {
    static int cached = 0;
    if (cached) return cached;
    if (!Graphics::hasContext()) return 4096;
    GLint v = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &v);
    cached = v > 0 ? v : 4096;
    return cached;
}

size_t Texture::BytesPerPixel(TextureFormat f) {
    switch (f) {
        case TextureFormat::RGBA32:
            return 4;
        case TextureFormat::RGB24:
            return 3;
        case TextureFormat::R8:
        case TextureFormat::Alpha8:
            return 1;
        case TextureFormat::RG16:
            return 2;
        case TextureFormat::RGBAHalf:
            return 8;
        case TextureFormat::RGHalf:
            return 4;
    }
    return 4;
}

Vector4 Texture::texelSize() const {
    return {1.0f / float(width_), 1.0f / float(height_), float(width_), float(height_)};
}

void Texture::setFilterMode(FilterMode mode) {
    if (filter_ == mode) return;
    filter_ = mode;
    samplerDirty_ = true;
    Graphics::SetDirty();
}
void Texture::setWrapMode(WrapMode mode) {
    if (wrap_ == mode) return;
    wrap_ = mode;
    samplerDirty_ = true;
    Graphics::SetDirty();
}

void Texture::Require(int x, int y) const {
    if (!readable_) throw InvalidOperationException("Texture '" + name + "' is not readable");
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        throw ArgumentOutOfRangeException("Pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside " +
                                          std::to_string(width_) + "x" + std::to_string(height_));
    RestorePixels(true);
}

void Texture::RestorePixels(bool keep) const {
    if (keep) dropsPixels_ = false;
    if (onGpuOnly_) ReadBack();
    if (encoded_.empty()) return;
    KeepFileKey();
    std::vector<uint8_t> encoded;
    encoded.swap(encoded_);
    // The decoding writes every byte, or the copy is cleared below: it is not cleared first.
    pixels_.clear();
    pixels_.resize(size_t(width_) * size_t(height_) * 4);
    if (DecodePlainPng(encoded, width_, height_, pixels_.data())) return;
    SDL_Surface* loaded = DecodeSurface(encoded);
    encoded = {};
    if (!loaded || loaded->w != width_ || loaded->h != height_ || !ConvertFlipped(*loaded, pixels_.data())) {
        std::fill(pixels_.begin(), pixels_.end(), uint8_t(0));
        Log::Error("Cannot decode the image of texture '" + name + "': it stays clear");
    }
    if (loaded) SDL_FreeSurface(loaded);
}

void Texture::ReadBack() const {
    onGpuOnly_ = false;
    if (!ReadBackInto(pixels_)) Log::Error("Texture '" + name + "': its pixels could not be read back from the GPU");
}

bool Texture::ReadBackInto(std::vector<uint8_t>& out) const {
    out.assign(size_t(width_) * size_t(height_) * BytesPerPixel(format_), 0);
    return ReadBackInto(out.data());
}

bool Texture::ReadBackInto(PixelBytes& out) const {
    // A read writes every byte; one that fails leaves the copy clear.
    out.clear();
    out.resize(size_t(width_) * size_t(height_) * BytesPerPixel(format_));
    if (ReadBackInto(out.data())) return true;
    std::fill(out.begin(), out.end(), uint8_t(0));
    return false;
}

bool Texture::ReadBackInto(uint8_t* out) const {
    bool read = false;
    if (gl_ && Graphics::hasContext()) {
        // GL ES cannot read a texture directly: through a framebuffer of its own, leaving the
        // renderer's binding as it was.
        GLint previous = 0;
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl_, 0);
        if (glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out);
            read = true;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
        glDeleteFramebuffers(1, &fbo);
    }
    return read;
}

std::span<const uint8_t> Texture::PixelsForOneRead(PixelBytes& scratch) const {
    if (!readable_) throw InvalidOperationException("Texture '" + name + "' is not readable");
    if (format_ != TextureFormat::RGBA32) throw InvalidOperationException("Texture '" + name + "' is not RGBA");
    if (!encoded_.empty()) {
        // The decoding writes every byte: a scratch used before is not cleared first.
        const size_t bytes = size_t(width_) * size_t(height_) * 4;
        if (scratch.size() < bytes) scratch.resize(bytes);
        const std::span<uint8_t> out(scratch.data(), bytes);
        if (DecodePlainPng(encoded_, width_, height_, out.data())) return out;
        SDL_Surface* loaded = DecodeSurface(encoded_);
        if (!loaded || loaded->w != width_ || loaded->h != height_ || !ConvertFlipped(*loaded, out.data())) {
            std::fill(out.begin(), out.end(), uint8_t(0));
            Log::Error("Cannot decode the image of texture '" + name + "': it reads clear");
        }
        if (loaded) SDL_FreeSurface(loaded);
        return out;
    }
    if (onGpuOnly_) {
        if (!ReadBackInto(scratch))
            Log::Error("Texture '" + name + "': its pixels could not be read back from the GPU");
        return scratch;
    }
    if (pixels_.size() != size_t(width_) * size_t(height_) * 4)
        throw InvalidOperationException("Texture '" + name + "' holds no pixels");
    return pixels_;
}

std::span<const uint8_t> Texture::BlockForOneRead(int x, int y, int w, int h, PixelBytes& scratch) const {
    if (!readable_) throw InvalidOperationException("Texture '" + name + "' is not readable");
    if (format_ != TextureFormat::RGBA32) throw InvalidOperationException("Texture '" + name + "' is not RGBA");
    if (w < 1 || h < 1 || x < 0 || y < 0 || x + w > width_ || y + h > height_)
        throw ArgumentException("Pixel block outside the texture");
    const size_t rowBytes = size_t(w) * 4, bytes = rowBytes * size_t(h);
    if (scratch.size() < bytes) scratch.resize(bytes);
    const std::span<uint8_t> out(scratch.data(), bytes);
    if (!encoded_.empty() && DecodePlainPngBlock(encoded_, width_, height_, x, y, w, h, out.data())) return out;
    if (onGpuOnly_ && encoded_.empty()) {
        if (ReadGpuBlock(x, y, w, h, out.data())) return out;
        std::fill(out.begin(), out.end(), uint8_t(0));
        Log::Error("Texture '" + name + "': its pixels could not be read back from the GPU");
        return out;
    }
    // Anything else reads whole, as one read does, and the block's rows are taken from there.
    PixelBytes whole;
    const std::span<const uint8_t> all = PixelsForOneRead(whole);
    for (int row = 0; row < h; ++row)
        std::memcpy(out.data() + size_t(row) * rowBytes,
                    all.data() + (size_t(y + row) * size_t(width_) + size_t(x)) * 4, rowBytes);
    return out;
}

size_t Texture::cpuBytesOfAll() {
    size_t bytes = 0;
    for (const Texture* t : LiveTextures()) bytes += t->cpuBytes();
    return bytes;
}

Color32 Texture::GetPixel32(int x, int y) const {
    Require(x, y);
    const uint8_t* p = pixels_.data() + (size_t(y) * size_t(width_) + size_t(x)) * BytesPerPixel(format_);
    auto half = [p](int i) {
        uint16_t h;
        std::memcpy(&h, p + i * 2, 2);
        return ToByte(HalfToFloat(h));
    };
    switch (format_) {
        case TextureFormat::RGBA32:
            return {p[0], p[1], p[2], p[3]};
        case TextureFormat::RGB24:
            return {p[0], p[1], p[2], 255};
        case TextureFormat::R8:
            return {p[0], 0, 0, 255};
        case TextureFormat::RG16:
            return {p[0], p[1], 0, 255};
        case TextureFormat::Alpha8:
            return {255, 255, 255, p[0]};
        case TextureFormat::RGBAHalf:
            return {half(0), half(1), half(2), half(3)};
        case TextureFormat::RGHalf:
            return {half(0), half(1), 0, 255};
    }
    return {};
}

void Texture::SetPixel(int x, int y, Color32 c) {
    Require(x, y);
    uint8_t* p = pixels_.data() + (size_t(y) * size_t(width_) + size_t(x)) * BytesPerPixel(format_);
    auto half = [p](int i, uint8_t v) {
        uint16_t h = FloatToHalf(v / 255.0f);
        std::memcpy(p + i * 2, &h, 2);
    };
    switch (format_) {
        case TextureFormat::RGBA32:
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            break;
        case TextureFormat::RGB24:
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
            break;
        case TextureFormat::R8:
            p[0] = c.r;
            break;
        case TextureFormat::RG16:
            p[0] = c.r, p[1] = c.g;
            break;
        case TextureFormat::Alpha8:
            p[0] = c.a;
            break;
        case TextureFormat::RGBAHalf:
            half(0, c.r), half(1, c.g), half(2, c.b), half(3, c.a);
            break;
        case TextureFormat::RGHalf:
            half(0, c.r), half(1, c.g);
            break;
    }
    dirty_ = true;
    ++version_;
}

Color Texture::GetPixelBilinear(float u, float v) const {
    float fx = std::clamp(u, 0.0f, 1.0f) * float(width_) - 0.5f, fy = std::clamp(v, 0.0f, 1.0f) * float(height_) - 0.5f;
    int x0 = std::clamp(int(std::floor(fx)), 0, width_ - 1), y0 = std::clamp(int(std::floor(fy)), 0, height_ - 1);
    int x1 = std::min(x0 + 1, width_ - 1), y1 = std::min(y0 + 1, height_ - 1);
    float tx = std::clamp(fx - float(x0), 0.0f, 1.0f), ty = std::clamp(fy - float(y0), 0.0f, 1.0f);
    Color a = Color::LerpUnclamped(GetPixel(x0, y0), GetPixel(x1, y0), tx);
    Color b = Color::LerpUnclamped(GetPixel(x0, y1), GetPixel(x1, y1), tx);
    return Color::LerpUnclamped(a, b, ty);
}

std::vector<Color32> Texture::GetPixels32() const {
    if (!readable_) throw InvalidOperationException("Texture '" + name + "' is not readable");
    RestorePixels(true);
    std::vector<Color32> out(size_t(width_) * size_t(height_));
    if (format_ == TextureFormat::RGBA32) {
        std::memcpy(out.data(), pixels_.data(), pixels_.size());
        return out;
    }
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out[size_t(y) * size_t(width_) + size_t(x)] = GetPixel32(x, y);
    return out;
}

void Texture::SetPixels32(std::span<const Color32> pixels) { SetPixels32(0, 0, width_, height_, pixels); }

void Texture::SetPixels32(int x, int y, int w, int h, std::span<const Color32> pixels) {
    if (!readable_) throw InvalidOperationException("Texture '" + name + "' is not readable");
    if (w < 0 || h < 0 || x < 0 || y < 0 || x + w > width_ || y + h > height_)
        throw ArgumentException("Pixel block outside the texture");
    if (pixels.size() != size_t(w) * size_t(h))
        throw ArgumentException("SetPixels32 needs " + std::to_string(w * h) + " pixels, got " +
                                std::to_string(pixels.size()));
    RestorePixels(true);
    if (format_ == TextureFormat::RGBA32) {
        for (int row = 0; row < h; ++row)
            std::memcpy(pixels_.data() + (size_t(y + row) * size_t(width_) + size_t(x)) * 4,
                        pixels.data() + size_t(row) * size_t(w), size_t(w) * 4);
    } else {
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) SetPixel(x + col, y + row, pixels[size_t(row) * size_t(w) + size_t(col)]);
    }
    dirty_ = true;
    ++version_;
}

void Texture::KeepOnGpuOnly() {
    if (readable_ && format_ == TextureFormat::RGBA32 && !mipmaps_) dropsPixels_ = true;
}

bool Texture::ReadGpuBlock(int x, int y, int w, int h, uint8_t* out) const {
    if (!gl_ || !Graphics::hasContext()) return false;
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl_, 0);
    const bool complete = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    glDeleteFramebuffers(1, &fbo);
    return complete;
}

std::vector<Color32> Texture::ReadPixels32(int x, int y, int w, int h) const {
    if (!readable_ || format_ != TextureFormat::RGBA32 || w < 1 || h < 1 || x < 0 || y < 0 || x + w > width_ ||
        y + h > height_)
        return {};
    std::vector<Color32> out(size_t(w) * size_t(h));
    if (onGpuOnly_) {
        // Returned by name, so that the block read is handed over rather than copied.
        if (!ReadGpuBlock(x, y, w, h, reinterpret_cast<uint8_t*>(out.data()))) return {};
        return out;
    }
    if (!encoded_.empty() || pixels_.size() != size_t(width_) * size_t(height_) * 4) return {};
    for (int row = 0; row < h; ++row)
        std::memcpy(out.data() + size_t(row) * size_t(w),
                    pixels_.data() + (size_t(y + row) * size_t(width_) + size_t(x)) * 4, size_t(w) * 4);
    return out;
}

void Texture::WritePixels32(int x, int y, int w, int h, std::span<const Color32> pixels) {
    if (!dropsPixels_ || !readable_) return SetPixels32(x, y, w, h, pixels);
    if (w < 0 || h < 0 || x < 0 || y < 0 || x + w > width_ || y + h > height_)
        throw ArgumentException("Pixel block outside the texture");
    if (pixels.size() != size_t(w) * size_t(h))
        throw ArgumentException("WritePixels32 needs " + std::to_string(w * h) + " pixels, got " +
                                std::to_string(pixels.size()));
    if (onGpuOnly_ && gl_ && Graphics::hasContext()) {
        // The renderer's texture binding stays as it was.
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glBindTexture(GL_TEXTURE_2D, gl_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindTexture(GL_TEXTURE_2D, GLuint(bound));
        ++version_;
        Graphics::SetDirty();
        return;
    }
    if (onGpuOnly_ || !encoded_.empty()) {
        // No context to write to: the pixels come back and are kept until the next upload.
        const bool drops = dropsPixels_;
        SetPixels32(x, y, w, h, pixels);
        dropsPixels_ = drops;
        return;
    }
    for (int row = 0; row < h; ++row)
        std::memcpy(pixels_.data() + (size_t(y + row) * size_t(width_) + size_t(x)) * 4,
                    pixels.data() + size_t(row) * size_t(w), size_t(w) * 4);
    dirty_ = true;
    ++version_;
}

const PixelBytes& Texture::rawData() const {
    if (!readable_) throw InvalidOperationException("Texture '" + name + "' is not readable");
    RestorePixels(true);
    return pixels_;
}

void Texture::LoadRawData(std::span<const uint8_t> data) {
    const size_t bytes = size_t(width_) * size_t(height_) * BytesPerPixel(format_);
    if (data.size() != bytes)
        throw ArgumentException("Raw data of " + std::to_string(data.size()) + " bytes for a texture of " +
                                std::to_string(bytes));
    pixels_.assign(data.begin(), data.end());
    std::vector<uint8_t>().swap(encoded_);
    onGpuOnly_ = dropsPixels_ = false;
    readable_ = true;
    dirty_ = true;
    ++version_;
}

void Texture::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
    if (!readable_) throw InvalidOperationException("Texture '" + name + "' is not readable");
    (void)updateMipmaps;  // mip levels are always regenerated from level 0 on upload
    if (makeNoLongerReadable && !encoded_.empty()) {
        // Nothing can change or read it from now on: its file's bytes are all it needs until a
        // draw decodes and uploads them, and a picture never drawn is never decoded.
        dropsPixels_ = true;
        readable_ = false;
        dirty_ = true;
        ++version_;
        Graphics::SetDirty();
        return;
    }
    RestorePixels(true);
    // No caller can read a non-readable texture's pixels again: the GPU's copy is enough.
    if (makeNoLongerReadable) dropsPixels_ = true;
    dirty_ = true;
    ++version_;
    if (Graphics::hasContext()) Upload();
    if (makeNoLongerReadable) readable_ = false;
    Graphics::SetDirty();
}

void Texture::Reinitialize(int width, int height, TextureFormat format, bool mipmaps) {
    if (width < 1 || height < 1 || width > maxSize() || height > maxSize())
        throw ArgumentException("Texture size " + std::to_string(width) + "x" + std::to_string(height) +
                                " is out of range");
    const size_t oldBytes = size_t(width_) * size_t(height_) * BytesPerPixel(format_);
    width_ = width, height_ = height, format_ = format, mipmaps_ = mipmaps;
    pixels_.assign(size_t(width) * size_t(height) * BytesPerPixel(format), 0);
    std::vector<uint8_t>().swap(encoded_);
    onGpuOnly_ = dropsPixels_ = false;
    readable_ = true;
    dirty_ = true;
    ++version_;
    samplerDirty_ = true;
    if (gl_ && Graphics::hasContext() && !wrapsTarget_) {
        glDeleteTextures(1, &gl_);
        GpuProgram::LetGoOfDeletedStorage(oldBytes);
    }
    gl_ = 0;
    Graphics::SetDirty();
}

void Texture::Upload() { Upload(pixels_.empty() ? nullptr : pixels_.data()); }

void Texture::UploadDecoded() {
    // Let go of at this upload anyway: a picture that fits is decoded into room kept from one to the
    // next instead of a copy of its own, so that pictures drawn in turn touch no fresh pages.
    constexpr size_t kKeptRoomBytes = size_t(4) << 20;
    static thread_local PixelBytes room;
    const size_t bytes = size_t(width_) * size_t(height_) * 4;
    if (bytes > kKeptRoomBytes) {
        RestorePixels(false);
        Upload();
        return;
    }
    if (room.size() < bytes) {
        PixelBytes().swap(room);
        room.resize(bytes);
    }
    KeepFileKey();
    std::vector<uint8_t> encoded;
    encoded.swap(encoded_);
    uint8_t* out = room.data();
    if (!DecodePlainPng(encoded, width_, height_, out)) {
        SDL_Surface* loaded = DecodeSurface(encoded);
        if (!loaded || loaded->w != width_ || loaded->h != height_ || !ConvertFlipped(*loaded, out)) {
            std::fill(out, out + bytes, uint8_t(0));
            Log::Error("Cannot decode the image of texture '" + name + "': it stays clear");
        }
        if (loaded) SDL_FreeSurface(loaded);
    }
    Upload(out);
}

void Texture::Upload(const uint8_t* data) {
    if (!gl_) {
        glGenTextures(1, &gl_);
        samplerDirty_ = true;
    }
    glBindTexture(GL_TEXTURE_2D, gl_);
    auto f = GlFormatOf(format_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(f.internal), width_, height_, 0, f.format, f.type, data);
    if (format_ == TextureFormat::Alpha8) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    if (mipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
    dirty_ = false;
    ApplySampler();
    // Only 8-bit RGBA reads back exactly through a framebuffer on every GL ES 3 device.
    if (dropsPixels_ && format_ == TextureFormat::RGBA32 && !wrapsTarget_) {
        PixelBytes().swap(pixels_);
        onGpuOnly_ = true;
    }
}

void Texture::ApplySampler() {
    bool mips = mipmaps_ && !wrapsTarget_;
    GLint mag = filter_ == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    GLint min = filter_ == FilterMode::Point      ? (mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST)
                : filter_ == FilterMode::Bilinear ? (mips ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR)
                                                  : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    GLint wrap = wrap_ == WrapMode::Repeat   ? GL_REPEAT
                 : wrap_ == WrapMode::Mirror ? GL_MIRRORED_REPEAT
                                             : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    samplerDirty_ = false;
}

unsigned Texture::Bind() {
    if (!Graphics::hasContext()) return 0;
    if (!gl_ || (dirty_ && !wrapsTarget_)) {
        if (!encoded_.empty() && dropsPixels_ && format_ == TextureFormat::RGBA32 && !wrapsTarget_) {
            UploadDecoded();
            return gl_;
        }
        if (!encoded_.empty()) RestorePixels(false);
        if (pixels_.empty() || onGpuOnly_) return 0;
        Upload();
        return gl_;
    }
    if (samplerDirty_) {
        glBindTexture(GL_TEXTURE_2D, gl_);
        ApplySampler();
    }
    return gl_;
}

Shared<Texture> Texture::WrapRenderTarget(unsigned glName, int width, int height, TextureFormat format) {
    auto t = MakeShared<Texture>(1, 1, format, false);
    t->width_ = width, t->height_ = height;
    t->pixels_.clear();
    t->readable_ = false;
    t->dirty_ = false;
    t->wrapsTarget_ = true;
    t->gl_ = glName;
    return t;
}

void Texture::ReleaseAllGpu() {
    for (Texture* t : LiveTextures()) {
        // The pixels are uploaded again to the next context.
        if (t->onGpuOnly_) t->ReadBack();
        if (t->gl_ && !t->wrapsTarget_ && Graphics::hasContext()) glDeleteTextures(1, &t->gl_);
        if (!t->wrapsTarget_) {
            t->gl_ = 0;
            t->dirty_ = true;
        }
    }
}

std::vector<uint8_t> Texture::EncodeToPNG() const { return Encode(*this, true, 0); }
std::vector<uint8_t> Texture::EncodeToPNG(bool leftFilter) const { return Encode(*this, true, 0, leftFilter); }
std::vector<uint8_t> Texture::EncodeToJPG(int quality) const { return Encode(*this, false, quality); }

std::vector<uint8_t> Texture::EncodeRowsToPNG(std::span<const uint8_t> rgba, int width, int height, bool leftFilter) {
    if (width < 1 || height < 1 || rgba.size() != size_t(width) * size_t(height) * 4)
        throw ArgumentException("EncodeRowsToPNG needs " + std::to_string(width) + "x" + std::to_string(height) +
                                " RGBA pixels, got " + std::to_string(rgba.size()) + " bytes");
    std::vector<uint8_t> out;
    if (!WriteRgbaPng(rgba.data(), width, height, width * 4, leftFilter, out))
        throw InvalidOperationException("Cannot encode texture: deflate failed");
    return out;
}

bool Texture::SavePNG(const std::string& path) const {
    try {
        auto bytes = EncodeToPNG();
        std::string error;
        if (FileIO::WriteAtomic(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, &error)) return true;
        Log::Error(error);
        return false;
    } catch (const std::exception& e) {
        Log::Error("Cannot save " + path + ": " + e.what());
        return false;
    }
}
bool Texture::SaveJPG(const std::string& path, int quality) const {
    try {
        auto bytes = EncodeToJPG(quality);
        std::string error;
        if (FileIO::WriteAtomic(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, &error)) return true;
        Log::Error(error);
        return false;
    } catch (const std::exception& e) {
        Log::Error("Cannot save " + path + ": " + e.what());
        return false;
    }
}
