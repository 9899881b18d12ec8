/*
 * Declares the garden's block for the modular results screen, which drives it through Init and the
 * container hooks. DoUpdate is empty, so the time label does not tick by itself: it changes on
 * Init or when UpdateEventTimeText is called.
 */
#pragma once
#include <string>

#include "engine/base/DateTime.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "ui/results/KivoResultsController.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoViewInterfaces.h"

class Button;
class Label;

/// The garden's block on the results screen: cans in hand, time left and a button to the garden.
class KivoRoyalGardenResultsScreenElement : public Behaviour,
                                            public KivoIMultiLayoutElement,
                                            public KivoResultsController::IModularContent {
    CORVANE_OBJECT(KivoRoyalGardenResultsScreenElement, Behaviour)
  public:
    KivoLayout _layoutType;
    Ref<Label> wateringCanCounterLabel;
    Ref<Label> eventTimeRemainingLabel;
    Ref<Label> buttonCtaLabel;
    Ref<Button> royalGardenButton;

    const KivoLayout& layoutType() const override { return _layoutType; }
    void Init(KivoResultsController& controller) override;
    // The container hooks do nothing, because Init does all the set-up.
    void ContainerWasShown(KivoResultsController&) override {}
    void ContainerWillBeDismissed(KivoResultsController&) override {}
    void ContainerWasDismissed(KivoResultsController&) override {}
    void DoUpdate(KivoTimeVals) override {}

    void UpdateEventTimeText();
    /// The label for that much time left.
    static std::string FormatTimeRemaining(TimeSpan remaining);

  private:
    void OnRoyalGardenButtonPressed();
    // Set once the button has its listener, so that repeated Init calls add no second one.
    bool listenerAdded_ = false;
};
