/*
 * Keeps the set of running sponsor campaigns and fills an ad slot with either a campaign ad or a
 * house ad. Loading creates the campaign instances and the first update then activates or
 * deactivates them by date and country, so loading has to come first. ShowSponsoredAd picks the ad
 * from shouldShowSponsoredAd and currentHouseAdIndex, which carry the rotation from slot to slot.
 * Each shown ad holds the caller's callback, which the slot must run when it ends: through a
 * button, through the preview, or through the watch that notices a view removed by other code.
 */
#include "liveops/sponsoredads/KivoSponsoredAdManager.h"

#include <algorithm>

#include "ads/KivoAdManager.h"
#include "ads/banners/KivoInternalAds.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "connected/crosspromo/KivoCrossPromoManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/base/Format.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"
#include "platform/DesktopDevice.h"
#include "ui/customise/KivoCustomizePreview.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/ads/KivoHouseAdController.h"
#include "ui/views/ads/KivoSponsoredAdController.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoSponsoredAdManager) {
    using M = KivoSponsoredAdManager;
    r.OwnNode(false);
    r.Field("sponsoredAdCampaignDefinitions", &M::sponsoredAdCampaignDefinitions);
    r.Field("androidInternalAdsConfig", &M::androidInternalAdsConfig);
    r.Field("iOSInternalAdsConfig", &M::iOSInternalAdsConfig);
    r.Field("houseAdPrefabPath", &M::houseAdPrefabPath);
}

namespace {

using Instance = KivoSponsoredAdManager::Instance;

// Sets the parameters shared by the ad, preview and set events, so that the three can be compared;
// only the source and network depend on the flag.
AnalyticsParams SponsorParams(bool sponsored) {
    AnalyticsParams params;
    params.Set("parameter_tier", "Internal");
    params.Set("parameter_source", sponsored ? "Sponsor" : "Internal");
    params.Set("parameter_network", sponsored ? "Amazon" : "Internal");
    return params;
}

// An empty link means that the ad has no tracking for this moment, and nothing is sent.
void SendTrackingLink(const std::string& url) {
    if (url.empty()) return;
    if (Ref<KivoCrossPromoManager> crossPromo = KivoCrossPromoManager::instance())
        crossPromo->TryPopulateAndSendHardcodedQNXLink(url);
}

}  // namespace

// ---------------------------------------------------------------- start and
// saving

void KivoSponsoredAdManager::DoFirstUpdate() {
    // On a platform other than these two adConfigs stays null, which HouseAdCount reads as a list
    // of 0 ads.
    switch (KivoUtil::GetCompiledPlatform()) {
        case RuntimePlatform::IPhonePlayer:
            adConfigs = iOSInternalAdsConfig;
            break;
        case RuntimePlatform::Android:
            adConfigs = androidInternalAdsConfig;
            break;
        default:
            KivoLogger::LogError(
                Format("[KivoSponsoredAdManager] Internal Ads Config has not been "
                       "setup for: {0}",
                       static_cast<int>(KivoUtil::GetCompiledPlatform())));
            break;
    }
    // Evaluated before registering, because HandleAdParamsReady uses the presence of an active
    // campaign as its default for the sponsored ads switch.
    EvaluateCampaignActivity();
    if (Ref<KivoAdManager> ads = KivoAdManager::instance())
        ads->RegisterOnAdParamsReadyCB({this, &KivoSponsoredAdManager::HandleAdParamsReady});
}

void KivoSponsoredAdManager::HandleAdParamsReady() {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    if (!ads) return;
    // Keeps the remote count between -1 and the length of the list. With 4 house ads, 10 becomes
    // 4, -5 becomes -1 (the whole list) and 0 stays 0, which leaves no house ads between two
    // campaign ads.
    houseAdMaxRotationCount =
        std::clamp(ads->GetAdParamInt(HOUSE_AD_MAX_ROTATION_COUNT_KEY, -1), -1, HouseAdCount(adConfigs));
    // Without a remote value, sponsored ads are on exactly when a campaign is active at this
    // moment; a later activation does not change the switch by itself.
    sponsoredAdsEnabled_ = ads->GetAdParamBool(SPONSORED_ADS_ENABLED_KEY, GetActiveCampaign() != nullptr);
    sponsoredHouseAdsEnabled_ = ads->GetAdParamBool(SPONSORED_HOUSE_ADS_ENABLED_KEY, false);
}

