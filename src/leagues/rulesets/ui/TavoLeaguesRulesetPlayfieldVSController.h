/*
 * Declares the ruleset banner as a controller over several layouts. An element holds the widgets
 * and presentation data of one layout, and the controller forwards the UI manager's questions to
 * the element now displayed. The dimmer settings are plain fields that the KivoIDimmableView
 * overrides hand out unchanged. The show, dismiss and update hooks are empty because the banner
 * does its work in Init and Populate.
 */
#pragma once
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "engine/scene/Behaviour.h"
#include "ui/views/KivoLayout.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoPresentation.h"

class Image;
class KivoBackgroundDimmer;
class Label;

/// One layout of the ruleset banner over the table: the ruleset's logo and its rule lines.
class TavoLeaguesRulesetPlayfieldVSElement : public Behaviour, public KivoIMultiLayoutElement {
    CORVANE_OBJECT(TavoLeaguesRulesetPlayfieldVSElement, Behaviour)
  public:
    KivoLayout _layoutType;
    // May be empty, in which case the getter below returns null; the controller passes that null
    // on to its caller.
    Ref<Transform> presentationTarget;
    Shared<KivoPresentationParams> presentationParams;
    Ref<Image> rulesetLogo;
    Ref<Label> rulesetText;

    const KivoLayout& layoutType() const override { return _layoutType; }
    Transform* GetPresentationTarget() { return presentationTarget.get(); }
    KivoPresentationParams* GetPresentationParams() { return presentationParams.get(); }
};

/// The banner that tells, over the table, which ruleset the league game is played with.
class TavoLeaguesRulesetPlayfieldVSController : public KivoMultiLayoutUI<TavoLeaguesRulesetPlayfieldVSElement>,
                                                public KivoIPresentableUIView,
                                                public KivoIDimmableView {
    CORVANE_OBJECT(TavoLeaguesRulesetPlayfieldVSController, Behaviour)
  public:
    // Anchored position that Populate gives to the displayed layout's target, before it looks for
    // a ruleset.
    Vector2 startingAnchorPosition;
    Ref<KivoBackgroundDimmer> _dimmer;
    bool onlyDimTabletValue = false;
    // Off by default, which fits the empty ViewDismissedByClickingDimmer below: a dismissal that
    // way would trigger no work here.
    bool clickingDimmerDismissesViewValue = false;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    // Can be called again to show another ruleset: it overwrites logo and text and moves the
    // target back to its starting position.
    void Populate();

    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override {}
    bool HandleBackButtonPressed() override { return true; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}

    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    bool onlyDimTablet() override { return onlyDimTabletValue; }
    bool clickingDimmerDismissesView() override { return clickingDimmerDismissesViewValue; }
    void ViewDismissedByClickingDimmer() override {}
};
