// Get-X promotions: the dated popups that invite the user to get another of the
// maker's apps, chosen by date, shown once while their id stays in the recent
// history, and dropped when a newer document changes them.
#include <algorithm>
#include <exception>
#include <filesystem>

#include "analytics/KivoAnalyticsManager.h"
#include "connected/crosspromo/KivoCrossPromoCreativeData.h"
#include "connected/crosspromo/KivoCrossPromoGetXData.h"
#include "connected/crosspromo/KivoCrossPromoManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/loading/KivoLoadingCPXDataStoreAccess.h"
#include "engine/render/Texture.h"
#include "services/net/KivoNetworkingUtil.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"
#include "util/web/KivoWebImageCache.h"

namespace {
constexpr auto NO_THANKS = LocKey::KivoKey("NO_THANKS");
constexpr auto PLAY_NOW = LocKey::KivoKey("PLAY_NOW");
constexpr std::string_view GAME_NAME_TOKEN = "<!GameName!>";
constexpr float IMAGE_RETRY_TIMEOUT_SECONDS = 60;

// Trackers learn which creative was on screen through this parameter; a promotion with only a
// still picture sends its address unchanged.
std::string WithCreativeId(const std::string& url, const KivoCrossPromoGetXData& promo) {
    if (!promo.creative) return url;
    return KivoNetworkingUtil::SetQueryParameter(url, KivoCrossPromoManager::TRACKER_PARAMETER_CREATIVE_IDS,
                                                 std::to_string(promo.creative->id));
}
}  // namespace

// ---------------------------------------------------------------- building

void KivoCrossPromoManager::InitializeCpxBurstFromConfig(const CrossPromoJsonConfigObject* config) {
    // The flag is set only after both steps succeed. Choosing, marking as seen and filtering all
    // return early while it is false, so a first document that fails here leaves those steps
    // switched off.
    try {
        ParseActiveGetXFromConfig(config);
        AttemptToRecordConfiguredBurstsForLoadingScreenCPX();
    } catch (const std::exception&) {
        return;
    }
    cpxBurstConfigured = true;
}

void KivoCrossPromoManager::ParseActiveGetXFromConfig(const CrossPromoJsonConfigObject* config) {
    // Cleared before the document is looked at, so a document without a getx list leaves no
    // promotion active. Entries that are null or fail to build are skipped one by one and do not
    // stop the others.
    activeGetX.clear();
    if (!config || !config->getx) return;
    for (const std::optional<GetXPromoJsonObject>& entry : *config->getx) {
        if (!entry) continue;
        auto promo = MakeShared<KivoCrossPromoGetXData>(entry, crossPromoImageCache.get());
        if (!promo->id.empty()) activeGetX.push_back(promo);
    }
}

// Stores the active promotions for the loading view of the next session, in plain values: dates in
// binary form and pictures as file paths. It must run after ParseActiveGetXFromConfig, which fills
// the list it copies.
void KivoCrossPromoManager::AttemptToRecordConfiguredBurstsForLoadingScreenCPX() {
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    if (!gm || !gm->ShouldAttemptToShowCPXLoadingViewNextSession()) return;
    KivoLoadingCPXDataStoreAccess::BurstContainer container;
    container.hostAppTitle = gm->GetAppTitle();
    container.rawFreshInstall = gm->freshInstallDateTime.ToBinary();
    const std::filesystem::path images =
        std::filesystem::path(KivoUtil::GetPersistentDataPath()) / CROSS_PROMO_DIRECTORY / CROSS_PROMO_IMAGES_DIRECTORY;
    for (const Shared<KivoCrossPromoGetXData>& promo : activeGetX) {
        KivoLoadingCPXDataStoreAccess::BurstData burst;
        burst.burstAppTitle = promo->titleText;
        burst.rawStart = promo->dateStart.ToBinary();
        burst.rawEnd = promo->dateEnd.ToBinary();
        // The path is worked out from the picture's address alone, so it is recorded even if the
        // download has not finished yet.
        burst.iconPath = (images / KivoWebImageCache::FileNameForUrl(promo->imageUrl)).string();
        burst.iOsAppUrl = promo->iOsAppUrl;
        burst.androidBundleId = promo->androidBundleId;
        container.currentBursts.push_back(std::move(burst));
    }
    // With no active promotion nothing is written, and this call does not replace what was stored
    // before.
    if (!container.currentBursts.empty()) KivoLoadingCPXDataStoreAccess::SetCurrentBursts(container);
}