// Rebuilds both lists from the definitions, so loading again does not double the campaigns. Each
// instance reads its flags under its definitionId, which therefore has to be unique and stay the
// same between releases.
void KivoSponsoredAdManager::LoadMyData(KivoIStorageReader& reader) {
    sponsoredAdCampaignInstances.clear();
    activeSponsoredAdCampaignInstances.clear();
    for (const Shared<KivoSponsoredAdCampaignDefinition>& definition : sponsoredAdCampaignDefinitions) {
        if (!definition) continue;
        auto instance = std::make_shared<KivoSponsoredAdCampaignInstance>(definition);
        reader.LoadMyDataWithPrefix(*instance, std::to_string(definition->definitionId));
        sponsoredAdCampaignInstances.push_back(instance);
        // A campaign saved as active gets its rewards unlocked right here, before its dates are
        // looked at, so a look in use remains available during start-up. EvaluateCampaignActivity
        // withdraws them afterwards if the campaign has ended.
        if (instance->isActive) {
            SetCampaignRewardStatus(*instance, true);
            activeSponsoredAdCampaignInstances.push_back(instance);
        }
    }
}

void KivoSponsoredAdManager::SaveMyData(KivoIStorageWriter& writer) {
    // Must use the same prefix as LoadMyData. Before the first load the list is empty and nothing
    // is written.
    for (const Instance& instance : sponsoredAdCampaignInstances)
        if (instance && instance->sponsoredAdCampaignDefinition)
            writer.SaveMyDataWithPrefix(*instance,
                                        std::to_string(instance->sponsoredAdCampaignDefinition->definitionId));
}

// ---------------------------------------------------------------- campaigns

void KivoSponsoredAdManager::EvaluateCampaignActivity() {
    // Time and country are read once, so that every campaign is judged against the same values.
    const DateTime now = KivoDateTime::Now();
    const std::string country = KivoUtil::GetCountryCode(true);
    for (const Instance& instance : sponsoredAdCampaignInstances) {
        if (!instance) continue;
        if (instance->AreCampaignConditionsMet(now, country))
            ActivateCampaignIfNotActive(instance);
        else
            DeactivateCampaignIfActive(instance);
    }
}

void KivoSponsoredAdManager::ActivateCampaignIfNotActive(const Instance& instance) {
    auto& active = activeSponsoredAdCampaignInstances;
    // Membership of the active list is the test, not the isActive flag; this keeps a campaign
    // restored by LoadMyData from being added twice.
    if (std::find(active.begin(), active.end(), instance) != active.end()) return;
    instance->SetIsActive(true);
    SetCampaignRewardStatus(*instance, true);
    active.push_back(instance);
}

// Does nothing for a campaign that is not in the active list. Flag, rewards and list change
// together, so that what is saved agrees with what is unlocked.
void KivoSponsoredAdManager::DeactivateCampaignIfActive(const Instance& instance) {
    auto& active = activeSponsoredAdCampaignInstances;
    auto it = std::find(active.begin(), active.end(), instance);
    if (it == active.end()) return;
    instance->SetIsActive(false);
    SetCampaignRewardStatus(*instance, false);
    active.erase(it);
    // Rewards are locked again by now, so a player still using one gets the cached options back.
    // The test covers the rewards of all campaigns, not only of the one that just ended.
    if (!IsUsingCampaignReward()) return;
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    if (KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr) logic->RestoreCachedCustomizationOptions();
}

