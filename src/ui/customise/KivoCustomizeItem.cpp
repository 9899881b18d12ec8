/*
 * Fills the tiles of a customise grid with an option's picture and its lock, progress and download
 * marks, and places the frame round the chosen tile or row. Tiles are reused: a load first runs
 * ResetView, which drops the previous option's textures and download subscription, then shows what
 * the new option needs. A tap either starts a missing download or goes to the itemClicked
 * callback, and progress comes back through a subscription that redraws the overlay. A row button
 * decides nothing itself and passes its tap to the tile it was given.
 */
#include "ui/customise/KivoCustomizeItem.h"

#include <cmath>

#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "connected/dlc/KivoDynamicContentManager.h"
#include "connected/dlc/KivoIDownloadableDefinition.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/layout/AspectRatioFitter.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/assets/KivoAsset.h"
#include "util/assets/KivoAssetLoaders.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"

REFLECT_STRUCT(KivoCustomizationLayoutParams) {
    r.Field("editorName", &KivoCustomizationLayoutParams::editorName);
    r.Field("Type", &KivoCustomizationLayoutParams::Type);
    r.Field("tabNameLocKey", &KivoCustomizationLayoutParams::tabNameLocKey);
    r.Field("gridCellSize", &KivoCustomizationLayoutParams::gridCellSize);
    r.Field("gridCellSpacing", &KivoCustomizationLayoutParams::gridCellSpacing);
    r.Field("columnCount", &KivoCustomizationLayoutParams::columnCount);
    r.Field("selectRow", &KivoCustomizationLayoutParams::selectRow);
    r.Field("roundedItems", &KivoCustomizationLayoutParams::roundedItems);
    r.Field("cropImageForView", &KivoCustomizationLayoutParams::cropImageForView);
    r.Field("customAddGraphic", &KivoCustomizationLayoutParams::customAddGraphic);
}

REFLECT(KivoCustomizeItem) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("targetImage", &KivoCustomizeItem::targetImage);
    r.Field("targetButton", &KivoCustomizeItem::targetButton);
    r.Field("ScrollToSizer", &KivoCustomizeItem::ScrollToSizer);
    r.Field("roundedNorm", &KivoCustomizeItem::roundedNorm);
    r.Field("squaredNorm", &KivoCustomizeItem::squaredNorm);
    r.Field("darkModeIcon", &KivoCustomizeItem::darkModeIcon);
    r.Field("puzzlePieceIcon", &KivoCustomizeItem::puzzlePieceIcon);
    r.Field("dropShadow", &KivoCustomizeItem::dropShadow);
    r.Field("progressCountImage", &KivoCustomizeItem::progressCountImage);
    r.Field("progressCountText", &KivoCustomizeItem::progressCountText);
    r.Field("lockedIcon", &KivoCustomizeItem::lockedIcon);
    r.Field("customView", &KivoCustomizeItem::customView);
    r.Field("customViewAddIcon", &KivoCustomizeItem::customViewAddIcon);
    r.Field("customViewAddIconRatio", &KivoCustomizeItem::customViewAddIconRatio);
    r.Field("customViewBG", &KivoCustomizeItem::customViewBG);
    r.Field("customViewBGSquare", &KivoCustomizeItem::customViewBGSquare);
    r.Field("customViewBGRounded", &KivoCustomizeItem::customViewBGRounded);
    r.Field("downloadIcon", &KivoCustomizeItem::downloadIcon);
    r.Field("parentDownloadingOverlay", &KivoCustomizeItem::parentDownloadingOverlay);
    r.Field("lblDownloadStatus", &KivoCustomizeItem::lblDownloadStatus);
    r.Field("sliderDownloadProgress", &KivoCustomizeItem::sliderDownloadProgress);
    r.Op("OnPointerClick", &KivoCustomizeItem::OnPointerClick);
}

REFLECT(KivoCustomizeSelector) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("standardSelector", &KivoCustomizeSelector::standardSelector);
    r.Field("border", &KivoCustomizeSelector::border);
    r.Field("selectorSizeIncrease", &KivoCustomizeSelector::selectorSizeIncrease);
}

