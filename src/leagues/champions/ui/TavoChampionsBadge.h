#pragma once
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

class Animator;
class Label;
class RectTransform;

/// The badge of a champions tier, drawn in place of the gem badge: the tier's numeral and, from the
/// second series on, a ribbon naming the series.
class TavoChampionsBadge : public Behaviour {
    CORVANE_OBJECT(TavoChampionsBadge, Behaviour)
  public:
    /// Without the ribbon the badge sinks by this share of the ribbon's height, to stay centred.
    static constexpr float BADGE_NO_RIBBON_POSITION_OFFSET = 0.4f;

    Ref<Label> championTierNumberLabel;
    Ref<RectTransform> seriesRibbon;
    Ref<Label> seriesLabel;
    Ref<Animator> animator;
    Ref<RectTransform> rootRectTransform;

    void SetChampionTier(const std::string& tierNumeral, int seriesNumber, bool shouldShowRibbon);
    /// Plays the animator's "Enter" state.
    void PlayShowAnimation();
};
