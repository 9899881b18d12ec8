/*
 * Runs the emote picker: a header row of equipped slots above an inventory of emotes, from which
 * the player builds a new slot order. The controller owns the pending order, input polling, saving
 * and dismissal, while each elements object builds and tears down the tiles of one layout. Loading
 * content rebuilds the inventory through the base class and then the header, from the pending
 * order if there is one, else from the emote manager. Saving goes the other way: the header tiles
 * are read back into lists shaped like the equipped ones and handed to the manager. The controller
 * must be initialised first, since it gives the layouts their back reference and sounds.
 */
#include "social/emotes/picker/TavoCustomizeEmotePicker.h"

#include <algorithm>

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/cards/TavoCustomizationOptions.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/app/KivoTimeVals.h"
#include "core/logging/KivoLogger.h"
#include "engine/input/Input.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/GridLayout.h"
#include "goals/rewards/KivoVisualCustomizationUnlockableRewards.h"
#include "social/emotes/TavoEmoteAudioHooks.h"
#include "social/emotes/TavoEmoteConfiguration.h"
#include "social/emotes/TavoEmoteDefinition.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/emotes/picker/TavoCustomizeItem.h"
#include "social/profile/TavoPlayerProfileManager.h"
#include "social/profile/customizations/TavoPlayerProfileCustomizationsPageController.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT_STRUCT(SharedAnimationCaseParameters) {
    r.Field("moveTileEasing", &SharedAnimationCaseParameters::moveTileEasing);
    r.Field("moveTileDelay", &SharedAnimationCaseParameters::moveTileDelay);
    r.Field("moveTileDuration", &SharedAnimationCaseParameters::moveTileDuration);
    r.Field("scaleDownEasing", &SharedAnimationCaseParameters::scaleDownEasing);
    r.Field("scaleDownDelay", &SharedAnimationCaseParameters::scaleDownDelay);
    r.Field("scaleDownDuration", &SharedAnimationCaseParameters::scaleDownDuration);
    r.Field("scaleUpEasing", &SharedAnimationCaseParameters::scaleUpEasing);
    r.Field("scaleUpDelay", &SharedAnimationCaseParameters::scaleUpDelay);
    r.Field("scaleUpDuration", &SharedAnimationCaseParameters::scaleUpDuration);
}

REFLECT(TavoCustomizeEmotePickerElements) {
    r.Field("headerOptionsLayout", &TavoCustomizeEmotePickerElements::headerOptionsLayout).Required();
    r.Field("emoteOptionPrefab", &TavoCustomizeEmotePickerElements::emoteOptionPrefab).Required();
    // The fields not marked Required may be left unset, so code that uses them has to test them
    // first, as Init does for inventoryOverlayButton and SetSaveButtonCB does for saveButton.
    r.Field("inventoryOverlay", &TavoCustomizeEmotePickerElements::inventoryOverlay);
    r.Field("inventoryOverlayButton", &TavoCustomizeEmotePickerElements::inventoryOverlayButton);
    r.Field("inventoryUnderlay", &TavoCustomizeEmotePickerElements::inventoryUnderlay);
    r.Field("headerUnderlay", &TavoCustomizeEmotePickerElements::headerUnderlay);
    r.Field("aboveOverlayParent", &TavoCustomizeEmotePickerElements::aboveOverlayParent).Required();
    r.Field("saveButton", &TavoCustomizeEmotePickerElements::saveButton);
}