REFLECT(KivoCustomizeRowItem) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("itemInRow", &KivoCustomizeRowItem::itemInRow);
    r.Field("targetButton", &KivoCustomizeRowItem::targetButton);
}

namespace {
// The download overlay's three states.
constexpr auto TAP_TO_VIEW = LocKey::Kivo(static_cast<int32_t>(0xEFAC4A55u));
constexpr auto DOWNLOADING = LocKey::Kivo(static_cast<int32_t>(0x35721E6Bu));
constexpr auto TAP_TO_DOWNLOAD = LocKey::Kivo(static_cast<int32_t>(0x54842B2Au));

// An unset reference is skipped, so a prefab that lacks one of the marks still loads.
void Show(const Ref<Node>& n, bool on) {
    if (n) n->SetActive(on);
}
// Switches the component's whole node, so its children and the other components on that node go
// with it.
template <class C>
void ShowComp(const Ref<C>& c, bool on) {
    if (c) c->node().SetActive(on);
}
}  // namespace

// Clearing first leaves a single listener, so one tap makes one OnPointerClick call and
// itemClicked isn't run twice.
void KivoCustomizeItem::OnStart() {
    if (!targetButton) return;
    targetButton->onClick.RemoveAllListeners();
    targetButton->onClick.AddListener({this, [this] { OnPointerClick(); }});
}

// The marks and the download state are set before the picture is loaded, so a failed picture still
// leaves a tile with the right marks. A null option leaves the tile blank, with a null model.
void KivoCustomizeItem::LoadViewForData(const Shared<KivoResourceDefinition>& option, const std::string& previewAsset,
                                        const KivoCustomizationLayoutParams& layout) {
    // Has to run before dlcModel is replaced: it unsubscribes through the old one, and an option
    // still subscribed would go on reporting its progress to this tile.
    ResetView();
    _model = option;
    if (!option) return;
    auto gm = KivoGameManagerBase::instance();
    const KivoGameLogic* logic = gm ? gm->gameLogicBase() : nullptr;
    // Null when there is no game logic. Only the dark mode mark depends on it; the rest of the
    // tile loads regardless.
    const KivoCustomizationOptions* options = logic ? logic->playCustomizationOptions.get() : nullptr;
    const bool rowSelect = layout.selectRow;
    // In a row layout several tiles stand for one option, so only the last of them carries the
    // mark. The picker therefore has to set IsLastItemInRow before it calls this method.
    Show(darkModeIcon, options && options->IsDarkModeAvailable() &&
                           options->IsResourceDefinitionForDarkMode(option.get()) && (!rowSelect || IsLastItemInRow));
    Show(puzzlePieceIcon, option->IsPuzzleUnlockOption() && !option->IsPuzzleGalleryPuzzle);
    ShowComp(progressCountImage, option->IsInProgress);
    ShowComp(progressCountText, option->IsInProgress);
    if (option->IsInProgress && progressCountText)
        progressCountText->setText(std::to_string(option->currProgressAmount) + " / " +
                                   std::to_string(option->fullProgressAmount));
    Show(lockedIcon, option->IsLocked);
    Show(dropShadow, rowSelect);
    dlcModel = option.As<KivoIDownloadableDefinition>();
    if (dlcModel) {
        // Only an option whose main asset is missing is listened to. The matching Unsubscribe
        // calls don't repeat this test, because the need may be over by the time the tile is
        // reset.
        if (dlcModel->needsMainAssetDownload())
            dlcModel->onDownloadProgress().Subscribe({this, &KivoCustomizeItem::HandleDownloadProgressUpdate});
        UpdateUiForDownloadState(dlcModel.get());
    }

    loadedImageAsset = LoadOptionTexture(*option, previewAsset);
    // The white texture that ResetView put in place stays on a failure.
    if (!loadedImageAsset) {
        KivoLogger::LogErrorFormat("KivoCustomizeItem - Unable to load the image {0} from AssetBundlePath {1}",
                                   previewAsset, option->GetRelativeAssetBundlePath());
        return;
    }
    if (!targetImage) return;
    targetImage->setTexture(loadedImageAsset);
    // The crop is computed from the cell size. For an option that isn't a background the cast
    // gives null and the full rectangle from ResetView stays.
    if (layout.cropImageForView) {
        if (auto* bg = dynamic_cast<KivoBackgroundDefinition*>(option.get()))
            targetImage->setUvRect(bg->GetUVRectForThumbnails(layout.gridCellSize.x, layout.gridCellSize.y));
    }
}