void KivoSponsoredAdManager::SetCampaignRewardStatus(KivoSponsoredAdCampaignInstance& instance, bool unlocked) {
    for (const Shared<KivoDynamicReward>& reward : instance.dynamicRewards)
        if (reward) reward->SetRewardStatus(unlocked);
}

Instance KivoSponsoredAdManager::GetActiveCampaign() const {
    // The list is filled at the back, so the campaign activated first stays in front until it
    // ends, and the next one then takes over.
    return activeSponsoredAdCampaignInstances.empty() ? nullptr : activeSponsoredAdCampaignInstances.front();
}

bool KivoSponsoredAdManager::IsUsingCampaignReward() const {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    if (!logic) return false;
    // Compares by pointer, so a reward counts as in use only when the game holds the very same
    // definition object, not one with equal contents.
    const KivoResourceDefinition* inUse[] = {logic->CurrentBackground().get(), logic->CurrentCardBack().get(),
                                             logic->CurrentCardFace().get()};
    // Goes through all instances rather than the active ones, because DeactivateCampaignIfActive
    // asks after it has removed its campaign from the active list.
    for (const Instance& instance : sponsoredAdCampaignInstances) {
        if (!instance) continue;
        for (const Shared<KivoDynamicReward>& reward : instance->dynamicRewards) {
            Shared<KivoResourceDefinition> option = reward ? reward->GetResourceDefinition() : nullptr;
            if (option && std::find(std::begin(inUse), std::end(inUse), option.get()) != std::end(inUse)) return true;
        }
    }
    return false;
}

void KivoSponsoredAdManager::SetActiveCampaignRewardStatusSeen() {
    // The shared pointer keeps the campaign alive while listeners run, even if one of them changes
    // the active list.
    Instance active = GetActiveCampaign();
    if (!active) return;
    active->SetHasSeenDynamicReward(true);
    OnSetActiveCampaignRewardStatusSeen.Trigger(active.get());
}

// ---------------------------------------------------------------- the slot

int KivoSponsoredAdManager::HouseAdCount(const Shared<KivoInternalAdsConfigs>& configs) {
    return configs ? static_cast<int>(configs->ads.size()) : 0;
}

int KivoSponsoredAdManager::RotationCount() const {
    // Here -1 is resolved to the current length of the list, so callers can compare an index with
    // the result directly.
    return houseAdMaxRotationCount == -1 ? HouseAdCount(adConfigs) : houseAdMaxRotationCount;
}

// Fills one slot. With a count of 3 and both kinds on, the slots go campaign, house 0, 1, 2,
// campaign: the third house ad raises the index to 3, which resets it to 0 and sets the flag
// again. With a count of 2 and 5 house ads, only the first two of the list take turns.
void KivoSponsoredAdManager::ShowSponsoredAd(Callback argOnAdDismissed) {
    // A player who already uses a campaign's look is not shown its ad. Clearing the flag sends
    // this slot to the house ads; it is set again once their round is complete.
    if (IsUsingCampaignReward() || !sponsoredAdsEnabled_ || !GetActiveCampaign()) shouldShowSponsoredAd = false;
    if (shouldShowSponsoredAd) {
        // A failed view has already run the callback, so there is only the return left. The flag
        // stays set and the next slot tries the campaign again.
        if (!ShowCampaignAd(argOnAdDismissed)) return;
        // The index is 0 at the start of a round, so this hands over to the house ads unless they
        // are off or the count is 0; in those cases the next slot is for the campaign again.
        shouldShowSponsoredAd = !sponsoredHouseAdsEnabled_ || currentHouseAdIndex >= RotationCount();
        return;
    }
    if (!sponsoredHouseAdsEnabled_) {
        // The next slot tries the campaign again: a slot without one must not end
        // them for the run.
        shouldShowSponsoredAd = true;
        DelegateExtensions::InvokeNullCheck(argOnAdDismissed);
        return;
    }
    // When no view could be made the index stays put, so the same house ad is tried in the next
    // slot.
    if (!ShowHouseAd(argOnAdDismissed)) return;
    ++currentHouseAdIndex;
    // A count of 0 wraps at once, so the index never walks past the list.
    if (currentHouseAdIndex >= RotationCount()) {
        currentHouseAdIndex = 0;
        shouldShowSponsoredAd = true;
    }
}