REFLECT(TavoCustomizeEmotePickerController) {
    r.Field("tapSelectedHeaderElementOutlineColor",
            &TavoCustomizeEmotePickerController::tapSelectedHeaderElementOutlineColor);
    r.Field("overUnderlayColor", &TavoCustomizeEmotePickerController::overUnderlayColor);
    r.Field("tapTimeMultiplier", &TavoCustomizeEmotePickerController::tapTimeMultiplier);
    r.Field("headerText", &TavoCustomizeEmotePickerController::headerText);
    r.Field("dragCancelledTweenEasing", &TavoCustomizeEmotePickerController::dragCancelledTweenEasing);
    r.Field("dragCancelledDuration", &TavoCustomizeEmotePickerController::dragCancelledDuration);
    r.Field("scrollToRevealTweenEasing", &TavoCustomizeEmotePickerController::scrollToRevealTweenEasing);
    r.Field("scrollToRevealDuration", &TavoCustomizeEmotePickerController::scrollToRevealDuration);
    r.Field("swapFromInventoryToHeader", &TavoCustomizeEmotePickerController::swapFromInventoryToHeader);
    r.Field("swapFromHeaderToHeader", &TavoCustomizeEmotePickerController::swapFromHeaderToHeader);
    r.Field("swapFromHeaderToInventory", &TavoCustomizeEmotePickerController::swapFromHeaderToInventory);
}

namespace {
using Type = KivoCustomizePicker::CustomizationType;
using Page = KivoCustomizePicker::CustomizationPage;
constexpr int kFlurryAndTD = AnalyticsServices::FlurryAndTD;

// Gates both the creation of badges in OnItemDataLoaded and the marking of rewards as seen, so an
// emote is not marked seen while the screen that would badge it is unavailable.
bool ProfileViewable() { return TavoPlayerProfileManager::Static_IsPlayerProfileScreenViewable(); }

KivoVisualCustomizationUnlockableRewards* Registry() {
    return KivoVisualCustomizationUnlockableRewards::GameInstance();
}
}  // namespace

// ---------------------------------------------------------------- elements: content

void TavoCustomizeEmotePickerElements::OnCreated() { KivoCustomizePickerElements::OnCreated(); }

void TavoCustomizeEmotePickerElements::Init(TavoCustomizeEmotePickerController* owner) {
    // LoadContentForType reads the pending slot order through this reference. Without it, the
    // header falls back to the manager's equipped emotes.
    controller = Ref<TavoCustomizeEmotePickerController>(owner);
    if (inventoryOverlayButton)
        inventoryOverlayButton->onClick.AddListener({this, [this] { OnTappedInventoryOverlay(); }});
}

void TavoCustomizeEmotePickerElements::SetupAudioHooks(TavoEmoteAudioHooks& hooks) {
    // The listeners below keep this raw pointer and use it long after the call returns, so the
    // table passed in must outlive them.
    TavoEmoteAudioHooks* table = &hooks;
    auto play = [](KivoAudioHook* hook) {
        // The audio manager is looked up at the moment of playing rather than captured, so a sound
        // is simply skipped if the manager is gone by then.
        if (Ref<KivoAudioManager> audio = KivoAudioManager::instance()) audio->PlayAudioHook(hook);
    };
    if (saveButton)
        saveButton->onClick.AddListener({this, [this, table, play] {
                                             // Uses the same test as the click handler in
                                             // SetSaveButtonCB, so a press that is ignored during
                                             // a swap also makes no sound. Change the two
                                             // together.
                                             if (!isPlayingSwapAnimation) play(&table->emoteSelectionSaveButton);
                                         }});
    onSelectFirstItem.Add({this, [table, play] { play(&table->emoteSelectionSelectEmote); }});
    onDeselectFirstItem.Add({this, [table, play] { play(&table->emoteSelectionDeselectEmote); }});
    onStartSwapAnimation.Add({this, [table, play] { play(&table->emoteSelectionSelectSecondEmote); }});
}

void TavoCustomizeEmotePickerElements::SetSaveButtonCB(std::function<void()> callback) {
    // The click handler reads this member when it runs instead of capturing the function, so a
    // callback set later replaces the earlier one. It is stored even when the layout has no save
    // button.
    saveCallback_ = std::move(callback);
    if (!saveButton) return;
    saveButton->onClick.AddListener({this, [this] {
                                         // A click during a swap animation is dropped, not queued;
                                         // the player has to press again once the swap is over.
                                         if (isPlayingSwapAnimation) return;
                                         DelegateExtensions::InvokeNullCheck(saveCallback_);
                                     }});
}

