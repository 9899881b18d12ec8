/*
 * Declares a card with one list of nodes per state and two countdown labels, filled by Init and
 * Populate and kept running by DoUpdate.
 */
#pragma once
#include <vector>

#include "cardtable/logic/TavoTimerTextUpdater.h"
#include "dynamicevents/ui/TavoSpecialGoalsEventUICard.h"
#include "engine/base/DateTime.h"
#include "engine/base/Ref.h"

// Forward declarations are enough for types held through Ref or Shared; the timer updater and
// DateTime are held by value and need their headers.
class KivoButton;
class Label;
class Node;
class TavoLeaguesBadge;
class TavoPodiumCompetitionEventInstance;

/// The podium's card on the goals screen's Special tab, drawn for its state.
class TavoDynamicEventPodiumEventUICard : public TavoSpecialGoalsEventUICard {
    CORVANE_OBJECT(TavoDynamicEventPodiumEventUICard, TavoSpecialGoalsEventUICard)
  public:
    Ref<Label> timerLabel;
    Ref<Label> currentProgressLabel;
    std::vector<Ref<Node>> activeStateObjects;
    Ref<KivoButton> button;
    Ref<Label> placementLabel;
    std::vector<Ref<Node>> finishedStateObjects;
    std::vector<Ref<Node>> upcomingStateObjects;
    Ref<Label> upcomingTimerLabel;
    std::vector<Ref<Node>> lockedStateObjects;
    Ref<TavoLeaguesBadge> lockedLeagueBadge;
    Ref<Label> lockedLeagueName;
    TavoServerTimerTextUpdater timerTextUpdater;
    // The base's event instance as Init cast it; it can be null, and the button and Populate both
    // test it.
    Shared<TavoPodiumCompetitionEventInstance> optionalPodiumEventInstance;
    DateTime upcomingStartDate = DateTime::MinValue;

    using TavoSpecialGoalsEventUICard::Init;
    // This override alone would hide the base's other Init overloads; the using-declaration above
    // keeps them callable on the card.
    void Init(Shared<TavoDynamicEventDefinitionBase> definition, TavoIDynamicEventInstance* instance,
              std::string_view state) override;
    void Populate() override;
    void DoUpdate(KivoTimeVals timeVals) override;
};
