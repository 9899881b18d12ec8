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
#include "goals/progression/KivoGameWonExpResult.h"
#include "ui/views/KivoLayout.h"
#include "util/localization/LocKey.h"

class AnimationClip;
class ClipPlayer;
class Label;
class Node;
class RectTransform;

/// The banner that names the experience earned and the bonuses that raised it; the experience
/// particles leave from its spawn point.
class KivoVictoryExperienceAnimation : public Behaviour {
    CORVANE_OBJECT(KivoVictoryExperienceAnimation, Behaviour)
  public:
    enum class ClipType : int32_t { Standard = 0, BonusLong = 1 };

    Ref<ClipPlayer> _victoryAnimation;
    Ref<Label> headerLabel;
    Ref<Label> headerShadowLabel;
    Ref<Label> headerBackLabel;
    Ref<Node> xpBonusLabelParent;
    std::vector<Ref<Label>> xpBonusLabels;
    Ref<RectTransform> canvasSquare;
    Shared<AnimationClip> standardAnimationClip;
    Shared<AnimationClip> bonusAnimationClip;
    Ref<RectTransform> _particleSpawnPos;

    ClipPlayer* victoryAnimation() const { return _victoryAnimation.get(); }
    RectTransform* particleSpawnPos() const { return _particleSpawnPos.get(); }

    void SetClipType(ClipType type);
    const Shared<AnimationClip>& GetClipForType(ClipType type) const;
    void SetExperienceText(const std::string& text, int maxSize, int minSize);
    void SetExperienceBonusText(const KivoGameWonExpResult* result);
    static std::string GetBonusXPString(const KivoGameWonExpResult& result);
    /// The key of a bonus's line; 0 for a bonus without one.
    static int32_t GetHeaderBonusText(KivoGameWonExpResult::BonusType type);

    virtual void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
        (void)currentLayout;
        (void)supportedLayouts;
    }
    virtual void HandleScreenSizeChanged(const KivoLayout& currentLayout) { (void)currentLayout; }
    virtual void DoUpdate(KivoTimeVals timeVals) { (void)timeVals; }
    virtual void DoFirstUpdate() {}
    virtual bool ShouldDoSpecialFullscreenDim() { return false; }
    /// Lifts the plate off the hands, the score boxes and the seats under it, where there is room; where
    /// seats stand at both its ends whatever its height, it narrows to pass between them.
    void KeepOffTable();

  private:
    /// Draws what the plate holds at `share` of its own size, about the plate's middle.
    void Narrow(float share);

    struct NarrowedPart {
        Ref<RectTransform> rect;
        Vector3 scale;
        Vector2 position;
    };
    std::optional<float> liftedHome_;  // the plate's own height
    std::vector<NarrowedPart> narrowed_;
};
ENUM_NAMES(KivoVictoryExperienceAnimation::ClipType, Standard, BonusLong)