// ---------------------------------------------------------------- choosing

bool KivoCrossPromoManager::ShouldGetXPromoBeDisplayed(const KivoCrossPromoGetXData& promotion, const DateTime& date) {
    if (promotion.id.empty()) return false;
    if (date < promotion.dateStart || date > promotion.dateEnd) return false;
    // Both the still picture and, where there is one, the creative must already be in the cache,
    // so the popup never waits for a download. Without a cache no promotion passes.
    if (!crossPromoImageCache || !crossPromoImageCache->IsImageCached(promotion.imageUrl)) return false;
    if (promotion.creative && !crossPromoImageCache->IsImageCached(promotion.creative->url)) return false;
    if (promotion.GetIsGetXPromoInstalled()) return false;
    return std::find(seenGetXOrdered.begin(), seenGetXOrdered.end(), promotion.id) == seenGetXOrdered.end();
}

Shared<KivoCrossPromoGetXData> KivoCrossPromoManager::GetValidGetXPromoForDate(const DateTime& date) {
    if (!cpxBurstConfigured) return nullptr;
    // The first match wins, so the order of entries in the document is their priority.
    for (const Shared<KivoCrossPromoGetXData>& promo : activeGetX)
        if (promo && ShouldGetXPromoBeDisplayed(*promo, date)) return promo;
    return nullptr;
}

bool KivoCrossPromoManager::DisplayGetXPromotionForDate(const DateTime& date) {
    if (!IsInternetConnected()) return false;
    Shared<KivoCrossPromoGetXData> promo = GetValidGetXPromoForDate(date);
    return promo && DisplayGetXPromo(promo);
}

// ---------------------------------------------------------------- showing

std::string KivoCrossPromoManager::GetXPromoTextReplace(const std::string& text) const {
    if (text.find(GAME_NAME_TOKEN) == std::string::npos) return text;
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    // Without a game manager the token is replaced by nothing, so the raw token does not reach the
    // user.
    const std::string title = gm ? gm->GetAppTitle() : std::string();
    std::string result;
    size_t from = 0;
    for (size_t at; (at = text.find(GAME_NAME_TOKEN, from)) != std::string::npos; from = at + GAME_NAME_TOKEN.size())
        result.append(text, from, at - from).append(title);
    return result.append(text, from, std::string::npos);
}

// Builds and shows the popup, then reports it. Every early return comes before the promotion is
// marked as seen, so a promotion that could not be shown stays eligible for another try.
bool KivoCrossPromoManager::DisplayGetXPromo(const Shared<KivoCrossPromoGetXData>& promotion) {
    if (!promotion) return false;
    // The still picture is required even when a creative will be shown in its place.
    Shared<Texture> texture = promotion->LoadImageTexture();
    if (!texture) {
        // The picture is fetched again for a later try.
        if (crossPromoImageCache)
            crossPromoImageCache->CacheImage(promotion->imageUrl, IMAGE_RETRY_TIMEOUT_SECONDS, {});
        return false;
    }
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) {
        // The texture was loaded above and no box exists whose dismissal would release it, so it
        // is released here.
        promotion->UnloadResources();
        return false;
    }
    box->SetTitle(GetXPromoTextReplace(promotion->titleText))
        .SetMainText(GetXPromoTextReplace(promotion->descriptionText));
    if (promotion->creative) {
        box->SetAnimatedImage(promotion->creative->imageCacheFilepath);
        if (animatedPromoMaskMaterial) box->SetImageMaterial(animatedPromoMaskMaterial);
    } else {
        box->SetImage(texture);
    }
    box->SetButton1Active(true);
    box->SetButton2Active(true);
    const std::string cancel = promotion->cancelButtonLabel.empty()
                                   ? KivoLocalization::Get(NO_THANKS)
                                   : GetXPromoTextReplace(promotion->cancelButtonLabel);
    const std::string get = promotion->getButtonLabel.empty() ? KivoLocalization::Get(PLAY_NOW)
                                                              : GetXPromoTextReplace(promotion->getButtonLabel);
    // The button and dismissal actions share ownership of the promotion.
    // FilterActiveGetXWithNextConfig may drop it from the active list while the popup is open, and
    // the actions can still read its addresses and release its texture.
    Shared<KivoCrossPromoGetXData> promo = promotion;
    Ref<KivoCrossPromoManager> self(this);
    box->SetButton1(
        cancel,
        [self, promo] {
            if (self && !promo->qnxDismissUrl.empty())
                self->SendTrackerRequest(WithCreativeId(promo->qnxDismissUrl, *promo));
        },
        KivoMessageBoxController::ButtonColor::Grey);
    box->SetButton2(
        get,
        [self, promo] {
            if (!self) return;
            if (!promo->qnxClickUrl.empty()) self->SendTrackerRequest(WithCreativeId(promo->qnxClickUrl, *promo));
            // The attribution link comes from the downloaded document: only web
            // addresses go out.
            if (IsSendableUrl(promo->kochavaAttribution)) KivoUtil::TriggerAttributionLink(promo->kochavaAttribution);
            // The reports go out before the store page is opened.
            KivoAnalyticsManager::LogEvent(5, "CP_Prompt_TryNow", "appName", promo->analyticsAppName);
            self->TrackCrossPromoAttribution("CP_Prompt_TryNow", "CP_Prompt_Install", *promo);
            promo->NavigateToStorePage();
        },
        KivoMessageBoxController::ButtonColor::Blue);
    // Released on dismissal and not in the button actions, so the texture outlives the tap and is
    // freed whichever button closed the box.
    box->SetOnDismissedCompleteAction([promo] { promo->UnloadResources(); });
    ui->ShowMessageBox(box);
    KivoAnalyticsManager::LogEvent(5, "CP_Prompt", "appName", promotion->analyticsAppName);
    if (!promotion->qnxImpressionUrl.empty())
        SendTrackerRequest(WithCreativeId(promotion->qnxImpressionUrl, *promotion));
    MarkGetXPromoAsSeen(*promotion);
    TrackCrossPromoAttribution("CP_Prompt", "CP_Prompt_Install", *promotion);
    return true;
}

