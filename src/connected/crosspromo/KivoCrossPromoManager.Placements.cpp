// Placements: the tray and results promotion lists, one promotion per tag, the
// orderings that the document gives while the app runs, and what a shown or
// tapped promotion reports.
#include <algorithm>
#include <exception>

#include "analytics/KivoAnalyticsManager.h"
#include "connected/crosspromo/KivoCrossPromoAttributionTracker.h"
#include "connected/crosspromo/KivoCrossPromoCreativeData.h"
#include "connected/crosspromo/KivoCrossPromoGetXData.h"
#include "connected/crosspromo/KivoCrossPromoManager.h"
#include "connected/crosspromo/KivoCrossPromoSpotData.h"
#include "connected/crosspromo/playmenu/KivoCrossPromoPlayMenuButtonPromo.h"
#include "connected/crosspromo/ui/KivoCrossPromoButton.h"
#include "connected/crosspromo/ui/KivoCrossPromoResultScreenTray.h"
#include "core/env/KivoPlatformStrings.h"
#include "core/timers/KivoTimerManager.h"
#include "engine/render/Texture.h"
#include "services/net/KivoNetworkingUtil.h"
#include "ui/manager/KivoUIManager.h"
#include "util/core/KivoUtil.h"
#include "util/web/KivoWebImageCache.h"

namespace {
using SpotList = std::vector<Shared<KivoCrossPromoSpotData>>;

// Low priority needs both conditions: an installed app whose entry does not ask to be moved back
// keeps its normal place.
bool IsLowPriority(const KivoCrossPromoSpotData& promo) {
    return promo.sortToBackWhenInstalled && promo.appIsAlreadyInstalledOnClient;
}

/// The attribution tracker reads these three names of whatever promotion it is
/// given.
struct AttributionSubject {
    std::string analyticsAppName;
    std::string iOSAppUrl;
    std::string androidPackageName;
};

// Puts commas only between items: "7" and "12" give "7,12", and an empty list gives an empty
// string. It also joins app names for analytics.
std::string JoinIds(const std::vector<std::string>& ids) {
    std::string joined;
    for (size_t i = 0; i < ids.size(); ++i) joined += (i ? "," : "") + ids[i];
    return joined;
}

std::string WithCreativeId(const std::string& url, const KivoCrossPromoSpotData& promo) {
    if (!promo.creative) return url;
    return KivoNetworkingUtil::SetQueryParameter(url, KivoCrossPromoManager::TRACKER_PARAMETER_CREATIVE_IDS,
                                                 std::to_string(promo.creative->id));
}
}  // namespace

// ---------------------------------------------------------------- orderings

bool KivoCrossPromoManager::CrossPromoTrayVariationConfig::isValid() const {
    return promoOrderings && !promoOrderings->empty();
}

bool KivoCrossPromoManager::CrossPromoTrayVariationConfig::hasMultipleVariations() const {
    return promoOrderings && promoOrderings->size() > 1;
}

// Hands out the orderings in turn and moves on with each call. With 3 orderings and currentIndex
// at 4 it returns the one at index 1 and leaves currentIndex at 5. The pointer refers into
// promoOrderings, so it must not be kept after this configuration is replaced.
const CrossPromoTrayPromotionOrdering* KivoCrossPromoManager::CrossPromoTrayVariationConfig::GetNextOrdering() {
    if (!isValid()) return nullptr;
    const auto count = static_cast<int32_t>(promoOrderings->size());
    const CrossPromoTrayPromotionOrdering* next = &(*promoOrderings)[static_cast<size_t>(currentIndex % count)];
    ++currentIndex;
    return next;
}

// Compares addresses and not contents: a pointer from GetNextOrdering of this object is found,
// while an equal copy gives -1.
int32_t KivoCrossPromoManager::CrossPromoTrayVariationConfig::IndexOf(
    const CrossPromoTrayPromotionOrdering* ordering) const {
    if (!promoOrderings || !ordering) return -1;
    for (size_t i = 0; i < promoOrderings->size(); ++i)
        if (&(*promoOrderings)[i] == ordering) return static_cast<int32_t>(i);
    return -1;
}

// ---------------------------------------------------------------- switches

bool KivoCrossPromoManager::ShouldUseQNXTray() { return _cachedUseCPXForTray; }

bool KivoCrossPromoManager::ShouldUseAnimatedPromos() const {
    return animatedPromosSupported && KivoUtil::GetCompiledPlatform() == RuntimePlatform::IPhonePlayer &&
           _cachedAnimatedPromosEnabled;
}

