/*
 * Runs the picker in which a player browses card faces, card backs and backgrounds by tab and
 * marks one of them. The controller holds the tab types, the current type and a pending choice per
 * type, and keeps its layouts in step with them; an ordinary load fills only the layout on show. A
 * layout fills its grid from pooled tiles and then waits two frames before it frames and scrolls
 * to the selected one, because positions are known only after a layout pass. Taps travel from tile
 * to layout to controller through callbacks that Configure sets, so Configure has to come first.
 */
#include "ui/customise/KivoCustomizePicker.h"
#include "engine/base/Format.h"
#include "ui/customise/KivoCustomizePreview.h"

#include <algorithm>
#include <cmath>

#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "connected/dlc/KivoIDownloadableDefinition.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/prompts/KivoUserSettings.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/layout/GridLayout.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "ui/customise/KivoImagePickerHandler.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/toggles/KivoToggle.h"
#include "ui/widgets/toggles/KivoToggleGroup.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"
#include "util/ui/ScrollRectExtensions.h"

using CustomizationType = KivoCustomizePicker::CustomizationType;
using CustomizationPage = KivoCustomizePicker::CustomizationPage;

namespace {
constexpr auto PICKER_TITLE = LocKey::Kivo(static_cast<int32_t>(0xE8D38DB9u));
constexpr auto PHOTO_PICKER_TITLE = LocKey::Kivo(static_cast<int32_t>(0xB2F95A7Bu));

// Null while there is no game manager; the callers below test for that.
KivoGameLogic* Logic() {
    auto gm = KivoGameManagerBase::instance();
    return gm ? gm->gameLogicBase() : nullptr;
}

KivoUserSettings* Settings() {
    auto gm = KivoGameManagerBase::instance();
    return gm ? gm->baseSettings() : nullptr;
}

bool DarkModeAvailable() {
    KivoGameLogic* logic = Logic();
    return logic && logic->darkModeAvailable();
}

// The choice the game logic holds now, as opposed to the controller's pending one, which follows
// the taps. Extension, CardSpots and the rest have none and give an empty pointer.
Shared<KivoResourceDefinition> AppliedChoice(CustomizationType type) {
    KivoGameLogic* logic = Logic();
    if (!logic) return {};
    switch (type) {
        case CustomizationType::CardFace:
            return logic->currentCardFace;
        case CustomizationType::CardBack:
            return logic->currentCardBack;
        case CustomizationType::Backgrounds:
            return logic->currentBackground;
        default:
            return {};
    }
}

// Keeps a std::exception from a callback inside this call, so the caller's next steps still run.
// OnTabChanged, for one, sets its scroll flag after such a call.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        KivoLogger::LogErrorFormat("{0} failed: {1}", what, e.what());
    }
}

// A null component gives a null rectangle, so the result of a lookup can be passed in untested;
// the users of the result test it.
RectTransform* RectOf(Behaviour* b) { return b ? b->node().transformAs<RectTransform>() : nullptr; }
}  // namespace

REFLECT(KivoCustomizePickerElements) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("titleMain", &KivoCustomizePickerElements::titleMain);
    r.Field("tabView", &KivoCustomizePickerElements::tabView);
    r.Field("noTabView", &KivoCustomizePickerElements::noTabView);
    r.Field("darkModeButton", &KivoCustomizePickerElements::darkModeButton);
    r.Field("darkModeTopArrow", &KivoCustomizePickerElements::darkModeTopArrow);
    r.Field("darkModeCheckBox", &KivoCustomizePickerElements::darkModeCheckBox);
    r.Field("scrollRect", &KivoCustomizePickerElements::scrollRect);
    r.Field("selector", &KivoCustomizePickerElements::selector);
    r.Field("optionsLayout", &KivoCustomizePickerElements::optionsLayout);
    r.Field("optionPrefab", &KivoCustomizePickerElements::optionPrefab);
    r.Field("rowSpanningButtonPrefab", &KivoCustomizePickerElements::rowSpanningButtonPrefab);
    r.Field("cancelButton", &KivoCustomizePickerElements::cancelButton);
    r.Field("layoutConfigurations", &KivoCustomizePickerElements::layoutConfigurations);
}

REFLECT(KivoCustomizePickerController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoCustomizePickerController::layoutPrefabs);
    r.Field("_dimmer", &KivoCustomizePickerController::_dimmer);
}

// With no default case, a compiler that checks switches over enums can point out a missing
// enumerator. A value outside the listed ones ends at "Unknown".
const char* KivoCustomizePicker::PageName(CustomizationPage page) {
    switch (page) {
        case CustomizationPage::SingleExtension:
            return "SingleExtension";
        case CustomizationPage::BasicCustomization:
            return "BasicCustomization";
        case CustomizationPage::BackgroundsAndCardFacesOnly:
            return "BackgroundsAndCardFacesOnly";
        case CustomizationPage::BackgroundsAndCardBacksOnly:
            return "BackgroundsAndCardBacksOnly";
        case CustomizationPage::Total:
            return "Total";
    }
    return "Unknown";
}

const char* KivoCustomizePicker::TypeName(CustomizationType type) {
    switch (type) {
        case CustomizationType::Extension:
            return "Extension";
        case CustomizationType::CardFace:
            return "CardFace";
        case CustomizationType::CardBack:
            return "CardBack";
        case CustomizationType::Backgrounds:
            return "Backgrounds";
        case CustomizationType::CardSpots:
            return "CardSpots";
        case CustomizationType::Total:
            return "Total";
    }
    return "Unknown";
}

// ---- one layout

void KivoCustomizePickerElements::OnCreated() {
    // A scrolling picker keeps the frame rate up while it moves.
    if (scrollRect)
        if (auto game = KivoGameManagerBase::instance()) game->FrameRateLimiterObserveScrollRect(*scrollRect);
}

// Drops a countdown left from before the layout was hidden and hides the frame until FinishLayout
// places it again. Content loaded while the layout was inactive got no countdown from
// PerformFrameDelayLayout, so it gets one here.
void KivoCustomizePickerElements::OnEnabled() {
    layoutFramesLeft_ = 0;
    if (darkModeButton) darkModeButton->node().SetActive(DarkModeAvailable());
    if (selector) selector->node().SetActive(false);
    PerformFrameDelayLayout();
}

void KivoCustomizePickerElements::SetTitleForPage(const std::string& text) {
    if (titleMain) titleMain->setText(text);
}

