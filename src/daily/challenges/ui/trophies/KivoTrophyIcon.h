#pragma once
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "ui/widgets/banks/KivoHotSwapBanks.h"

class ClipPlayer;
class KivoTrophyMonthView;
class Label;
class Node;

/// One trophy stage of the month meter: its picture, the crowns it needs and its earned clip.
class KivoTrophyIcon : public Behaviour {
    CORVANE_OBJECT(KivoTrophyIcon, Behaviour)
  public:
    KivoDailyChallengeTrophyType trophyType = KivoDailyChallengeTrophyType::None;
    Ref<KivoTrophyMonthView> trophyView;
    Ref<Node> decorativeEffects;
    Ref<Label> crownRequirementLabel;
    Ref<ClipPlayer> stateTransitionAnimation;

    /// The wreath shows only on a decorated icon.
    void SetState(int monthId, bool isDecorated, bool disabled);
    void SetCrownRequirement(int crownRequirement);
    void PlayEarnedAnimation();
};