// The tile ends up with no model, so the picker's searches by option id pass over it, and with no
// dlcModel, so its tap goes straight to itemClicked.
void KivoCustomizeItem::LoadCreateCustomButton(const KivoCustomizationLayoutParams& layout) {
    _model.reset();
    ResetView();
    Show(roundedNorm, layout.roundedItems);
    Show(squaredNorm, !layout.roundedItems);
    if (customViewBG) customViewBG->setSprite(layout.roundedItems ? customViewBGRounded : customViewBGSquare);
    // ResetView has just switched the picture on, so this must follow it; otherwise the white
    // placeholder would show along with the custom view.
    ShowComp(targetImage, false);
    Show(customView, true);
    // An empty name or a load without an asset leaves customIconAsset empty, as ResetView made it,
    // and the icon is then hidden below.
    if (!layout.customAddGraphic.empty()) {
        auto loaded = KivoResourcesAssetLoader::LoadAsset<Texture>(layout.customAddGraphic, true);
        if (loaded && loaded->asset()) customIconAsset = loaded->asset();
    }
    if (customIconAsset && customViewAddIcon) {
        customViewAddIcon->setTexture(customIconAsset);
        // The casts keep the fraction: 300 by 200 gives 1.5. A height of 0 is left out because it
        // would be divided by.
        if (customViewAddIconRatio && customIconAsset->height() > 0)
            customViewAddIconRatio->setAspectRatio(static_cast<float>(customIconAsset->width()) /
                                                   static_cast<float>(customIconAsset->height()));
        ShowComp(customViewAddIcon, true);
    } else {
        ShowComp(customViewAddIcon, false);
    }
}

Shared<Texture> KivoCustomizeItem::LoadOptionTexture(KivoResourceDefinition& option, const std::string& name) {
    return option.LoadAsset(name);
}

// Leaves _model, itemClicked and IsLastItemInRow as they are; the callers set those themselves.
void KivoCustomizeItem::ResetView() {
    // A pooled tile may come back for another option or as the add-photo tile: the last option's
    // download must neither reach it nor start from its tap.
    if (dlcModel) dlcModel->onDownloadProgress().Unsubscribe({this, &KivoCustomizeItem::HandleDownloadProgressUpdate});
    dlcModel.reset();
    UnloadAssets();
    if (targetImage) {
        // A cropped background may have left a partial rectangle, and the next picture would then
        // show only that part of itself.
        targetImage->setUvRect(Rect(0, 0, 1, 1));
        // LoadCreateCustomButton hides the picture, so a tile coming back from that use needs it
        // switched on again.
        targetImage->node().SetActive(true);
    }
    Show(customView, false);
    Show(roundedNorm, false);
    Show(squaredNorm, false);
    Show(darkModeIcon, false);
    Show(downloadIcon, false);
    Show(parentDownloadingOverlay, false);
    Show(puzzlePieceIcon, false);
    ShowComp(progressCountImage, false);
    ShowComp(progressCountText, false);
    Show(dropShadow, false);
    Show(lockedIcon, false);
}

bool KivoCustomizeItem::IsLockShown() const { return lockedIcon && lockedIcon->activeSelf(); }

