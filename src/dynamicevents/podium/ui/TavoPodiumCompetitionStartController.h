#pragma once
#include "dynamicevents/ui/TavoDynamicEventStartControllerBase.h"
#include "dynamicevents/ui/TavoDynamicEventStartElementBase.h"

/// One layout of the podium's start popup; the framework's element as it stands.
class TavoPodiumCompetitionStartElement : public TavoDynamicEventStartElementBase {
    CORVANE_OBJECT(TavoPodiumCompetitionStartElement, TavoDynamicEventStartElementBase)
};

/// The podium's start popup.
class TavoPodiumCompetitionStartController
    : public TavoDynamicEventStartControllerBase<TavoPodiumCompetitionStartElement> {
    CORVANE_OBJECT(TavoPodiumCompetitionStartController, Behaviour)
};
