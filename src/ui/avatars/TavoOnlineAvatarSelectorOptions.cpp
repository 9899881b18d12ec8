/*
 * Runs the option buttons of the avatar selector: fixed rows with one outlined choice, and a hat
 * grid built from a list. A tap goes through OnOptionClicked, which hides a hat's badge, moves the
 * outline through the virtual SetSelectedOption, then calls onSelectionChanged and plays a sound.
 * Setting the choice from code changes just the stored index and the outline. The grid uses the
 * same path with hat indices, one lower than its button indices. Populate has to run before hats
 * can be chosen, and leaves lastBadgedTile as the target of a scroll that starts at once or when
 * the grid is next enabled.
 */
#include "ui/avatars/TavoOnlineAvatarSelectorOptions.h"

#include <algorithm>

#include "core/logging/KivoLogger.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"
#include "goals/rewards/KivoVisualCustomizationUnlockableRewards.h"
#include "social/avatars/TavoOnlineAvatarDefinitions.h"
#include "social/profile/TavoPlayerProfileManager.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/views/KivoBadge.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/ui/ScrollRectExtensions.h"

REFLECT(TavoOnlineAvatarSelectorOptionsButton) {
    using B = TavoOnlineAvatarSelectorOptionsButton;
    r.OwnNode(false);
    r.Field("button", &B::button).Required();
    r.Field("bgImage", &B::bgImage);
    r.Field("selectedOutline", &B::selectedOutline);
}

REFLECT(TavoOnlineAvatarSelectorOptionsTile) {
    r.Field("previewImage", &TavoOnlineAvatarSelectorOptionsTile::previewImage);
}

REFLECT(TavoOnlineAvatarSelectorOptions) {
    r.OwnNode(false);
    r.Field("optionButtons", &TavoOnlineAvatarSelectorOptions::optionButtons);
}

REFLECT(TavoOnlineAvatarSelectorTileOptions) {
    r.Field("scrollRect", &TavoOnlineAvatarSelectorTileOptions::scrollRect);
}

namespace {
void PlayTap() {
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    if (audio && audio->coreAudioHooks())
        KivoAudioHookExtensions::PlayNullCheck(&audio->coreAudioHooks()->defaultButtonTapSound);
}

// Accepts null because a slot of the grid stays empty when its tile could not be created.
void ShowOutline(TavoOnlineAvatarSelectorOptionsButton* option, bool shown) {
    if (option && option->selectedOutline) option->selectedOutline->SetActive(shown);
}

KivoVisualCustomizationUnlockableRewards* Rewards() { return KivoVisualCustomizationUnlockableRewards::GameInstance(); }
}  // namespace

// ---- a tile

void TavoOnlineAvatarSelectorOptionsTile::ShowPreview(Shared<Texture> picture) {
    // Passing null clears both the tile's own reference and the image's texture; CleanupResources
    // relies on this.
    asset = std::move(picture);
    if (previewImage) previewImage->setTexture(asset);
}

// ---- a row

void TavoOnlineAvatarSelectorOptions::OnCreated() {
    Super::OnCreated();
    SetupButtons();
}

// Serves the fixed rows. The grid overrides it with an empty body, because its buttons are
// numbered from -1 and wired by Populate.
void TavoOnlineAvatarSelectorOptions::SetupButtons() {
    for (size_t i = 0; i < optionButtons.size(); ++i)
        if (optionButtons[i]) SetupButton(*optionButtons[i], static_cast<int>(i));
}

void TavoOnlineAvatarSelectorOptions::SetupButton(TavoOnlineAvatarSelectorOptionsButton& option, int index) {
    // The virtual getter lets one comparison serve both numberings: button indices in a row, hat
    // indices in the grid.
    ShowOutline(&option, index == GetSelectedOption());
    if (!option.button) return;
    option.button->onClick.RemoveAllListeners();
    option.button->onClick.AddListener({this, [this, index] { OnOptionClicked(index); }});
}

void TavoOnlineAvatarSelectorOptions::OnOptionClicked(int index) {
    if (index == GetSelectedOption()) return;
    UpdateBadgingFromItemTapped(index);
    SetSelectedOption(index);
    // Called after the new choice is stored, so a callback that asks GetSelectedOption gets the
    // new index.
    if (onSelectionChanged) onSelectionChanged(index);
    PlayTap();
}

