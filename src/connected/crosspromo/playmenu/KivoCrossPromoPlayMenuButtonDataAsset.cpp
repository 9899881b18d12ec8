/*
 * Binds the play-menu promotion assets to their content fields and turns them into what the menu
 * uses at run time. The base asset copies its icon, identifiers and links into a new promotion
 * object and keeps that as its current one. The card-game asset adds texts chosen by avatar id,
 * all found through one index that is built on the first lookup.
 */
#include "connected/crosspromo/playmenu/KivoCrossPromoPlayMenuButtonDataAsset.h"

#include "connected/crosspromo/playmenu/KivoCrossPromoPlayMenuButtonPromo.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"

REFLECT(KivoCrossPromoPlayMenuButtonDataAsset) {
    using A = KivoCrossPromoPlayMenuButtonDataAsset;
    r.Field("typeId", &A::typeId);
    r.Field("appIcon", &A::appIcon);
    r.Field("androidPackageName", &A::androidPackageName);
    r.Field("iOSAppUrl", &A::iOSAppUrl);
    r.Field("iTunesProductIdentifier", &A::iTunesProductIdentifier);
    r.Field("qnxClickLinkAndroid", &A::qnxClickLinkAndroid);
    r.Field("qnxImpressionLinkAndroid", &A::qnxImpressionLinkAndroid);
    r.Field("qnxClickLinkIOS", &A::qnxClickLinkIOS);
    r.Field("qnxImpressionLinkIOS", &A::qnxImpressionLinkIOS);
    r.Field("analyticsAppName", &A::analyticsAppName);
}

REFLECT(TavoCrossPromoPlayMenuButtonDataAsset) {
    using A = TavoCrossPromoPlayMenuButtonDataAsset;
    r.Field("isPremiumPromo", &A::isPremiumPromo);
    r.Field("avatars", &A::avatars);
    r.Field("backgroundColor", &A::backgroundColor);
    r.Field("buttonColor", &A::buttonColor);
    r.Field("buttonText", &A::buttonText);
    r.Field("fallbackResponse", &A::fallbackResponse);
}

void KivoCrossPromoPlayMenuButtonDataAsset::SetKivoCrossPromoPlayMenuButtonPromoObject(Delegate<void()> clickAction) {
    // The promotion is named after the last part of the asset path: "promos/menu/chess" has its
    // last slash at 11, so the name starts at 12 and is "chess". A path without a slash is used
    // whole.
    std::string name = path();
    if (const size_t slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    auto promo = MakeShared<KivoCrossPromoPlayMenuButtonPromo>(name);
    promo->appIcon = appIcon;
    promo->androidPackageName = androidPackageName;
    promo->iOSAppUrl = iOSAppUrl;
    promo->iTunesProductIdentifier = iTunesProductIdentifier;
    promo->qnxClickLinkAndroid = qnxClickLinkAndroid;
    promo->qnxImpressionLinkAndroid = qnxImpressionLinkAndroid;
    promo->qnxClickLinkIOS = qnxClickLinkIOS;
    promo->qnxImpressionLinkIOS = qnxImpressionLinkIOS;
    promo->analyticsAppName = analyticsAppName;
    promo->clickAction = std::move(clickAction);
    // Each call replaces the object, so a holder of the earlier promotion keeps the old values and
    // click action.
    promoPlayButton = promo;
}

const TavoCrossPromoButtonAvatarConfig* TavoCrossPromoPlayMenuButtonDataAsset::PickRandomConfig() {
    if (avatars.empty()) return nullptr;
    Random random;
    // The upper bound must be exclusive for the index to stay in range: three avatars give 0, 1 or
    // 2.
    return &avatars[static_cast<size_t>(random.Range(0, static_cast<int>(avatars.size())))];
}

const TavoCrossPromoButtonAvatarConfig* TavoCrossPromoPlayMenuButtonDataAsset::GetAvatarConfigById(int avatarId) {
    if (avatars.empty()) return nullptr;
    // The index holds pointers into avatars, so the list must not be changed after the first
    // successful build. An empty list returns earlier without setting the flag, so avatars filled
    // in later are still indexed.
    if (!avatarsIndexed_) {
        // Assignment overwrites: ids 3, 5, 3 leave two keys, with 3 pointing at the third entry.
        for (const TavoCrossPromoButtonAvatarConfig& config : avatars) avatarsById_[config.avatarId] = &config;
        avatarsIndexed_ = true;
    }
    auto it = avatarsById_.find(avatarId);
    return it == avatarsById_.end() ? nullptr : it->second;
}

// An unknown id gives the fallback text, whereas the two lookups below return nullopt and leave
// the choice to the caller.
std::string TavoCrossPromoPlayMenuButtonDataAsset::GetDescriptionTextByAvatarId(int avatarId) {
    if (const TavoCrossPromoButtonAvatarConfig* config = GetAvatarConfigById(avatarId)) return config->text.Get();
    return fallbackResponse.Get();
}

std::optional<LocString> TavoCrossPromoPlayMenuButtonDataAsset::GetTextWithAvatarID(int avatarId) {
    if (const TavoCrossPromoButtonAvatarConfig* config = GetAvatarConfigById(avatarId)) return config->text;
    return std::nullopt;
}

std::optional<std::string> TavoCrossPromoPlayMenuButtonDataAsset::GetAnalyticsWithAvatarId(int avatarId) {
    if (const TavoCrossPromoButtonAvatarConfig* config = GetAvatarConfigById(avatarId)) return config->analyticsName;
    return std::nullopt;
}