// A tag belongs to the results screen if it contains the marker text anywhere, and every other tag
// counts as a toolbar tray tag. List choice, event names and reports all depend on this one test.
bool KivoCrossPromoManager::IsAdTagForResultsPromo(std::string_view tag) {
    return tag.find(RESULT_CROSS_PROMO_SPOT_TAG_CONTAINS) != std::string_view::npos;
}

// The feature is switched on through the endpoint address: the flag's name must occur somewhere in
// it. An empty address means off.
bool KivoCrossPromoManager::midSessionTrayVariationFeatureEnabled() const {
    const std::string endpoint = cachedEndpointUrl();
    return midSessionTrayVariationSupported && !endpoint.empty() &&
           endpoint.find(MID_SESSION_TRAY_VARIATION_FEATURE_FLAG_NAME) != std::string::npos;
}

bool KivoCrossPromoManager::toolbarTrayIsUsingVariations() const {
    return midSessionTrayVariationFeatureEnabled() && toolbarCrossPromoTrayVariations.isValid();
}

bool KivoCrossPromoManager::resultsTrayIsUsingVariations() const {
    return midSessionTrayVariationFeatureEnabled() && resultsCrossPromoTrayVariations.isValid();
}

// ---------------------------------------------------------------- building the
// lists

void KivoCrossPromoManager::InitializeCpxTrayResultsFromConfig(const CrossPromoJsonConfigObject* config) {
    if (!ShouldUseQNXTray()) return;
    try {
        ParseTrayPromosFromConfig(config);
        ParseResultPromosFromConfig(config);
        if (crossPromoImageCache)
            crossPromoImageCache->WaitForAllDownloadsToComplete(
                {this, &KivoCrossPromoManager::HandleAllImagesCacheCompleted});
        else
            HandleAllImagesCacheCompleted();
    } catch (const std::exception&) {
        // A broken document leaves what was built before the fault.
    }
}

void KivoCrossPromoManager::ParseTrayPromosFromConfig(const CrossPromoJsonConfigObject* config) {
    // Emptied before the checks, so a document without a tray section leaves no tray promotions,
    // while the badge id and tracker addresses keep their earlier values.
    trayPromos.clear();
    if (!config || !config->tray || !config->tray->promotions) return;
    const CrossPromoTrayJsonConfigObject& tray = *config->tray;
    currentTrayBadgeId = tray.badgeId;
    qnxCrossPromoTrayOpenTracker = tray.qnxTrayOpenTracker;
    qnxPromotionOrderTrackerToolbar = tray.qnxPromotionOrderTracker;
    for (const std::optional<SpotPromoJsonObject>& entry : *tray.promotions) {
        auto promo = MakeShared<KivoCrossPromoSpotData>(entry, crossPromoImageCache.get());
        if (promo->isValid()) trayPromos.push_back(promo);
    }
    toolbarCrossPromoTrayVariations = CrossPromoTrayVariationConfig(tray.promotionOrderings);
    // Sorting comes after all entries are in, since it also sets the high priority count and the
    // unused list from the complete set.
    trayPromos = GetSortedPromoList(trayPromos);
}

