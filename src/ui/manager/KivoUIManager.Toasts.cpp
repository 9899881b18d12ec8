// Toast requests, the goals badge and the playfield banner strips.
#include "ui/manager/KivoUIManager.h"
#include "ads/KivoAdManager.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/loading/KivoLoadingScreenController.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "events/framework/minigames/KivoMiniGameManager.h"
#include "goals/daily/KivoGoalsManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/menus/KivoToolbarController.h"
#include "ui/views/KivoToastVariants.h"
#include "util/localization/KivoLocalization.h"

// ---- toasts

// A missing toast manager drops the request: a toast is never worth failing the caller's flow.
bool KivoUIManager::EnqueueToast(ToastType type, std::shared_ptr<KivoToastConfig> config) {
    return _toastManager && _toastManager->EnqueueToast(type, std::move(config));
}

// Like the three dismiss calls after it, this does nothing without a toast manager, so callers
// need no check of their own.
void KivoUIManager::DequeueNextToast() {
    if (_toastManager) _toastManager->DequeueNextToast();
}
void KivoUIManager::DequeueAllPendingToasts() {
    if (_toastManager) _toastManager->DequeueAllPendingToasts();
}
void KivoUIManager::DismissCurrentToast(bool forceEarlyDismissal) {
    if (_toastManager) _toastManager->DismissCurrentToast(forceEarlyDismissal);
}
void KivoUIManager::DismissToastsOfType(ToastType type) {
    if (_toastManager) _toastManager->DismissToastsOfType(type);
}
bool KivoUIManager::IsToastOfTypeInToastQueue(ToastType type) const {
    return _toastManager && _toastManager->IsToastOfTypeInToastQueue(type);
}

// A negative number asks for the deal in play: passing -1 while the current deal has seed 4711
// shows 4711. Zero and above are shown as given, without looking at the game logic.
void KivoUIManager::ShowDealNumberToast(int32_t dealNumber) {
    if (dealNumber < 0)
        if (KivoGameLogic* logic = gameLogic())
            if (Shared<KivoDealBase> deal = logic->currDealBase()) dealNumber = deal->randomSeed;
    auto config = std::make_shared<KivoToastConfig>(KivoLocalization::Get(LocKey::KivoKey("DEAL_NUMBER"), dealNumber),
                                                    ToastImages::None, DEAL_NUMBER_TOAST_SHOW_DURATION,
                                                    KivoToastConfig::Action{}, KivoToastConfig::Action{}, true);
    EnqueueToast(ToastType::DealInfo, std::move(config));
}

// Shows a debug toast for low memory, and no more than one per interval, because the callback may
// come many times in a row. It needs both the debug switch and a toast manager.
void KivoUIManager::HandleLowMemoryCallback() {
    if (!debugShowLowMemoryWarnings || !_toastManager) return;
    const float now = static_cast<float>(Time::time());
    if (now <= nextLowMemoryTimestamp) return;
    // The next allowed time moves on before the request and whatever its result, so a refused
    // toast uses up the interval too. With a toast at time 100 and a delay of d, the next needs a
    // time strictly greater than 100 + d.
    nextLowMemoryTimestamp = now + DEBUG_NEXT_LOW_MEMORY_DELAY;
    EnqueueToast(ToastType::DailyChallenge,
                 std::make_shared<KivoToastConfig>("LOW MEMORY WARNING", ToastImages::None, 3.0f));
}

// ---- goals badge

bool KivoUIManager::ShouldShowBadgeOnGoalsButton() {
    // Two reasons raise the badge: old goals are present, or the goals tutorial has never been
    // shown. Neither counts while goal animations are off or there is no goals manager.
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    return goals && goals->goalAnimationsEnabled() && (goals->hasOldGoals() || !goals->hasEverShownGoalsTutorial());
}

// The result is a flag in number form, 1 or 0, and not a count of goals. Unlike
// ShouldShowBadgeOnGoalsButton it doesn't look at whether goal animations are enabled.
int32_t KivoUIManager::GetAmountShouldShowOnGoalsBadge() {
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    return goals && (goals->hasOldGoals() || !goals->hasEverShownGoalsTutorial()) ? 1 : 0;
}