// Returns true when the ad is on screen and false when it could not be made; in the second case
// the callback has already run, and the caller must not run it again.
bool KivoSponsoredAdManager::ShowCampaignAd(const Callback& argOnAdDismissed) {
    Instance campaign = GetActiveCampaign();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Shared<Template> prefab = campaign && campaign->sponsoredAdCampaignDefinition
                                  ? campaign->sponsoredAdCampaignDefinition->prefabPath.LoadFromResources<Template>()
                                  : nullptr;
    KivoSponsoredAdController* ad =
        ui && prefab ? ui->InstantiateMultiLayoutUI<KivoSponsoredAdController>(prefab) : nullptr;
    if (!ad) {
        // The ad manager waits for the callback: without it the slot would never
        // end.
        KivoLogger::LogError("[KivoSponsoredAdManager] The sponsored ad's view could not be made");
        DelegateExtensions::InvokeNullCheck(argOnAdDismissed);
        return false;
    }
    // The button handler holds the campaign by shared pointer, so the preview shows the campaign
    // of this ad even if another has become active meanwhile. The callback is passed on, since the
    // slot goes on in the preview.
    ad->SetOnActionButtonPressed([this, campaign, argOnAdDismissed] { PreviewCampaign(campaign, argOnAdDismissed); });
    ad->SetOnCloseButtonPressed([this, argOnAdDismissed] {
        // Dismissing comes first because it stops the watch; otherwise the closing of this view
        // could lead to a second run of the callback.
        DismissDisplayedAd();
        DelegateExtensions::InvokeNullCheck(argOnAdDismissed);
    });
    ui->ShowView(ad, {}, {}, true, true, false);
    currentDisplayedAd = ad;
    // The watch starts only after ShowView, since it takes a view that is not displayed as one
    // that was removed.
    WatchDisplayedAd(*ad, *ad, argOnAdDismissed);
    LogKivoHouseAdEvent(true, false);
    return true;
}

bool KivoSponsoredAdManager::ShowHouseAd(const Callback& argOnAdDismissed) {
    const int count = HouseAdCount(adConfigs);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // The modulo keeps the index inside the list whatever its value: index 5 in a list of 4 gives
    // ad 1. The count is tested first, which also avoids a division by zero and covers a null
    // adConfigs.
    const KivoInternalImageAdsConfig* config =
        count > 0 ? &adConfigs->ads[static_cast<size_t>(currentHouseAdIndex % count)] : nullptr;
    Shared<Template> prefab = config ? houseAdPrefabPath.LoadFromResources<Template>() : nullptr;
    KivoHouseAdController* ad =
        ui && prefab && config->adBaseData ? ui->InstantiateMultiLayoutUI<KivoHouseAdController>(prefab) : nullptr;
    if (!ad) {
        KivoLogger::LogError(count > 0 ? "[KivoSponsoredAdManager] The house ad's view could not be made"
                                       : "[KivoSponsoredAdManager] House ads are on with no house ad to "
                                         "show");
        DelegateExtensions::InvokeNullCheck(argOnAdDismissed);
        return false;
    }
    ad->SetAdImage(*config->adBaseData);
    // The links are copied, so the press handler does not depend on the configuration object still
    // being there.
    const std::string clickUrl = config->adBaseData->clickurl;
    const std::string kochavaUrl = config->kochavaurl;
    // Pressing the ad opens its page but leaves the ad up; the slot ends only on close, or when
    // the view is taken away.
    ad->SetOnAdButtonPressed([clickUrl, kochavaUrl] {
        if (!clickUrl.empty() && !DesktopDevice::OpenUrl(clickUrl))
            KivoLogger::LogWarning(Format("No browser could open {0}", clickUrl));
        SendTrackingLink(kochavaUrl);
    });
    ad->SetOnCloseButtonPressed([this, argOnAdDismissed](bool adWasPressed) {
        DismissDisplayedAd();
        DelegateExtensions::InvokeNullCheck(argOnAdDismissed);
        // Logged on close and not on show, because only now is it known whether the ad was
        // pressed. The campaign ad is logged as soon as it is shown.
        LogKivoHouseAdEvent(false, adWasPressed);
    });
    ui->ShowView(ad, {}, {}, true, true, false);
    currentDisplayedAd = ad;
    WatchDisplayedAd(*ad, *ad, argOnAdDismissed);
    SendTrackingLink(config->impressionUrl);
    return true;
}

