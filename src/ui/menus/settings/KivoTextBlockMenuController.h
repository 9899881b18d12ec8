/*
 * Declares a text menu as two cooperating types: a layout that holds the widgets, and a controller
 * that represents its layouts to the view system. Both carry a Done callback: the layout's leads
 * to the controller, the controller's to the owner of the menu. The owner hands the text and its
 * own callback to the controller and need not touch a layout.
 */
#pragma once
#include <functional>
#include <string_view>

#include "engine/base/Ref.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class Label;
class KivoBackgroundDimmer;
class KivoTMPButton;

/// One layout of the text-block menu.
class KivoTextBlockMenuElements : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoTextBlockMenuElements, KivoMultiLayoutElementBase)
  public:
    using Action = std::function<void()>;

    Ref<KivoTMPButton> doneButton;
    Ref<Label> titleLabel;
    Ref<Label> descriptionLabel;
    // Filled in by the controller's Init; while it is empty, a press of the button goes no further
    // than the layout.
    Action onDoneButtonPressed;

    void SetOnDoneButtonPressed(Action action) { onDoneButtonPressed = std::move(action); }
    void OnDoneButtonPressed();

  protected:
    void OnCreated() override;
};

/// A dimmed menu of the settings family with a title, a block of text and Done.
class KivoTextBlockMenuController : public KivoMultiLayoutUI<KivoTextBlockMenuElements>,
                                    public KivoIPresentableUIView,
                                    public KivoIDimmableView,
                                    public KivoIFullScreenCover {
    CORVANE_OBJECT(KivoTextBlockMenuController, Behaviour)
  public:
    // Both bases ask for the per-frame hooks; this view has none of its own.
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    using Action = std::function<void()>;

    Ref<KivoBackgroundDimmer> _dimmer;
    Action onDoneButtonPressed;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    KivoBackgroundDimmer* dimmer() override { return _dimmer.get(); }
    // Goes with clickingDimmerDismissesView, which likewise says yes on a tablet and no elsewhere.
    bool onlyDimTablet() override { return true; }
    bool clickingDimmerDismissesView() override;
    // A click on the dimmer takes the full Done path, so the owner's callback runs for it too.
    void ViewDismissedByClickingDimmer() override { OnDoneButtonPressed(); }
    void ViewWillBeShown() override {}
    void ViewWasShown() override {}
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override;
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;
    bool IsCovering() override;

    void PopulateText(std::string_view argTitle, std::string_view argDescription);
    void OnDoneButtonPressed();
    // There is one slot, not a list: a second call replaces the first callback.
    void SetOnDoneButtonPressed(Action argOnDoneButtonPressed) {
        onDoneButtonPressed = std::move(argOnDoneButtonPressed);
    }
};
