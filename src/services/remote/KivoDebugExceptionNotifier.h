#pragma once
#include "core/app/KivoSingletonBehaviour.h"
#include "util/events/KivoEvent.h"

/// A developer overlay for exceptions. It shows nothing in this build: at creation it takes the
/// singleton slot when that is free and removes its own scene object.
class KivoDebugExceptionNotifier : public KivoSingletonBehaviour<KivoDebugExceptionNotifier> {
    CORVANE_OBJECT(KivoDebugExceptionNotifier, KivoSingletonBehaviour<KivoDebugExceptionNotifier>)
  public:
    static constexpr const char* GAME_OBJECT_NAME = "DebugExceptionNotifier";
    float timeToShow = 5.0f;
    int simultaneousExceptionsToDisplay = 6;
    bool isEnabled = true;
    KivoEvent<> onExceptionClicked;

    static void Instantiate() {}

  protected:
    void OnCreated() override;
};