// The first match wins. The pointer leads into layoutConfigurations and currentLayoutParams keeps
// it, so that vector must not be changed while content is on show.
const KivoCustomizationLayoutParams* KivoCustomizePickerElements::GetLayoutParamsForType(CustomizationType type) const {
    for (const KivoCustomizationLayoutParams& params : layoutConfigurations)
        if (params.Type == static_cast<int32_t>(type)) return &params;
    KivoLogger::LogErrorFormat("Unable to get UI customization layout for type: {0}",
                               KivoCustomizePicker::TypeName(type));
    return nullptr;
}

void KivoCustomizePickerElements::LoadTabsForPage(const std::vector<CustomizationType>& types,
                                                  CustomizationType selectedType) {
    // Off while the tabs are filled and set again at the end, so that choosing the start tab in
    // Populate isn't taken for a tab change by the player.
    if (tabView) tabView->onSelectionChanged = nullptr;
    // A single type needs no tabs, so the plain view takes their place. An empty list doesn't get
    // here from Configure, which returns before it sets up a layout.
    if (types.size() == 1) {
        if (tabView) tabView->node().SetActive(false);
        if (noTabView) noTabView->SetActive(true);
    } else {
        if (tabView) tabView->node().SetActive(true);
        if (noTabView) noTabView->SetActive(false);
        std::vector<std::string> names;
        // Stays 0, the first tab, if selectedType isn't among the types.
        int start = 0;
        for (size_t i = 0; i < types.size(); ++i) {
            const KivoCustomizationLayoutParams* params = GetLayoutParamsForType(types[i]);
            // A type without a valid name key still adds an entry, an empty one. Skipping it would
            // shift the later tabs, and a tab's index would no longer be the index of its type.
            names.push_back(params && params->tabNameLocKey.IsValid() ? params->tabNameLocKey.Get() : std::string());
            if (types[i] == selectedType) start = static_cast<int>(i);
        }
        if (tabView) tabView->Populate(names, start);
    }
    if (tabView) tabView->onSelectionChanged = {this, [this](int index) { OnTabChanged(index); }};
}

void KivoCustomizePickerElements::SetTabIndex(int index) {
    if (tabView) tabView->SetToggleActive(index);
}

void KivoCustomizePickerElements::SetCancelButtonCB(Action action) {
    if (cancelButton)
        cancelButton->onClick.AddListener({this, [action] { DelegateExtensions::InvokeNullCheck(action); }});
}

// The callback loads the new content at once, but the scroll waits for the countdown, so setting
// the flag afterwards is early enough. It makes ScrollTowardsTarget position the list even if the
// selected tile is already in view.
void KivoCustomizePickerElements::OnTabChanged(int index) {
    if (tabChanged) Guarded("tab change", [&] { tabChanged(index); });
    needsToScrollToActiveItem = true;
}

bool KivoCustomizePickerElements::ShouldShowSpecificOption(const KivoResourceDefinition& option) {
    return option.IsActive();
}

// Rebuilds currentOptions from the runtime list of the type. A type without a case, such as
// CardSpots, ends with an empty list and so gets no option tiles.
void KivoCustomizePickerElements::GetCustomizationOptionsForType(CustomizationType type,
                                                                 const KivoCustomizationOptions& options) {
    currentOptions.clear();
    switch (type) {
        case CustomizationType::CardFace:
            currentOptions.assign(options.runTimeCardFaces.begin(), options.runTimeCardFaces.end());
            break;
        case CustomizationType::CardBack:
            currentOptions.assign(options.runTimeCardBacks.begin(), options.runTimeCardBacks.end());
            break;
        case CustomizationType::Backgrounds:
            currentOptions.assign(options.runTimeBackgrounds.begin(), options.runTimeBackgrounds.end());
            break;
        case CustomizationType::Extension:
            currentOptions = GetCustomizationOptionsForExtension(options);
            break;
        default:
            break;
    }
    // The null test comes first, so the two calls after it and the sort below, which dereferences
    // both sides, meet only real options.
    std::erase_if(currentOptions, [](const Shared<KivoResourceDefinition>& o) {
        return !o || !o->IsOptionAvailableForDeviceType() || !o->IsActive();
    });
    // Stable, so options with an equal DisplayOrder keep their order in the source list: A (2), B
    // (1), C (1) become B, C, A.
    std::stable_sort(currentOptions.begin(), currentOptions.end(),
                     [](const auto& a, const auto& b) { return a->DisplayOrder() < b->DisplayOrder(); });
}

// Adds the tile to the end of activeViews and makes it the last sibling in the same step, so the
// vector's order is the grid's order. The row arithmetic in MoveSelectorToItem and
// LayoutRowButtonsIfNeeded depends on this. IsLastItemInRow is cleared because a pooled tile may
// keep it from an earlier row.
KivoCustomizeItem* KivoCustomizePickerElements::FetchTile() {
    Ref<KivoCustomizeItem> tile = viewPool_.Fetch();
    if (!tile) return nullptr;
    activeViews.push_back(tile);
    tile->node().SetAsLastSibling();
    // Counted after the push, so the first tile is CustomizeView_1.
    tile->node().setName(Format("CustomizeView_{0}", activeViews.size()));
    tile->node().SetActive(true);
    tile->IsLastItemInRow = false;
    return tile.get();
}

// Buttons are stored in the order in which their rows are loaded, and LayoutRowButtonsIfNeeded
// works out from a button's index which tiles it covers.
KivoCustomizeRowItem* KivoCustomizePickerElements::FetchRowButton() {
    Ref<KivoCustomizeRowItem> row = rowButtonPool_.Fetch();
    if (!row) return nullptr;
    activeRowButtons.push_back(row);
    row->node().SetAsLastSibling();
    row->node().setName(Format("CustomizeRowButton_{0}", activeRowButtons.size()));
    row->node().SetActive(true);
    return row.get();
}

