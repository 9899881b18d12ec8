#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/app/KivoTimeVals.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoLayout.h"

class AnimationClip;
class ClipPlayer;
class Label;
class Material;
class Node;
class RectTransform;

/// The big title card over the table at the end of a round or game: a header and a sub-header in
/// golden or blue lettering with back and shadow copies, over a shine, particles, a vignette and
/// stars. Its clip is its whole timing; the end-of-game sequences drive it.
class KivoVictoryAnimation : public Behaviour {
    CORVANE_OBJECT(KivoVictoryAnimation, Behaviour)
  public:
    enum class VictoryColor : int32_t { Golden = 0, Blue = 1 };

    Shared<AnimationClip> _victoryAnimationClip;
    Ref<ClipPlayer> _victoryAnimation;
    Ref<ClipPlayer> _iconAnimation;
    Shared<Material> goldenMaterial;
    Shared<Material> goldenBackMaterial;
    Shared<Material> blueMaterial;
    Shared<Material> blueBackMaterial;
    Ref<Label> headerLabel;
    Ref<Label> headerShadowLabel;
    Ref<Label> headerBackLabel;
    Ref<Label> subheaderLabel;
    Ref<Label> subheaderShadowLabel;
    Ref<Label> subheaderBackLabel;
    Ref<RectTransform> canvasSquare;
    Ref<Node> particleParent;
    Ref<Node> shineCircle;
    Ref<Node> vignette;
    std::vector<Ref<RectTransform>> quadStars;

    const Shared<AnimationClip>& victoryAnimationClip() const { return _victoryAnimationClip; }
    ClipPlayer* victoryAnimation() const { return _victoryAnimation.get(); }
    ClipPlayer* iconAnimation() const { return _iconAnimation.get(); }

    void SetHeaderText(const std::string& text, VictoryColor color, int maxSize, int minSize);
    void SetSubheaderText(const std::string& text, VictoryColor color, int maxSize, int minSize);

    virtual void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
        (void)currentLayout;
        (void)supportedLayouts;
    }
    virtual void ShowForFullAnimations();
    virtual void ShowForReducedAnimations();
    virtual void HandleScreenSizeChanged(const KivoLayout& currentLayout) { (void)currentLayout; }
    virtual void DoUpdate(KivoTimeVals timeVals) { (void)timeVals; }
    virtual void DoFirstUpdate() {}
    virtual bool ShouldDoSpecialFullscreenDim() { return false; }
    /// Lifts the banner off the hands, the score boxes and the seats under its ribbon, where there is room;
    /// where seats stand at both ends of the ribbon whatever its height, the ribbon narrows to pass between them.
    void KeepOffTable();
    /// How much of its width a ribbon at `ribbon` (world space) keeps so that it passes between the boxes
    /// beside its middle that it would cover; 1 where it covers none. Never below `least`.
    static float ShareBetween(const Rect& ribbon, const std::vector<Rect>& boxes, float least);

  protected:
    /// What rises with the ribbon: the banner's content, by default.
    virtual RectTransform* LiftedPart() { return canvasSquare.get(); }
    void SetLabels(Label* main, Label* shadow, Label* back, const std::string& text, VictoryColor color, int maxSize,
                   int minSize);

  private:
    /// Draws the ribbon, its texts and its stars at `share` of their own size, about the banner's middle.
    void Narrow(float share);

    struct NarrowedPart {
        Ref<RectTransform> rect;
        Vector3 scale;
        Vector2 position;
        Vector2 size;
        bool sized = false;  // the ribbon narrows by its size, the rest by their scale
    };
    std::optional<float> liftedHome_;  // the lifted part's own height
    std::vector<NarrowedPart> narrowed_;
};
ENUM_NAMES(KivoVictoryAnimation::VictoryColor, Golden, Blue)

/// The short banner that plays the experience award on the bar at the same time. Markers give its
/// top edge per device and orientation.
class KivoQuickVictoryAnimation : public KivoVictoryAnimation {
    CORVANE_OBJECT(KivoQuickVictoryAnimation, KivoVictoryAnimation)
  public:
    Ref<RectTransform> particleSpawnPos;
    Ref<RectTransform> phonePortraitPosition;
    Ref<RectTransform> phoneLandscapePosition;
    Ref<RectTransform> tabletPortraitPosition;
    Ref<RectTransform> tabletLandscapePosition;
    Ref<RectTransform> headerRootRectTransform;
    float outroTimerDuration = 3.5f;
    bool updatedOffsetYMaxForSafeArea = false;
    bool storedOriginalOffset = false;
    float originalElementsOffsetYMax = 0;
    bool storedOriginalSquareYMax = false;
    float originalSquareYMax = 0;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void HandleScreenSizeChanged(const KivoLayout& currentLayout) override;
    void SetHeaderActive(bool active);

  private:
    void UpdateSizesForSafeArea();
};