// While the main asset is missing a tap doesn't select: it starts the download, or does nothing if
// one is running. Once needsMainAssetDownload is false the same tap reaches itemClicked. Row
// buttons come through here as well, so both ways of tapping follow the same rules.
void KivoCustomizeItem::OnPointerClick() {
    if (dlcModel && dlcModel->needsMainAssetDownload()) {
        if (dlcModel->isDownloading()) return;
        Show(parentDownloadingOverlay, true);
        if (sliderDownloadProgress) sliderDownloadProgress->setValue(0);
        if (Ref<KivoDynamicContentManager> dlc = KivoDynamicContentManager::instance()) dlc->StartDownload(dlcModel);
        // Read after StartDownload, so the overlay says that it is downloading only if the option
        // reports so, and otherwise still offers the download.
        UpdateUiForDownloadState(dlcModel.get());
        return;
    }
    if (!itemClicked) return;
    // A std::exception from the callback is logged here and doesn't travel on into the button's
    // click handling.
    try {
        itemClicked(this);
    } catch (const std::exception& e) {
        KivoLogger::LogErrorFormat("KivoCustomizeItem - item click failed: {0}", e.what());
    }
}

// Picks one of four looks. With nothing missing and no tap-to-view the overlay is hidden.
// Tap-to-view wins over the other two and shows only its text. A running download shows text and
// bar, a waiting one text and the download icon.
void KivoCustomizeItem::UpdateUiForDownloadState(KivoIDownloadableDefinition* dlc) {
    Show(downloadIcon, false);
    const bool needsAsset = dlc && dlc->needsMainAssetDownload();
    const bool tapToView = dlc && dlc->shouldShowTapToView();
    if (!needsAsset && !tapToView) {
        Show(parentDownloadingOverlay, false);
        return;
    }
    Show(parentDownloadingOverlay, true);
    LocKey::Kivo status = TAP_TO_VIEW;
    bool progress = false;
    // dlc can't be null here: a null one makes both flags false, and the method has already
    // returned.
    if (!tapToView && dlc->isDownloading()) {
        status = DOWNLOADING;
        progress = true;
    } else if (!tapToView) {
        status = TAP_TO_DOWNLOAD;
        Show(downloadIcon, true);
    }
    ShowComp(sliderDownloadProgress, progress);
    if (lblDownloadStatus) lblDownloadStatus->setText(KivoLocalization::Get(status));
}

// Below 0.99 only the bar moves, so 0.5 just sets it to 0.5. From 0.99 up the report counts as the
// end and the option is asked: if its asset is still missing the overlay is redrawn from its
// state, else the tap-to-view text takes the place of the bar.
void KivoCustomizeItem::HandleDownloadProgressUpdate(float fraction) {
    if (fraction < 0.99f) {
        if (sliderDownloadProgress) sliderDownloadProgress->setValue(fraction);
        return;
    }
    if (dlcModel && dlcModel->needsMainAssetDownload()) {
        UpdateUiForDownloadState(dlcModel.get());
        return;
    }
    // Set directly, because UpdateUiForDownloadState would hide the overlay if shouldShowTapToView
    // were still false at this moment.
    if (lblDownloadStatus) lblDownloadStatus->setText(KivoLocalization::Get(TAP_TO_VIEW));
    Show(downloadIcon, false);
    ShowComp(sliderDownloadProgress, false);
}

// The widgets are given other contents before the references are dropped, so they no longer show a
// texture that the tile has given up. Safe to repeat: a second call finds both references empty.
void KivoCustomizeItem::UnloadAssets() {
    if (targetImage) targetImage->setTexture(Texture::White());
    loadedImageAsset.reset();
    if (customViewAddIcon) customViewAddIcon->setTexture({});
    customIconAsset.reset();
}

// Changes only what is drawn; loadedImageAsset keeps the option's own texture until the next
// UnloadAssets. Without alsoResetUvs the new texture is shown through the crop of the old one.
void KivoCustomizeItem::ReplaceImageTexture(const Shared<Texture>& texture, bool alsoResetUvs) {
    if (!targetImage) return;
    targetImage->setTexture(texture);
    if (alsoResetUvs) targetImage->setUvRect(Rect(0, 0, 1, 1));
}

void KivoCustomizeItem::SetImageTextureColor(Color color) {
    if (targetImage) targetImage->setColor(color);
}