// Refills the grid: options and layout values first, then the cell settings, the return of the old
// tiles, the custom tile and the tiles of the options. selectedItem is matched by UniqueId and may
// be null, which leaves nothing selected. Framing and scrolling are left to the countdown started
// at the end.
void KivoCustomizePickerElements::LoadContentForType(CustomizationType type, const KivoCustomizationOptions& options,
                                                     const KivoResourceDefinition* selectedItem) {
    currentType_ = type;
    GetCustomizationOptionsForType(type, options);
    currentLayoutParams = GetLayoutParamsForType(type);
    // The tile it points to may be recycled below, and the list would then scroll to whatever
    // option that tile shows next.
    scrollToItem.reset();
    // A tile chosen before this load may have been recycled; it must not stay pending.
    selectedItemView.reset();
    if (!currentLayoutParams) return;
    const KivoCustomizationLayoutParams& params = *currentLayoutParams;

    Node* grid = optionsLayout ? &optionsLayout->node() : &node();
    // The pools are set up once, on the first load that has layout values. Their create functions
    // keep the grid node found at that moment, so tiles made later go under that same node.
    if (!poolsCreated_) {
        poolsCreated_ = true;
        viewPool_.Init(
            [this, grid]() -> Ref<KivoCustomizeItem> {
                Shared<Template> prefab = GetOptionPrefab();
                Node* copy = prefab ? Instantiate(*prefab, grid) : nullptr;
                KivoCustomizeItem* tile = copy ? copy->GetComponent<KivoCustomizeItem>() : nullptr;
                if (!tile) KivoLogger::LogError("Unable to create new KivoCustomizeItem for the customization view");
                return Ref<KivoCustomizeItem>(tile);
            },
            [](Ref<KivoCustomizeItem>& tile) {
                if (tile) tile->itemClicked = nullptr;
            },
            nullptr,
            [this](Ref<KivoCustomizeItem>& tile) {
                // Taking the tile out of activeViews is what ends the loop in
                // ReturnAllViewsToPool, which hands back the last entry until none is left.
                std::erase(activeViews, tile);
                tile->itemClicked = nullptr;
                // Ends the tile's download subscription and lets go of its pictures now and not
                // only when the tile is used again.
                tile->ResetView();
                tile->node().setName("CustomizeView");
                tile->node().SetActive(false);
            });
        rowButtonPool_.Init(
            [this, grid]() -> Ref<KivoCustomizeRowItem> {
                Node* copy = rowSpanningButtonPrefab ? Instantiate(*rowSpanningButtonPrefab, grid) : nullptr;
                KivoCustomizeRowItem* row = copy ? copy->GetComponent<KivoCustomizeRowItem>() : nullptr;
                if (!row) KivoLogger::LogError("Unable to create new KivoCustomizeRowItem for the customization view");
                return Ref<KivoCustomizeRowItem>(row);
            },
            nullptr, nullptr,
            [this](Ref<KivoCustomizeRowItem>& row) {
                std::erase(activeRowButtons, row);
                // A pooled button must not keep a tile that may by then stand for another option.
                row->itemInRow.reset();
                row->node().setName("CustomizeRowButton");
                row->node().SetActive(false);
            });
    }

    // Card pictures are then picked at the size they are shown in a cell.
    if (type == CustomizationType::CardFace || type == CustomizationType::CardBack)
        if (Ref<KivoUIManager> ui = KivoUIManager::instance())
            KivoCardLayoutDefinition::matchWidthHeight = ui->UIToScreenSpace(params.gridCellSize);
    SetLayoutConfigurationForType(params);
    // Clamped while the content is exchanged, so the list doesn't spring past its ends;
    // FinishLayout puts Elastic back.
    if (scrollRect) scrollRect->movementType = ScrollMovementType::Clamped;
    // Hides the frame before the tiles go back, because the one it surrounds is among those about
    // to be recycled.
    MoveSelectorToItem(nullptr);
    ReturnAllViewsToPool();

    const bool customTile =
        (type == CustomizationType::Backgrounds && options.IsCustomBackgroundImageSelectionEnabled()) ||
        (type == CustomizationType::CardBack && options.IsCustomCardBackImageSelectionEnabled());
    if (customTile) {
        if (KivoCustomizeItem* tile = FetchTile()) {
            // This tile gets a handler of its own, so tapping it doesn't go through
            // HandleItemSelected and leaves the pending choice as it was.
            tile->itemClicked = [this](KivoCustomizeItem*) { OnCustomImageButtonSelected(); };
            tile->LoadCreateCustomButton(params);
        }
    }

    // Selecting by row needs a fixed number of columns; in a freely flowing grid a row has no
    // known first and last tile.
    const bool rowSelect = params.selectRow && params.columnCount >= 1;
    const int orientation = static_cast<int>(_layoutType.orientation);
    for (const Shared<KivoResourceDefinition>& option : currentOptions) {
        if (!ShouldShowSpecificOption(*option)) continue;
        const std::vector<std::string> names = option->GetCustomizationUIAssetNames(orientation);
        const int len = static_cast<int>(names.size());
        int count = len;
        int start = 0;
        if (rowSelect) {
            // A row needs a picture per column; a short list would break the grid's rows.
            if (len < params.columnCount) {
                KivoLogger::LogErrorFormat("Customization option {0} has {1} pictures for a row of {2}",
                                           option->UniqueId(), len, params.columnCount);
                continue;
            }
            count = params.columnCount;
            // Takes the last pictures of the list: 6 names for 4 columns give start 2, so names 2
            // to 5 are used.
            start = len - params.columnCount;
        }
        KivoCustomizeItem* last = nullptr;
        for (int k = 0; k < count; ++k) {
            KivoCustomizeItem* tile = FetchTile();
            if (!tile) break;
            OnItemCreated(*tile);
            tile->itemClicked = [this](KivoCustomizeItem* t) { HandleItemSelected(t); };
            // Set before LoadViewForData, which reads the flag to decide on the dark mode mark.
            if (rowSelect && k == count - 1) tile->IsLastItemInRow = true;
            // Reversed, the index counts back from the end: 6 names for 4 columns give 5, 4, 3, 2,
            // the same pictures as 2 to 5 in the opposite order. The length test above keeps both
            // forms inside the list.
            const std::string& name = options.reverseCardFaceOrder ? names[len - 1 - k] : names[start + k];
            tile->LoadViewForData(option, name, params);
            OnItemDataLoaded(*tile);
            last = tile;
        }
        if (rowSelect && last) {
            // Row buttons have a list of their own, so the back of activeViews is still the row's
            // last tile. A tap on the row button is passed to that tile.
            if (KivoCustomizeRowItem* row = FetchRowButton())
                row->itemInRow = Ref<KivoCustomizeItem>(activeViews.back());
        }
        // An option with several tiles is represented by its last one, in a row as well as in a
        // free grid.
        if (selectedItem && last && selectedItem->UniqueId() == option->UniqueId())
            selectedItemView = Ref<KivoCustomizeItem>(last);
    }
    PerformFrameDelayLayout();
}

void KivoCustomizePickerElements::ReturnAllViewsToPool() {
    while (!activeViews.empty()) viewPool_.Return(activeViews.back());
    while (!activeRowButtons.empty()) rowButtonPool_.Return(activeRowButtons.back());
}

// FinishLayout calls this too, with showPreview false, to bring the frame and the controller's
// pending choice in line without running previewAction. A null tile clears the selection and runs
// no callback.
void KivoCustomizePickerElements::HandleItemSelected(KivoCustomizeItem* tile, bool showPreview) {
    selectedItemView = Ref<KivoCustomizeItem>(tile);
    if (!tile) return;
    MoveSelectorToItem(tile);
    if (!currentLayoutParams) {
        KivoLogger::LogError("UI Customization - Item was selected without a customization layout selected");
        return;
    }
    if (itemSelected) Guarded("item selection", [&] { itemSelected(tile); });
    if (showPreview) DelegateExtensions::InvokeNullCheck(previewAction);
}