bool TavoCustomizeEmotePickerElements::ShouldShowSpecificOption(const KivoResourceDefinition& option) {
    // Unlockable rewards stay hidden until they are active. Everything else, including active
    // rewards, still has to pass the base class's own test.
    if (option.isUnlockableReward() && !option.IsActive()) return false;
    return KivoCustomizePickerElements::ShouldShowSpecificOption(option);
}

std::vector<Shared<KivoResourceDefinition>> TavoCustomizeEmotePickerElements::GetCustomizationOptionsForExtension(
    const KivoCustomizationOptions&) {
    // The options argument is ignored: the emotes come from the game logic's customization
    // options. If the game manager, its logic or options of the expected type are absent, the
    // result is an empty list, not an error.
    std::vector<Shared<KivoResourceDefinition>> out;
    KivoGameLogic* logic = KivoGameManagerBase::instance() ? KivoGameManagerBase::instance()->gameLogicBase() : nullptr;
    auto* options = logic ? dynamic_cast<TavoCustomizationOptions*>(logic->playCustomizationOptions.get()) : nullptr;
    if (!options) return out;
    for (const Shared<TavoEmoteDefinition>& emote : options->GetCustomizationEmotes()) out.push_back(emote);
    return out;
}

void TavoCustomizeEmotePickerElements::MoveSelectorToItem(KivoCustomizeItem*) {
    // The base gets null whichever tile was passed in, so the tile never reaches the base's
    // selector handling.
    KivoCustomizePickerElements::MoveSelectorToItem(nullptr);
}

void TavoCustomizeEmotePickerElements::LoadContentForType(CustomizationType type,
                                                          const KivoCustomizationOptions& options,
                                                          const KivoResourceDefinition* selectedItem) {
    std::vector<int> badgedIds;
    // From the second load on, badges are carried over by emote id and not by tile, because a
    // pooled tile may come back showing another emote. If emote 12 was badged on the first tile
    // and now appears on the third, the third gets the badge. The ids must be gathered before the
    // badges are destroyed and the list is cleared.
    if (hasBadgedEmotes) {
        for (const Ref<TavoCustomizeItem>& tile : inventoryElements)
            if (tile && tile->badge && tile->Model()) badgedIds.push_back(tile->Model()->UniqueId());
        ClearAllEmoteBadges();
    }
    // The pool hands out the same tiles again; the list follows what is shown now.
    inventoryElements.clear();
    KivoCustomizePickerElements::LoadContentForType(type, options, selectedItem);
    if (hasBadgedEmotes) {
        for (const Ref<TavoCustomizeItem>& tile : inventoryElements) {
            // Skips tiles that already carry a badge, so none gets two, and tiles with no model,
            // which have no id to compare.
            if (!tile || tile->badge || !tile->Model()) continue;
            if (std::find(badgedIds.begin(), badgedIds.end(), tile->Model()->UniqueId()) == badgedIds.end()) continue;
            if (KivoBadge* badge = KivoBadge::Attach(&tile->transform(), false)) {
                badge->SetContent(std::string_view());
                tile->badge = Ref<KivoBadge>(badge);
            }
        }
    }
    // An id of -1 means no emote has been badged. The id is not reset here, so later loads ask for
    // the same scroll again.
    if (lastBadgedItem != -1) SetAnimateScrollToId(lastBadgedItem);
    // The old header must go before CreateHeader runs, because that method appends to
    // headerElements. Leftover tiles would make the header longer than the equipped lists, and
    // ExportPendingEquippedEmotes would then reject it.
    ResetScreenForRefresh();
    Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance();
    // An unsaved order wins over the equipped one, which is how the player's changes survive a
    // reload. With neither a pending order nor a manager, the header stays empty.
    if (controller && controller->pendingEquippedEmotes)
        CreateHeader(*controller->pendingEquippedEmotes);
    else if (emotes)
        CreateHeader(emotes->equippedEmotes);
    // Set last, because OnItemDataLoaded consults the reward registry only while this is false.
    // After the first load the remembered ids decide, so a badge stays visible across reloads even
    // if its reward has been marked as seen meanwhile.
    hasBadgedEmotes = true;
}