// Tells from the prefab itself whether the new goals toast is built with
// KivoNewGoalToastController.
bool KivoUIManager::UsesNewGoalToastView() const {
    if (!_toastManager) return false;
    const auto slot = static_cast<size_t>(ToastType::NewGoals);
    const std::vector<Shared<Template>>& prefabs = _toastManager->toastPrefabs;
    // Prefabs are indexed by the toast type's numeric value, so the list's order must follow the
    // enum. A short list, a null slot or an empty template each end here, before root() is read.
    if (slot >= prefabs.size() || !prefabs[slot] || prefabs[slot]->empty()) return false;
    return prefabs[slot]->root().GetComponent<KivoNewGoalToastController>() != nullptr;
}

// The goals manager's queue flag counts only when the prefab has the new goals controller; with
// any other prefab the answer is false.
bool KivoUIManager::IsNewGoalsToastQueued() {
    if (!UsesNewGoalToastView()) return false;
    Ref<KivoGoalsManager> goals = KivoGoalsManager::instance();
    return goals && goals->isNewGoalsToastQueued();
}

// A queued new goals toast holds the badge back even when there is a reason to show it. Call this
// again once that toast has left the queue, since nothing here waits for it.
void KivoUIManager::UpdateGoalsButtonBadgeIfNeeded() {
    BadgeGoalsButton(ShouldShowBadgeOnGoalsButton() && !IsNewGoalsToastQueued());
}

// ---- playfield banner strips

bool KivoUIManager::ArePlayfieldBannerAdsEnabledForAnyLayout() {
    return headerBannerAdConfig.BannerAdEnabledForAnyLayout() || toolBarBannerAdConfig.BannerAdEnabledForAnyLayout();
}

// Covers the game's support and the ad manager's switch, but not the layout, the ad parameters or
// what is on screen. Those have their own checks below.
bool KivoUIManager::PlayfieldBannerAdsAvailable() {
    KivoGameLogic* logic = gameLogic();
    if (!logic || !logic->IsPlayfieldBannerAdFeatureSupported()) return false;
    // Without an ad manager there are no banners.
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    return ads && ads->AreBannerAdsEnabled();
}

// Answers for the layout in use now, so the result can change when the layout does; don't keep it
// across such a change.
bool KivoUIManager::HeaderPlayfieldBannerAdEnabled() {
    auto gm = KivoGameManagerBase::instance();
    return gm && gm->playfieldBannerAdEnabledByAdParams &&
           headerBannerAdConfig.BannerAdEnabledForLayout(currentLayout());
}

bool KivoUIManager::ToolbarPlayfieldBannerAdEnabled() {
    auto gm = KivoGameManagerBase::instance();
    return gm && gm->playfieldBannerAdEnabledByAdParams &&
           toolBarBannerAdConfig.BannerAdEnabledForLayout(currentLayout());
}

// Says whether a banner may appear at this moment. The loading screen, a winning sequence, an
// active mini game or any displayed view blocks it. These are passing states, which is why they
// decide about showing the banner and not about reserving its space.
bool KivoUIManager::CurrentGameStateAllowsPlayfieldBannerAds() {
    KivoGameLogic* logic = gameLogic();
    auto gm = KivoGameManagerBase::instance();
    if (!logic || !logic->IsPlayfieldBannerAdFeatureSupported()) return false;
    if (!gm || !gm->playfieldBannerAdEnabledByAdParams) return false;
    if (KivoLoadingScreenController::isLoadingScreenVisible()) return false;
    if (logic->IsDoingWinningSequence()) return false;
    if (Ref<KivoMiniGameManager> miniGames = KivoMiniGameManager::instance();
        miniGames && miniGames->IsMiniGameActive())
        return false;
    return GetTopDisplayedView() == nullptr;
}

// Opens or closes the space of both strips to match the settings, without requesting a banner.
void KivoUIManager::UpdatePlayfieldBannerAdSpace() {
    if (!PlayfieldBannerAdsAvailable()) {
        HidePlayfieldBannerAds(true);
        return;
    }
    if (inGameHeader) inGameHeader->ToggleBannerAdSceneObject(HeaderPlayfieldBannerAdEnabled());
    if (toolBar) toolBar->ToggleBannerAdSpace(ToolbarPlayfieldBannerAdEnabled());
    // The table is laid out again after the strips have changed. That is skipped during dealing
    // and the winning sequence, when the cards are already on the move.
    KivoGameLogic* logic = gameLogic();
    if (logic && !logic->IsDoingWinningSequence() && logic->gameState() != KivoGameLogic::State::Dealing)
        logic->UpdateLayout();
}