// Null hides the frame. In a row layout any tile of the row will do, as the row's ends are worked
// out from the tile's place in activeViews.
void KivoCustomizePickerElements::MoveSelectorToItem(KivoCustomizeItem* tile) {
    if (!selector) return;
    if (!tile) {
        selector->node().SetActive(false);
        return;
    }
    selector->node().SetActive(true);
    // Tiles come after the frame as they are fetched; it is drawn over them.
    selector->node().SetAsLastSibling();
    if (currentLayoutParams && currentLayoutParams->selectRow && currentLayoutParams->columnCount >= 1) {
        const auto it = std::find(activeViews.begin(), activeViews.end(), Ref<KivoCustomizeItem>(tile));
        const int c = optionsLayout ? optionsLayout->constraintCount() : currentLayoutParams->columnCount;
        const int i = static_cast<int>(it - activeViews.begin());
        // Integer division finds the row's first tile: with 4 columns, index 6 gives (6 / 4) * 4 =
        // 4, and the row runs from 4 to 7.
        const int first = (i / c) * c;
        const int lastIndex = first + c - 1;
        // Comes before the vector is indexed. A tile that isn't active, or a last row with too few
        // tiles, leaves the frame where it was.
        if (it == activeViews.end() || lastIndex >= static_cast<int>(activeViews.size())) return;
        selector->TargetSelectionRow(RectOf(activeViews[first].get()), RectOf(activeViews[lastIndex].get()));
    } else {
        selector->TargetSelection(RectOf(tile));
    }
}

// Lets the controller carry a choice made in one layout over to the others. The loop goes on after
// a match, so the last tile of an option ends up selected, the same one LoadContentForType picks.
// A null option changes nothing.
void KivoCustomizePickerElements::SetSelectedItemWithOption(const KivoResourceDefinition* option) {
    if (!option) return;
    for (const Ref<KivoCustomizeItem>& tile : activeViews) {
        if (tile && tile->Model() && tile->Model()->UniqueId() == option->UniqueId()) {
            selectedItemView = tile;
            MoveSelectorToItem(tile.get());
        }
    }
}

// Where the selection and the applied choice differ, the applied one wins if a tile shows it: with
// id 7 selected, id 3 applied and a tile for 3 in the grid, the tile for 3 is returned. With
// nothing selected the result stays null, whatever is applied.
KivoCustomizeItem* KivoCustomizePickerElements::GetCurrentlyDisplayedCustomizeItem() {
    if (!currentLayoutParams) return selectedItemView.get();
    const auto type = static_cast<CustomizationType>(currentLayoutParams->Type);
    Shared<KivoResourceDefinition> applied = AppliedChoice(type);
    KivoCustomizeItem* selected = selectedItemView.get();
    if (!applied || !selected || !selected->Model() || selected->Model()->UniqueId() == applied->UniqueId())
        return selected;
    for (const Ref<KivoCustomizeItem>& tile : activeViews)
        if (tile && tile->Model() && tile->Model()->UniqueId() == applied->UniqueId()) return tile.get();
    return selected;
}

// Only notes the tile and restarts the countdown; ScrollTowardsTarget makes the move. The tile
// then outranks the selection as scroll target until the next LoadContentForType. An id without a
// tile does nothing.
void KivoCustomizePickerElements::SetScrollToId(int id) {
    for (const Ref<KivoCustomizeItem>& tile : activeViews) {
        if (tile && tile->Model() && tile->Model()->UniqueId() == id) {
            scrollToItem = tile;
            PerformFrameDelayLayout();
            return;
        }
    }
}

// During the countdown the tiles aren't in their final places, and a target computed now could be
// off. The tile is put aside and FinishLayout starts the animation.
void KivoCustomizePickerElements::SetAnimateScrollToId(int id) {
    for (const Ref<KivoCustomizeItem>& tile : activeViews) {
        if (tile && tile->Model() && tile->Model()->UniqueId() == id) {
            if (IsLayoutRunning())
                postLayoutAnimateScrollItem = tile;
            else
                AnimateScrollToAnimatePosition(tile.get());
            return;
        }
    }
}

void KivoCustomizePickerElements::AnimateScrollToAnimatePosition(KivoCustomizeItem* tile) {
    if (!scrollRect || !tile || !tile->ScrollToSizer || !scrollRect->content) return;
    Vector2 target = ScrollRectExtensions::GetAnchoredPositionToScrollToItem(*scrollRect, *tile->ScrollToSizer, {0, 0});
    const float viewport = scrollRect->viewport ? scrollRect->viewport->size().y : 0.f;
    // Capped at the furthest the list can scroll: content of 1000 in a viewport of 400 gives 600,
    // so a target of 750 becomes 600. Content shorter than the viewport gives a cap of 0, not a
    // negative one.
    target.y = std::min(target.y, std::max(0.f, scrollRect->content->size().y - viewport));
    // Two tweens on the same content would pull against each other, so the earlier one is ended
    // first; scrollTween_ is kept for that purpose.
    if (scrollTween_) scrollTween_->EndTween(false, false);
    auto tween =
        MakeShared<KivoAnchoredPositionTweener>(scrollRect->content->anchoredPosition(), target, scrollRect->content,
                                                1.5f, 0.25f, KivoTweenerBase::TweenEasing::CubeOut);
    scrollTween_ = tween;
    tween->Start();
}

// The toggle's children are searched before a badge is attached, so repeated calls leave a single
// one. A negative index stands for a type without a tab on this page and is ignored.
void KivoCustomizePickerElements::SetTabBadgeEnabled(int index, bool show) {
    if (!tabView || index < 0) return;
    KivoToggle* toggle = tabView->GetToggleAtIndex(index);
    if (!toggle) return;
    if (show) {
        bool has = false;
        toggle->node().ForEachChild([&](Node& child) { has = has || child.GetComponent<KivoBadge>(); });
        if (!has) KivoBadge::Attach(&toggle->node().transform(), true);
    } else {
        KivoBadge::Remove(&toggle->node().transform());
    }
}

// Without notification, because this reports a decision already made; a notified change would run
// AttemptToChangeDarkModeValue again.
void KivoCustomizePickerElements::UpdateDarkModeCheckboxValue(bool value) {
    if (darkModeCheckBox) darkModeCheckBox->SetIsOnWithoutNotify(value);
}