void TavoCustomizeEmotePickerElements::OnItemCreated(KivoCustomizeItem& tile) {
    auto* item = dynamic_cast<TavoCustomizeItem*>(&tile);
    if (!item) return;
    // LoadContentForType walks this list to save and restore badges, so a tile of another type,
    // rejected above, takes no part in that.
    inventoryElements.emplace_back(item);
    item->itemLongPressed = [this](TavoCustomizeItem* t) { HandleItemLongPressed(t); };
}

void TavoCustomizeEmotePickerElements::OnItemDataLoaded(KivoCustomizeItem& tile) {
    if (hasBadgedEmotes) return;
    auto* item = dynamic_cast<TavoCustomizeItem*>(&tile);
    if (!item || !item->Model() || !ProfileViewable()) return;
    KivoVisualCustomizationUnlockableRewards* registry = Registry();
    if (!registry || !registry->DoesDefinitionNeedToBeSeen(item->Model())) return;
    if (!item->badge) {
        if (KivoBadge* badge = KivoBadge::Attach(&item->transform(), false)) {
            badge->SetContent(std::string_view());
            item->badge = Ref<KivoBadge>(badge);
        }
    }
    // Each newly badged tile overwrites the last, so the scroll target is the final one loaded:
    // with unseen emotes 4 and then 9, the list scrolls to 9.
    lastBadgedItem = item->Model()->UniqueId();
}

void TavoCustomizeEmotePickerElements::ClearEmoteBadgeForItem(TavoCustomizeItem& tile) {
    if (tile.badge) Destroy(&tile.badge->node());
    // The handle is dropped together with the node, because other methods test it to decide
    // whether a tile still needs a badge.
    tile.badge.reset();
}

void TavoCustomizeEmotePickerElements::ClearAllEmoteBadges() {
    for (size_t i = 0; i < activeViews.size(); ++i)
        if (auto* item = dynamic_cast<TavoCustomizeItem*>(activeViews[i].get())) ClearEmoteBadgeForItem(*item);
}

void TavoCustomizeEmotePickerElements::MarkEmoteRewardsAsSeen() {
    // Changes only the registry. Badges already on the tiles stay until ClearAllEmoteBadges
    // removes them.
    if (!ProfileViewable()) return;
    KivoVisualCustomizationUnlockableRewards* registry = Registry();
    if (!registry) return;
    for (const Ref<KivoCustomizeItem>& tile : activeViews)
        if (tile && tile->Model()) registry->UpdateRewardNeedsToBeSeenStatus(tile->Model(), false);
}

// A fixed row of slots wider than its column, as a phone's row on its side is in a window squarer than 16:9,
// would run past the column's edges: its cells and gaps shrink together until it fits, and come back to their
// drawn size when the room does. A lifted copy takes its tile's size, so a dragged slot keeps the size it shows.
void TavoCustomizeEmotePickerElements::FitHeaderSlotsToWidth() {
    auto* grid = headerOptionsLayout ? headerOptionsLayout->GetComponent<GridLayout>() : nullptr;
    auto* rect = headerOptionsLayout ? headerOptionsLayout->transformAs<RectTransform>() : nullptr;
    if (!grid || !rect || grid->constraint() != GridConstraint::FixedColumnCount) return;
    // The drawn sizes are captured once, before the first change, and every later fit starts from
    // them. Reading the grid again each time would compound the shrinking and lose the size to
    // return to.
    if (!headerSlotsDrawn_) headerSlotsDrawn_ = std::pair{grid->cellSize(), grid->spacing()};
    Vector2 cell = headerSlotsDrawn_->first, gap = headerSlotsDrawn_->second;
    const float columns = static_cast<float>(grid->constraintCount());
    // A grid drawn at a fixed width gets no more room than its column has.
    float width = rect->rect().width;
    if (auto* column = rect->parent() ? rect->parent()->node().transformAs<RectTransform>() : nullptr)
        width = std::min(width, column->rect().width);
    // Padding is taken off the room and is not scaled; only cells and gaps shrink.
    const float room = width - static_cast<float>(grid->padding().left + grid->padding().right);
    const float row = columns * cell.x + (columns - 1) * gap.x;
    // Without positive room, as when the rectangle has no width, the drawn size is kept rather
    // than scaled to zero or below.
    if (room > 0 && row > room) {
        // For example, 6 columns of 100 with gaps of 10 make a row of 650. In a room of 520 the
        // scale is 0.8, giving cells of 80 and gaps of 8, so 480 + 40 = 520. Heights shrink by the
        // same factor, which keeps the cells' proportions.
        const float scale = room / row;
        cell = cell * scale;
        gap = gap * scale;
    }
    grid->setCellSize(cell);
    grid->setSpacing(gap);
}

