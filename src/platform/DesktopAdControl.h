#pragma once
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

class Label;
class Image;
class Node;

/// The desktop's stand-in for the in-house ad plug-in behind the bridge. Its ad parameters are
/// the shipped "BuiltInAdparams/NAME" file with the settings' `adParams` laid over it, ready
/// as soon as the app asks. It has one reward tier, and its rewarded "video" is a short screen of
/// our own that pays when watched to the end and can be skipped for nothing. Interstitials and
/// banners appear only as placeholders, and only when the settings' `ads` ask for them. Every
/// report reaches the app after the call that caused it has returned.
class DesktopAdControl {
  public:
    static constexpr const char* ENGINE_AD_CONTROL_CLASS = "com.quenby.advertising.EngineAdControl";
    static constexpr const char* AD_CONTROL2_CLASS = "com.quenby.advertising.AdControl2";
    static constexpr const char* AD_TYPES_CLASS = "com.quenby.advertising.QNAdNetController$AdTypes";
    static constexpr const char* REWARD_TIER = "Standard";
    static constexpr const char* SCREEN_TEMPLATE = "ads/PlaceholderAd";
    static constexpr const char* BANNER_TEMPLATE = "ads/PlaceholderBanner";
    /// Where the shipped parameters live, by the parameters name.
    static constexpr const char* BUILT_IN_PARAMS_PATH = "BuiltInAdparams/{0}";
    static constexpr const char* GLOBAL_ID_FILE = "ad_global_id.txt";

    /// Registers the plug-in's Java classes and forgets any earlier run's state.
    static void Install();
    /// The ad screen on show, if any (tests and the driver).
    static bool IsShowingAd();
    static Ref<class DesktopAdScreen> CurrentScreen();
};

/// The plug-in's full-screen ad: a rewarded video counts down and then offers its reward, an
/// interstitial can be closed at once. It tells the plug-in how it ended and destroys itself.
class DesktopAdScreen : public Behaviour {
    CORVANE_OBJECT(DesktopAdScreen, Behaviour)
  public:
    enum class Kind { Rewarded, Interstitial };

    Ref<Label> countdownLabel;
    Ref<Node> countdownBadge;
    Ref<Image> progressFill;
    Ref<Node> progressBar;
    Ref<Node> skipButton;
    Ref<Node> collectButton;
    Ref<Node> closeButton;
    Ref<Node> rewardTitle;
    Ref<Node> interstitialTitle;
    Ref<Node> waitingNote;
    Ref<Node> readyNote;
    float videoSeconds = 5.0f;

    void Begin(Kind kind);
    /// Leaves before the end: no reward.
    void OnSkip();
    /// Takes the reward of a video watched to the end.
    void OnCollect();
    /// Closes an interstitial.
    void OnClose();
    bool finished() const { return elapsed_ >= videoSeconds; }
    Kind kind() const { return kind_; }

  protected:
    void OnUpdate() override;

  private:
    void Refresh();
    void End(bool rewarded);
    Kind kind_ = Kind::Rewarded;
    float elapsed_ = 0.0f;
    bool ended_ = false;
};
