#pragma once
#include <functional>

#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

class Button;
class EventTrigger;
class Image;
class KivoBadge;
class KivoDailyChallengesArchives;
class KivoTrophyIcon;
class Label;
class Slider;

/// A month's crowns over its days, the bar they fill and the bronze, silver and gold stages;
/// a tap opens the trophy room, whose button wears a badge from the first trophy until it is seen.
class KivoTrophyMeterView : public Behaviour {
    CORVANE_OBJECT(KivoTrophyMeterView, Behaviour)
  public:
    static constexpr float SLIDER_ANIMATION_DURATION = 0.7f;
    static constexpr float SLIDER_ANIMATION_DELAY = 0.0f;

    Ref<Label> crownCountLabel;
    Ref<Slider> progressBar;
    Ref<EventTrigger> clickableArea;
    Ref<Button> trophyRoomButton;
    Ref<Image> crownIcon;
    Ref<KivoTrophyIcon> bronzeTrophyIcon;
    Ref<KivoTrophyIcon> silverTrophyIcon;
    Ref<KivoTrophyIcon> goldTrophyIcon;
    bool disableLockedTrophies = false;
    Ref<KivoBadge> buttonBadge;
    bool enableBadgeText = true;

    /// The archives stay the caller's; those of the daily-challenge manager are let go with it.
    void Init(KivoDailyChallengesArchives& argDailyChallengeArchives);
    KivoDailyChallengesArchives* dailyChallengeArchives() const;

    /// `progressModifier` is added to the month's crowns: -1 shows the month before its last crown.
    void SetStateImmediate(const DateTime& month, int progressModifier);
    void AnimateState(const DateTime& month, int progressModifier, Delegate<void()> onAnimationComplete);
    void UpdateCounterLabel(const DateTime& month, int progressModifier);
    void UpdateCrownCountLabel(int currentCrowns, int maxCrowns);
    void UpdateTrophyIcons(const DateTime& month, int progressModifier, bool animated);
    /// Bronze, silver, gold.
    void ForEachTrophyIcon(const std::function<void(KivoTrophyIcon&)>& actionToPerform);
    void UpdateTrophyIconForMonth(KivoTrophyIcon& icon, const DateTime& month, int progressModifier, bool animated);
    void UpdateButtonBadge();
    void SetInteractionCallback(Delegate<void()> callback);
    Vector3 GetParticleEffectTargetPosition() const;
    void PlayTrophyEarnedSFX();

  private:
    int CurrentCrowns(const DateTime& month, int progressModifier) const;
    void FinishAnimateState(const DateTime& month, int progressModifier, const Delegate<void()>& onAnimationComplete);

    KivoDailyChallengesArchives* archives_ = nullptr;
    Ref<Object> archivesOwner_;
    bool archivesOwned_ = false;
};
