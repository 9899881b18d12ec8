#pragma once
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "ui/views/paged/KivoPaginatedPopup.h"

class Image;
class KivoImageFlasher;
class KivoTimerBase;
class KivoUIGraphicColorTweener;

/// A help layout: may keep its close button disabled until the last page was seen, and then
/// flashes the button to press next after a while without navigation.
class KivoFTUEHelpElements : public KivoPaginatedPopupElements {
    CORVANE_OBJECT(KivoFTUEHelpElements, KivoPaginatedPopupElements)
  public:
    static constexpr float FLASH_COUNTDOWN_DURATION = 4.0f;

    bool keepOpenUntilEnd = false;
    bool reachedFinalPage = false;
    Shared<KivoTimerBase> flashCountdownTimer;
    Ref<KivoImageFlasher> nextButtonFlasher;
    Ref<KivoImageFlasher> closeButtonFlasher;

    void UpdateNavigation() override;
    void StartButtonFlashTimer();
    void DoButtonFlash();
    void StopFlashing();
    void CleanUpTimer();
    void OnViewDismissed();
    /// Keeps pages 0 to the index (which must be below the page count).
    void SetLastPageIndexOverride(int argLastPageIndex);

  protected:
    void OnDestroyed() override;
};

/// The how-to-play and help popup: a background fade and analytics of its arrows and close.
class KivoFTUEHelpController : public KivoPaginatedPopupController {
    CORVANE_OBJECT(KivoFTUEHelpController, KivoPaginatedPopupController)
  public:
    static constexpr Color BACKGROUND_START_COLOR{0, 0, 0, 0};

    Color backgroundEndColor{0, 0, 0, 0};
    Ref<Image> backgroundImage;
    Shared<KivoUIGraphicColorTweener> backgroundTweener;
    int numberPagesViewedBeforeClosing = 1;

    void Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) override;
    void ViewWillBeShown() override;
    void ViewWasShown() override;
    void ViewWillBeDismissed() override;
    void ViewWasDismissed() override;
    void OnCloseButtonPressed() override;
    void OnNextButtonPressed() override;

    void SetKeepOpenUntilEnd(bool argKeepOpenUntilEnd);
    void SetPrevButtonActive(bool active);
    void SetNextButtonActive(bool active);
    void SetPageDotsActive(bool active);
    void DisablePageTurning();
    void SetLastPageIndex(int argLastPageIndex);
    int GetNumberPagesViewedBeforeClosing() const { return numberPagesViewedBeforeClosing; }

  private:
    void TweenBackground(Color from, Color to);
    void EndBackgroundTween();
};

/// The daily challenges' first-time help; play resumes when it has gone.
class KivoDailyChallengeFTUEController : public KivoPaginatedPopupController {
    CORVANE_OBJECT(KivoDailyChallengeFTUEController, KivoPaginatedPopupController)
  public:
    void ViewWasDismissed() override;
};