// Watches one view at a time: a later call replaces the view and the callback but keeps the
// existing subscription, so a dismissal does not notify this manager twice.
void KivoSponsoredAdManager::WatchDisplayedAd(Component& node, KivoIPresentableUIView& view,
                                              const Callback& argOnAdDismissed) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return;
    watchedAd_ = Ref<Component>(&node);
    watchedView_ = &view;
    watchedAdEnd_ = argOnAdDismissed;
    if (!watchingAd_) ui->OnViewDismissed.Subscribe({this, &KivoSponsoredAdManager::CheckDisplayedAdOnNextFrame});
    watchingAd_ = true;
}

// Drops the callback without running it. A caller that still needs it has to take it out
// beforehand, as CheckDisplayedAd does. A second call is harmless.
void KivoSponsoredAdManager::StopWatchingDisplayedAd() {
    watchedAd_ = {};
    watchedView_ = nullptr;
    watchedAdEnd_ = nullptr;
    if (!watchingAd_) return;
    watchingAd_ = false;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance())
        ui->OnViewDismissed.Unsubscribe({this, &KivoSponsoredAdManager::CheckDisplayedAdOnNextFrame});
}

void KivoSponsoredAdManager::CheckDisplayedAdOnNextFrame() {
    // Several views closed in the same frame share a single pending check.
    if (!watchingAd_ || adCheckPending_) return;
    // Never from inside a closing: the slot's end deals, and the view stack is still settling.
    adCheckPending_ = true;
    // The timer's handler tests this reference before touching the manager, which may be gone by
    // the time the timer completes.
    Ref<KivoSponsoredAdManager> self(this);
    auto timer =
        MakeShared<KivoCountdownTimer>(0.0f, KivoTimerBase::OnTimerCompleteCallback{this, [self](KivoTimerBase&) {
                                                                                        if (!self) return;
                                                                                        self->adCheckPending_ = false;
                                                                                        self->CheckDisplayedAd();
                                                                                    }});
    timer->Start();
}

// Ends the slot for a view that vanished without reporting it. Everything is looked up afresh, as
// a button may have ended the watch between the dismissal and this check.
void KivoSponsoredAdManager::CheckDisplayedAd() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!watchingAd_ || !ui) return;
    // The dismissed view was another one and the ad is still up, so the watch goes on. The
    // reference to the node is tested before the raw view pointer is used.
    if (watchedAd_ && watchedView_ && ui->IsViewDisplayed(watchedView_)) return;
    // The screen that took the ad's place (the ended event's prompt) goes first.
    if (ui->IsViewDisplayed()) return;
    // Moved out before StopWatchingDisplayedAd clears it, and run last: the callback may open a
    // new slot, whose watch and currentDisplayedAd must not be wiped by this one.
    Callback end = std::move(watchedAdEnd_);
    StopWatchingDisplayedAd();
    currentDisplayedAd = nullptr;
    DelegateExtensions::InvokeNullCheck(end);
}

