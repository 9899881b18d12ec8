#pragma once
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "engine/render/Texture.h"

class Material;

/// An off-screen colour buffer (a texture) with an optional depth-stencil buffer. Cameras draw
/// into one when it is their target; `Blit` runs a material over it; `ReadPixels` copies back to
/// the CPU. Pixel (0, 0) is the bottom-left corner.
class RenderTarget {
  public:
    /// `depthBits` 0 (none), 16, or 24 (with an 8-bit stencil). Throws ArgumentException on a
    /// bad size; InvalidOperationException when the GL context cannot make it.
    static Shared<RenderTarget> Create(int width, int height, int depthBits = 0,
                                       TextureFormat format = TextureFormat::RGBA32);
    /// A pooled target of that description (released targets are reused within a few frames).
    static Shared<RenderTarget> GetTemporary(int width, int height, int depthBits = 0,
                                             TextureFormat format = TextureFormat::RGBA32,
                                             FilterMode filter = FilterMode::Bilinear);
    static void ReleaseTemporary(const Shared<RenderTarget>& target);
    /// Frees pooled targets unused for a while (the loop calls it each frame).
    static void TrimPool();
    /// Whether the device renders into this format.
    static bool SupportsFormat(TextureFormat format);

    /// The target draws go to: null is the screen.
    static const Shared<RenderTarget>& active();
    static void SetActive(Shared<RenderTarget> target);

    RenderTarget(int width, int height, int depthBits, TextureFormat format);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    std::string name;
    int width() const { return width_; }
    int height() const { return height_; }
    int depthBits() const { return depthBits_; }
    TextureFormat format() const { return format_; }
    /// The colour buffer, to draw with (filter and wrap may be changed).
    const Shared<Texture>& texture() const { return texture_; }

    /// Frees the GPU buffers; the contents are lost. The target makes them again, empty, when it is
    /// next drawn into, cleared or read (the colour texture stays the same object).
    void Release();
    /// Whether the GPU buffers exist (false after Release until the target is used).
    bool IsCreated() const { return fbo_ != 0; }

    /// Clears this target (it need not be active).
    void Clear(bool clearDepth, bool clearColor, const Color& color);
    /// Copies `rect` of this target into `dst` at (dstX, dstY) on the CPU side (the caller then
    /// Applies). Throws ArgumentException when the rectangle leaves either one.
    void ReadPixels(const Rect& rect, Texture& dst, int dstX, int dstY) const;
    /// All pixels, bottom row first, converted to RGBA8.
    std::vector<Color32> ReadPixels32() const;
    /// A new readable texture with a copy of the pixels.
    Shared<Texture> ToTexture() const;
    /// Copies `source`'s colour pixels over this target's, texel for texel, on the GPU; neither need
    /// be active. Throws ArgumentException when their sizes or formats differ.
    void CopyColorFrom(const RenderTarget& source);
    bool SavePNG(const std::string& path) const;

    /// Draws `source` over the whole of `dest` (null: the active screen) through `material`'s
    /// pass (null: a plain copy). The source is bound as `_MainTex`.
    static void Blit(const Shared<Texture>& source, const Shared<RenderTarget>& dest, Material* material = nullptr,
                     int pass = 0);

    // The renderer's side.
    unsigned framebuffer();

  private:
    void CreateGpu();
    /// Makes the buffers again after Release.
    void EnsureGpu();
    int width_, height_, depthBits_;
    TextureFormat format_;
    Shared<Texture> texture_;
    unsigned fbo_ = 0, depth_ = 0, color_ = 0;
    friend class RenderTargetPool;
    int unusedFrames_ = 0;
};