void TavoCustomizeEmotePickerElements::CreateHeader(const EquippedEmotes& equipped) {
    FitHeaderSlotsToWidth();
    Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance();
    // Numbering starts at 1 and runs on across the lists: with two lists of 4, the second one
    // begins at slot 5. The lists are flattened into one header row, and the export splits them
    // again.
    int number = 0;
    for (const auto& list : equipped) {
        for (const Shared<TavoEmoteButtonConfig>& config : list) {
            ++number;
            Shared<TavoEmoteDefinition> definition =
                emotes && config ? emotes->FindEmoteDefinitionById(config->id) : nullptr;
            // A missing manager, a null config and an unknown id all end here. One bad slot
            // discards the whole header instead of leaving a gap, since a shorter row would shift
            // the later emotes into the wrong slots on export.
            if (!definition) {
                KivoLogger::LogErrorFormatAsException("Unable to find emote definition");
                ResetScreenForRefresh();
                return;
            }
            Node* made = emoteOptionPrefab && headerOptionsLayout
                             ? Instantiate(*emoteOptionPrefab, headerOptionsLayout.get())
                             : nullptr;
            auto* tile = made ? made->GetComponent<TavoCustomizeItem>() : nullptr;
            if (!tile) {
                // This node is not in headerElements yet, so ResetScreenForRefresh would not find
                // it; it has to be destroyed here.
                if (made) Destroy(made);
                KivoLogger::LogErrorFormatAsException(
                    "Unable to create new KivoCustomizeItem for the header customization view");
                ResetScreenForRefresh();
                return;
            }
            tile->isHeaderElement = true;
            tile->positionNumber = number;
            made->setName("HeaderSlot_" + std::to_string(number));
            tile->itemClicked = [this](KivoCustomizeItem* t) { HandleItemSelected(t); };
            tile->itemLongPressed = [this](TavoCustomizeItem* t) { HandleItemLongPressed(t); };
            if (currentLayoutParams) tile->LoadViewForData(definition, definition->resourceName, *currentLayoutParams);
            // The tile is listed even if there were no layout parameters to load it with, so the
            // header keeps one entry per equipped slot. The order of this list is the order that
            // gets saved.
            headerElements.emplace_back(tile);
        }
    }
}

void TavoCustomizeEmotePickerElements::ResetScreenForRefresh() {
    for (Ref<TavoCustomizeItem>& tile : headerElements) {
        if (!tile) continue;
        tile->ResetView();
        Destroy(&tile->node());
    }
    headerElements.clear();
    // Animations and selection are cleared along with the header, since tiles destroyed above may
    // have been taking part in either.
    CancelAllAnimations();
    ResetSelectionItems();
}

