#pragma once
#include <cstdint>

#include "cardtable/logic/TavoTimerTextUpdater.h"
#include "core/app/KivoTimeVals.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "util/localization/LocString.h"

class KivoButton;
class Label;
class Node;
class TavoIDynamicEventInstance;

/// A countdown button for the event that its tracker shows.
class TavoDynamicEventWidgetUI : public Behaviour {
    CORVANE_OBJECT(TavoDynamicEventWidgetUI, Behaviour)
  public:
    Ref<Label> timeLeftLabel;
    Ref<KivoButton> button;
    /// Shown while no online access is there.
    Ref<Node> noInternet;
    LocString finishedText;
    TavoServerTimerTextUpdater timerUpdater;
    TavoIDynamicEventInstance* eventInstance = nullptr;
    /// The shown occurrence's serial, which tells it from a later one at the same address.
    uint64_t eventSerial = 0;
    bool markedFinished = false;
    bool markedUnavailable = false;

    virtual void Init(TavoIDynamicEventInstance* instance);
    /// Whether the widget turned to finished in this tick.
    virtual bool DoUpdate(KivoTimeVals timeVals);

  private:
    void MarkFinished();
};