// ---------------------------------------------------------------- seen history

void KivoCrossPromoManager::MarkGetXPromoAsSeen(const KivoCrossPromoGetXData& promotion) {
    if (!cpxBurstConfigured) return;
    seenGetXOrdered.push_back(promotion.id);
    if (static_cast<int32_t>(seenGetXOrdered.size()) > MAX_SEEN_X_HISTORY)
        seenGetXOrdered.erase(seenGetXOrdered.begin());
}

// Writes each id followed by the separator, so ids "a" and "b" give two separators, the last one
// at the end of the text. ParseSeenGetXPromoSerializeString reads this form back in the same
// order, which keeps the oldest id first.
std::string KivoCrossPromoManager::GetSeenGetXPromoSerializeString() const {
    std::string text;
    for (const std::string& id : seenGetXOrdered)
        if (!id.empty()) text.append(id).push_back(SEEN_GET_X_SEPARATOR);
    return text;
}

void KivoCrossPromoManager::ParseSeenGetXPromoSerializeString(const std::string& text) {
    seenGetXOrdered.clear();
    size_t from = 0;
    // The bound is inclusive so that a last id without a separator after it is still read. Empty
    // pieces, such as the one after the final separator or the whole of an empty text, are skipped
    // by the at > from test.
    while (from <= text.size()) {
        size_t at = text.find(SEEN_GET_X_SEPARATOR, from);
        if (at == std::string::npos) at = text.size();
        if (at > from) seenGetXOrdered.push_back(text.substr(from, at - from));
        from = at + 1;
    }
}

// ---------------------------------------------------------------- a newer
// document

void KivoCrossPromoManager::FilterActiveGetXWithNextConfig(const CrossPromoJsonConfigObject* config) {
    if (!cpxBurstConfigured || activeGetX.empty()) return;
    std::vector<Shared<KivoCrossPromoGetXData>> next;
    if (config && config->getx)
        for (const std::optional<GetXPromoJsonObject>& entry : *config->getx) {
            if (!entry) continue;
            // Built without an image cache, so comparing does not request the pictures again. An
            // entry that no longer builds has an empty id and is left out, which removes its
            // active counterpart.
            auto copy = MakeShared<KivoCrossPromoGetXData>(entry, nullptr);
            if (!copy->id.empty()) next.push_back(copy);
        }
    std::erase_if(activeGetX, [&next](const Shared<KivoCrossPromoGetXData>& active) {
        if (!active) return true;
        auto same = std::find_if(next.begin(), next.end(), [&](const auto& n) { return n->id == active->id; });
        return same == next.end() || active->HasSignificantDifference(same->get());
    });
}
