#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"

/// An allocator whose new elements are left unset rather than zeroed, for buffers that are written
/// whole as soon as they are made (a picture decoded or read back into them).
template <class T>
struct UnsetAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnsetAllocator<U>;
    };
    UnsetAllocator() = default;
    template <class U>
    UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

/// A texture's CPU copy of its pixels.
using PixelBytes = std::vector<uint8_t, UnsetAllocator<uint8_t>>;

enum class TextureFormat : uint8_t {
    RGBA32,  // 8 bits a channel
    RGB24,
    R8,
    RG16,  // two 8-bit channels
    Alpha8,
    RGBAHalf,  // four 16-bit floats (render targets only)
    RGHalf,    // two 16-bit floats (render targets only)
};
enum class FilterMode : uint8_t { Point, Bilinear, Trilinear };
enum class WrapMode : uint8_t { Clamp, Repeat, Mirror };

/// A GPU texture with an optional CPU copy of its pixels. Pixel rows run from the bottom up
/// (row 0 is the bottom edge, as GL and UV coordinates have it); image files are flipped on
/// load and save. CPU changes (`SetPixel...`) reach the GPU at `Apply`; without a GL context
/// the upload waits for the first draw that uses the texture, so textures can be made and
/// inspected anywhere. A texture made non-readable refuses CPU access from then on.
///
/// A decoded image or a non-readable texture lets go of its CPU copy once it is on the GPU: the
/// driver holds one anyway. Reading or changing its pixels reads them back from the GPU first
/// (and it keeps that copy from then on), and so does a GL context about to go.
class Texture {
  public:
    /// A blank (transparent black) texture; throws ArgumentException on a size outside
    /// 1..maxSize().
    static Shared<Texture> Create(int width, int height, TextureFormat format = TextureFormat::RGBA32,
                                  bool mipmaps = false);
    /// A blank RGBA texture kept on the GPU alone (see KeepOnGpuOnly): with a GL context it is
    /// made there, cleared, and no CPU copy of it is ever allocated unless it is read.
    static Shared<Texture> CreateOnGpu(int width, int height);
    /// CreateOnGpu made with its pixels, bottom row first, each row `stride` pixels after the one
    /// before (a block of a larger picture): written as the texture is made, not over a cleared one.
    /// Throws ArgumentException on a size outside 1..maxSize() or too few pixels.
    static Shared<Texture> CreateOnGpu(int width, int height, std::span<const Color32> pixels, int stride);
    /// From RGBA pixels, bottom row first; throws ArgumentException on a size mismatch.
    static Shared<Texture> FromPixels(int width, int height, std::span<const Color32> pixels, bool mipmaps = false);
    /// FromPixels of RGBA bytes, bottom row first, taken over instead of copied: for pictures made
    /// whole on the CPU. Throws ArgumentException on a size out of range or a mismatch.
    static Shared<Texture> FromPixelBytes(int width, int height, PixelBytes&& bytes);
    /// Decodes a PNG or JPEG file; null (logged) when it cannot be read.
    static Shared<Texture> Load(const std::string& path, bool mipmaps = false);
    /// Decodes PNG or JPEG bytes; null (logged) when they are not an image.
    static Shared<Texture> Decode(std::span<const uint8_t> bytes, bool mipmaps = false);
    /// A PNG file's size from its header, its pixels decoded only when first drawn or read, so
    /// that pictures loaded but never shown cost their file's bytes alone. Null (logged) when the
    /// file cannot be read or is not a whole PNG; other images are decoded at once.
    static Shared<Texture> LoadOnDemand(const std::string& path, bool mipmaps = false);
    /// Decode, except that a whole PNG is kept as its bytes until first drawn or read, as
    /// LoadOnDemand keeps it; anything else is decoded at once (null, logged, when it cannot be).
    static Shared<Texture> DecodeOnDemand(std::span<const uint8_t> bytes, bool mipmaps = false);
    /// A shared 1x1 texture of that colour ("white", "black", "clear" defaults of shaders).
    static const Shared<Texture>& White();
    static const Shared<Texture>& Black();
    static const Shared<Texture>& Clear();
    /// The largest side the device allows (a GL query once a context exists; 4096 before).
    static int maxSize();