// Moves installed low priority promotions behind the others and keeps the document's order within
// each group. For A, B (low) and C it returns A, C, B, sets numHighPriorityPromos to 2 and puts B
// in unusedTrayPromos. Because it writes those tray fields it must not be used for the results
// list.
std::vector<Shared<KivoCrossPromoSpotData>> KivoCrossPromoManager::GetSortedPromoList(const SpotList& promos) {
    SpotList front, back;
    for (const Shared<KivoCrossPromoSpotData>& p : promos) (IsLowPriority(*p) ? back : front).push_back(p);
    numHighPriorityPromos = static_cast<int32_t>(front.size());
    unusedTrayPromos = back;
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

void KivoCrossPromoManager::ParseResultPromosFromConfig(const CrossPromoJsonConfigObject* config) {
    resultPromos.clear();
    unusedResultPromos.clear();
    if (!config || !config->resultscreen || !config->resultscreen->promotions) return;
    const CrossPromoResultsJsonConfigObject& results = *config->resultscreen;
    // The rotation position survives a new document as long as resetIndexId stays the same; a
    // different id starts the rotation again from the first promotion.
    if (results.resetIndexId != lastResultsId) {
        currentResultPromoIndex = 0;
        lastResultsId = results.resetIndexId;
    }
    qnxPromotionOrderTrackerResults = results.qnxPromotionOrderTracker;
    SpotList front, back;
    for (const std::optional<SpotPromoJsonObject>& entry : *results.promotions) {
        auto promo = MakeShared<KivoCrossPromoSpotData>(entry, crossPromoImageCache.get());
        if (!promo->isValid()) continue;
        (IsLowPriority(*promo) ? back : front).push_back(promo);
    }
    // Low priority promotions take the spot only when there is nothing else, so the results screen
    // is not left empty just because every promoted app is installed.
    if (front.empty()) {
        resultPromos = std::move(back);
    } else {
        resultPromos = std::move(front);
        unusedResultPromos = std::move(back);
    }
    // A tray has room for several promotions, so the low priority ones are added at the end. When
    // they already became the main list above, the unused list is empty and nothing is added
    // twice.
    if (resultsScreenTrayEnabled)
        resultPromos.insert(resultPromos.end(), unusedResultPromos.begin(), unusedResultPromos.end());
    resultsCrossPromoTrayVariations = CrossPromoTrayVariationConfig(results.promotionOrderings);
}

// Arranges the promotions by the ids of an ordering, with low priority ones still at the back. For
// promotions 1, 2 and 3 (low) and the ordering 3, 9, 1, the unknown 9 is skipped and 2 is left out
// because it is not named; the result is 1, 3 with numHighPriority at 1.
std::vector<Shared<KivoCrossPromoSpotData>> KivoCrossPromoManager::GetOrderedPromoList(
    const SpotList& promos, const CrossPromoTrayPromotionOrdering& ordering, int32_t& numHighPriority) {
    SpotList front, back;
    for (int32_t id : ordering.orderedPromotionIds) {
        auto it = std::find_if(promos.begin(), promos.end(), [id](const auto& p) { return p && p->id == id; });
        if (it == promos.end()) continue;
        (IsLowPriority(**it) ? back : front).push_back(*it);
    }
    numHighPriority = static_cast<int32_t>(front.size());
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

// ---------------------------------------------------------------- tags

void KivoCrossPromoManager::HandleAllImagesCacheCompleted() {
    // A copy is walked because assigning a tag triggers CrossPromoAdReady, and a listener that
    // changed crossPromoAdTags would otherwise invalidate the loop.
    const std::vector<std::string> tags = crossPromoAdTags;
    for (const std::string& tag : tags) AssignQnxAdForTag(tag);
    CrossPromoImagesCachedEvent.Trigger();
}

// Gives a tag a new promotion: it releases the old one, picks the first candidate that passes the
// tests, and stores promotion and texture together. If none passes, the tag stays empty and no
// ready event is sent.
void KivoCrossPromoManager::AssignQnxAdForTag(const std::string& tag) {
    // The old promotion is released before the search, so it does not count as assigned elsewhere
    // and the same tag may get it again.
    if (const Shared<KivoCrossPromoSpotData>* held = qnxAssignedPromos.TryGet(tag)) {
        if (*held) (*held)->UnloadResources();
        qnxAssignedPromos.Remove(tag);
    }
    crossPromoImages.Remove(tag);

    const auto assignedElsewhere = [this](const Shared<KivoCrossPromoSpotData>& p) {
        for (const auto& [other, promo] : qnxAssignedPromos)
            if (promo == p) return true;
        return false;
    };
    const auto cached = [this](const std::string& url) {
        return crossPromoImageCache && crossPromoImageCache->IsImageCached(url);
    };
    Shared<KivoCrossPromoSpotData> chosen;
    Shared<Texture> texture;
    // Takes a candidate only if its texture really loads, so a cached but unreadable picture makes
    // the search move on. The full tests also keep two tags from showing the same promotion and
    // require the creative to be cached; the rotating single results spot does without them.
    const auto tryTake = [&](const Shared<KivoCrossPromoSpotData>& p, bool fullTests) {
        if (!p || !p->isValid() || !cached(p->imageUrl)) return false;
        if (fullTests && (assignedElsewhere(p) || (p->creative && !cached(p->creative->url)))) return false;
        Shared<Texture> loaded = p->LoadImageTexture();
        if (!loaded) return false;
        chosen = p;
        texture = loaded;
        return true;
    };

    if (IsAdTagForResultsPromo(tag) && resultsScreenTrayEnabled) {
        currentResultPromoIndex = 0;
        for (const auto& p : resultPromos)
            if (tryTake(p, true)) break;
    } else if (IsAdTagForResultsPromo(tag)) {
        // Starts at the current position and wraps round. With 4 promotions and the position at 2
        // it tries 2, 3, 0 and 1; if 3 is the first to load, the position becomes 3. With an empty
        // list the loop body never runs, so there is no division by zero.
        const auto count = static_cast<int32_t>(resultPromos.size());
        if (currentResultPromoIndex < 0 || currentResultPromoIndex >= count) currentResultPromoIndex = 0;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t at = (i + currentResultPromoIndex) % count;
            if (tryTake(resultPromos[static_cast<size_t>(at)], false)) {
                currentResultPromoIndex = at;
                break;
            }
        }
    } else {
        for (const auto& p : trayPromos)
            if (tryTake(p, true)) break;
    }
    if (!chosen) return;
    // Both maps are filled before the event, so a listener that asks IsCrossPromoAdReady or fills
    // its button at once finds the promotion and its texture.
    qnxAssignedPromos.Set(tag, chosen);
    crossPromoImages.Set(tag, texture);
    CrossPromoAdReady.Trigger(tag);
}

// Releases every tag before assigning the first one. Done tag by tag, promotions still held by
// later tags would count as assigned elsewhere, and the first tags could not take them in the new
// order.
void KivoCrossPromoManager::ReassignAllQnxAdTags() {
    for (const auto& [tag, promo] : qnxAssignedPromos)
        if (promo) promo->UnloadResources();
    qnxAssignedPromos.Clear();
    crossPromoImages.Clear();
    const std::vector<std::string> tags = crossPromoAdTags;
    for (const std::string& tag : tags) AssignQnxAdForTag(tag);
}

// Refreshes only a tag that has a promotion and a texture; an empty tag stays as it is.
void KivoCrossPromoManager::ReloadCrossPromoAd(const std::string& tag) {
    if (IsCrossPromoAdReady(tag)) AssignQnxAdForTag(tag);
}

bool KivoCrossPromoManager::IsCrossPromoAdReady(const std::string& tag) const {
    const Shared<KivoCrossPromoSpotData>* promo = qnxAssignedPromos.TryGet(tag);
    const Shared<Texture>* image = crossPromoImages.TryGet(tag);
    return promo && *promo && image && *image;
}

void KivoCrossPromoManager::PopulateCrossPromoButton(KivoCrossPromoButton& button) {
    const Shared<KivoCrossPromoSpotData>* promo = qnxAssignedPromos.TryGet(button.crossPromoTag);
    const Shared<Texture>* image = crossPromoImages.TryGet(button.crossPromoTag);
    // A button whose tag has nothing ready is left unchanged.
    if (!promo || !*promo || !image || !*image) return;
    if ((*promo)->creative)
        button.SetAnimatedImageAndTitle((*promo)->creative->imageCacheFilepath, (*promo)->titleText,
                                        animatedPromoMaskMaterial);
    else
        button.SetImageAndTitle(*image, (*promo)->titleText);
}

// ---------------------------------------------------------------- orderings
// while the app runs

void KivoCrossPromoManager::OnTrayWillOpen(bool forResultsScreen) {
    if (forResultsScreen) {
        if (!resultsTrayIsUsingVariations()) return;
        const CrossPromoTrayPromotionOrdering* ordering = resultsCrossPromoTrayVariations.GetNextOrdering();
        if (!ordering) return;
        // numHighPriorityPromos describes the toolbar tray, so the count for the results list is
        // thrown away.
        int32_t ignored = 0;
        resultPromos = GetOrderedPromoList(resultPromos, *ordering, ignored);
    } else {
        if (!toolbarTrayIsUsingVariations()) return;
        const CrossPromoTrayPromotionOrdering* ordering = toolbarCrossPromoTrayVariations.GetNextOrdering();
        if (!ordering) return;
        trayPromos = GetOrderedPromoList(trayPromos, *ordering, numHighPriorityPromos);
    }
    ReassignAllQnxAdTags();
}

// With a single ordering the content stays in the same order, so the scroll position can be kept;
// only several orderings call for a reset.
bool KivoCrossPromoManager::ShouldTrayResetScrollPositionOnOpen(bool forResultsScreen) const {
    return forResultsScreen ? resultsTrayIsUsingVariations() && resultsCrossPromoTrayVariations.hasMultipleVariations()
                            : toolbarTrayIsUsingVariations() && toolbarCrossPromoTrayVariations.hasMultipleVariations();
}

// ---------------------------------------------------------------- impressions
// and clicks

void KivoCrossPromoManager::CrossPromoSpotImpression(const std::string& tag) {
    const Shared<KivoCrossPromoSpotData>* held = qnxAssignedPromos.TryGet(tag);
    if (!held || !*held) return;
    // A copy of the shared pointer keeps the promotion alive even if a call below leads to the tag
    // being assigned again.
    Shared<KivoCrossPromoSpotData> promo = *held;
    if (IsInternetConnected() && !promo->qnxImpressionUrl.empty())
        SendTrackerRequest(WithCreativeId(promo->qnxImpressionUrl, *promo));
    const bool results = IsAdTagForResultsPromo(tag);
    // Moves the rotation on, so the next assignment of the results spot starts with the following
    // promotion. The index may reach the list's size here; AssignQnxAdForTag sets it back to 0.
    // This happens offline too, as only the tracker request needs a connection.
    if (results) ++currentResultPromoIndex;
    TrackCrossPromoAttribution(results ? "CP_Results_Tray_Impression" : "CP_Tray_Impression",
                               results ? "CP_Results_Tray_Install" : "CP_Tray_Install", *promo);
}

void KivoCrossPromoManager::CrossPromoAdClick(const std::string& tag) {
    // While the lock is held a further tap does nothing at all: no tracker, no analytics event and
    // no second store page.
    if (clickActionLock) return;
    const Shared<KivoCrossPromoSpotData>* held = qnxAssignedPromos.TryGet(tag);
    Shared<KivoCrossPromoSpotData> promo = held ? *held : nullptr;
    const bool results = IsAdTagForResultsPromo(tag);
    const std::string eventName = results ? "CP_Results_Tray_Click" : "CP_Tray_Click";
    std::string appName;
    if (promo) {
        if (IsInternetConnected()) {
            if (!promo->qnxClickUrl.empty()) SendTrackerRequest(WithCreativeId(promo->qnxClickUrl, *promo));
            // The attribution link comes from the downloaded document: only web
            // addresses go out.
            if (IsSendableUrl(promo->kochavaAttribution)) KivoUtil::TriggerAttributionLink(promo->kochavaAttribution);
        }
        // The visible title stands in for a missing analytics name. If the tag has no promotion,
        // the event is still logged, with an empty name.
        appName = promo->analyticsAppName.empty() ? promo->titleText : promo->analyticsAppName;
        // Tried offline as well, since opening an app that is already installed may not need a
        // connection; the network message appears only when this reports failure.
        if (!promo->OpenAppOrNavigateToStorePage())
            if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowNetworkNotAvailableMessageBox();
    }
    AnalyticsParams parameters;
    parameters.Set("placementTag", tag);
    parameters.Set("appName", appName);
    KivoAnalyticsManager::LogEvent(5, eventName, parameters);
    clickActionLock = true;
    // The lock is released by a countdown and not by the end of this method, so quick repeated
    // taps are dropped for the whole cooldown.
    if (Ref<KivoTimerManager> timers = KivoTimerManager::instance())
        timers->StartCountdownTimer(CLICK_ACTION_COOLDOWN_TIMER,
                                    {this, [this](KivoTimerBase&) { ReleaseClickLock(); }});
    if (promo) TrackCrossPromoAttribution(eventName, results ? "CP_Results_Tray_Install" : "CP_Tray_Install", *promo);
}

void KivoCrossPromoManager::ReleaseClickLock() { clickActionLock = false; }

// ---------------------------------------------------------------- a tray
// opened

void KivoCrossPromoManager::TrayOpenImpression() {
    SendTrayOpenTracker();
    SendTrayPromotionOrderTracker(false);
    KivoAnalyticsManager::LogEvent(4, "CP_Tray_Impression", GetCrossPromoTrayAnalyticParameters(false));
}

void KivoCrossPromoManager::ResultsTrayOpenImpression() {
    SendTrayPromotionOrderTracker(true);
    KivoAnalyticsManager::LogEvent(4, "CP_Results_Tray_Impression", GetCrossPromoTrayAnalyticParameters(true));
}

// Visits the promotions in the order of the tags, which is their order of placement and not that
// of the promotion lists. Tags of the other tray and tags without a promotion are passed over.
void KivoCrossPromoManager::ForEachTrayPromo(bool forResultsScreen,
                                             const std::function<void(KivoCrossPromoSpotData&)>& action) {
    const std::vector<std::string> tags = crossPromoAdTags;
    for (const std::string& tag : tags) {
        if (IsAdTagForResultsPromo(tag) != forResultsScreen) continue;
        const Shared<KivoCrossPromoSpotData>* promo = qnxAssignedPromos.TryGet(tag);
        if (promo && *promo) action(**promo);
    }
}

void KivoCrossPromoManager::SendTrayOpenTracker() {
    if (qnxCrossPromoTrayOpenTracker.empty()) return;
    std::vector<std::string> creativeIds;
    ForEachTrayPromo(false, [&](KivoCrossPromoSpotData& p) {
        if (p.creative) creativeIds.push_back(std::to_string(p.creative->id));
    });
    std::string url = qnxCrossPromoTrayOpenTracker;
    // The parameter is added only when at least one promotion on display has a creative; otherwise
    // the address goes out as the document gave it.
    if (!creativeIds.empty())
        url = KivoNetworkingUtil::SetQueryParameter(url, TRACKER_PARAMETER_CREATIVE_IDS, JoinIds(creativeIds));
    SendTrackerRequest(url);
}

void KivoCrossPromoManager::SendTrayPromotionOrderTracker(bool forResultsScreen) {
    const std::string& tracker = forResultsScreen ? qnxPromotionOrderTrackerResults : qnxPromotionOrderTrackerToolbar;
    if (tracker.empty()) return;
    std::vector<std::string> ids;
    // Reports what is actually assigned to the tags. For promotions 12 and 7 in that order the
    // parameter is "12,7"; with none assigned the request is still sent, with an empty value.
    ForEachTrayPromo(forResultsScreen, [&](KivoCrossPromoSpotData& p) { ids.push_back(std::to_string(p.id)); });
    SendTrackerRequest(KivoNetworkingUtil::SetQueryParameter(tracker, TRACKER_PARAMETER_PROMOTION_IDS, JoinIds(ids)));
}

OrderedMap<std::string, std::string> KivoCrossPromoManager::GetCrossPromoTrayAnalyticParameters(bool forResultsScreen) {
    OrderedMap<std::string, std::string> parameters;
    if (ShouldUseQNXTray() && !qnxAssignedPromos.empty()) {
        const std::vector<std::string> tags = crossPromoAdTags;
        for (const std::string& tag : tags) {
            if (IsAdTagForResultsPromo(tag) != forResultsScreen) continue;
            const Shared<KivoCrossPromoSpotData>* promo = qnxAssignedPromos.TryGet(tag);
            if (!promo || !*promo) continue;
            // Each tag is its own key, so a promotion without an analytics name is still counted,
            // under the common placeholder.
            parameters.Set(tag, (*promo)->analyticsAppName.empty() ? std::string(UNKNOWN_APP_ANALYTIC_DESCRIPTION)
                                                                   : (*promo)->analyticsAppName);
        }
    }
    if (forResultsScreen) {
        // Stays "None" when the results tray or the UI manager does not exist, so the parameter is
        // present in every results event.
        std::string animation = "None";
        if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && ui->resultsScreenCrossPromoTray)
            animation = ui->resultsScreenCrossPromoTray->GetTrayOpenImpressionAnimationType();
        parameters.Set("cp_animation", animation);
    } else if (!unusedTrayPromos.empty()) {
        std::vector<std::string> names;
        for (const auto& p : unusedTrayPromos)
            if (p) names.push_back(p->analyticsAppName);
        parameters.Set("low_priority_qn_games", JoinIds(names));
    }
    return parameters;
}

// ---------------------------------------------------------------- install
// attribution

void KivoCrossPromoManager::TrackCrossPromoAttribution(const std::string& origin, const std::string& event,
                                                       const KivoCrossPromoGetXData& promotion) {
    if (!attributionTracker) return;
    attributionTracker->QueueInstallCheck(
        origin, event, AttributionSubject{promotion.analyticsAppName, promotion.iOsAppUrl, promotion.androidBundleId});
}

void KivoCrossPromoManager::TrackCrossPromoAttribution(const std::string& origin, const std::string& event,
                                                       const KivoCrossPromoSpotData& promotion) {
    if (!attributionTracker) return;
    attributionTracker->QueueInstallCheck(
        origin, event, AttributionSubject{promotion.analyticsAppName, promotion.iOsAppUrl, promotion.androidBundleId});
}

void KivoCrossPromoManager::TrackCrossPromoAttribution(const std::string& origin, const std::string& event,
                                                       const KivoCrossPromoPlayMenuButtonPromo& promotion) {
    if (!attributionTracker) return;
    attributionTracker->QueueInstallCheck(
        origin, event,
        AttributionSubject{promotion.analyticsAppName, promotion.iOSAppUrl, promotion.androidPackageName});
}