// The index is remembered because the tabs may not have their places yet; FinishLayout positions
// the arrow again from the stored value.
void KivoCustomizePickerElements::UpdateDarkModeTopArrowPosition(int index) {
    darkModeArrowTabIndex_ = index;
    PlaceDarkModeTopArrow();
}

// The arrow is hidden when the page has no tabs or the index has no toggle. While neither the
// plain view nor the tab view is active it is left as it is, until a later call can place it.
void KivoCustomizePickerElements::PlaceDarkModeTopArrow() {
    const int index = darkModeArrowTabIndex_;
    if (!DarkModeAvailable() || !darkModeTopArrow) return;
    if (noTabView && noTabView->activeSelf()) {
        darkModeTopArrow->node().SetActive(false);
        return;
    }
    if (!tabView || !tabView->node().activeSelf()) return;
    KivoToggle* toggle = index < 0 ? nullptr : tabView->GetToggleAtIndex(index);
    if (!toggle) {
        darkModeTopArrow->node().SetActive(false);
        return;
    }
    darkModeTopArrow->node().SetActive(true);
    Vector3 p = darkModeTopArrow->localPosition();
    // Only x follows the tab; y and z stay the arrow's own. Both are local positions, so the arrow
    // and the toggles need parents that line up horizontally.
    p.x = toggle->node().transform().localPosition().x;
    darkModeTopArrow->setLocalPosition(p);
}

void KivoCustomizePickerElements::SetScrollRectMovementEnabled(bool enabled) {
    if (!scrollRect) return;
    // Stopped before the view is disabled, so that it doesn't carry on with its old speed once it
    // is enabled again.
    if (!enabled) scrollRect->StopMovement();
    scrollRect->setEnabled(enabled);
}

void KivoCustomizePickerElements::SetLayoutConfigurationForType(const KivoCustomizationLayoutParams& params) {
    if (!optionsLayout) return;
    Vector2 cell = params.gridCellSize, spacing = params.gridCellSpacing;
    // A fixed row wider than the grid, as a phone's row on its side is in a window squarer than 16:9, would run
    // past both edges: its cells and gaps shrink together until it fits.
    if (params.columnCount >= 1)
        if (auto* rect = optionsLayout->node().transformAs<RectTransform>()) {
            const float columns = static_cast<float>(params.columnCount);
            const float room = rect->rect().width - static_cast<float>(optionsLayout->padding().left) -
                               static_cast<float>(optionsLayout->padding().right);
            // A row of n cells has n - 1 gaps: 4 cells of 100 with gaps of 10 make 430.
            const float row = columns * cell.x + (columns - 1) * spacing.x;
            // A grid that hasn't been given a width yet has no positive room, and scaling by it
            // would give empty or negative cells, so the configured sizes are used as they are.
            if (room > 0 && row > room) {
                // A row of 430 in a room of 344 gives 0.8: cells of 80 and gaps of 8, and 4 * 80 +
                // 3 * 8 is 344 again. Width and height share the factor, so the cells keep their
                // shape.
                const float scale = room / row;
                cell = cell * scale;
                spacing = spacing * scale;
            }
        }
    optionsLayout->setCellSize(cell);
    optionsLayout->setSpacing(spacing);
    if (params.columnCount < 1) {
        optionsLayout->setConstraint(GridConstraint::Flexible);
    } else {
        optionsLayout->setConstraint(GridConstraint::FixedColumnCount);
        optionsLayout->setConstraintCount(params.columnCount);
    }
}

void KivoCustomizePickerElements::PerformFrameDelayLayout() {
    // An inactive layout starts no countdown; OnEnabled asks again when it is shown.
    if (!node().activeInHierarchy()) return;
    if (scrollRect) scrollRect->StopMovement();
    // The grid places its tiles on the next layout pass; the frame and the scroll follow a frame later.
    layoutFramesLeft_ = 2;
}

// From 2, the first update brings the counter to 1 and scrolls, the second brings it to 0 and
// finishes. A new request in between sets it back to 2 and both steps run again.
void KivoCustomizePickerElements::OnUpdate() {
    if (layoutFramesLeft_ <= 0) return;
    if (--layoutFramesLeft_ == 1) {
        ScrollTowardsTarget();
        return;
    }
    FinishLayout();
}

void KivoCustomizePickerElements::ScrollTowardsTarget() {
    // Forces the grid to place its tiles now; the content size and tile positions read below could
    // otherwise still be those of the previous load.
    if (optionsLayout) LayoutRebuilder::ForceRebuildLayoutImmediate(optionsLayout->node().transformAs<RectTransform>());
    KivoCustomizeItem* target = scrollToItem ? scrollToItem.get() : selectedItemView.get();
    if (!target || !scrollRect || !scrollRect->content || !target->ScrollToSizer) {
        if (target) needsToScrollToActiveItem = false;
        return;
    }
    const float viewport = scrollRect->viewport ? scrollRect->viewport->size().y : 0.f;
    const bool tallEnough = scrollRect->content->size().y >= viewport;
    // Content shorter than the viewport has nowhere to scroll to.
    if (!tallEnough) return;
    // A tile already in view is left where it is, so an ordinary relayout doesn't make the list
    // jump. A pending tab change skips this test.
    if (!needsToScrollToActiveItem && ScrollRectExtensions::isItemVisible(*scrollRect, *target->ScrollToSizer)) return;
    if (needsToScrollToActiveItem) {
        // Starts the new tab's list from a fixed position, so the offset left over from the
        // previous tab has no influence.
        scrollRect->setVerticalNormalizedPosition(1);
        needsToScrollToActiveItem = false;
    }
    ScrollRectExtensions::AutoPositionToItem(*scrollRect, *target->ScrollToSizer,
                                             {0, target->ScrollToSizer->size().y * 0.5f}, false, std::nullopt, 1);
}

// The selection comes first because it raises the frame to last sibling; the row buttons are
// raised after it and so end up above. HandleItemSelected also reports the tile to the controller,
// so a finished layout updates the pending choice just as a tap would.
void KivoCustomizePickerElements::FinishLayout() {
    layoutFramesLeft_ = 0;
    HandleItemSelected(GetCurrentlyDisplayedCustomizeItem(), false);
    if (scrollRect) scrollRect->movementType = ScrollMovementType::Elastic;
    LayoutRowButtonsIfNeeded();
    // A picker being opened or a layout just switched to has its tabs placed only by now.
    PlaceDarkModeTopArrow();
    if (postLayoutAnimateScrollItem) {
        KivoCustomizeItem* tile = postLayoutAnimateScrollItem.get();
        // Cleared before the scroll starts, so a request is animated once and not again after the
        // next layout.
        postLayoutAnimateScrollItem.reset();
        AnimateScrollToAnimatePosition(tile);
    }
}