void TavoOnlineAvatarSelectorOptions::SetSelectedOption(int value) {
    // Checked before anything changes, so a refused value leaves the old choice and its outline.
    // With 5 buttons, 4 is the highest value accepted.
    if (value >= static_cast<int>(optionButtons.size())) {
        KivoLogger::LogError("TavoOnlineAvatarSelectorOptions: Set Selection Index - Out of Range");
        return;
    }
    // The stored index can lie past the end after Populate has built a shorter list, so it is
    // checked before the old outline is hidden.
    if (selectedOption >= 0 && selectedOption < static_cast<int>(optionButtons.size()))
        ShowOutline(optionButtons[static_cast<size_t>(selectedOption)].get(), false);
    selectedOption = value < 0 ? -1 : value;
    if (selectedOption >= 0) ShowOutline(optionButtons[static_cast<size_t>(selectedOption)].get(), true);
}

void TavoOnlineAvatarSelectorOptions::SetOptionColor(int index, const Color& color) {
    if (index < 0 || index >= static_cast<int>(optionButtons.size())) return;
    TavoOnlineAvatarSelectorOptionsButton* option = optionButtons[static_cast<size_t>(index)].get();
    if (option && option->bgImage) option->bgImage->setColor(color);
}

void TavoOnlineAvatarSelectorOptions::SetVisibleOptionCount(int count) {
    // A count of 3 on a row of 5 leaves buttons 0 to 2 active, and zero or less hides the whole
    // row. Hidden buttons keep their index and listener.
    for (size_t i = 0; i < optionButtons.size(); ++i)
        if (optionButtons[i]) optionButtons[i]->node().SetActive(static_cast<int>(i) < count);
}

// ---- the hat grid

int TavoOnlineAvatarSelectorTileOptions::GetSelectedOption() const { return selectedOption - 1; }

// Turns the hat index into a button index before the base checks the range. No hat (-1) is stored
// as 0 and hat 2 as 3; with 4 hats there are 5 buttons, so the value 4 becomes 5 and is refused. A
// value of -2 or less clears the choice, and GetSelectedOption then returns -2.
void TavoOnlineAvatarSelectorTileOptions::SetSelectedOption(int value) {
    TavoOnlineAvatarSelectorOptions::SetSelectedOption(value + 1);
}

// Rebuilds the grid for a new list. The stored choice is not reset, so the new tiles take their
// outline from the old index until SetSelectedOption is called.
void TavoOnlineAvatarSelectorTileOptions::Populate(const std::vector<Shared<TavoAvatarHat>>& hats,
                                                   TavoOnlineAvatarSelectorOptionsTile* noneTile,
                                                   const Shared<Template>& tilePrefab, Transform* parent) {
    // Stops before slot 0, because the no-hat tile belongs to the caller and is not created here.
    // With 3 buttons it visits 2 and 1; with none the condition fails at once.
    for (size_t i = optionButtons.size(); i-- > 1;)
        if (optionButtons[i]) Destroy(&optionButtons[i]->node());
    // Has to come before the list is reassigned, because it reaches the old tiles' pictures
    // through optionButtons.
    CleanupResources();
    currentlyDisplayingHatBadges.clear();
    lastBadgedTile = {};
    // The slots start empty, so a tile that cannot be created leaves a gap and the hats after it
    // keep their numbers.
    optionButtons.assign(hats.size() + 1, {});
    optionButtons[0] = Ref<TavoOnlineAvatarSelectorOptionsButton>(noneTile);
    if (noneTile) SetupButton(*noneTile, -1);
    // When this is true, Rewards() was found, which the loop below depends on.
    const bool badging = TavoPlayerProfileManager::Static_IsPlayerProfileScreenViewable() && Rewards();
    Node* under = parent ? &parent->node() : nullptr;
    for (size_t i = 0; i < hats.size(); ++i) {
        Node* copy = tilePrefab && under ? Instantiate(tilePrefab, under) : nullptr;
        auto* tile = copy ? copy->GetComponent<TavoOnlineAvatarSelectorOptionsTile>() : nullptr;
        if (!tile) continue;
        optionButtons[i + 1] = Ref<TavoOnlineAvatarSelectorOptionsButton>(tile);
        // Button i + 1 stands for hat i, and its click reports the hat's index.
        SetupButton(*tile, static_cast<int>(i));
        const Shared<TavoAvatarHat>& hat = hats[i];
        if (!hat) continue;
        if (badging && Rewards()->DoesDefinitionNeedToBeSeen(hat.get())) {
            if (KivoBadge* badge = KivoBadge::Attach(&tile->transform(), false)) {
                currentlyDisplayingHatBadges.try_emplace(hat->UniqueId(), Ref<KivoBadge>(badge));
                lastBadgedTile = Ref<TavoOnlineAvatarSelectorOptionsTile>(tile);
            }
        }
        Shared<Texture> preview = hat->GetPreviewAsset();
        if (preview) previewAssets.push_back(preview);
        tile->ShowPreview(preview);
    }
    cachedHatButtonOptions = hats;
    if (node().activeInHierarchy() && lastBadgedTile) StartScrollToBadgedTile();
}

