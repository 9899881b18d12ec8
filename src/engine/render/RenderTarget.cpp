/*
 * Manages offscreen framebuffers: it makes them, binds one as the active target, clears, reads
 * back and copies them, and pools temporary ones. A target's GL objects can come and go during its
 * life: the constructor makes them, Release drops them, and EnsureGpu makes them again when the
 * target is next bound, cleared, read or copied. The colour texture may be held by others, so its
 * GL name is kept in step with the target's through all of this. g_active says where drawing goes;
 * Clear, ReadPixels and CopyColorFrom put back the framebuffer binding they found.
 */
#include "engine/render/RenderTarget.h"

#include <GLES3/gl3.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"
#include "engine/render/GpuProgram.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace {
// Holding a reference keeps the active target alive while it is drawn into. Null means the screen.
Shared<RenderTarget> g_active;

// The pool's own reference keeps a target alive after its borrower lets go, until TrimPool or a
// static reset drops it.
struct PoolEntry {
    Shared<RenderTarget> target;
    FilterMode filter;
    bool inUse;
};
std::vector<PoolEntry>& Pool() {
    static std::vector<PoolEntry> pool;
    return pool;
}
StaticReset::Registration reset{[] {
    g_active.reset();
    Pool().clear();
}};

// R8 and Alpha8 share one storage, a single red channel; ReadPixels moves red into alpha for
// Alpha8.
GLenum InternalOf(TextureFormat f) {
    switch (f) {
        case TextureFormat::RGBA32:
            return GL_RGBA8;
        case TextureFormat::RGB24:
            return GL_RGB8;
        case TextureFormat::R8:
        case TextureFormat::Alpha8:
            return GL_R8;
        case TextureFormat::RG16:
            return GL_RG8;
        case TextureFormat::RGBAHalf:
            return GL_RGBA16F;
        case TextureFormat::RGHalf:
            return GL_RG16F;
    }
    return GL_RGBA8;
}

// The colour and depth storage a target holds on the GPU.
size_t StorageBytesOf(int width, int height, int depthBits, TextureFormat format) {
    // Depth counts as 4 bytes a pixel at either precision, so a 256 x 256 target adds 262144 bytes
    // for it.
    const size_t pixels = size_t(width) * size_t(height);
    return pixels * Texture::BytesPerPixel(format) + (depthBits ? pixels * 4 : 0);
}
}  // namespace

RenderTarget::RenderTarget(int width, int height, int depthBits, TextureFormat format)
    : width_(width), height_(height), depthBits_(depthBits), format_(format) {
    if (width < 1 || height < 1 || width > Texture::maxSize() || height > Texture::maxSize())
        throw ArgumentException("Render target size " + std::to_string(width) + "x" + std::to_string(height) +
                                " is out of range");
    if (depthBits != 0 && depthBits != 16 && depthBits != 24)
        throw ArgumentException("Render target depth must be 0, 16 or 24 bits");
    // Making a target without a context throws, while EnsureGpu later just returns and leaves the
    // target without buffers.
    if (!Graphics::hasContext()) throw InvalidOperationException("Render targets need a GL context");
    CreateGpu();
}

RenderTarget::~RenderTarget() {
    // Materials may still hold the colour texture: it must not name a deleted GL texture.
    if (texture_) texture_->gl_ = 0;
    if (Graphics::hasContext()) {
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
        if (color_) glDeleteTextures(1, &color_);
        // After Release fbo_ is 0 and the storage was already reported there, so it is not
        // reported twice.
        if (fbo_) GpuProgram::LetGoOfDeletedStorage(StorageBytesOf(width_, height_, depthBits_, format_));
    }
}

