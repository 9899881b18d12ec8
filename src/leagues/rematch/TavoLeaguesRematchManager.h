#pragma once
#include <functional>

#include "core/app/KivoISaveable.h"

/// After a lost league game that cost points the results screen may offer a rematch: the lost game's
/// result is dropped and the next league game is played as a rematch, paid for by an ad or free.
class TavoLeaguesRematchManager : public KivoISaveable {
  public:
    static constexpr const char* KEY_REMATCH_HAS_FREE_TICKET = "RematchHasFreeTicket";
    static constexpr const char* RV_LOCATION_ANALYTICS_NAME = "Rematch";
    static constexpr const char* RV_TYPE_ANALYTICS_NAME = "Rematch";
    static constexpr const char* KEY_FIREBASE_REMATCH_ENABLED = "leagues_rematch_enabled";
    static constexpr const char* KEY_FIREBASE_REMATCH_SHORT_GAME = "leagues_rematch_short_games";
    static constexpr const char* KEY_FIREBASE_REMATCH_INTERSTITIALS = "leagues_rematch_interstitials";
    static constexpr const char* KEY_FIREBASE_REMATCH_TIER_REQUIREMENT = "leagues_rematch_tier_requirement";

    bool hasFreeRematchTicket = false;
    bool firebaseAppSupportsRematch = false;
    bool firebaseAppRematchUsesShortGame = false;
    bool firebaseAppRematchUsesInterstitials = false;
    int firebaseAppRematchTierRequirement = 0;

    ~TavoLeaguesRematchManager() override = default;

    virtual bool isRematchCapabilityEnabled() const { return firebaseAppSupportsRematch; }
    virtual bool isRematchEligibleToBeOffered() const;
    virtual int GetTierRequirementForActivation() const { return firebaseAppRematchTierRequirement; }
    virtual bool defaultInAppRematchValue() const { return true; }
    virtual int defaultInAppTierRequirement() const { return 0; }
    virtual bool defaultInAppUsesShortGame() const { return false; }
    virtual bool defaultInAppUsesInterstitials() const { return false; }
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    virtual bool IsLastGamePlayedALoss() const { return false; }
    virtual bool IsLastGamePlayedRematch() const { return false; }
    virtual bool IsCompletedGameEligibleForRematch() const;
    /// Drops the pending result of the lost game, holds the ticket, then `completion`.
    virtual void TriggerRematch(std::function<void()> completion);

    bool shouldRematchStartAShortGame() const;
    bool shouldRematchShowInterstitials() const;
    bool shouldRematchShowRewardedVideo() const;
    static bool StaticHasRematchFeatureAvailableInApp();
    static bool StaticIsCurrentMatchARematch();
    /// The results screen's entry point; false, doing nothing, while the results are not showing.
    bool Rematch(std::function<void()> completion);
    void ShowRematchRV(std::function<void()> completion);
    void ShowRematchInterstitial(std::function<void()> completion);
    void LoadFirebaseRemoteCallback(bool isFirstRun);

  protected:
    /// Ads can be shown at all; never without an ad service.
    static bool AreAdsEnabled();
};