TavoCustomizeEmotePickerElements::EquippedEmotes TavoCustomizeEmotePickerElements::ExportPendingEquippedEmotes() {
    Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance();
    if (!emotes) return {};
    // The equipped lists supply only the shape, meaning how many lists there are and how long each
    // is; the ids come from the header. Lists of 3 and 2 take tiles 0 to 2 and then 3 to 4.
    const EquippedEmotes& current = emotes->equippedEmotes;
    EquippedEmotes out;
    size_t next = 0;
    for (const auto& list : current) {
        out.emplace_back();
        for (size_t i = 0; i < list.size(); ++i) {
            // Too few tiles, including an empty header after a failed CreateHeader, returns the
            // equipped emotes unchanged, so saving in that state keeps what the player had.
            if (next >= headerElements.size()) {
                KivoLogger::LogErrorFormatAsException("Mismatch in header vs. selection configuration");
                return current;
            }
            TavoCustomizeItem* tile = headerElements[next++].get();
            auto config = MakeShared<TavoEmoteButtonConfig>();
            // A tile without a model exports id 0, so the slot keeps its place and later ones do
            // not move up.
            config->id = tile && tile->Model() ? tile->Model()->UniqueId() : 0;
            // Each config is built afresh as a plain emote button; paging values from the equipped
            // config are not carried over.
            config->goToNextPageIndex = -1;
            config->isNextPageButton = false;
            out.back().push_back(std::move(config));
        }
    }
    // Tiles left over mean the header and the equipped lists disagree, so the partly trusted
    // result is dropped in favour of the current one.
    if (next < headerElements.size()) {
        KivoLogger::LogErrorFormatAsException("Mismatch in header vs. selection final count");
        return current;
    }
    return out;
}

void TavoCustomizeEmotePickerElements::OnDragStarted(Vector2) { isDragging = true; }
void TavoCustomizeEmotePickerElements::OnDragMoved(Vector2) {}
void TavoCustomizeEmotePickerElements::OnDragEnded(Vector2) { isDragging = false; }

// ---------------------------------------------------------------- controller

void TavoCustomizeEmotePickerController::Init(Behaviour* parent) {
    parentElement = Ref<Behaviour>(parent);
    ForEachLayout<TavoCustomizeEmotePickerElements>(
        [this](TavoCustomizeEmotePickerElements& layout) { layout.Init(this); });
    TavoEmoteAudioHooks* hooks = AudioHooks();
    // Without a sound table the layouts are already initialised and the picker works silently.
    if (!hooks) return;
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    if (audio) {
        // These four hooks are unloaded again in ViewWasDismissed; a hook added to one list
        // belongs in the other too.
        audio->PreloadAudioHook(&hooks->emoteSelectionSaveButton, false);
        audio->PreloadAudioHook(&hooks->emoteSelectionSelectEmote, false);
        audio->PreloadAudioHook(&hooks->emoteSelectionDeselectEmote, false);
        audio->PreloadAudioHook(&hooks->emoteSelectionSelectSecondEmote, false);
    }
    ForEachLayout<TavoCustomizeEmotePickerElements>(
        [hooks](TavoCustomizeEmotePickerElements& layout) { layout.SetupAudioHooks(*hooks); });
}

TavoEmoteAudioHooks* TavoCustomizeEmotePickerController::AudioHooks() {
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    Shared<TavoEmoteAudioHooks> hooks;
    if (audio && audio->coreAudioHooks()) hooks = audio->coreAudioHooks()->GetSubHooks<TavoEmoteAudioHooks>();
    // A missing audio manager, core table or sub-table all give the same logged error and null,
    // which both callers test.
    if (!hooks) {
        KivoLogger::LogErrorFormatAsException("Emote Selection | audio hooks are not defined.");
        return nullptr;
    }
    // The core sound table holds its sub-tables for the whole run.
    return hooks.get();
}

void TavoCustomizeEmotePickerController::ConfigureLayout(KivoCustomizePickerElements& layout, CustomizationPage page,
                                                         const KivoCustomizationOptions& options,
                                                         CustomizationType selectedType) {
    KivoCustomizePickerController::ConfigureLayout(layout, page, options, selectedType);
    auto* elements = dynamic_cast<TavoCustomizeEmotePickerElements*>(&layout);
    if (!elements) {
        KivoLogger::LogError("improperly configured emote picker");
        return;
    }
    // The callbacks hold this reference and test it when they run, so a click arriving after the
    // controller is gone does nothing.
    Ref<TavoCustomizeEmotePickerController> self(this);
    // Cancelling has two steps: this action dismisses the view and logs the event, while the one
    // set on the layout below drops the pending order and dismisses only if that is still needed.
    SetCancelButtonCB([self] {
        if (!self) return;
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(self.get());
        KivoAnalyticsManager::LogEvent(kFlurryAndTD, "SubEmoteOrderCancel");
    });
    elements->SetSaveButtonCB([self] {
        if (self) self->OnSaveClicked();
    });
    elements->SetCancelButtonCB([self] {
        if (self) self->OnCancelButtonClicked();
    });
}

