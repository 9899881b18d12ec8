#pragma once
#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/views/KivoMultiLayoutElementBase.h"
#include "ui/views/KivoMultiLayoutUI.h"
#include "ui/views/KivoViewInterfaces.h"

class Button;
class CanvasGroup;
class KivoCanvasGroupAlphaTweener;

/// One layout of the garden's info page: a page-sized button that fades in, then closes it.
class KivoRoyalGardenInfoScreenElement : public KivoMultiLayoutElementBase {
    CORVANE_OBJECT(KivoRoyalGardenInfoScreenElement, KivoMultiLayoutElementBase)
  public:
    using Action = Delegate<void()>;
    static constexpr float FADE_DURATION = 0.25f;

    Ref<Button> infoScreen;
    Ref<CanvasGroup> infoCanvasGroup;
    Action onDismiss;

    void ShowRoyalGardenEventInfoScreen(Action callback);
    void OnInfoPressed();

  private:
    void OnFadedIn();
    void OnFadedOut();
    Shared<KivoCanvasGroupAlphaTweener> fade_;
};

/// Kept for layouts that add nothing of their own.
class KivoRoyalGardenInfoScreenElements : public KivoRoyalGardenInfoScreenElement {
    CORVANE_OBJECT(KivoRoyalGardenInfoScreenElements, KivoRoyalGardenInfoScreenElement)
};

/// The garden's info page, shown on the first visit and from the info button.
class KivoRoyalGardenInfoScreenController : public KivoMultiLayoutUI<KivoRoyalGardenInfoScreenElement>,
                                            public KivoIPresentableUIView {
    CORVANE_OBJECT(KivoRoyalGardenInfoScreenController, Behaviour)
  public:
    using Action = Delegate<void()>;
    static constexpr const char* POPUP_NAME_FOR_ANALYTICS = "RoyalGardenFTUE";

    Action onFTUEDismissed;

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void ViewWillBeShown() override;
    void ViewWasShown() override;
    void ViewWillBeDismissed() override {}
    void ViewWasDismissed() override;
    bool HandleBackButtonPressed() override { return false; }
    KivoPresentationParams* GetPresentationParams() override;
    Transform* GetPresentationTarget() override;

    void DismissView();
    void SetDismissCallback(Action callback) { onFTUEDismissed = std::move(callback); }
};
