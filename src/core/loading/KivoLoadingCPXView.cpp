/*
 * Decides whether an advert for another app appears on the loading screen, fills it and tells when
 * it may go. ShowView runs the checks on the stored data, picks a burst and calls Populate; a null
 * result tells the caller that there is nothing to show. Populate needs the icon, while the avatar
 * falls back from the stored choice to a random definition and then to the default texture. The
 * object owns the handles of the loaded icon and avatar and unloads them when they are replaced or
 * when it is destroyed.
 */
#include "core/loading/KivoLoadingCPXView.h"

#include "core/time/KivoDateTime.h"
#include "engine/base/Random.h"
#include "engine/base/StaticReset.h"
#include "engine/host/PreferenceStore.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "util/assets/KivoAssetLoaders.h"

REFLECT_STRUCT(KivoLoadingCPXAvatarAssetDefinition) {
    r.Field("fileName", &KivoLoadingCPXAvatarAssetDefinition::fileName);
    r.Field("assetBundleName", &KivoLoadingCPXAvatarAssetDefinition::assetBundleName);
}

REFLECT(KivoLoadingCPXView) {
    r.Field("textDescription", &KivoLoadingCPXView::textDescription);
    r.Field("rawImage", &KivoLoadingCPXView::rawImage);
    r.Field("rawAvatarImage", &KivoLoadingCPXView::rawAvatarImage);
    r.Field("defaultAvatarTexture", &KivoLoadingCPXView::defaultAvatarTexture);
    r.Field("avatarAssetDefinitions", &KivoLoadingCPXView::avatarAssetDefinitions);
}

bool KivoLoadingCPXView::HasViewBeenSeen = false;

namespace {
StaticReset::Registration reset{[] { KivoLoadingCPXView::HasViewBeenSeen = false; }};

using Access = KivoLoadingCPXDataStoreAccess;

// Null covers empty names, a failed load and a handle with no texture, so callers need only test
// the pointer.
std::unique_ptr<KivoAsset<Texture>> LoadFromBundle(const std::string& bundle, const std::string& file) {
    if (bundle.empty() || file.empty()) return {};
    auto handle = KivoAssetBundleAssetLoader::LoadAsset<Texture>(bundle, file);
    if (!handle || !handle->asset()) return {};
    return handle;
}
}  // namespace

KivoLoadingCPXView::KivoLoadingCPXView() = default;
KivoLoadingCPXView::~KivoLoadingCPXView() = default;

// GetAvatarTextureFromAssetBundle reads both values and leaves them stored, so the choice holds
// until the next call here.
void KivoLoadingCPXView::SetNextAvatar(const std::string& fileName, const std::string& bundlePath) {
    PreferenceStore& prefs = PreferenceStore::instance();
    prefs.SetString(NEXT_AVATAR_FILE_NAME_KEY, fileName);
    prefs.SetString(NEXT_ASSET_BUNDLE_PATH_KEY, bundlePath);
}

// The result points into the container, which must outlive it.
const Access::BurstData* KivoLoadingCPXView::MostRelevantBurst(const Access::BurstContainer& container,
                                                               const DateTime& now) {
    const Access::BurstData* best = nullptr;
    for (const auto& burst : container.currentBursts) {
        // The start is inclusive and the end exclusive. An unreadable end date is MinValue, which
        // is not after now, so it rules the burst out. At 12:00, bursts of 9:00-11:00, 10:00-14:00
        // and 8:00-13:00 give the last one: the first has ended, and 8:00 is before 10:00.
        if (!(burst.dateStart() <= now && burst.dateEnd() > now)) continue;
        if (!best || burst.dateStart() < best->dateStart()) best = &burst;
    }
    return best;
}