std::string TavoCustomizeEmotePickerController::GetTextTitleForPage(CustomizationPage page) {
    // An unset header text gives an empty title here, not the base class's title.
    if (page == Page::SingleExtension) return headerText.IsValid() ? headerText.Get() : std::string();
    return KivoCustomizePickerController::GetTextTitleForPage(page);
}

TavoCustomizeEmotePickerElements* TavoCustomizeEmotePickerController::displayedEmoteElements() const {
    // Null when nothing is displayed or the layout is of another type, so callers test the result
    // before using it.
    return dynamic_cast<TavoCustomizeEmotePickerElements*>(currentlyDisplayedElement());
}

const SharedAnimationCaseParameters& TavoCustomizeEmotePickerController::ParametersFor(
    TavoCustomizeEmotePickerElements::AnimationCase c) const {
    using Case = TavoCustomizeEmotePickerElements::AnimationCase;
    if (c == Case::SwapHeaderItems) return swapFromHeaderToHeader;
    if (c == Case::MoveHeaderItemToInventoryItem) return swapFromHeaderToInventory;
    // Also the fallback for any case not named above, so a new animation case uses these timings
    // until it gets its own branch.
    return swapFromInventoryToHeader;
}

void TavoCustomizeEmotePickerController::ReloadContentForType() {
    TavoCustomizeEmotePickerElements* shown = displayedEmoteElements();
    if (shown && customizationOptions)
        shown->LoadContentForType(currentType, *customizationOptions,
                                  GetPendingCustomizationForType(currentType).get());
}

void TavoCustomizeEmotePickerController::MarkEmoteRewardsAsSeen() {
    // Covers every layout, not just the displayed one, and leaves the badges alone;
    // ClearAllEmoteRewardBadges is the separate step that removes them.
    ForEachLayout<TavoCustomizeEmotePickerElements>(
        [](TavoCustomizeEmotePickerElements& layout) { layout.MarkEmoteRewardsAsSeen(); });
}

void TavoCustomizeEmotePickerController::ClearAllEmoteRewardBadges() {
    ForEachLayout<TavoCustomizeEmotePickerElements>(
        [](TavoCustomizeEmotePickerElements& layout) { layout.ClearAllEmoteBadges(); });
}

void TavoCustomizeEmotePickerController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    if (TavoCustomizeEmotePickerElements* shown = displayedEmoteElements()) {
        // Animations are stopped before the header is read, and the order is stored before any
        // reload destroys the tiles. Reversing these steps would lose the player's unsaved
        // changes.
        shown->CancelAllAnimations();
        pendingEquippedEmotes = shown->ExportPendingEquippedEmotes();
    }
    auto* page = dynamic_cast<TavoPlayerProfileCustomizationsPageElements*>(parentElement.get());
    const bool emotesTabShown =
        page && page->toggleMenuView &&
        page->toggleMenuView->lastSelectedTabOption == TavoPlayerProfileCustomizationsToggleMenuView::Options::Emotes;
    // A picker without a parent always reloads. Inside a parent it reloads only when that is the
    // customizations page with its emotes tab selected last, so a hidden picker is not rebuilt.
    if (!parentElement || emotesTabShown) {
        ReloadContentForType();
        if (TavoCustomizeEmotePickerElements* shown = displayedEmoteElements()) shown->ResetScreenForRefresh();
    }
    KivoCustomizePickerController::HandleScreenSizeChanged(currentLayout);
}