// With collapseSpace true the strips give up their space as well; with false the banner goes but
// the space stays reserved.
void KivoUIManager::HidePlayfieldBannerAds(bool collapseSpace) {
    if (KivoGameLogic* logic = gameLogic(); logic && logic->IsPlayfieldBannerAdFeatureSupported()) {
        if (Ref<KivoAdManager> ads = KivoAdManager::instance()) ads->DismissBannerAd();
    }
    CollapseHeaderPlayfieldBannerAdSpace(collapseSpace);
    HideToolbarInternalPlayfieldBannerAd(collapseSpace);
}

void KivoUIManager::CollapseHeaderPlayfieldBannerAdSpace(bool collapseSpace) {
    if (!inGameHeader) return;
    if (collapseSpace)
        inGameHeader->ToggleBannerAdSceneObject(false);
    else
        inGameHeader->HideBannerAd();
}

// The toolbar's banner is hidden in both cases and its space is closed afterwards, whereas the
// header takes one path or the other.
void KivoUIManager::HideToolbarInternalPlayfieldBannerAd(bool collapseSpace) {
    if (!toolBar) return;
    toolBar->HideBannerAd();
    if (collapseSpace) toolBar->ToggleBannerAdSpace(false);
}

void KivoUIManager::ShowHeaderPlayfieldBannerAd() {
    if (!inGameHeader) return;
    inGameHeader->ToggleBannerAdSceneObject(true);
    // Until the library has a banner the header keeps its space empty.
    if (Ref<KivoAdManager> ads = KivoAdManager::instance()) {
        ads->ShowBannerAd(static_cast<KivoAdManager::BannerAdPosition>(inGameHeader->GetBannerAdPosition()),
                          inGameHeader.get());
        // This is read after the request, so a banner that has already arrived skips the empty
        // filler.
        if (ads->hasReceivedBannerAd) return;
    }
    inGameHeader->ShowEmptyBannerSpace();
}

void KivoUIManager::ShowToolbarPlayfieldBannerAd() {
    if (!toolBar) return;
    toolBar->ToggleBannerAdSpace(true);
    // Until the library has a banner the toolbar shows its own placeholder.
    if (Ref<KivoAdManager> ads = KivoAdManager::instance())
        ads->ShowBannerAd(static_cast<KivoAdManager::BannerAdPosition>(toolBar->GetBannerAdPosition()), toolBar.get());
}

void KivoUIManager::TryToShowHeaderPlayfieldBannerAd() {
    if (CurrentGameStateAllowsPlayfieldBannerAds()) ShowHeaderPlayfieldBannerAd();
}

void KivoUIManager::TryToShowToolbarPlayfieldBannerAd() {
    if (CurrentGameStateAllowsPlayfieldBannerAds()) ShowToolbarPlayfieldBannerAd();
}

// Entry point for showing a banner: it first brings the space up to date, then picks at most one
// strip. A replayed game gets neither banner nor space.
void KivoUIManager::TryToShowPlayfieldBannerAd() {
    UpdatePlayfieldBannerAdSpace();
    auto gm = KivoGameManagerBase::instance();
    if (!PlayfieldBannerAdsAvailable() || !gm || !gm->playfieldBannerAdEnabledByAdParams) return;
    if (KivoGameLogic* logic = gameLogic(); logic && logic->IsGameBeingReplayed()) {
        HidePlayfieldBannerAds(true);
        return;
    }
    // The header wins when both strips are enabled for the layout. The return stands outside the
    // state check on purpose: a blocked moment, such as an open view, leaves the header's space
    // reserved and doesn't fall through to the toolbar or the collapse at the end.
    if (HeaderPlayfieldBannerAdEnabled()) {
        if (CurrentGameStateAllowsPlayfieldBannerAds()) ShowHeaderPlayfieldBannerAd();
        return;
    }
    if (ToolbarPlayfieldBannerAdEnabled()) {
        if (CurrentGameStateAllowsPlayfieldBannerAds()) ShowToolbarPlayfieldBannerAd();
        return;
    }
    HidePlayfieldBannerAds(true);
}

// A strip counts when it is enabled for the current layout, its controller exists and its banner
// object is active. An object left active on a strip that is now disabled is not counted.
bool KivoUIManager::IsPlayfieldBannerAdObjectActive() {
    const bool header = HeaderPlayfieldBannerAdEnabled() && inGameHeader && inGameHeader->IsBannerAdSceneObjectActive();
    const bool bar = ToolbarPlayfieldBannerAdEnabled() && toolBar && toolBar->IsBannerAdSceneObjectActive();
    return header || bar;
}
