#pragma once
#include "dynamicevents/ui/TavoDynamicEventWidgetUI.h"

class TavoPodiumCompetitionEventInstance;

/// The playfield widget of the podium, with a dot when something happened in the competition.
class TavoPodiumCompetitionWidgetUI : public TavoDynamicEventWidgetUI {
    CORVANE_OBJECT(TavoPodiumCompetitionWidgetUI, TavoDynamicEventWidgetUI)
  public:
    Ref<Node> notificationIcon;
    TavoPodiumCompetitionEventInstance* podiumEventInstance = nullptr;
    /// Negative until the first refresh, which comes at once.
    float updateTime = -1;
    float maxUpdateTime = 1;

    void Init(TavoIDynamicEventInstance* argEvent) override;
    bool DoUpdate(KivoTimeVals timeVals) override;
};
