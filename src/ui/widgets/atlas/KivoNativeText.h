#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cardtable/cards/KivoAtlas.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Shared.h"
#include "ui/widgets/atlas/KivoTexturePacker.h"

class JavaObject;
class Texture;

/// An atlas whose sprites are named by the strings drawn into it.
class KivoNativeTextAtlas : public KivoAtlas {
  public:
    KivoNativeTextAtlas(const std::vector<std::string>& strings, Shared<Texture> texture, const std::vector<float>& x,
                        const std::vector<float>& y, const std::vector<float>& widths,
                        const std::vector<float>& heights);
};

/// Draws strings with the device's own text engine into one bitmap.
class KivoINativeTextRendererLogic {
  public:
    using OnNativeTextRendered =
        Delegate<void(Shared<Texture>, const std::vector<float>* x, const std::vector<float>* y,
                      const std::vector<float>* widths, const std::vector<float>* heights)>;
    virtual ~KivoINativeTextRendererLogic() = default;
    virtual void RenderText(const std::vector<std::string>& strings, float fontSize, float maxWidth,
                            OnNativeTextRendered callback, const Color& color) = 0;
};

/// The plug-in's packer answer: the results, read by the plug-in through named calls.
class KivoTexturePackerResultsAndroidProxy {
  public:
    static constexpr std::string_view CLASS_NAME = "com.quenby.kivonativeandroidutils.KivoTexturePackerResults";
    /// A proxy object the plug-in can call.
    static Shared<JavaObject> Create(KivoTexturePackerResults results);
};

/// The logic of the Android plug-in.
class KivoAndroidTextRendererLogic : public KivoINativeTextRendererLogic {
  public:
    static constexpr std::string_view ANDROID_TEXT_RENDERER_CLASS_NAME =
        "com.quenby.kivonativeandroidutils.KivoTextRenderer";
    void RenderText(const std::vector<std::string>& strings, float fontSize, float maxWidth,
                    OnNativeTextRendered callback, const Color& color) override;
    /// ARGB, each channel times 255 truncated and clamped.
    static int32_t ColorToAndroidInt(const Color& color);
    /// ARGB to the bytes red, green, blue, alpha.
    static Color32 AndroidIntToColor(int32_t argb);
};

/// The callback proxy the plug-in answers through.
class KivoAndroidTextRendererLogicCB {
  public:
    static constexpr std::string_view TEXT_RENDERER_ANDROID_CLASS_NAME =
        "com.quenby.kivonativeandroidutils.KivoTextRendererCB";
    static Shared<JavaObject> Create(KivoINativeTextRendererLogic::OnNativeTextRendered textRenderedCB);
    /// Builds the texture from the plug-in's atlas object and answers (rows flipped bottom-up).
    static void OnNativeTextRendered(JavaObject& atlasObject,
                                     const KivoINativeTextRendererLogic::OnNativeTextRendered& textRenderedCB);
};

/// For a platform without a native renderer: answers at once with nothing.
class KivoUnsupportedTextRenderLogic : public KivoINativeTextRendererLogic {
  public:
    void RenderText(const std::vector<std::string>&, float, float, OnNativeTextRendered callback,
                    const Color&) override;
};

/// One request at a time: strings in, an atlas named by them out, through the callback.
class KivoNativeTextHandler {
  public:
    using OnNativeTextAtlasCreated = Delegate<void(std::shared_ptr<KivoNativeTextAtlas>)>;

    static KivoINativeTextRendererLogic& logic();
    static void RenderTextToAtlas(const std::vector<std::string>& strings, float fontSize, float maxWidth,
                                  OnNativeTextAtlasCreated callback, const Color& color);
    /// Replaces the logic (tests, other platforms).
    static void SetLogic(std::unique_ptr<KivoINativeTextRendererLogic> logic);

  private:
    static void OnNativeTextHasRendered(Shared<Texture> texture, const std::vector<float>* x,
                                        const std::vector<float>* y, const std::vector<float>* widths,
                                        const std::vector<float>* heights);
    static void OnAtlasCreated(std::shared_ptr<KivoNativeTextAtlas> atlas);
};