KivoLoadingViewBase* KivoLoadingCPXView::ShowView(Transform& parent) {
    (void)parent;  // the config already placed this instance under it
    if (!Access::GetIsAllowed()) return nullptr;
    std::optional<Access::BurstContainer> container = Access::GetCurrentBursts();
    if (!container || container->currentBursts.empty()) return nullptr;
    DateTime now = KivoDateTime::Now();
    // BurstData is borrowed for its date conversion; an unreadable install time becomes MinValue
    // and so counts as long ago.
    DateTime installed = Access::BurstData{.rawStart = container->rawFreshInstall}.dateStart();
    // Fractions of a day count: 23 hours give about 0.96 and show nothing, 24 hours give 1 and
    // pass.
    if ((now - installed).totalDays() < 1) return nullptr;
    const Access::BurstData* burst = MostRelevantBurst(*container, now);
    // No second choice is made: when the chosen app is already installed, other active bursts are
    // not tried.
    if (!burst || burst->burstAppTitle.empty() || burst->GetIsGetXPromoInstalled()) return nullptr;
    bool populated = Populate(*container, *burst);
    showTime_ = static_cast<float>(Time::realtimeSinceStartup());
    HasViewBeenSeen = true;
    return populated ? this : nullptr;
}

// The comparison is strict, so exactly 2 seconds still holds the view; before a show the negative
// time gives false.
bool KivoLoadingCPXView::ShouldDismissView() {
    return showTime_ >= 0 && Time::realtimeSinceStartup() - showTime_ > MINIMUM_CPX_VIEW_TIME;
}

bool KivoLoadingCPXView::Populate(const Access::BurstContainer& container, const Access::BurstData& burst) {
    if (textDescription)
        textDescription->setText("Like " + container.hostAppTitle + "?\nTry <b>" + burst.burstAppTitle + "</b>!");
    KivoAssetExtensions::UnloadSafely(iconAsset_.get());
    iconAsset_.reset();
    std::unique_ptr<KivoAsset<Texture>> icon =
        KivoFileAssetLoader::LoadTexture<Texture>(burst.iconPath, false, WrapMode::Clamp);
    if (!icon || !icon->asset()) {
        KivoAssetExtensions::UnloadSafely(icon.get());
        return false;
    }
    iconAsset_ = std::move(icon);
    if (rawImage) rawImage->setTexture(iconAsset_->asset());
    SetAvatar(GetAvatarTextureFromAssetBundle());
    return true;
}

Shared<Texture> KivoLoadingCPXView::GetAvatarTextureFromAssetBundle() {
    const PreferenceStore& prefs = PreferenceStore::instance();
    std::unique_ptr<KivoAsset<Texture>> handle =
        LoadFromBundle(prefs.GetString(NEXT_ASSET_BUNDLE_PATH_KEY, ""), prefs.GetString(NEXT_AVATAR_FILE_NAME_KEY, ""));
    if (!handle && !avatarAssetDefinitions.empty()) {
        int pick = Random::shared().Range(0, static_cast<int>(avatarAssetDefinitions.size()));
        const AvatarAssetDefinition& d = avatarAssetDefinitions[static_cast<size_t>(pick)];
        // One pick is tried; if it fails to load, the handle stays null and SetAvatar turns to the
        // default texture.
        handle = LoadFromBundle(d.assetBundleName, d.fileName);
    }
    KivoAssetExtensions::UnloadSafely(avatarAsset_.get());
    avatarAsset_ = std::move(handle);
    return avatarAsset_ ? avatarAsset_->asset() : Shared<Texture>();
}

void KivoLoadingCPXView::SetAvatar(Shared<Texture> texture) {
    if (!rawAvatarImage) return;
    if (!texture) texture = defaultAvatarTexture;
    if (!texture) {
        rawAvatarImage->node().SetActive(false);
        return;
    }
    rawAvatarImage->setTexture(std::move(texture));
}

void KivoLoadingCPXView::OnDestroyed() {
    KivoAssetExtensions::UnloadSafely(iconAsset_.get());
    KivoAssetExtensions::UnloadSafely(avatarAsset_.get());
    iconAsset_.reset();
    avatarAsset_.reset();
}