// Without a picture the answer is opaque white, the tint that changes nothing.
Color KivoCustomizeItem::GetImageTextureColor() const { return targetImage ? targetImage->color() : Color(1, 1, 1, 1); }

void KivoCustomizeItem::SetRaycastTargetingEnabled(bool enabled) {
    if (targetImage) targetImage->raycastTarget = enabled;
    if (!targetButton) return;
    // The button's own image catches taps too: a copy floating over the grid must let them through.
    if (targetButton->targetGraphic) targetButton->targetGraphic->raycastTarget = enabled;
    targetButton->setInteractable(enabled);
}

Transform* KivoCustomizeItem::GetTargetImageSceneObjectTransform() const {
    return targetImage ? &targetImage->node().transform() : nullptr;
}

// Unsubscribes while dlcModel is still held, since the option can outlive the tile and would keep
// a handler into it.
void KivoCustomizeItem::OnDestroyed() {
    itemClicked = nullptr;
    if (dlcModel) dlcModel->onDownloadProgress().Unsubscribe({this, &KivoCustomizeItem::HandleDownloadProgressUpdate});
    dlcModel.reset();
    UnloadAssets();
}

// ---- frame and row button

void KivoCustomizeSelector::SetCorrectSelectorBorder() {
    if (border) border->setSprite(standardSelector);
}

namespace {
// The middle of a rectangle in its parent's space, whatever its pivot.
Vector3 CentreOf(const RectTransform& r) {
    const Vector2 size = r.size();
    const Vector2 pivot = r.pivot();
    const Vector3 p = r.localPosition();
    // With x 20, width 100 and pivot 0 the centre is 20 + 0.5 * 100 = 70. With pivot 0.5 the added
    // part is 0 and the position is already the centre.
    return {p.x + (0.5f - pivot.x) * size.x, p.y + (0.5f - pivot.y) * size.y, p.z};
}
}  // namespace

// Uses the target's local position, so the frame and the tile need parents with the same space. A
// 100 by 100 tile with the default increase of 12 gives 112 by 112, which is 6 past each edge.
void KivoCustomizeSelector::TargetSelection(RectTransform* target) {
    SetCorrectSelectorBorder();
    auto* rect = node().transformAs<RectTransform>();
    if (!rect || !target) return;
    rect->setSizeDelta(target->size() + selectorSizeIncrease);
    // The position set next is that of the pivot, so only a pivot in the middle makes the two
    // centres meet.
    rect->setPivot({0.5f, 0.5f});
    rect->setLocalPosition(CentreOf(*target));
}

// Spans the outer edges of the two end tiles. With tiles 100 wide centred at 50 and 270 the width
// is 320 - 0 = 320 and the centre is 160. Tiles of one row share their y, so the height comes out
// as one tile's height.
void KivoCustomizeSelector::TargetSelectionRow(RectTransform* first, RectTransform* last) {
    SetCorrectSelectorBorder();
    auto* rect = node().transformAs<RectTransform>();
    if (!rect || !first || !last) return;
    rect->setPivot({0.5f, 0.5f});
    const Vector3 a = CentreOf(*first);
    const Vector3 b = CentreOf(*last);
    const float width = std::fabs((b.x + last->size().x * 0.5f) - (a.x - first->size().x * 0.5f));
    const float height = std::fabs((b.y + last->size().y * 0.5f) - (a.y - first->size().y * 0.5f));
    rect->setSizeDelta(Vector2(width, height) + selectorSizeIncrease);
    rect->setLocalPosition(Vector3((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, b.z));
}

void KivoCustomizeRowItem::OnStart() {
    if (!targetButton) return;
    targetButton->onClick.RemoveAllListeners();
    targetButton->onClick.AddListener({this, [this] { OnPointerClick(); }});
}

// itemInRow is empty until the picker hands over a tile and again once the button is pooled; a tap
// then does nothing.
void KivoCustomizeRowItem::OnPointerClick() {
    if (itemInRow) itemInRow->OnPointerClick();
}
