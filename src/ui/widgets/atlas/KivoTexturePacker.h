#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Shared.h"

class Texture;

/// A rectangle of 32-bit floats, as the packer works with it.
struct KivoRect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr KivoRect() = default;
    constexpr KivoRect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    operator Rect() const { return Rect(x, y, width, height); }
    bool operator==(const KivoRect&) const = default;
};

/// The packed size of the bin and one rectangle per input, in input order, without padding.
struct KivoTexturePackerResults {
    int32_t width = 0;
    int32_t height = 0;
    /// Empty (not just zero-sized) when the pack failed.
    std::vector<KivoRect> packedRects;

    Rect operator[](int i) const;
    void Set(int i, const Rect& r);
    /// Into 0..1 of the bin.
    void NormalizePackedRects();
};

/// A packed atlas written straight into its PNG file, for an atlas that is only saved: its rows,
/// from the top, are laid and deflated one at a time, so that no picture of its size is held.
struct KivoPackedPng {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bytes;  // the file
    bool anyClear = false;       // some pixel's alpha is 0
    bool anyOpaque = false;      // some pixel's alpha is 255
};

/// MaxRects bin packing (maximal free rectangles, no rotation) into bins that double from a
/// start size; atlas building through an off-screen target; and the start-up render check.
class KivoTexturePacker {
  public:
    static constexpr int DEFAULT_PADDING = 1;
    static constexpr int DEFAULT_STARTING_SIZE = 4;

    enum class FreeRectChoiceHeuristic : int {
        RectBestShortSideFit = 0,
        RectBestLongSideFit = 1,
        RectBestAreaFit = 2,
        RectBottomLeftRule = 3,
        RectContactPointRule = 4
    };

    struct Storage {
        KivoRect rect;
        bool paddingX = false;
        bool paddingY = false;
    };

    struct TexturePackerFunctionalityCheckResults {
        bool isFunctionalityAvailable = false;
        int32_t numTries = 0;
        float secondsPassed = 0;
    };
    using OnFunctionalityChecked = Delegate<void(const TexturePackerFunctionalityCheckResults&)>;

    int binWidth = 0;
    int binHeight = 0;
    std::vector<KivoRect> usedRectangles;
    std::vector<KivoRect> freeRectangles;

    KivoTexturePacker(int width, int height);
    void Init(int width, int height);
    /// The placed rectangle, or all zeros when nothing fits.
    KivoRect Insert(int width, int height, FreeRectChoiceHeuristic method);

    static KivoTexturePackerResults PackRectangles(const std::vector<Vector2>& sizes, int startWidth, int startHeight,
                                                   int padding, int maxSize, bool normalize);
    static KivoTexturePackerResults PackRectangles(const std::vector<float>& widths, const std::vector<float>& heights);
    /// Packs the textures and draws them into `atlas`; the results carry normalised rectangles.
    /// A texture whose `clear` flag is set takes its room and is left clear, its pixels unread.
    static KivoTexturePackerResults PackTextures(Texture& atlas, const std::vector<Shared<Texture>>& textures,
                                                 int startWidth, int startHeight, int padding, int maxSize,
                                                 bool makeNoLongerReadable, const std::vector<bool>& clear = {});
    static KivoTexturePackerResults PackTextures(Texture& atlas, const std::vector<Shared<Texture>>& textures,
                                                 bool makeNoLongerReadable);
    /// PackTextures for an atlas that is only saved: the same rectangles, and the file that an
    /// RGBA atlas packed by copying gives with EncodeToPNG(false). Nothing, and nothing packed,
    /// when PackTextures would draw them instead (no GL context, a picture that is not readable
    /// RGBA). A failed pack gives the file of clear 2 x 2 and no rectangles, as the atlas's own
    /// texture is left then.
    static std::optional<KivoPackedPng> PackTexturesIntoPng(const std::vector<Shared<Texture>>& textures,
                                                            int startWidth, int startHeight, int padding, int maxSize,
                                                            KivoTexturePackerResults& results,
                                                            const std::vector<bool>& clear = {});
    /// Renders a known pixel into a target and reads it back, once a frame, up to `numTries`
    /// times, then reports; nothing happens without a callback.
    static void PerformTexturePackerFunctionalityCheck(int numTries, OnFunctionalityChecked onComplete);
    /// One draw and read-back of the check; true when the pixel came back.
    static bool TryRenderSentinel(const Shared<Texture>& sentinel);

  private:
    KivoRect FindPositionForNewNodeBestShortSideFit(int w, int h) const;
    KivoRect FindPositionForNewNodeBestLongSideFit(int w, int h) const;
    KivoRect FindPositionForNewNodeBestAreaFit(int w, int h) const;
    KivoRect FindPositionForNewNodeBottomLeft(int w, int h) const;
    KivoRect FindPositionForNewNodeContactPoint(int w, int h) const;
    int ContactPointScoreNode(int x, int y, int w, int h) const;
    bool SplitFreeNode(KivoRect freeNode, const KivoRect& usedNode);
    void PruneFreeList();
};
ENUM_NAMES(KivoTexturePacker::FreeRectChoiceHeuristic, RectBestShortSideFit, RectBestLongSideFit, RectBestAreaFit,
           RectBottomLeftRule, RectContactPointRule)
