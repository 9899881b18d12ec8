/*
 * Shows a house ad in whichever layout is on screen and keeps at most one spare decoded picture
 * between uses. The controller stores the creative names and passes them to the displayed layout,
 * while the other layouts give their pictures back. A layout chooses a name by device and
 * orientation, takes the picture from the shared slot or loads it, then fits it to its parent.
 * Released pictures go into that slot, so a later ad with the same name needs no new decode. Taps
 * go out through callbacks, and the close callback also learns whether the ad was tapped.
 */
#include "ui/views/ads/KivoHouseAdController.h"

#include <filesystem>

#include "ads/banners/KivoInternalAds.h"
#include "engine/base/StaticReset.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "util/assets/KivoAssetLoaders.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoHouseAdElements) {
    r.Field("adImage", &KivoHouseAdElements::adImage);
    r.Field("adButton", &KivoHouseAdElements::adButton);
    r.Field("closeButton", &KivoHouseAdElements::closeButton);
    r.Field("safeAreaContainer", &KivoHouseAdElements::safeAreaContainer);
}

REFLECT(KivoHouseAdController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoHouseAdController::layoutPrefabs);
    r.Op("OnAdButtonPressed", &KivoHouseAdController::OnAdButtonPressed);
    r.Op("OnCloseButtonPressed", &KivoHouseAdController::OnCloseButtonPressed);
}

namespace {
// Names come from downloaded ad data: one that climbs out of the folder, or an absolute one,
// names no picture.
bool StaysInFolder(const std::string& name) {
    // An empty name would join to the bare folder path, so it counts as no picture.
    if (name.empty()) return false;
    const std::filesystem::path path{name};
    // A root name is tested apart from an absolute path because on Windows "C:a.png" has a drive
    // yet is still relative.
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
    // Whole path parts are compared, so "a..b.png" passes while "x/../a.png" is refused, even
    // though it would end up inside the folder.
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

// A creative is costly to decode and the next ad is most often the same one: the last one given
// back stays decoded for it.
struct KeptCreative {
    // Describes `asset` and is cleared when the picture is taken out; a null `asset` means that
    // the slot is empty.
    std::string name;
    std::unique_ptr<KivoAsset<Texture>> asset;
};
// One slot shared by all layouts of all house ads. It is made on first use and never deleted, so
// no destructor runs on it at exit.
KeptCreative& kept() {
    static auto* k = new KeptCreative;  // outlives the GL context, as the loaders' records do
    return *k;
}
// Empties the slot but leaves the object itself in place, so kept() can be used again afterwards.
const StaticReset::Registration resetKept{[] {
    if (kept().asset) kept().asset->Unload();
    kept().asset.reset();
    kept().name.clear();
}};
}  // namespace

// ---- one layout

const std::string& KivoHouseAdElements::ChooseCreative(const KivoHouseAdCreativeNames& names) const {
    // Any device value other than Phone takes the tablet names, and any orientation other than
    // Portrait the landscape ones.
    const bool phone = _layoutType.device == static_cast<int32_t>(LayoutDevices::Phone);
    const bool portrait = _layoutType.orientation == static_cast<int32_t>(LayoutOrientations::Portrait);
    const std::string& chosen = phone ? (portrait ? names.creative : names.lcreative)
                                      : (portrait ? names.creativeTablet : names.lcreativeTablet);
    // The fallback goes straight to the phone portrait name: a tablet in landscape with an empty
    // `lcreativeTablet` gets `creative`, not `creativeTablet`. The result refers into `names`,
    // which must outlive its use.
    return chosen.empty() ? names.creative : chosen;
}

void KivoHouseAdElements::SetAdImage(const KivoHouseAdCreativeNames& names) {
    const std::string& name = ChooseCreative(names);
    // Released first, the same picture would be decoded anew.
    if (!(imageAsset && imageName_ == name)) {
        // Empties this layout first. If it held a picture, that one now fills the slot and
        // whatever was there before is unloaded, so the match below can only succeed for a layout
        // that came in without a picture.
        ReleaseImage();
        if (KeptCreative& k = kept(); k.asset && k.name == name) {
            // Moving the pointer out leaves the slot empty, so a picture has one owner at a time.
            imageAsset = std::move(k.asset), imageName_ = name;
            k.name.clear();
        } else if (StaysInFolder(name)) {
            auto loaded = KivoResourcesAssetLoader::LoadAsset<Texture>(std::string(IMAGE_FOLDER) + name, true);
            // The name is recorded only together with a usable picture. After a failed load both
            // stay empty, and the next call tries again.
            if (loaded && loaded->asset()) imageAsset = std::move(loaded), imageName_ = name;
        }
    }
    if (adImage) adImage->setTexture(imageAsset ? imageAsset->asset() : Shared<Texture>{});
    // Runs even when the picture was kept, because the room around it may have changed since the
    // last call.
    FitCreative();
}

// A creative is drawn for one screen shape; stretched over another it would be out of shape.
void KivoHouseAdElements::FitCreative() {
    auto* rect = adImage ? adImage->node().transformAs<RectTransform>() : nullptr;
    if (!rect) return;
    const Shared<Texture>& texture = adImage->texture();
    // The fit is measured against the parent, as the picture's own rect is what gets changed here.
    const Rect room = rect->parentRect();
    // Sizes of zero or less are caught here, before the divisions below. The picture is then
    // anchored to all four edges of its parent.
    if (!texture || texture->width() <= 0 || texture->height() <= 0 || room.width <= 0 || room.height <= 0) {
        rect->setAnchorMin({0, 0});
        rect->setAnchorMax({1, 1});
        rect->setSizeDelta({0, 0});
        rect->setAnchoredPosition({0, 0});
        return;
    }
    const float aspect = static_cast<float>(texture->width()) / static_cast<float>(texture->height());
    // Tries full width first and falls back to full height. A 1080x1920 picture has aspect 0.5625:
    // in a 1000x2000 room it becomes 1000 by about 1778, while in a 2000x1000 room the height
    // would be about 3556, so it becomes 562.5x1000.
    Vector2 size{room.width, room.width / aspect};
    if (size.y > room.height) size = {room.height * aspect, room.height};
    // Both anchors sit at the centre, so the size delta is the picture's full size.
    rect->setAnchorMin({0.5f, 0.5f});
    rect->setAnchorMax({0.5f, 0.5f});
    rect->setSizeDelta(size);
    rect->setAnchoredPosition({0, 0});
}

void KivoHouseAdElements::FitSafeArea() {
    if (safeAreaContainer) KivoUtil::UpdateFullscreenRectTransformToSafeAreaSize(*safeAreaContainer);
}

void KivoHouseAdElements::ReleaseImage() {
    // A layout without a picture leaves the slot alone, so releasing the hidden layouts does not
    // push out the spare one.
    if (imageAsset) {
        KeptCreative& k = kept();
        // The slot holds a single picture, so the older one is unloaded before the new one
        // replaces it.
        if (k.asset) k.asset->Unload();
        k.asset = std::move(imageAsset), k.name = imageName_;
    }
    imageAsset.reset();
    imageName_.clear();
    if (adImage) adImage->setTexture({});
}

// The picture goes to the slot before the base cleans up, which lets it survive this layout and
// serve the next ad.
void KivoHouseAdElements::OnDestroyed() {
    ReleaseImage();
    KivoMultiLayoutElementBase::OnDestroyed();
}

// ---- controller

void KivoHouseAdController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    // The base goes first, so the listeners are added to the layouts as it leaves them.
    KivoMultiLayoutUI<KivoHouseAdElements>::Init(currentLayout, supportedLayouts);
    ForEachLayout([this](KivoHouseAdElements& e) {
        if (e.closeButton) e.closeButton->onClick.AddListener({this, &KivoHouseAdController::OnCloseButtonPressed});
        if (e.adButton) e.adButton->onClick.AddListener({this, &KivoHouseAdController::OnAdButtonPressed});
    });
}