// The no-hat tile's -1 ends at the range check. Hiding a badge does not mark the reward as seen;
// MarkAllHatsAsSeen does that.
void TavoOnlineAvatarSelectorTileOptions::UpdateBadgingFromItemTapped(int hatIndex) {
    if (hatIndex < 0 || hatIndex >= static_cast<int>(cachedHatButtonOptions.size())) return;
    if (const Shared<TavoAvatarHat>& hat = cachedHatButtonOptions[static_cast<size_t>(hatIndex)])
        ClearAvatarHatBadgeForItem(hat->UniqueId());
}

void TavoOnlineAvatarSelectorTileOptions::ClearAvatarHatBadgeForItem(int hatUniqueId) {
    auto it = currentlyDisplayingHatBadges.find(hatUniqueId);
    if (it != currentlyDisplayingHatBadges.end() && it->second) it->second->node().SetActive(false);
}

void TavoOnlineAvatarSelectorTileOptions::ClearAllHatBadges() {
    for (auto& [id, badge] : currentlyDisplayingHatBadges)
        if (badge) badge->node().SetActive(false);
    currentlyDisplayingHatBadges.clear();
}

// Changes the rewards' status alone; badges on screen stay until they are hidden separately.
void TavoOnlineAvatarSelectorTileOptions::MarkAllHatsAsSeen(const std::vector<Shared<TavoAvatarHat>>& hats) {
    KivoVisualCustomizationUnlockableRewards* rewards = Rewards();
    if (!rewards || !TavoPlayerProfileManager::Static_IsPlayerProfileScreenViewable()) return;
    for (const Shared<TavoAvatarHat>& hat : hats)
        if (hat && rewards->DoesDefinitionNeedToBeSeen(hat.get()))
            rewards->UpdateRewardNeedsToBeSeenStatus(hat.get(), false);
}

void TavoOnlineAvatarSelectorTileOptions::CleanupResources() {
    // The no-hat tile keeps its own picture; only the hats' previews were loaded here.
    for (size_t i = 1; i < optionButtons.size(); ++i)
        if (auto* tile = dynamic_cast<TavoOnlineAvatarSelectorOptionsTile*>(optionButtons[i].get()))
            tile->ShowPreview(nullptr);
    previewAssets.clear();
}

void TavoOnlineAvatarSelectorTileOptions::OnEnabled() {
    Super::OnEnabled();
    if (lastBadgedTile) StartScrollToBadgedTile();
}

void TavoOnlineAvatarSelectorTileOptions::OnDestroyed() {
    // The tween can outlive the routine that started it, so it has to be removed separately.
    if (scrollTween_) scrollTween_->Remove(false, false);
    scrollTween_ = nullptr;
    Super::OnDestroyed();
}

// Stops a routine that is still waiting, so two calls in a row lead to one scroll. An inactive
// grid keeps its target for OnEnabled.
void TavoOnlineAvatarSelectorTileOptions::StartScrollToBadgedTile() {
    if (activeScrollCoroutine) StopRoutine(activeScrollCoroutine);
    activeScrollCoroutine = {};
    if (!node().activeInHierarchy()) return;
    activeScrollCoroutine = StartRoutine(ScrollToBadgedTile(), "ScrollToBadgedTile");
}

Task TavoOnlineAvatarSelectorTileOptions::ScrollToBadgedTile() {
    // Gives the layout time to place tiles created in this frame. The target is read after the
    // wait, so it is the latest one.
    co_await EndOfFrame{};
    TavoOnlineAvatarSelectorOptionsTile* tile = lastBadgedTile.get();
    ScrollView* view = scrollRect.get();
    if (tile && view && view->content) {
        auto* item = tile->node().transformAs<RectTransform>();
        RectTransform* viewport = view->viewport ? view->viewport.get() : view->node().transformAs<RectTransform>();
        if (item && viewport) {
            Vector2 target =
                ScrollRectExtensions::GetAnchoredPositionToScrollToItem(*view, *item, Vector2(0, 0), false);
            // Keeps the scroll from passing the end of the content: a height of 900 in a viewport
            // of 600 gives a limit of 300, so a target of 420 becomes 300. Content shorter than
            // the viewport gives 0.
            const float limit = std::max(0.0f, view->content->rect().height - viewport->rect().height);
            target.y = std::min(target.y, limit);
            if (scrollTween_) scrollTween_->Remove(false, false);
            scrollTween_ =
                KivoAnchoredPositionTweener::GetPooledTween(view->content->anchoredPosition(), target, view->content,
                                                            1.5f, 0.25f, KivoTweenerBase::TweenEasing::CubeOut);
            scrollTween_->Start();
        }
    }
    // Cleared even when nothing could be scrolled, so enabling the grid again does not repeat the
    // attempt.
    lastBadgedTile = {};
}
