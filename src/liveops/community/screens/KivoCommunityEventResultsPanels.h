/*
 * Declares the two sections a community event adds to the results screen, both driven by the
 * results controller through its modular content callbacks. Each is also a multi-layout element,
 * so it reports the layout it was built for. The header works on show and dismissal, while the
 * details section does its work in Init and on updates; the callbacks a section does not need are
 * empty overrides.
 */
#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "liveops/community/screens/KivoTimedEventCountdownTimer.h"
#include "ui/results/KivoResultsController.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoViewInterfaces.h"

class KivoCommunityEventData;
class KivoCommunityEventRankingView;
class KivoCommunityEventRewardGroupView;

/// The results screen's header while a community event is played: the tiers and their rewards.
class KivoCommunityEventResultsScreenHeaderComponentView : public Behaviour,
                                                           public KivoResultsController::IModularContent,
                                                           public KivoIMultiLayoutElement {
    CORVANE_OBJECT(KivoCommunityEventResultsScreenHeaderComponentView, Behaviour)
  public:
    // Set through reflection and handed out by reference from layoutType(), so it has to stay a
    // member and not become a temporary.
    KivoLayout _layoutType;
    // May be unset; the header checks it before each use.
    Ref<KivoCommunityEventRewardGroupView> rewardView;

    const KivoLayout& layoutType() const override { return _layoutType; }
    void Init(KivoResultsController& controller) override;
    void ContainerWasShown(KivoResultsController& controller) override;
    void ContainerWillBeDismissed(KivoResultsController&) override {}
    void ContainerWasDismissed(KivoResultsController& controller) override;
    // Empty because the reward group runs its completion animations on a timer of its own.
    void DoUpdate(KivoTimeVals) override {}
};

/// The results screen's lines before its statistics: the time left and the user's ranking.
class KivoCommunityEventResultsScreenDetailsComponentView : public Behaviour,
                                                            public KivoResultsController::IModularContent,
                                                            public KivoIMultiLayoutElement {
    CORVANE_OBJECT(KivoCommunityEventResultsScreenDetailsComponentView, Behaviour)
  public:
    // Passed to the localisation lookup as a key when Init builds the countdown's label.
    static constexpr int32_t TIME_LEFT_TEXT = static_cast<int32_t>(0x26e4853cu);

    KivoLayout _layoutType;
    KivoTimedEventCountdownTimer countdownTimer;
    Ref<KivoCommunityEventRankingView> rankingView;
    // Taken once in Init and not looked up again, so the section stays with the event it opened
    // with even if the manager's active event changes later. Empty when there was none.
    Shared<KivoCommunityEventData> eventData;

    const KivoLayout& layoutType() const override { return _layoutType; }
    void Init(KivoResultsController& controller) override;
    void ContainerWasShown(KivoResultsController&) override {}
    void ContainerWillBeDismissed(KivoResultsController&) override {}
    void ContainerWasDismissed(KivoResultsController&) override {}
    // Only the countdown is updated here; the ranking keeps the values it had at Init.
    void DoUpdate(KivoTimeVals timeVals) override { countdownTimer.DoUpdate(timeVals); }
};