void KivoSponsoredAdManager::DismissDisplayedAd() {
    // The watch ends before the view is dismissed, so the dismissal event of our own closing does
    // not start a check. A check already pending finds watchingAd_ false and returns.
    StopWatchingDisplayedAd();
    KivoIPresentableUIView* shown = currentDisplayedAd;
    currentDisplayedAd = nullptr;
    if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && shown)
        ui->DismissView(shown, {}, {}, true, true, true);
}

// Replaces the ad with a preview of the player's table dressed in the campaign's rewards. It
// starts from the current background, card face and card back, and each reward overrides the one
// of its kind, so a campaign with just a card back leaves the other two as they are. If two
// rewards are of the same kind, the later one wins.
void KivoSponsoredAdManager::PreviewCampaign(const Instance& campaign, const Callback& argOnAdDismissed) {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    Shared<KivoBackgroundDefinition> background = logic ? logic->CurrentBackground() : nullptr;
    Shared<KivoCardFaceDefinition> face = logic ? logic->CurrentCardFace() : nullptr;
    Shared<KivoCardBackDefinition> back = logic ? logic->CurrentCardBack() : nullptr;
    if (campaign) {
        for (const Shared<KivoDynamicReward>& reward : campaign->dynamicRewards) {
            Shared<KivoResourceDefinition> option = reward ? reward->GetResourceDefinition() : nullptr;
            if (!option) continue;
            if (auto bg = option.As<KivoBackgroundDefinition>())
                background = bg;
            else if (auto f = option.As<KivoCardFaceDefinition>())
                face = f;
            else if (auto b = option.As<KivoCardBackDefinition>())
                back = b;
        }
    }
    // Closes the ad without running the callback, because the slot now belongs to the preview.
    DismissDisplayedAd();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Its buttons or its being swept away end the slot, whichever comes first: a look set just as the
    // preview is swept must not deal twice.
    auto ended = std::make_shared<bool>(false);
    // Every copy of this function shares the one flag, so of the button handlers and the watch
    // only the first gets through to the caller. The watch is not stopped by the preview's
    // buttons, so a second call is to be expected.
    Callback end = [ended, argOnAdDismissed] {
        if (*ended) return;
        *ended = true;
        DelegateExtensions::InvokeNullCheck(argOnAdDismissed);
    };
    // The preview may outlive this manager: the life token guards the member call, while end uses
    // only what it captured and can run regardless.
    auto onSet = [this, life = lifeToken(), end] {
        if (life->alive) LogSponsorSetEvent();
        end();
    };
    auto onCancel = [end] { end(); };
    constexpr auto kSponsoredAd = KivoCustomizePreviewController::PreviewType::SponsoredAd;
    KivoCustomizePreviewController* preview =
        ui ? ui->ShowCustomizePreviewer(static_cast<int32_t>(kSponsoredAd), background.get(), face.get(), back.get(),
                                        {}, onSet, onCancel)
           : nullptr;
    // Without a preview nothing would end the slot.
    if (!preview)
        end();
    else
        WatchDisplayedAd(*preview, *preview, end);
    LogSponsorPreviewEvent();
    // Sets the flag on the previewed campaign itself; SetActiveCampaignRewardStatusSeen would take
    // whichever campaign is active now and also trigger its event.
    if (campaign) campaign->SetHasSeenDynamicReward(true);
}

// ---------------------------------------------------------------- analytics

void KivoSponsoredAdManager::LogKivoHouseAdEvent(bool isSponsoredAd, bool wasClicked) {
    AnalyticsParams params = SponsorParams(isSponsoredAd);
    // Only house ads carry the clicked parameter, since the campaign ad is logged before the
    // player can press anything.
    if (!isSponsoredAd) params.Set("parameter_clicked", wasClicked ? "Y" : "N");
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "Ad", params);
}

void KivoSponsoredAdManager::LogSponsorPreviewEvent() {
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "AmazonPreview", SponsorParams(true));
}

void KivoSponsoredAdManager::LogSponsorSetEvent() {
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "AmazonSet", SponsorParams(true));
}