    Texture(int width, int height, TextureFormat format, bool mipmaps);

  private:
    struct NoPixels {};

  public:
    Texture(NoPixels, int width, int height, bool mipmaps);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::string name;

    int width() const { return width_; }
    int height() const { return height_; }
    Vector2 size() const { return {float(width_), float(height_)}; }
    /// (1/width, 1/height, width, height), as shaders get it in `<name>_TexelSize`.
    Vector4 texelSize() const;
    TextureFormat format() const { return format_; }
    bool hasMipmaps() const { return mipmaps_; }
    FilterMode filterMode() const { return filter_; }
    void setFilterMode(FilterMode mode);
    WrapMode wrapMode() const { return wrap_; }
    void setWrapMode(WrapMode mode);
    /// The CPU copy exists (GetPixel and encoding work).
    bool isReadable() const { return readable_; }
    /// Changes with every change of the pixels or the size (copies of them compare it).
    uint64_t version() const { return version_; }
    /// Names the pixels of an image file as decoded: equal for two textures read from the same
    /// bytes, so that a copy made of one serves the other. 0 for a texture made at run time or
    /// changed since it was read.
    uint64_t contentKey() const;

    // CPU pixels (RGBA; other formats are converted). Coordinates outside the texture throw
    // ArgumentOutOfRangeException.
    Color32 GetPixel32(int x, int y) const;
    Color GetPixel(int x, int y) const { return GetPixel32(x, y); }
    /// Bilinear sample at UV (0..1), clamped.
    Color GetPixelBilinear(float u, float v) const;
    std::vector<Color32> GetPixels32() const;
    void SetPixel(int x, int y, Color32 c);
    void SetPixel(int x, int y, const Color& c) { SetPixel(x, y, Color32(c)); }
    /// All pixels, bottom row first.
    void SetPixels32(std::span<const Color32> pixels);
    /// A block of pixels at (x, y).
    void SetPixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> pixels);
    /// For a texture that changes a block at a time (the glyph atlas): from now on it lets go of
    /// its CPU copy once uploaded, as a decoded image does, and WritePixels32 then writes to the
    /// GPU's copy alone. Reading its pixels still reads them back (and keeps them, as ever).
    void KeepOnGpuOnly();
    /// SetPixels32 that keeps a texture on the GPU alone: without a CPU copy the block goes
    /// straight to the GPU. Throws as SetPixels32 does.
    void WritePixels32(int x, int y, int blockWidth, int blockHeight, std::span<const Color32> pixels);
    /// A block of an RGBA texture's pixels, read where they are (its CPU copy, or the GPU's for
    /// one kept there alone) without bringing the rest back. Empty when they cannot be read.
    std::vector<Color32> ReadPixels32(int x, int y, int blockWidth, int blockHeight) const;
    /// Raw bytes in the texture's format, bottom row first.
    void LoadRawData(std::span<const uint8_t> data);
    /// Throws InvalidOperationException when not readable.
    const PixelBytes& rawData() const;
    /// The RGBA pixels for one read, without keeping the copy that rawData keeps: a picture not
    /// decoded yet is decoded into the first bytes of `scratch`, grown when it is smaller (its
    /// file's bytes stay), one on the GPU alone is read back into it. Valid until the texture or
    /// `scratch` changes. Throws as rawData does, and InvalidOperationException for other formats.
    std::span<const uint8_t> PixelsForOneRead(PixelBytes& scratch) const;
    /// PixelsForOneRead of a block of `blockWidth` x `blockHeight` from (x, y) alone, its rows
    /// side by side in the first bytes of `scratch`: a picture not decoded yet has only the rows up
    /// to the block's undone and only the block written, one on the GPU alone has only the block
    /// read back. Throws as PixelsForOneRead does, and ArgumentException for a block outside.
    std::span<const uint8_t> BlockForOneRead(int x, int y, int blockWidth, int blockHeight, PixelBytes& scratch) const;

    /// Uploads the CPU copy; with `makeNoLongerReadable` it can no longer be read or changed, and a
    /// picture not decoded yet is decoded and uploaded only when first drawn.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    /// Changes size (and format), discarding the pixels.
    void Reinitialize(int width, int height, TextureFormat format, bool mipmaps);

    /// Encodes the CPU copy; throws InvalidOperationException when not readable.
    std::vector<uint8_t> EncodeToPNG() const;
    /// Without the left-neighbour filter: for pictures of large flat areas, smaller and sooner.
    std::vector<uint8_t> EncodeToPNG(bool leftFilter) const;
    /// Encodes RGBA rows as an image file runs them, from the top down, as EncodeToPNG would a
    /// texture of them; throws InvalidOperationException when deflate fails.
    static std::vector<uint8_t> EncodeRowsToPNG(std::span<const uint8_t> rgba, int width, int height, bool leftFilter);
    std::vector<uint8_t> EncodeToJPG(int quality = 90) const;
    /// Writes atomically; false (logged) on failure.
    bool SavePNG(const std::string& path) const;
    bool SaveJPG(const std::string& path, int quality = 90) const;

    // The renderer's side.
    /// The GL name, uploading pending pixels first; 0 without a GL context.
    unsigned Bind();
    unsigned glName() const { return gl_; }
    /// Adopts the storage of a render target's colour buffer (no CPU copy).
    static Shared<Texture> WrapRenderTarget(unsigned glName, int width, int height, TextureFormat format);
    /// Frees GPU objects of every texture (the context is about to go).
    static void ReleaseAllGpu();
    static size_t BytesPerPixel(TextureFormat format);
    /// Bytes of CPU pixel copies this texture holds now, and all textures together.
    size_t cpuBytes() const { return pixels_.capacity() + encoded_.capacity(); }
    static size_t cpuBytesOfAll();

  private:
    friend class RenderTarget;
    void Upload();
    void Upload(const uint8_t* data);
    /// Decodes a picture not decoded yet and uploads it, keeping no CPU copy.
    void UploadDecoded();
    /// An RGBA texture as Create makes it, its pixels left unset for a decoding that writes them all.
    static Shared<Texture> MadeToBeWrittenWhole(int width, int height, bool mipmaps);
    /// A texture of a whole PNG's bytes, decoded when first used.
    static Shared<Texture> KeptEncoded(std::vector<uint8_t> bytes, int width, int height, bool mipmaps);
    /// Hashes the file's bytes for the key when nothing has yet, before they go.
    void KeepFileKey() const;
    void ApplySampler();
    void Require(int x, int y) const;
    /// Brings the CPU copy back: decoded from the file's bytes, or read back from the GPU;
    /// `keep` when a caller wants the pixels, so that they are not let go again.
    void RestorePixels(bool keep) const;
    void ReadBack() const;
    /// Reads the GPU's copy into `out` (width x height x bytes per pixel); false when it cannot.
    bool ReadBackInto(std::vector<uint8_t>& out) const;
    bool ReadBackInto(PixelBytes& out) const;
    bool ReadBackInto(uint8_t* out) const;
    bool ReadGpuBlock(int x, int y, int w, int h, uint8_t* out) const;

    int width_, height_;
    TextureFormat format_;
    bool mipmaps_;
    FilterMode filter_ = FilterMode::Bilinear;
    WrapMode wrap_ = WrapMode::Clamp;
    bool readable_ = true;
    bool dirty_ = true;
    uint64_t version_ = 1;
    // The file's bytes hashed (with their length), and the version they held. A picture kept as
    // its file is hashed when its key is first asked for: most are never put on a shared atlas.
    mutable uint64_t fileKey_ = 0;
    uint64_t fileVersion_ = 0;
    bool samplerDirty_ = true;
    bool wrapsTarget_ = false;
    unsigned gl_ = 0;
    // Lets go of the CPU copy at upload; the copy is empty while only the GPU holds the pixels.
    mutable bool dropsPixels_ = false;
    mutable bool onGpuOnly_ = false;
    mutable PixelBytes pixels_;
    // A PNG file not decoded yet.
    mutable std::vector<uint8_t> encoded_;
};