void KivoCustomizePickerElements::LayoutRowButtonsIfNeeded() {
    if (!currentLayoutParams || currentLayoutParams->columnCount < 1) return;
    const size_t c = static_cast<size_t>(currentLayoutParams->columnCount);
    for (size_t r = 0; r < activeRowButtons.size(); ++r) {
        KivoCustomizeRowItem* row = activeRowButtons[r].get();
        // Button r covers tiles r * c to r * c + c - 1: with 4 columns, button 1 covers 4 to 7. A
        // row whose last tile isn't there is skipped, which keeps the indexing below in range.
        if (!row || r * c + c - 1 >= activeViews.size()) continue;
        // Above the tiles, so that the tap reaches the button and not the single tile beneath it.
        row->node().SetAsLastSibling();
        RectTransform* first = RectOf(activeViews[r * c].get());
        RectTransform* last = RectOf(activeViews[r * c + c - 1].get());
        RectTransform* rect = RectOf(row);
        if (!first || !last || !rect) continue;
        const Vector3 a = first->localPosition();
        const Vector3 b = last->localPosition();
        Vector2 size(std::fabs((b.x + last->size().x * 0.5f) - (a.x - first->size().x * 0.5f)),
                     std::fabs((b.y + last->size().y * 0.5f) - (a.y - first->size().y * 0.5f)));
        // Grown by the same margin as the frame, so the area that can be tapped matches the frame
        // drawn round the row.
        if (selector) size = size + selector->selectorSizeIncrease;
        rect->setSizeDelta(size);
        rect->setLocalPosition(Vector3((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, b.z));
    }
}

void KivoCustomizePickerElements::OnCustomImageButtonSelected() {
    if (onCustomImageButtonPressedCB) Guarded("custom image button", [&] { onCustomImageButtonPressedCB(); });
}

// Flips the stored setting and not the checkbox's own state; missing settings count as off. The
// change goes on through the checkbox's listener to AttemptToChangeDarkModeValue.
void KivoCustomizePickerElements::DarkModeButtonPressed() {
    KivoUserSettings* settings = Settings();
    if (darkModeCheckBox) darkModeCheckBox->setIsOn(!(settings && settings->isDarkModeEnabled));
}

// Changes nothing itself: the UI manager takes the request and answers through one of the two
// callbacks. Agreement passes the new value and asks for the picker to be dismissed. Refusal
// passes the opposite value and keeps the picker open, which also puts the checkbox back.
void KivoCustomizePickerElements::AttemptToChangeDarkModeValue(bool value) {
    KivoUserSettings* settings = Settings();
    // The setting already has this value, so there is nothing to ask.
    if (settings && settings->isDarkModeEnabled == value) return;
    auto ui = KivoUIManager::instance();
    if (!ui) return;
    // The preview can outlive this layout (the picker may be closed behind it): its answer then goes nowhere.
    const Ref<KivoCustomizePickerElements> self(this);
    auto set = [self, value] {
        if (self) self->onDarkModeSettingChanged(value, true);
    };
    auto cancel = [self, value] {
        if (self) self->onDarkModeSettingChanged(!value, false);
    };
    if (value)
        ui->AttemptToEnableDarkMode(set, cancel);
    else
        ui->AttemptToDisableDarkMode(set, cancel);
}

// ---- the controller

std::vector<CustomizationType> KivoCustomizePickerController::GetCustomizationTypesForPage(CustomizationPage page) {
    // The order here is the order of the tabs: entry i belongs to tab i. A page without a case
    // gives an empty list, which Configure logs as an error.
    switch (page) {
        case CustomizationPage::SingleExtension:
            return {CustomizationType::Extension};
        case CustomizationPage::BasicCustomization:
            return {CustomizationType::Backgrounds, CustomizationType::CardFace, CustomizationType::CardBack};
        case CustomizationPage::BackgroundsAndCardFacesOnly:
            return {CustomizationType::Backgrounds, CustomizationType::CardFace};
        case CustomizationPage::BackgroundsAndCardBacksOnly:
            return {CustomizationType::Backgrounds, CustomizationType::CardBack};
        default:
            return {};
    }
}

// Sets the page up in steps that build on each other: pending choices, types, callbacks of the
// layouts, then content. The pending choices start as the applied ones, so a tab opens with the
// option in use selected. A page without types or a null options pointer ends the setup early,
// with no content loaded.
void KivoCustomizePickerController::Configure(CustomizationPage page, Shared<KivoCustomizationOptions> options,
                                              CustomizationType selectedType) {
    customizationOptions = std::move(options);
    if (KivoGameLogic* logic = Logic()) {
        _pendingBackground = logic->currentBackground;
        _pendingCardBack = logic->currentCardBack;
        _pendingCardFace = logic->currentCardFace;
    }
    currentTypes = GetCustomizationTypesForPage(page);
    if (currentTypes.empty()) {
        KivoLogger::LogErrorFormat("Unable to show customization for page {0} no types specified",
                                   KivoCustomizePicker::PageName(page));
        return;
    }
    currentType = selectedType;
    if (!customizationOptions) return;
    ForEachLayout([&](KivoCustomizePickerElements& layout) {
        ConfigureLayout(layout, page, *customizationOptions, selectedType);
    });
    // The other layouts get callbacks and tabs above but no tiles; HandleScreenSizeChanged loads
    // the one that takes over.
    LoadDisplayedContent(true);
    UpdateTopArrowPosition();
}

void KivoCustomizePickerController::ConfigureLayout(KivoCustomizePickerElements& layout, CustomizationPage page,
                                                    const KivoCustomizationOptions&, CustomizationType selectedType) {
    const std::string title = GetTextTitleForPage(page);
    if (layout.titleMain) layout.SetTitleForPage(title);
    layout.LoadTabsForPage(currentTypes, selectedType);
    layout.SetCancelButtonCB([this] { OnCancelButtonPressed(); });
    layout.SetPreviewButtonCB([this] { OnPreviewButtonPressed(); });
    layout.SetTabChangedCB([this](int index) { OnTabChanged(index); });
    layout.SetItemSelected([this](KivoCustomizeItem* tile) { OnCustomizationItemSelected(tile); });
    layout.SetCustomImageButtonCB([this] { OnCustomImageButtonPressed(); });
    if (DarkModeAvailable()) {
        KivoUserSettings* settings = Settings();
        KivoCustomizePickerElements* element = &layout;
        if (layout.darkModeCheckBox) {
            // Set without notification and before the listener is added, so showing the stored
            // value isn't taken for a request to change it.
            layout.darkModeCheckBox->SetIsOnWithoutNotify(settings && settings->isDarkModeEnabled);
            // Cleared first, so configuring a layout again leaves one listener and one request per
            // change.
            layout.darkModeCheckBox->onValueChanged.RemoveAllListeners();
            layout.darkModeCheckBox->onValueChanged.AddListener(
                {this, [element](bool v) { element->AttemptToChangeDarkModeValue(v); }});
        }
        if (layout.darkModeButton) {
            layout.darkModeButton->onClick.RemoveAllListeners();
            layout.darkModeButton->onClick.AddListener({this, [element] { element->DarkModeButtonPressed(); }});
        }
        layout.onDarkModeSettingChanged.Add(
            {this, [this](bool on, bool dismiss) { OnDarkModeSettingChanged(on, dismiss); }});
    }
}

// The event fires even if no layout is on show or no options are set. A change of screen size
// passes false, because the player is still on the same page.
void KivoCustomizePickerController::LoadDisplayedContent(bool firePageEvent) {
    KivoCustomizePickerElements* shown = currentlyDisplayedElement();
    if (shown && customizationOptions)
        shown->LoadContentForType(currentType, *customizationOptions,
                                  GetPendingCustomizationForType(currentType).get());
    if (firePageEvent) onCustomizationPageWillDisplay(this, currentType);
}

void KivoCustomizePickerController::UpdateTopArrowPosition() {
    const auto it = std::find(currentTypes.begin(), currentTypes.end(), currentType);
    // -1 stands for a type that isn't on this page and makes PlaceDarkModeTopArrow hide the arrow.
    const int index = it == currentTypes.end() ? -1 : static_cast<int>(it - currentTypes.begin());
    ForEachLayout([&](KivoCustomizePickerElements& layout) { layout.UpdateDarkModeTopArrowPosition(index); });
}

// Types without a case hold no pending choice, so their grids load with nothing selected.
Shared<KivoResourceDefinition> KivoCustomizePickerController::GetPendingCustomizationForType(
    CustomizationType type) const {
    switch (type) {
        case CustomizationType::CardFace:
            return _pendingCardFace;
        case CustomizationType::CardBack:
            return _pendingCardBack;
        case CustomizationType::Backgrounds:
            return _pendingBackground;
        default:
            return {};
    }
}

int32_t KivoCustomizePickerController::GetPreviewTypeForCurrentType() const {
    using P = KivoCustomizePreviewController::PreviewType;
    switch (currentType) {
        case CustomizationType::CardFace:
            return static_cast<int32_t>(P::CardFace);
        case CustomizationType::CardBack:
            return static_cast<int32_t>(P::CardBack);
        case CustomizationType::Backgrounds:
            return static_cast<int32_t>(P::Background);
        default:
            return static_cast<int32_t>(P::None);
    }
}

std::string KivoCustomizePickerController::GetTextTitleForPage(CustomizationPage page) {
    const int p = static_cast<int>(page);
    // Compares the enum's numeric values, so reordering CustomizationPage changes which pages have
    // a title. Values outside 0 to 2 get an empty one.
    return p >= 0 && p <= 2 ? KivoLocalization::GetTranslatedValue(PICKER_TITLE) : std::string();
}

void KivoCustomizePickerController::ScrollToItemWithId(int id) {
    if (KivoCustomizePickerElements* shown = currentlyDisplayedElement()) shown->SetScrollToId(id);
}

void KivoCustomizePickerController::AnimateScrollToItemWithId(int id) {
    if (KivoCustomizePickerElements* shown = currentlyDisplayedElement()) shown->SetAnimateScrollToId(id);
}

// Goes to all layouts, so the badge is still there after the displayed layout changes. For a type
// that isn't on the page the index is -1 and SetTabBadgeEnabled ignores it.
void KivoCustomizePickerController::SetBadgeVisibleOnTab(CustomizationType type, bool show) {
    const auto it = std::find(currentTypes.begin(), currentTypes.end(), type);
    const int index = it == currentTypes.end() ? -1 : static_cast<int>(it - currentTypes.begin());
    ForEachLayout([&](KivoCustomizePickerElements& layout) { layout.SetTabBadgeEnabled(index, show); });
}

void KivoCustomizePickerController::OnTabChanged(int index) {
    const int count = static_cast<int>(currentTypes.size());
    if (index < 0 || index >= count) {
        KivoLogger::LogErrorFormat("Unable to change customization type index {0} is greater than type count: {1}",
                                   index, count);
        return;
    }
    // Also ends echoes: if SetTabIndex below raises a change in a layout, currentType already has
    // the new value and the nested call stops here. That is why currentType is assigned before the
    // layouts are told.
    if (currentTypes[static_cast<size_t>(index)] == currentType) return;
    currentType = currentTypes[static_cast<size_t>(index)];
    ForEachLayout([&](KivoCustomizePickerElements& layout) { layout.SetTabIndex(index); });
    LoadDisplayedContent(true);
    UpdateTopArrowPosition();
    if (auto audio = KivoAudioManager::instance(); audio && audio->coreAudioHooks())
        audio->PlayAudioHook(&audio->coreAudioHooks()->defaultButtonTapSound);
}

// Records the choice as pending only; the game logic isn't touched. A tile without an option, or
// with one of another kind, empties the pending choice for the current type, and the layouts then
// keep the frame they have.
void KivoCustomizePickerController::OnCustomizationItemSelected(KivoCustomizeItem* tile) {
    const Shared<KivoResourceDefinition> option = tile ? tile->ModelShared() : Shared<KivoResourceDefinition>{};
    switch (currentType) {
        case CustomizationType::CardFace:
            _pendingCardFace = option.As<KivoCardFaceDefinition>();
            break;
        case CustomizationType::CardBack:
            _pendingCardBack = option.As<KivoCardBackDefinition>();
            break;
        case CustomizationType::Backgrounds:
            _pendingBackground = option.As<KivoBackgroundDefinition>();
            break;
        default:
            return;
    }
    const Shared<KivoResourceDefinition> pending = GetPendingCustomizationForType(currentType);
    ForEachLayout([&](KivoCustomizePickerElements& layout) { layout.SetSelectedItemWithOption(pending.get()); });
}

void KivoCustomizePickerController::OnCancelButtonPressed() { DelegateExtensions::InvokeNullCheck(onCancelCB); }

void KivoCustomizePickerController::OnPreviewButtonPressed() { DelegateExtensions::InvokeNullCheck(onPreviewCB); }

void KivoCustomizePickerController::OnCustomImageButtonPressed() {
    // The answer from the image picker arrives later, when this picker may be gone, so the
    // callbacks test self before they use it.
    const Ref<KivoCustomizePickerController> self(this);
    KivoImagePickerHandler::OnImageLoadedCB picked;
    // Decided now, from the tab on which the button was pressed, so a later change of tab can't
    // send the picture to the wrong handler.
    if (currentType == CustomizationType::Backgrounds)
        picked = [self](const KivoImagePickerResults& results) {
            if (self) self->OnCustomBackgroundPicked(results);
        };
    else if (currentType == CustomizationType::CardBack)
        picked = [self](const KivoImagePickerResults& results) {
            if (self) self->OnCustomCardBackPicked(results);
        };
    // With this Android developer setting on, an activity is destroyed as soon as the user leaves
    // it, and picking a photo leaves it. The prompt is shown and no pick is started.
    if (KivoUtil::IsDontKeepActivitiesEnabled()) {
        if (auto ui = KivoUIManager::instance()) ui->ShowDisableDontKeepActivitiesPrompt({});
        return;
    }
    // Noted before the image picker opens, while the screen is still in the orientation to return
    // to.
    if (auto gm = KivoGameManagerBase::instance()) gm->RememberRestoreOrientation();
    KivoImagePickerHandler::PickImage(
        KivoLocalization::GetTranslatedValue(PHOTO_PICKER_TITLE), std::move(picked),
        [self](const std::string& message) {
            if (self) self->OnCustomImagePickFailed(message);
        },
        [self] {
            if (self) self->OnImagePickerPermissionsFailed();
        });
}

// The picked picture goes to a preview first; OnCustomImagePicked runs only when that preview
// calls back.
void KivoCustomizePickerController::OnCustomBackgroundPicked(const KivoImagePickerResults& results) {
    const Ref<KivoCustomizePickerController> self(this);
    if (auto ui = KivoUIManager::instance())
        ui->ShowCustomBackgroundImagePreview(results, [self] {
            if (self) self->OnCustomImagePicked();
        });
}

void KivoCustomizePickerController::OnCustomCardBackPicked(const KivoImagePickerResults& results) {
    const Ref<KivoCustomizePickerController> self(this);
    if (auto ui = KivoUIManager::instance())
        ui->ShowCustomCardBackImagePreview(results, [self] {
            if (self) self->OnCustomImagePicked();
        });
}

// A failed pick is handled the same way whatever the message says: the screen orientation is
// restored and the picker stays open.
void KivoCustomizePickerController::OnCustomImagePickFailed(const std::string& message) {
    (void)message;
    if (auto gm = KivoGameManagerBase::instance()) gm->RestoreScreenToSupportedOrientation(true);
}

void KivoCustomizePickerController::OnImagePickerPermissionsFailed() {
    if (auto ui = KivoUIManager::instance()) ui->OnImagePickerPermissionsFailed();
}

// Finishes a custom picture once its preview has called back. All layouts are reloaded, not just
// the one on show. Dark mode is switched off if it was on, and the settings menu is refreshed only
// in that case.
void KivoCustomizePickerController::OnCustomImagePicked() {
    ForEachLayout([&](KivoCustomizePickerElements& layout) {
        if (customizationOptions)
            layout.LoadContentForType(currentType, *customizationOptions,
                                      GetPendingCustomizationForType(currentType).get());
    });
    if (auto ui = KivoUIManager::instance()) ui->DismissView(this);
    if (DarkModeAvailable()) {
        KivoUserSettings* settings = Settings();
        if (settings && settings->isDarkModeEnabled) {
            settings->isDarkModeEnabled = false;
            if (auto gm = KivoGameManagerBase::instance()) gm->UpdateSettingsMenu();
        }
    }
    // Ends through the same callback as the cancel button and the back button, so its owner hears
    // of all three in one way.
    DelegateExtensions::InvokeNullCheck(onCancelCB);
}

// Both answers to a dark mode request end here. The setting is written first, so the menu and the
// playfield refreshed after it can find the new value. The checkbox is updated in all layouts,
// which undoes a refused tap.
void KivoCustomizePickerController::OnDarkModeSettingChanged(bool enabled, bool dismiss) {
    if (KivoUserSettings* settings = Settings()) settings->isDarkModeEnabled = enabled;
    auto gm = KivoGameManagerBase::instance();
    if (gm) gm->UpdateSettingsMenu();
    if (KivoGameLogic* logic = Logic(); logic && logic->playfieldBase()) logic->playfieldBase()->UpdatePlayfield();
    ForEachLayout([&](KivoCustomizePickerElements& layout) { layout.UpdateDarkModeCheckboxValue(enabled); });
    if (dismiss)
        if (auto ui = KivoUIManager::instance()) ui->DismissView(this);
}

// The base class goes first, so that the displayed layout is settled before content is loaded into
// it. The selection carries over because the pending choices live in the controller and not in a
// layout.
void KivoCustomizePickerController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI::HandleScreenSizeChanged(currentLayout);
    LoadDisplayedContent(false);
    UpdateTopArrowPosition();
}

