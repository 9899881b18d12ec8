#pragma once
#include <functional>

#include "dynamicevents/ui/TavoDynamicEventStartControllerBase.h"
#include "dynamicevents/ui/TavoDynamicEventStartElementBase.h"

/// One layout of the announcement of a new daily tournament.
class TavoTimedTourneyAnnouncementElement : public TavoDynamicEventStartElementBase {
    CORVANE_OBJECT(TavoTimedTourneyAnnouncementElement, TavoDynamicEventStartElementBase)
  public:
    Ref<Label> headerLabel;
    Ref<Label> descriptionLabel;

    void Populate(TavoIDynamicEventInstance* eventInstance, std::function<void()> onTryLater,
                  std::function<void()> onLetsGo, bool useTryLaterOption) override;
    /// The try-later button shows only with the option; neither button replaces earlier listeners.
    void PopulateButtons(std::function<void()> onTryLater, std::function<void()> onLetsGo,
                         bool useTryLaterOption) override;
};

/// The popup that announces a new daily tournament.
class TavoTimedTourneyAnnouncementController
    : public TavoDynamicEventStartControllerBase<TavoTimedTourneyAnnouncementElement> {
    CORVANE_OBJECT(TavoTimedTourneyAnnouncementController, Behaviour)
};