// Drops the GL objects and their contents but keeps the target and its texture object, so holders
// of either stay valid and EnsureGpu can fill them in again.
void RenderTarget::Release() {
    // The target being drawn into keeps its buffers.
    if (!fbo_ || g_active.get() == this) return;
    if (Graphics::hasContext()) {
        glDeleteFramebuffers(1, &fbo_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
        glDeleteTextures(1, &color_);
        GpuProgram::LetGoOfDeletedStorage(StorageBytesOf(width_, height_, depthBits_, format_));
    }
    // A zero fbo_ is what tells EnsureGpu to build everything again.
    fbo_ = depth_ = color_ = 0;
    if (texture_) texture_->gl_ = 0;
    Graphics::SetDirty();
}

void RenderTarget::EnsureGpu() {
    if (fbo_ || !Graphics::hasContext()) return;
    // CreateGpu overwrites texture_ with a new wrapper, so the old object is held here and then
    // put back with the new GL name.
    Shared<Texture> keep = texture_;
    CreateGpu();
    if (keep) {
        // Whoever shows the colour texture keeps showing it.
        keep->gl_ = color_;
        // Filter and wrap settings belong to the GL texture, and the new one starts with GL's
        // defaults.
        keep->samplerDirty_ = true;
        texture_ = keep;
    }
    // New storage has undefined contents. Clear calls EnsureGpu only while fbo_ is 0, so the two
    // do not recurse.
    Clear(true, true, Color::clear());
}

void RenderTarget::CreateGpu() {
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexStorage2D(GL_TEXTURE_2D, 1, InternalOf(format_), width_, height_);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    if (depthBits_) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        // 24-bit depth comes packed with 8 bits of stencil and 16-bit has none, so the attachment
        // point below and the bits in Clear follow the same choice.
        glRenderbufferStorage(GL_RENDERBUFFER, depthBits_ == 24 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT16, width_,
                              height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, depthBits_ == 24 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, depth_);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // The status is read while the new framebuffer is still bound, and the binding is changed back
    // before the throw, so a refused format does not stay bound.
    glBindFramebuffer(GL_FRAMEBUFFER, g_active ? g_active->fbo_ : 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        throw InvalidOperationException("The device cannot render into this target format");
    texture_ = Texture::WrapRenderTarget(color_, width_, height_, format_);
    texture_->name = "RenderTarget";
    // The wrapped texture must not outlive the GL texture it names: the target keeps both.
}

Shared<RenderTarget> RenderTarget::Create(int width, int height, int depthBits, TextureFormat format) {
    return MakeShared<RenderTarget>(width, height, depthBits, format);
}

// Finds out by building a 1 x 1 colour-only target and remembers the answer for each format. The
// false given without a context is not remembered, so the question can be asked again once there
// is one.
bool RenderTarget::SupportsFormat(TextureFormat format) {
    if (!Graphics::hasContext()) return false;
    static std::unordered_map<int, bool> known;
    auto it = known.find(int(format));
    if (it != known.end()) return it->second;
    bool ok = true;
    try {
        RenderTarget probe(1, 1, 0, format);
    } catch (const std::exception&) {
        ok = false;
    }
    known[int(format)] = ok;
    return ok;
}

// Hands out a free pooled target only on an exact match of size, depth and format; otherwise the
// pool grows by one. A reused target is not cleared here, so the caller must expect old contents.
Shared<RenderTarget> RenderTarget::GetTemporary(int width, int height, int depthBits, TextureFormat format,
                                                FilterMode filter) {
    for (auto& e : Pool()) {
        auto& t = *e.target;
        if (!e.inUse && t.width_ == width && t.height_ == height && t.depthBits_ == depthBits && t.format_ == format) {
            e.inUse = true;
            t.unusedFrames_ = 0;
            t.texture_->setFilterMode(filter);
            return e.target;
        }
    }
    auto t = Create(width, height, depthBits, format);
    t->texture_->setFilterMode(filter);
    Pool().push_back({t, filter, true});
    return t;
}

// Only marks the entry free. A target that is not in the pool is ignored, and releasing twice
// changes nothing.
void RenderTarget::ReleaseTemporary(const Shared<RenderTarget>& target) {
    for (auto& e : Pool())
        if (e.target == target) e.inUse = false;
}

void RenderTarget::TrimPool() {
    auto& pool = Pool();
    for (auto& e : pool)
        if (!e.inUse) ++e.target->unusedFrames_;
    // A target whose count starts at 0 survives 15 calls unused and goes on the 16th. Borrowed
    // ones neither age nor go.
    std::erase_if(pool, [](const PoolEntry& e) { return !e.inUse && e.target->unusedFrames_ > 15; });
}

const Shared<RenderTarget>& RenderTarget::active() { return g_active; }

void RenderTarget::SetActive(Shared<RenderTarget> target) {
    // The choice is stored before the context check, so active() reports it even when nothing can
    // be bound.
    g_active = std::move(target);
    if (!Graphics::hasContext()) return;
    // This comes before the bind below, because making the buffers changes the framebuffer binding
    // and the viewport.
    if (g_active) g_active->EnsureGpu();
    if (g_active) {
        glBindFramebuffer(GL_FRAMEBUFFER, g_active->fbo_);
        glViewport(0, 0, g_active->width_, g_active->height_);
    } else {
        const auto& screen = Graphics::screenTarget();
        glBindFramebuffer(GL_FRAMEBUFFER, screen ? screen->fbo_ : 0);
        if (screen) glViewport(0, 0, screen->width_, screen->height_);
    }
}

unsigned RenderTarget::framebuffer() {
    EnsureGpu();
    return fbo_;
}

void RenderTarget::Clear(bool clearDepth, bool clearColor, const Color& color) {
    if (!fbo_) {
        // EnsureGpu clears the new buffers to transparent; the clear asked for still follows.
        EnsureGpu();  // made empty
        if (!fbo_) return;
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
    // glClear obeys the scissor and the colour, depth and stencil masks, so each is opened first,
    // or state left by earlier drawing would keep parts of the old contents.
    glDisable(GL_SCISSOR_TEST);
    GLbitfield bits = 0;
    if (clearColor) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(color.r, color.g, color.b, color.a);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (clearDepth && depthBits_) {
        glDepthMask(GL_TRUE);
        glClearDepthf(1.0f);
        glStencilMask(0xFF);
        glClearStencil(0);
        // Asking for a depth clear also resets the stencil to 0 on a 24-bit target, and does
        // nothing on a target without depth.
        bits |= GL_DEPTH_BUFFER_BIT | (depthBits_ == 24 ? GL_STENCIL_BUFFER_BIT : 0);
    }
    if (bits) glClear(bits);
    GpuProgram::InvalidateState();
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    Graphics::SetDirty();
}

void RenderTarget::ReadPixels(const Rect& rect, Texture& dst, int dstX, int dstY) const {
    int x = Mathf::RoundToInt(rect.x), y = Mathf::RoundToInt(rect.y);
    int w = Mathf::RoundToInt(rect.width), h = Mathf::RoundToInt(rect.height);
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width_ || y + h > height_)
        throw ArgumentException("ReadPixels rectangle lies outside the render target");
    if (dstX < 0 || dstY < 0 || dstX + w > dst.width() || dstY + h > dst.height())
        throw ArgumentException("ReadPixels rectangle lies outside the texture");
    // The range checks come first, so an empty rectangle outside either side still throws.
    if (w == 0 || h == 0) return;
    // A released target is made again and cleared, so it reads as transparent rather than failing.
    const_cast<RenderTarget*>(this)->EnsureGpu();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Whole rows of RGBA into an RGBA copy are read in place: a packed atlas is megabytes.
    if (format_ == TextureFormat::RGBA32 && dst.format() == TextureFormat::RGBA32 && dstX == 0 && w == dst.width() &&
        dst.isReadable() && (dst.RestorePixels(true), dst.pixels_.size() == size_t(w) * size_t(dst.height()) * 4)) {
        // RestorePixels runs in the condition before the size is compared, as the comparison needs
        // the pixels in memory. The offset skips dstY whole rows: dstY = 2 and w = 4 start at byte
        // 32.
        glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, dst.pixels_.data() + size_t(dstY) * size_t(w) * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        // Writing straight into pixels_ bypasses SetPixels32, so the change is marked by hand.
        dst.dirty_ = true;
        ++dst.version_;
        return;
    }
    std::vector<Color32> px(size_t(w) * size_t(h));
    if (format_ == TextureFormat::RGBA32 || format_ == TextureFormat::RGB24 || format_ == TextureFormat::R8 ||
        format_ == TextureFormat::RG16 || format_ == TextureFormat::Alpha8) {
        // Channels the format lacks come back as 0 and alpha as 255, so R8 gives (r, 0, 0, 255).
        glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    } else {
        // GL reads floating-point framebuffers as floats, not bytes, so the half formats go
        // through a float buffer and lose precision in Color32.
        std::vector<float> f(size_t(w) * size_t(h) * 4);
        glReadPixels(x, y, w, h, GL_RGBA, GL_FLOAT, f.data());
        for (size_t i = 0; i < px.size(); ++i)
            px[i] = Color32(Color(f[i * 4], f[i * 4 + 1], f[i * 4 + 2], f[i * 4 + 3]));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (format_ == TextureFormat::Alpha8)
        for (auto& p : px) p = {255, 255, 255, p.r};
    dst.SetPixels32(dstX, dstY, w, h, px);
}

std::vector<Color32> RenderTarget::ReadPixels32() const {
    auto tmp = Texture::Create(width_, height_);
    ReadPixels(Rect(0, 0, float(width_), float(height_)), *tmp, 0, 0);
    return tmp->GetPixels32();
}

Shared<Texture> RenderTarget::ToTexture() const {
    // The read writes every pixel of it.
    auto tmp = Texture::MadeToBeWrittenWhole(width_, height_, false);
    ReadPixels(Rect(0, 0, float(width_), float(height_)), *tmp, 0, 0);
    return tmp;
}

void RenderTarget::CopyColorFrom(const RenderTarget& source) {
    if (source.width_ != width_ || source.height_ != height_ || source.format_ != format_)
        throw ArgumentException("CopyColorFrom needs a target of the same size and format");
    if (&source == this || !Graphics::hasContext()) return;
    // Both sides must have their buffers before the bindings are saved, since making them rebinds
    // framebuffers.
    const_cast<RenderTarget&>(source).EnsureGpu();
    EnsureGpu();
    GLint read = 0, draw = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    // A blit is clipped by the scissor alone of the fragment tests.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source.fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    // Equal sizes make this a one-to-one copy of colour; depth and stencil stay as they are.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The read and draw bindings can differ, so each is put back by itself.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(draw));
    if (scissor) glEnable(GL_SCISSOR_TEST);
    Graphics::SetDirty();
}

bool RenderTarget::SavePNG(const std::string& path) const {
    if (!Graphics::hasContext()) {
        Log::Error("Cannot save " + path + ": no GL context");
        return false;
    }
    return ToTexture()->SavePNG(path);
}

void RenderTarget::Blit(const Shared<Texture>& source, const Shared<RenderTarget>& dest, Material* material, int pass) {
    if (!Graphics::hasContext()) return;
    // This reference keeps the old target alive while dest is active. A null dest draws to the
    // screen.
    Shared<RenderTarget> previous = g_active;
    SetActive(dest);
    // In a 1 x 1 pixel space the unit rectangle below covers the whole destination, whatever its
    // size.
    Graphics::PushPixelMatrix(1, 1, false);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    Graphics::DrawTexture(Rect(0, 0, 1, 1), source, material, pass);
    Graphics::PopMatrix();
    SetActive(previous);
}
