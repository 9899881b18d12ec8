#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Task.h"

/// Asks the player for a rating on chosen days of a yearly cycle: through the store's in-app
/// review flow when it can be used, else (or when it fails) with its own message box.
class KivoAppRater : public KivoISaveable, public Lifetime {
  public:
    static constexpr const char* GOOGLE_PLAY_IN_APP_REVIEWS_DISABLE_ADPARAM = "DisableGPReviewSDK";
    static constexpr int ANDROID_GOOGLE_REVIEW_VERSION = 21;
    /// The device's review service, as the Java side names it.
    static constexpr const char* REVIEW_MANAGER_CLASS = "com.google.android.play.core.review.ReviewManager";

    struct MessageBoxConfig {
        std::string titleText, mainText, imageName, noButtonText, yesButtonText;
        bool hasDontRemindCheckBox = true;
        std::string dontRemindCheckBoxText;
        std::function<void()> customRateAction;
    };

    /// The answer of a review-flow request or launch: 0 for no error.
    struct ReviewResult {
        int errorCode = 0;
        std::string errorName;
        std::string reviewInfo;
    };

    KivoAppRater();
    ~KivoAppRater() override;

    int daysBetweenPrompts = 3;
    int daysBetweenCycles = 365;
    std::vector<int> promptDaysList;
    MessageBoxConfig messageBoxConfig;
    DateTime startDateTime;
    int numPromptsShown = 0;
    DateTime lastPromptShownDateTime;  // zero ticks: none
    bool dontShowAgain = false;
    bool rated = false;
    std::function<void()> onShowingCallback = [] {};
    std::function<void()> onDismissedCallback = [] {};
    bool isGoogleReviewsEnabledByAdParams = true;

    void SetupWithListOfPromptDays(int argDaysBetweenPrompts, int argDaysBetweenCycles, std::vector<int> promptDays);
    void OnAdParamsReady();
    void Reset(const DateTime& start);
    void PrepareRaterIfNeeded();
    bool Show(std::optional<DateTime> date = std::nullopt);
    void CheckForNewCycle(const DateTime& date);
    bool ShouldShowNow(const DateTime& date) const;
    bool IsGoogleReviewsSupported() const;
    void ShowMessageBox();

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

  private:
    void DoShow(const DateTime& date);
    void PreloadGooglePlayReviewIfNeeded();
    Task PreloadGooglePlayReview();
    Task LaunchGooglePlayReview(std::function<void()> fallback);
    void OnLater(bool ticked);
    void OnRate();

    bool hasRequested_ = false;
    DateTime lastRequestUtc_;
    bool preloadRunning_ = false;
    std::optional<ReviewResult> preparedResult_;
};