void KivoCustomizePickerController::ViewWasDismissed() {
    // Returning the tiles ends their download subscriptions while the picker still holds the
    // options.
    ForEachLayout([](KivoCustomizePickerElements& layout) { layout.ReturnAllViewsToPool(); });
    if (customizationOptions)
        for (const Shared<KivoBackgroundDefinition>& bg : customizationOptions->runTimeBackgrounds)
            if (auto* downloadable = dynamic_cast<KivoIDownloadableDefinition*>(bg.get())) downloadable->MarkAsViewed();
    onCustomizationPageWillDisplay.RemoveAll();
    // Comes last, since the steps above still use the layouts and the options.
    Destroy(&node());
}

// Acts like the cancel button and reports the press as handled even when no cancel callback is
// set.
bool KivoCustomizePickerController::HandleBackButtonPressed() {
    DelegateExtensions::InvokeNullCheck(onCancelCB);
    return true;
}

KivoPresentationParams* KivoCustomizePickerController::GetPresentationParams() {
    KivoCustomizePickerElements* shown = currentlyDisplayedElement();
    return shown ? shown->GetPresentationParams() : nullptr;
}

Transform* KivoCustomizePickerController::GetPresentationTarget() {
    KivoCustomizePickerElements* shown = currentlyDisplayedElement();
    return shown ? shown->GetPresentationTarget() : nullptr;
}

// With no layout on show the picker doesn't count as covering.
bool KivoCustomizePickerController::IsCovering() {
    KivoCustomizePickerElements* shown = currentlyDisplayedElement();
    return shown && shown->isCovering();
}

bool KivoCustomizePickerController::onlyDimTablet() { return !kivo_multilayout_detail::SafeAreaSmallerThanScreen(); }
