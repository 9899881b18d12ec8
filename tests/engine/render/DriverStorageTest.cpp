#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "RenderTestHost.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Texture.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_HOLDS_FREED_MEMORY 1  // the sanitizer keeps freed blocks for a while
#endif
#endif

namespace {
// The process's resident memory in kB.
long ResidentKb() {
    std::ifstream f("/proc/self/status");
    for (std::string line; std::getline(f, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Larger than the allocator's largest threshold for mapping a block of its own, so that storage
// the driver frees goes back to the system at once.
constexpr int kSide = 3072;
constexpr long kStorageKb = long(kSide) * kSide * 4 / 1024;

// Draws `t` into a small target, as a frame would, so that the driver's last draw names it.
void DrawOnce(const Shared<Texture>& t) {
    auto rt = RenderTarget::Create(4, 4);
    RenderTarget::SetActive(rt);
    Graphics::PushPixelMatrix(4, 4, false);
    Graphics::DrawTexture(Rect(0, 0, 4, 4), t);
    Graphics::PopMatrix();
    rt->ReadPixels32();
    RenderTarget::SetActive(nullptr);
}
}  // namespace

using DriverStorage = RenderTest;

// A software driver holds what the last draw named; a large texture or target that goes must
// not stay held beside the next one made.
TEST_F(DriverStorage, LargeStorageGoesWhenItsOwnerDoes) {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer || !std::strstr(renderer, "llvmpipe")) GTEST_SKIP() << "the driver's memory is not the process's";
#ifdef CORVANE_HOLDS_FREED_MEMORY
    GTEST_SKIP() << "freed memory is held by the sanitizer";
#endif
    if (Texture::maxSize() < kSide) GTEST_SKIP() << "no texture of " << kSide << " pixels";

    struct Case {
        const char* name;
        std::function<void(std::function<void()>&)> make;  // makes one and sets how it goes
    };
    const Case cases[] = {
        {"a texture freed",
         [](std::function<void()>& letGo) {
             auto t = Texture::CreateOnGpu(kSide, kSide);
             DrawOnce(t);
             letGo = [t]() mutable { t.reset(); };
         }},
        {"a texture made small",
         [](std::function<void()>& letGo) {
             auto t = Texture::CreateOnGpu(kSide, kSide);
             DrawOnce(t);
             letGo = [t] {
                 t->Reinitialize(1, 1, TextureFormat::RGBA32, false);
                 t->Bind();
             };
         }},
        {"a target freed",
         [](std::function<void()>& letGo) {
             auto rt = RenderTarget::Create(kSide, kSide);
             RenderTarget::SetActive(rt);
             Graphics::Clear(true, true, Color(0, 0, 1, 1));
             rt->ReadPixels32();
             RenderTarget::SetActive(nullptr);
             letGo = [rt]() mutable { rt.reset(); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::function<void()> letGo;
        c.make(letGo);
        const long held = ResidentKb();
        letGo();
        letGo = {};
        // The driver's threads let go of a finished frame's storage a moment after it ends.
        const long wanted = held - kStorageKb * 9 / 10;
        for (int i = 0; i < 100 && ResidentKb() >= wanted; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_LT(ResidentKb(), wanted);
    }

    // What is drawn next is drawn as before.
    auto red = Texture::Create(1, 1);
    red->SetPixel(0, 0, Color32(255, 0, 0, 255));
    red->Apply();
    auto rt = RenderTarget::Create(2, 2);
    RenderTarget::SetActive(rt);
    Graphics::Clear(true, true, Color(0, 0, 0, 0));
    Graphics::PushPixelMatrix(2, 2, false);
    Graphics::DrawTexture(Rect(0, 0, 2, 2), red);
    Graphics::PopMatrix();
    RenderTarget::SetActive(nullptr);
    EXPECT_EQ(rt->ReadPixels32()[3], Color32(255, 0, 0, 255));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