void TavoCustomizeEmotePickerController::DoUpdate(KivoTimeVals timeVals) {
    KivoCustomizePickerController::DoUpdate(timeVals);
    // Input is handled before the layout updates, so the layout sees this frame's drag state and
    // not the previous one's.
    UpdateTouchInput();
    if (TavoCustomizeEmotePickerElements* shown = displayedEmoteElements()) shown->DoUpdate();
}

void TavoCustomizeEmotePickerController::UpdateTouchInput() {
    bool down = false;
    Vector2 position{};
    if (Input::touchCount() == 0) {
        down = Input::GetMouseButton(0);
        position = Input::mousePosition();
    } else {
        const Touch touch = Input::GetTouch(0);
        // A finger lifted this frame is still counted by touchCount, so its phase decides that it
        // is up. Only the first touch is followed; the mouse stands in when there are none.
        down = touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
        position = touch.position;
    }
    TavoCustomizeEmotePickerElements* shown = displayedEmoteElements();
    if (down && !wasTouchDownLastFrame) currTouchStartPos = position;
    // A release ends a drag only if one had begun; a plain tap passes through without drag calls.
    // The flag is cleared even when no layout is there to be told.
    if (!down && wasTouchDownLastFrame && isCurrTouchADrag) {
        if (shown) shown->OnDragEnded(position);
        isCurrTouchADrag = false;
    }
    if (down) {
        if (!isCurrTouchADrag) {
            const Vector2 d = position - currTouchStartPos;
            // Distance is measured in inches, so the same finger travel counts as a drag on
            // screens of different density. Once passed, the drag lasts until release, even if the
            // finger returns to its start.
            if (KivoUtil::GetScreenVectorLengthInches(d.x, d.y) > DRAG_TAP_DIST_THRESHOLD) {
                isCurrTouchADrag = true;
                if (shown) shown->OnDragStarted(position);
            }
        }
        // The frame that starts a drag also reports a move, at the same position.
        if (isCurrTouchADrag && shown) shown->OnDragMoved(position);
    }
    // Must stay last: the press and release tests above compare against the previous frame's
    // value.
    wasTouchDownLastFrame = down;
}

void TavoCustomizeEmotePickerController::OnSaveClicked() {
    KivoAnalyticsManager::LogEvent(kFlurryAndTD, "SubEmoteOrderSet");
    // Saving comes before dismissal because it reads the displayed layout's header, and onSave
    // runs last so its listener finds the new emotes already assigned.
    SaveCurrentSelection();
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(this);
    DelegateExtensions::InvokeNullCheck(onSave);
}

void TavoCustomizeEmotePickerController::SaveCurrentSelection() {
    TavoCustomizeEmotePickerElements* shown = displayedEmoteElements();
    Ref<TavoEmoteManager> emotes = TavoEmoteManager::instance();
    // With no displayed layout or no manager, nothing is assigned and the equipped emotes stay as
    // they are.
    if (shown && emotes) emotes->AssignEquippedEmotes(shown->ExportPendingEquippedEmotes());
}

void TavoCustomizeEmotePickerController::OnCancelButtonClicked() {
    // Forgets the unsaved order, so the next load builds the header from the equipped emotes.
    pendingEquippedEmotes.reset();
    // The cancel action ran first and may have dismissed the view already; a second dismissal of
    // the same view would leave the view stack a stale entry.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance(); ui && ui->IsViewDisplayed(this) && !ui->IsDismissing(this))
        ui->DismissView(this);
}

void TavoCustomizeEmotePickerController::ViewWasDismissed() {
    if (TavoEmoteAudioHooks* hooks = AudioHooks()) {
        if (Ref<KivoAudioManager> audio = KivoAudioManager::instance()) {
            audio->UnloadAudioHook(&hooks->emoteSelectionSaveButton);
            audio->UnloadAudioHook(&hooks->emoteSelectionSelectEmote);
            audio->UnloadAudioHook(&hooks->emoteSelectionDeselectEmote);
            audio->UnloadAudioHook(&hooks->emoteSelectionSelectSecondEmote);
        }
    }
    KivoCustomizePickerController::ViewWasDismissed();
}