void KivoHouseAdController::SetAdImage(const KivoHouseAdCreativeNames& adBaseData) {
    // A copy is held because a later change of screen size may have to choose another name from
    // the same set.
    creatives_ = adBaseData;
    LoadShownCreative();
}

// A creative is a whole screen of pixels: only the layout on screen holds one decoded.
void KivoHouseAdController::LoadShownCreative() {
    // Nothing is set before the first SetAdImage, and a screen change that comes earlier loads no
    // picture.
    if (!creatives_) return;
    // With no layout displayed this is null, so each layout takes the release branch.
    KivoHouseAdElements* shown = currentlyDisplayedElement();
    ForEachLayout([&](KivoHouseAdElements& e) {
        if (&e == shown)
            e.SetAdImage(*creatives_);
        else
            e.ReleaseImage();
    });
}

void KivoHouseAdController::SetAdImage(const KivoInternalAd& adBaseData) {
    // The four values are matched by position and are all strings, so a swapped pair would still
    // compile and show the wrong shape.
    SetAdImage(KivoHouseAdCreativeNames{adBaseData.creative, adBaseData.lcreative, adBaseData.creativeTablet,
                                        adBaseData.lcreativeTablet});
}

void KivoHouseAdController::OnAdButtonPressed() {
    // Set before the callback runs, so a callback that closes the ad at once already reports the
    // tap. Nothing in this class sets it back to false.
    adWasClicked = true;
    DelegateExtensions::InvokeNullCheck(delOnAdButtonPressed);
}

void KivoHouseAdController::OnCloseButtonPressed() {
    DelegateExtensions::InvokeNullCheck(delOnCloseButtonPressedCallback, adWasClicked);
}

void KivoHouseAdController::UpdateRectTransformSize(KivoIMultiLayoutElementFull& elementBeingDisplayed) {
    KivoMultiLayoutUI<KivoHouseAdElements>::UpdateRectTransformSize(elementBeingDisplayed);
    ForEachLayout([](KivoHouseAdElements& e) { e.FitSafeArea(); });
}

void KivoHouseAdController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI<KivoHouseAdElements>::HandleScreenSizeChanged(currentLayout);
    ForEachLayout([](KivoHouseAdElements& e) { e.FitSafeArea(); });
    // Comes after the base has handled the change, since the displayed layout may be a different
    // one by then. If it is the same layout with the same name, the picture is only fitted again.
    LoadShownCreative();
}

// The node goes as soon as dismissal starts; a layout that is destroyed puts its picture into the
// slot through OnDestroyed.
void KivoHouseAdController::ViewWillBeDismissed() { Destroy(&node()); }

bool KivoHouseAdController::IsCovering() {
    auto* e = currentlyDisplayedElement();
    // With no layout displayed the view reports that it covers nothing.
    return e && e->isCovering();
}

KivoPresentationParams* KivoHouseAdController::GetPresentationParams() {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* KivoHouseAdController::GetPresentationTarget() {
    auto* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}
