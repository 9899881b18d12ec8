#pragma once
#include <functional>
#include <string>

#include "core/app/KivoISaveable.h"
#include "engine/base/Lifetime.h"

/// The tracking-permission step: the app's own explanation, then the platform's dialog through the
/// ad library. This platform has no such dialog, so the step never shows and callers go on at once.
class KivoUserTrackingPopup : public KivoISaveable, public Lifetime {
  public:
    static constexpr const char* AD_PARAMS_USER_TRACKING_PRE_POPUP_BODY_KEY = "UserTrackingPrePopupBody";
    static constexpr const char* USER_TRACKING_PRE_POPUP_SHOWN_KEY = "UserTrackingPrePopupShown";
    static constexpr const char* IMAGE = "Message Box Images/Img_Popup_Icon_MessageBox_AppIcon_";

    /// The platform dialog has completed once; saved.
    bool hasShownPopup = false;
    /// Run once when the platform dialog completes, then cleared.
    std::function<void()> popupDismissedCallback;

    /// Keeps the action for the dialog's completion and answers false: nothing is shown here and the
    /// action is not run, so the caller continues by itself.
    bool AttemptToShow(std::function<void()> onDismissed, bool shouldShowPrePopup);
    bool ShouldShow() const { return false; }
    void ShowPopup();
    std::string GetPrePopupBody();
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

  private:
    void ShowPrePopup(bool showOnOverlayCanvas);
    void OnPopupComplete();
};
