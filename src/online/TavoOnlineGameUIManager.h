#pragma once
// What online play shows outside the card table: the matchmaking loading, opened and closed by
// tag, and its cancel report; the reconnecting indicator; the online message boxes and their
// analytics. With the remote switch off, matchmaking is shown on the playfield by the game's own
// override of StopMatchmakingUI instead of the loading screen.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/base/Lifetime.h"
#include "engine/base/Ref.h"

class KivoLoadingIndicator;
class KivoMessageBoxController;
class TavoOnlineGameManager;

class TavoOnlineGameUIManager : public Lifetime {
  public:
    static constexpr const char* ONLINE_MATCHMAKING_LOADING_SCREEN_FIREBASE_KEY =
        "online_use_matchmaking_loading_screen";
    static constexpr float RECONNECTING_SHOW_DELAY_SECONDS = 1.0f;
    static constexpr const char* IMAGE_MULTIPLAYER = "Message Box Images/img_messagebox_multiplayer";
    static constexpr const char* IMAGE_WIFI = "Message Box Images/Img_Popup_Icon_MessageBox_Wifi_Blue";
    static constexpr const char* IMAGE_CRY = "Message Box Images/Img_Popup_Icon_MessageBox_Cry_";

    /// True when the user cancelled the loading, false when the program ended it.
    using LoadingReport = std::function<void(bool userCancelled)>;

    Ref<KivoLoadingIndicator> matchmakingIndicator;
    Ref<KivoLoadingIndicator> reconnectingIndicator;
    std::map<std::string, uint32_t> matchmakingLoadingTags;
    std::map<std::string, std::function<void()>> matchmakingCallbacks;
    std::optional<uint32_t> reconnectingLoadingId;
    Ref<KivoMessageBoxController> activeReconnectPopup;
    bool firebaseUseMatchmakingLoadingScreen = false;

    TavoOnlineGameUIManager(KivoLoadingIndicator* matchmaking, KivoLoadingIndicator* reconnecting);
    ~TavoOnlineGameUIManager() override = default;

    bool usesMatchmakingLoadingScreen() const { return firebaseUseMatchmakingLoadingScreen; }
    bool usesPlayfieldMatchmaking() const { return !firebaseUseMatchmakingLoadingScreen; }
    virtual bool defaultUsesMatchmakingLoadingScreen() const { return true; }
    /// The online game manager's single instance, or none.
    static Ref<TavoOnlineGameManager> onlineManager();

    virtual void StartMatchmakingUI(LoadingReport onLoadingCallback);
    virtual void StopMatchmakingUI(const std::string& tag) {}
    virtual void LoadFirebaseRemoteCallback(bool isFirstRun);

    void StartMatchmakingLoading(const std::string& tag, LoadingReport optionalCallback, bool cancelable,
                                 const std::string& title = {});
    void StopMatchmakingLoading(const std::string& tag);
    bool IsAnyMatchmakingUIActive() const { return !matchmakingLoadingTags.empty(); }

    void StartReconnectingLoading(std::function<void()> optionalCallback = nullptr);
    void StopReconnectingLoading();

    void ShowOnlineGameFTUEPopup(std::function<void()> onDismiss);
    void ShowMatchmakingConfirmationPopup(std::function<void()> onConfirmation);
    void ShowMatchmakingTryAgainPopup(std::function<void()> onTryAgain);
    void ShowMatchmakingTryAgainNoInternetPopup(std::function<void()> onTryAgain);
    void ShowReconnectPopup(std::function<void()> onForfeit, std::function<void()> onReconnect);
    void ShowSessionEndedPopup(std::function<void()> onNewGame);
    void ShowFreeGamePopup();
    bool IsShowingReconnectPopup() const { return static_cast<bool>(activeReconnectPopup); }
    void DismissReconnectPopup();

    static void SendOnlinePopupShownEvent(const std::string& key);
    static void SendOnlinePopupClickedEvent(const std::string& key, bool isButton2);

  private:
    uint32_t StartLoading(KivoLoadingIndicator* indicator, std::function<void()> cancellationCallback, bool cancelable,
                          const std::string& title);
    uint32_t StartLoadingWithDelay(float showDelay, KivoLoadingIndicator* indicator,
                                   std::function<void()> cancellationCallback, bool cancelable,
                                   const std::string& title);
    void StopLoading(KivoLoadingIndicator* indicator, uint32_t operationId);
    void SetLoadingIndicatorVisibility(KivoLoadingIndicator* indicator, bool visible);
    /// The online manager's answer to a closed matchmaking popup.
    void CancelOnlineMatchmakingAttempts();
};
