/*
 * Drives a multi-layout game header: KivoHeaderElements applies changes to one layout's nodes, and
 * KivoHeaderController decides which layouts receive each call. State such as texts, visibility,
 * callbacks and content mode is pushed to the layouts through ForEachLayout, while measurements,
 * hit tests and objective animations use only the displayed layout and fall back to zero, false or
 * null without one. Within a layout, size, content-mode and banner changes lead to
 * UpdateObjectiveHeaderSpacing, whose stored result GetHeight reads later. Handedness,
 * settings-button visibility and floating-position changes lead to UpdateButtonPositions, which
 * reassigns both buttons to their slots.
 */
#include "ui/menus/KivoHeaderController.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "ads/banners/KivoBannerAd.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoBadge.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/banks/KivoHotSwappers.h"
#include "ui/widgets/effects/KivoToggleableContainers.h"
#include "util/core/KivoUtil.h"

// The quoted keys are separate from the member pointers, so renaming a member does not change its
// key, and a key must stay in step with whatever looks the field up by name. Running state such as
// currentHandedness, toggleStatsVisible and objectiveHeaderSpacing is not registered here.
REFLECT(KivoHeaderElements) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("visibleLabelsForVerticalTextLayout", &KivoHeaderElements::visibleLabelsForVerticalTextLayout);
    r.Field("horizontalSpacing", &KivoHeaderElements::horizontalSpacing);
    r.Field("labelHorizontalValueSpacing", &KivoHeaderElements::labelHorizontalValueSpacing);
    r.Field("labelToValueHorizontal", &KivoHeaderElements::labelToValueHorizontal);
    r.Field("labelToValueVertical", &KivoHeaderElements::labelToValueVertical);
    r.Field("secondToThirdHorizontalFudgeSpacing", &KivoHeaderElements::secondToThirdHorizontalFudgeSpacing);
    r.Field("_layoutType", &KivoHeaderElements::_layoutType);
    r.Field("_configuration", &KivoHeaderElements::_configuration);
    r.Field("mirrorRightFloatingButtonOffset", &KivoHeaderElements::mirrorRightFloatingButtonOffset);
    r.Field("bannerBG", &KivoHeaderElements::bannerBG);
    r.Field("bannerGradient", &KivoHeaderElements::bannerGradient);
    r.Field("bannerOpaque", &KivoHeaderElements::bannerOpaque);
    r.Field("sizeTransform", &KivoHeaderElements::sizeTransform);
    r.Field("floatingButtonsContainer", &KivoHeaderElements::floatingButtonsContainer);
    r.Field("headerToggleContainer", &KivoHeaderElements::headerToggleContainer);
    r.Field("statsToggleContainer", &KivoHeaderElements::statsToggleContainer);
    r.Field("buttonPosition1", &KivoHeaderElements::buttonPosition1);
    r.Field("buttonPosition2", &KivoHeaderElements::buttonPosition2);
    r.Field("buttonSettings", &KivoHeaderElements::buttonSettings);
    r.Field("buttonDealType", &KivoHeaderElements::buttonDealType);
    r.Field("buttonsStackVertically", &KivoHeaderElements::buttonsStackVertically);
    r.Field("rightButtonImageBank", &KivoHeaderElements::rightButtonImageBank);
    r.Field("statsContainer", &KivoHeaderElements::statsContainer);
    r.Field("parentScore", &KivoHeaderElements::parentScore);
    r.Field("scoreHeader", &KivoHeaderElements::scoreHeader);
    r.Field("scoreLabel", &KivoHeaderElements::scoreLabel);
    r.Field("parentTime", &KivoHeaderElements::parentTime);
    r.Field("timeHeader", &KivoHeaderElements::timeHeader);
    r.Field("timeLabel", &KivoHeaderElements::timeLabel);
    r.Field("parentMoves", &KivoHeaderElements::parentMoves);
    r.Field("movesHeader", &KivoHeaderElements::movesHeader);
    r.Field("movesLabel", &KivoHeaderElements::movesLabel);
    r.Field("objectiveHeaderElements", &KivoHeaderElements::objectiveHeaderElements);
    r.Field("objectiveBannerAdSpacer", &KivoHeaderElements::objectiveBannerAdSpacer);
    r.Field("_bannerAdPosition", &KivoHeaderElements::_bannerAdPosition);
    r.Field("bannerAdSpacer", &KivoHeaderElements::bannerAdSpacer);
    r.Field("_bannerAd", &KivoHeaderElements::_bannerAd);
    r.Field("layoutGroup", &KivoHeaderElements::layoutGroup);
    r.Op("OnSettingButtonPressed", &KivoHeaderElements::OnSettingButtonPressed);
}

REFLECT(KivoHeaderController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoHeaderController::layoutPrefabs);
    r.Field("_dimmer", &KivoHeaderController::_dimmer);
    r.Op("OnSettingButtonPressed", &KivoHeaderController::OnSettingButtonPressed);
}

namespace {
// Tests the node's own active flag, not its ancestors', so hiding the stats container or the whole
// header does not make a field count as hidden in CheckLabelLayout.
bool Active(const Ref<RectTransform>& r) { return r && r->node().activeSelf(); }
// Clearing first makes installation a replacement: setting a callback twice still leaves one
// listener, so a press does not fire an older callback as well.
void ReplaceListeners(Button* button, Delegate<void()> callback) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(callback));
}
void MirrorHorizontally(RectTransform& r) {
    // The engine's layout flip on x: anchors and pivot mirror about the parent's centre, the
    // position changes sign.
    const Vector2 min = r.anchorMin(), max = r.anchorMax(), pivot = r.pivot(), pos = r.anchoredPosition();
    // The new minimum comes from the old maximum and the reverse, which keeps min.x no greater
    // than max.x. Anchors 0.1 to 0.3 with pivot 0 and position 20 become anchors 0.7 to 0.9 with
    // pivot 1 and position -20. Mirroring a second time restores the start, so callers must
    // control how often they do it.
    r.setAnchors({1 - max.x, min.y}, {1 - min.x, max.y});
    r.setPivot({1 - pivot.x, pivot.y});
    r.setAnchoredPosition({-pos.x, pos.y});
}
}  // namespace

// The settings press belongs to the card-game layer's UI manager, which registers it by name; the
// header reaches it through the registry so that the framework does not depend on that layer.
namespace {
void OpenSettingsThroughUIManager() {
    // The operation is looked up by string at run time, so the compiler does not check this name
    // against the one registered on the UI manager. With no manager instance the press does
    // nothing.
    if (auto ui = KivoUIManagerBase::instance()) InvokeOp(*ui, "OnSettingButtonPressed");
}
}  // namespace

// ---------------------------------------------------------------- elements

void KivoHeaderElements::OnSettingButtonPressed() { OpenSettingsThroughUIManager(); }

// Starting at Right treats the authored placement as the right-handed one: a first notification of
// Right changes nothing, and a first Left mirrors it.
KivoHeaderElements::KivoHeaderElements() : currentHandedness(KivoHandedness::Right) {}

void KivoHeaderElements::OnCreated() {
    // Both banner backdrops start hidden and stay so until the matching visibility setter turns
    // them on.
    if (bannerGradient) bannerGradient->node().SetActive(false);
    if (bannerOpaque) bannerOpaque->node().SetActive(false);
}

Transform* KivoHeaderElements::GetPresentationTarget() { return &transform(); }

void KivoHeaderElements::HandleHandednessChanged(KivoHandedness handedness) {
    // This guard is required for correctness, not just speed: LeftRightSwap flips whatever
    // placement it finds, so a repeated notification would put the children back on the wrong
    // side.
    if (currentHandedness == handedness) return;
    // Stored before the calls below because UpdateButtonPositions reads it to choose the slot
    // order.
    currentHandedness = handedness;
    LeftRightSwap();
    UpdateButtonPositions();
}

void KivoHeaderElements::LeftRightSwap() {
    // Only the floating configuration mirrors its children. A top bar keeps its geometry and
    // answers a handedness change by exchanging button slots in UpdateButtonPositions.
    if (_configuration != Configuration::Floating) return;
    node().ForEachChild([](Node& child) {
        if (auto* rect = child.transformAs<RectTransform>()) MirrorHorizontally(*rect);
    });
}

bool KivoHeaderElements::AreHeaderBannerAdsEnabled() {
    auto manager = KivoUIManager::instance();
    return manager && manager->PlayfieldBannerAdsAvailable() && manager->HeaderPlayfieldBannerAdEnabled();
}

float KivoHeaderElements::GetObjectiveHeaderTopSpacing(float& allowedOverlap) {
    // Cleared up front so that the caller reads a defined overlap of 0 when the layout has no
    // objective display.
    allowedOverlap = 0;
    return objectiveHeaderElements ? objectiveHeaderElements->GetObjectiveHeaderTopSpacing(allowedOverlap) : 0;
}

float KivoHeaderElements::GetObjectiveHeaderBannerSpacerHeight() {
    return objectiveHeaderElements ? objectiveHeaderElements->GetObjectiveHeaderBannerSpacerHeight() : 0;
}

// Works out the gap above the objective display and applies it either to a spacer or to the
// layout's own top edge. The gap is kept in objectiveHeaderSpacing because GetHeight adds it
// later, so anything that alters its inputs has to call this again before heights are read.
void KivoHeaderElements::UpdateObjectiveHeaderSpacing() {
    float topInset = 0;
    if (auto ui = KivoUIManagerBase::instance()) {
        const Rect safe = KivoUtil::GetSafeAreaInUISpace();
        // The inset is the strip between the top of the safe area and the top of the canvas. On a
        // canvas 1000 high with a safe area from 0 to 950 it is 50; the clamp stops it from going
        // negative. Without a UI manager it stays 0.
        topInset = std::max(0.0f, ui->GetCanvasSize().y - (safe.y + safe.height));
    }
    float spacing;
    if (AreHeaderBannerAdsEnabled()) {
        spacing = GetObjectiveHeaderBannerSpacerHeight();
    } else {
        float overlap = 0;
        const float top = GetObjectiveHeaderTopSpacing(overlap);
        // The display may slide under the inset by the allowed overlap, but by no more than the
        // inset really offers. With top 80 and overlap 30, an inset of 50 gives a gap of 50, while
        // an inset of 10 gives 70.
        spacing = std::max(0.0f, top - std::min(overlap, topInset));
    }
    if (objectiveBannerAdSpacer) {
        objectiveBannerAdSpacer->setMinHeight(spacing);
    } else if (auto* rect = node().transformAs<RectTransform>()) {
        // Without a spacer the root's top edge moves down instead. Offsets grow upward, hence the
        // negative sign: inset 50 and gap 30 give -80. The value is absolute and includes the
        // inset, so repeated calls do not accumulate; x is kept as it was.
        rect->setOffsetMax({rect->offsetMax().x, -topInset - spacing});
    }
    objectiveHeaderSpacing = spacing;
}

// Reapplies everything that depends on screen size. The order matters: the safe-area fit comes
// before UpdateObjectiveHeaderSpacing, which may overwrite the top edge, and both spacer heights
// are set before the layout group is rebuilt from them.
void KivoHeaderElements::HandleScreenSizeChanged(const KivoLayout* layout) {
    if (auto* rect = node().transformAs<RectTransform>()) KivoUtil::UpdateFullscreenRectTransformToSafeAreaSize(*rect);
    // Reapplies the last requested stats state without animation, so a resize does not replay the
    // transition.
    if (statsToggleContainer) statsToggleContainer->SetVisibility(toggleStatsVisible, false, nullptr);
    UpdateButtonPositions();
    if (bannerAdSpacer) bannerAdSpacer->setMinHeight(float(KivoBannerAd::GetUIAdjustedHeight()));
    UpdateObjectiveHeaderSpacing();
    if (layoutGroup)
        if (auto* rect = layoutGroup->node().transformAs<RectTransform>())
            LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    // A null layout means a refresh without a real layout change, as ShowEmptyBannerSpace
    // requests; the objective display's own resize handling is then skipped.
    if (layout && objectiveHeaderElements) objectiveHeaderElements->HandleScreenSizeChanged(layout);
}

void KivoHeaderElements::SetHeaderVisibility(bool show, bool animated, Callback callback) {
    if (!headerToggleContainer) return;
    headerToggleContainer->SetVisibility(show, animated, std::move(callback));
}

void KivoHeaderElements::SetHeaderContentMode(int32_t mode) {
    // The mode arrives as an integer and is compared with the controller's enum. Stats and
    // Objective exclude each other, and any other value turns both displays off.
    const bool stats = mode == static_cast<int32_t>(KivoHeaderController::HeaderContentMode::Stats);
    if (statsContainer) statsContainer->node().SetActive(stats);
    if (objectiveHeaderElements) {
        // Configured before its node is switched on or off, so it is already set up for the mode
        // when it becomes active.
        objectiveHeaderElements->ConfigureObjectiveHeaderContentMode();
        objectiveHeaderElements->node().SetActive(
            mode == static_cast<int32_t>(KivoHeaderController::HeaderContentMode::Objective));
    }
    UpdateObjectiveHeaderSpacing();
}

// ---- stats fields

void KivoHeaderElements::SetScoreText(std::string_view text) {
    if (scoreLabel) scoreLabel->setText(text);
}
void KivoHeaderElements::SetTimeText(std::string_view text) {
    if (timeLabel) timeLabel->setText(text);
}
void KivoHeaderElements::SetMovesText(std::string_view text) {
    if (movesLabel) movesLabel->setText(text);
}
void KivoHeaderElements::SetScoreVisibility(bool visible) {
    if (parentScore) parentScore->node().SetActive(visible);
    // A field that appears or disappears changes the share of width left to the others, so each of
    // the three visibility setters ends with this check.
    CheckLabelLayout();
}
void KivoHeaderElements::SetTimeVisibility(bool visible) {
    if (parentTime) parentTime->node().SetActive(visible);
    CheckLabelLayout();
}
void KivoHeaderElements::SetMovesVisibility(bool visible) {
    if (parentMoves) parentMoves->node().SetActive(visible);
    CheckLabelLayout();
}

void KivoHeaderElements::SetStatsContainerVisiblity(bool show, bool animated) {
    if (!statsToggleContainer) return;
    // Remembered so that HandleScreenSizeChanged can restore the same state. A layout without a
    // toggle container returns earlier, leaving the flag and the objective display untouched.
    toggleStatsVisible = show;
    statsToggleContainer->SetVisibility(show, animated, nullptr);
    if (objectiveHeaderElements) objectiveHeaderElements->OnVisibilityChanged(show);
}

// Shares the width among the visible stats and chooses their text layout, doing work only when the
// set of visible fields has changed. Changing a spacing field alone therefore does not cause a
// re-layout. A negative threshold switches the automatic layout off and leaves the authored
// placement alone.
void KivoHeaderElements::CheckLabelLayout() {
    if (visibleLabelsForVerticalTextLayout < 0) return;
    const bool score = Active(parentScore), time = Active(parentTime), moves = Active(parentMoves);
    if (score == wasScoreVisible && time == wasTimeVisible && moves == wasMovesVisible) return;
    wasScoreVisible = score;
    wasTimeVisible = time;
    wasMovesVisible = moves;
    const int count = int(score) + int(time) + int(moves);
    // With a threshold of 3, one or two visible fields place the caption beside the value, and
    // three fields stack them. A threshold of 0 always stacks, and 4 or more never does, as there
    // are at most three fields.
    const TextLayout layout =
        count < visibleLabelsForVerticalTextLayout ? TextLayout::Horizontal : TextLayout::Vertical;
    // Positions count visible fields only, so a hidden one leaves no gap: with time hidden, score
    // takes slot 0 and moves takes slot 1, each half the width.
    int position = 0;
    if (score) ApplyLayoutToSet(position++, count, layout, *parentScore, scoreHeader.get(), scoreLabel.get());
    if (time) ApplyLayoutToSet(position++, count, layout, *parentTime, timeHeader.get(), timeLabel.get());
    if (moves) ApplyLayoutToSet(position++, count, layout, *parentMoves, movesHeader.get(), movesLabel.get());
}

void KivoHeaderElements::ApplyLayoutToSet(int position, int count, TextLayout layout, RectTransform& parent,
                                          Label* label, Label* value) {
    // The floor of 1 guards the division. For three visible fields, position 1 gets anchors from
    // 1/3 to 2/3 of the container width.
    const float n = static_cast<float>(std::max(count, 1));
    parent.setAnchors({position / n, 0}, {(position + 1) / n, 1});
    const float half = horizontalSpacing * 0.5f;
    // Stretches a text between the given anchors with fixed left and right insets. It returns the
    // text even when there is no RectTransform, so the caller can still align it; null comes back
    // only for a null text.
    auto place = [](Label* text, Vector2 min, Vector2 max, float left, float right) -> Label* {
        if (!text) return nullptr;
        auto* rect = text->node().transformAs<RectTransform>();
        if (!rect) return text;
        rect->setAnchors(min, max);
        rect->setOffsetMin({left, 0});
        rect->setOffsetMax({right, 0});
        return text;
    };
    if (layout == TextLayout::Horizontal) {
        // The third slot is reached in the horizontal layout only when the vertical threshold is 4
        // or more. Setting both offsets to the same amount shifts the field sideways without
        // changing its width.
        if (position == 2) {
            // Shifted from zero offsets, so a field that stays third does not drift on every re-layout.
            parent.setOffsetMin({secondToThirdHorizontalFudgeSpacing, 0});
            parent.setOffsetMax({secondToThirdHorizontalFudgeSpacing, 0});
        } else {
            parent.setOffsetMin({0, 0});
            parent.setOffsetMax({0, 0});
        }
        // A lone field splits evenly so that caption and value meet at the centre. Otherwise
        // labelToValueHorizontal is the caption's share: 0.6 gives it the left 60 percent and the
        // value the rest.
        const float split = count < 2 ? 0.5f : labelToValueHorizontal;
        // The caption is right-aligned and the value left-aligned, so both hug the split. The gap
        // between them comes entirely from the caption's right inset, since the value starts with
        // an inset of 0.
        if (Label* l = place(label, {0, 0}, {split, 1}, half, -labelHorizontalValueSpacing)) {
            l->setAlignment(TextAlign::Right);
            l->setVerticalAlignment(TextVerticalAlign::Middle);
        }
        if (Label* v = place(value, {split, 0}, {1, 1}, 0, -half)) {
            v->setAlignment(TextAlign::Left);
            v->setVerticalAlignment(TextVerticalAlign::Middle);
        }
    } else {
        // labelToValueVertical is the caption's share measured from the top: 0.6 puts the cut at
        // 0.4, with the caption above and the value below. Bottom and top alignment then bring the
        // two texts together at the cut.
        const float cut = 1 - labelToValueVertical;
        if (Label* l = place(label, {0, cut}, {1, 1}, half, -half)) {
            l->setAlignment(TextAlign::Center);
            l->setVerticalAlignment(TextVerticalAlign::Bottom);
        }
        if (Label* v = place(value, {0, 0}, {1, cut}, half, -half)) {
            v->setAlignment(TextAlign::Center);
            v->setVerticalAlignment(TextVerticalAlign::Top);
        }
    }
}

// ---- buttons

void KivoHeaderElements::SetSettingsButtonVisible(bool visible) {
    if (!buttonSettings) return;
    // Updated before UpdateButtonPositions, which decides from this flag, not from the node, which
    // button gets the leading slot. It is left unchanged when the layout has no settings button.
    settingsButtonVisible = visible;
    buttonSettings->node().SetActive(visible);
    UpdateButtonPositions();
}
void KivoHeaderElements::SetSettingsButtonCallback(Callback callback) {
    ReplaceListeners(buttonSettings.get(), std::move(callback));
}
void KivoHeaderElements::SetDealTypeButtonCallback(Callback callback) {
    ReplaceListeners(buttonDealType.get(), std::move(callback));
}
void KivoHeaderElements::SetDealTypeButtonVisible(bool visible) {
    // No repositioning is needed here: slot choice depends on the settings button alone, so hiding
    // the deal-type button leaves the settings button where it is.
    if (buttonDealType) buttonDealType->node().SetActive(visible);
}
void KivoHeaderElements::SetDealTypeButtonInteraction(bool canInteract) {
    if (buttonDealType) buttonDealType->setInteractable(canInteract);
}
void KivoHeaderElements::SetButtonsInteraction(bool canInteract) {
    if (buttonSettings) buttonSettings->setInteractable(canInteract);
    SetDealTypeButtonInteraction(canInteract);
}
void KivoHeaderElements::SetDealTypeButtonImage(WinningDealImages image) {
    if (rightButtonImageBank) rightButtonImageBank->SwapTo(image);
}
void KivoHeaderElements::SetBadgeVisibleForSettingsButton(bool show) {
    if (!buttonSettings) return;
    if (show)
        KivoBadge::Attach(&buttonSettings->transform(), true);
    else
        KivoBadge::Remove(&buttonSettings->transform());
}
void KivoHeaderElements::SetBadgeVisibleForDealTypeButton(bool show) {
    if (!buttonDealType) return;
    if (show)
        KivoBadge::Attach(&buttonDealType->transform(), true);
    else
        KivoBadge::Remove(&buttonDealType->transform());
}

void KivoHeaderElements::SwapButtonLocations() {
    if (!buttonPosition1 || !buttonPosition2) {
        KivoLogger::LogError("SwapHeaderButtonLocations: one or both buttons positions are null");
        return;
    }
    // Moves the slots, not the buttons; the buttons follow as children of their slots. This is a
    // toggle, so a second call undoes the first.
    MirrorHorizontally(*buttonPosition1);
    MirrorHorizontally(*buttonPosition2);
}

// Assigns both buttons to the two slots from current state alone, so it can be called repeatedly
// with the same result. By default settings takes buttonPosition1 and deal type takes
// buttonPosition2. When settings is hidden, deal type moves into the leading slot so that no hole
// is left there.
void KivoHeaderElements::UpdateButtonPositions() {
    if (!buttonPosition1 || !buttonPosition2) return;
    RectTransform* first = buttonPosition1.get();
    RectTransform* second = buttonPosition2.get();
    // A pivot x above zero counts as the container being anchored on its right; FLT_MIN, the
    // smallest normal positive float, serves as a strict test against zero. Vertically stacked
    // buttons keep their order on either side.
    const bool floatingRight = _configuration == Configuration::Floating && floatingButtonsContainer &&
                               floatingButtonsContainer->pivot().x > FLT_MIN && !buttonsStackVertically;
    const bool topBarLeft =
        _configuration == Configuration::TopBar && currentHandedness == KivoHandedness::Left && !buttonsStackVertically;
    // The two conditions need different configurations, so the slots are exchanged at most once.
    // For a left-handed top bar with settings visible, settings goes to buttonPosition2 and deal
    // type to buttonPosition1.
    if (floatingRight || topBarLeft) std::swap(first, second);
    auto put = [](Button* button, RectTransform* slot) {
        if (!button) return;
        // Passing false keeps the button's local values instead of its world placement; the lines
        // below then zero them so that it sits exactly on the slot.
        button->transform().SetParent(slot, false);
        button->transform().setLocalPosition({0, 0, 0});
        if (auto* rect = button->node().transformAs<RectTransform>()) rect->setAnchoredPosition({0, 0});
    };
    put(buttonSettings.get(), settingsButtonVisible ? first : second);
    put(buttonDealType.get(), settingsButtonVisible ? second : first);
}

void KivoHeaderElements::SetFloatingButtonPosition(Vector3 worldPosition, PivotPreset pivot,
                                                   const Callback& repositioned) {
    if (_configuration == Configuration::Floating && floatingButtonsContainer) {
        RectTransform& c = *floatingButtonsContainer;
        // The pivot is set before the position because the position places the pivot point, and
        // UpdateButtonPositions below reads the pivot to tell right from left.
        RectTransformExtensions::SetPivot(c, pivot);
        // Only x and y follow the caller; the container's own z is kept so that its depth does not
        // change.
        c.setPosition({worldPosition.x, worldPosition.y, c.position().z});
        // Narrows the container by twice its horizontal offset, matching the inset on the opposite
        // side. The absolute value makes the direction irrelevant: an anchored x of 15 or -15
        // gives a width delta of -30.
        if (mirrorRightFloatingButtonOffset) c.setSizeDelta({-std::fabs(2 * c.anchoredPosition().x), c.sizeDelta().y});
        UpdateButtonPositions();
    }
    // Runs for a top bar too, where nothing was moved, so a caller waiting for it is still
    // answered.
    if (repositioned) repositioned();
}

// ---- size and hit questions

float KivoHeaderElements::GetBannerSpaceHeight() const {
    // The spacer takes up height only while the ad node is active in the hierarchy, so an ad under
    // a hidden parent counts as 0.
    if (!_bannerAd || !_bannerAd->node().activeInHierarchy() || !bannerAdSpacer) return 0;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Chooses between the height the spacer has actually been laid out with and its requested
    // minimum. The minimum is also the fallback when the spacer has no RectTransform.
    if (ui && ui->useTrueBannerSizeForHeaderHeight())
        if (auto* rect = bannerAdSpacer->node().transformAs<RectTransform>()) return rect->rect().height;
    return bannerAdSpacer->minHeight();
}

// Takes the tallest of the side-by-side parts, then adds the stacked ones. A size transform of 80,
// a background of 90, an active objective display of 120, a banner space of 50 and a gap of 10
// give 120 + 50 + 10 = 180. Both buttons are measured whether or not they are active, while the
// objective display must be active in the hierarchy.
float KivoHeaderElements::GetHeight() {
    float h = sizeTransform ? std::max(0.0f, sizeTransform->sizeDelta().y) : 0.0f;
    auto consider = [&h](const Component* c) {
        if (!c) return;
        if (auto* rect = c->node().transformAs<RectTransform>()) h = std::max(h, rect->sizeDelta().y);
    };
    consider(bannerBG.get());
    consider(buttonSettings.get());
    consider(buttonDealType.get());
    if (objectiveHeaderElements && objectiveHeaderElements->node().activeInHierarchy())
        h = std::max(h, objectiveHeaderElements->GetHeight());
    if (_bannerAd) h += GetBannerSpaceHeight();
    // Counted only when a spacer or layout group holds the gap inside the header. With neither,
    // UpdateObjectiveHeaderSpacing has put it into the root's top offset, which GetTopPanelSize
    // subtracts separately.
    if (objectiveBannerAdSpacer || layoutGroup) h += objectiveHeaderSpacing;
    return h;
}

float KivoHeaderElements::GetButtonContainerHeight() const { return sizeTransform ? sizeTransform->sizeDelta().y : 0; }

float KivoHeaderElements::GetWidth() const {
    if (!bannerBG) return 0;
    auto* rect = bannerBG->node().transformAs<RectTransform>();
    return rect ? rect->rect().width : 0;
}

float KivoHeaderElements::GetHeaderButtonWidth() const {
    if (!buttonSettings) return 0;
    auto* rect = buttonSettings->node().transformAs<RectTransform>();
    return rect ? rect->rect().width : 0;
}

// Distance from the parent's top edge that the header takes up. With a top offset of -40, a
// floating header reports just 40, as its buttons reserve no bar; a top bar of height 100 reports
// 140.
float KivoHeaderElements::GetTopPanelSize() {
    auto* rect = node().transformAs<RectTransform>();
    const float topOffset = rect ? rect->offsetMax().y : 0;
    if (_configuration == Configuration::Floating) return -topOffset;
    return GetHeight() - topOffset;
}

float KivoHeaderElements::GetLeftPanelSize() const {
    auto* rect = node().transformAs<RectTransform>();
    return rect ? rect->offsetMin().x : 0;
}

float KivoHeaderElements::GetRightPanelSize() const {
    auto* rect = node().transformAs<RectTransform>();
    // The right offset is negative when the edge is inset, so the sign is turned to report a
    // positive size like the left side does.
    return rect ? -rect->offsetMax().x : 0;
}

bool KivoHeaderElements::BlocksScreenPoint(Vector2 screenPoint, Camera* uiCamera) {
    // The list is rebuilt from the current nodes on each call, so pointers from an earlier query
    // are not used again.
    blockingRectTransforms.clear();
    // Only a top bar blocks with its background. A floating header blocks just on its active
    // buttons, which lets touches between them reach the playfield.
    if (_configuration == Configuration::TopBar && bannerBG)
        if (auto* r = bannerBG->node().transformAs<RectTransform>()) blockingRectTransforms.push_back(r);
    if (buttonSettings && buttonSettings->node().activeSelf())
        if (auto* r = buttonSettings->node().transformAs<RectTransform>()) blockingRectTransforms.push_back(r);
    if (buttonDealType && buttonDealType->node().activeSelf())
        if (auto* r = buttonDealType->node().transformAs<RectTransform>()) blockingRectTransforms.push_back(r);
    for (RectTransform* r : blockingRectTransforms)
        if (r->ContainsScreenPoint(screenPoint, uiCamera)) return true;
    return false;
}

bool KivoHeaderElements::IsHeaderContainerShowing() const {
    return headerToggleContainer && headerToggleContainer->isShowing();
}

void KivoHeaderElements::SetBannerGradientVisibility(bool visible) {
    if (bannerGradient) bannerGradient->node().SetActive(visible);
}
void KivoHeaderElements::SetBannerOpaqueVisibility(bool visible) {
    if (bannerOpaque) bannerOpaque->node().SetActive(visible);
}
bool KivoHeaderElements::GetBannerGradientVisibility() const {
    return bannerGradient && bannerGradient->node().activeSelf();
}
bool KivoHeaderElements::GetBannerOpaqueVisibility() const { return bannerOpaque && bannerOpaque->node().activeSelf(); }

// ---------------------------------------------------------------- controller

void KivoHeaderController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    ForEachLayout([](KivoHeaderElements& e) {
        // Lays the fields out once from their authored visibility, before any visibility setter
        // has run.
        e.CheckLabelLayout();
        // Hides the stats directly on the container, so toggleStatsVisible is not touched and the
        // objective display is not notified. The next HandleScreenSizeChanged applies the stored
        // flag.
        if (e.statsToggleContainer) e.statsToggleContainer->SetVisibility(false, false, nullptr);
    });
    SetHeaderContentMode(HeaderContentMode::Stats);
}

void KivoHeaderController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI::HandleScreenSizeChanged(currentLayout);
    // Runs for the hidden layouts as well as the displayed one, so a layout is already fitted when
    // it becomes the shown one.
    ForEachLayout([&](KivoHeaderElements& e) { e.HandleScreenSizeChanged(&currentLayout); });
}

void KivoHeaderController::HandleHandednessChanged(KivoHandedness handedness) {
    ForEachLayout([handedness](KivoHeaderElements& e) { e.HandleHandednessChanged(handedness); });
}

bool KivoHeaderController::ShouldShowBannerAd() {
    auto ui = KivoUIManager::instance();
    auto* shown = currentlyDisplayedElement();
    // Only a displayed top bar qualifies; a floating header gets no banner even when the manager
    // has header banners enabled.
    return ui && ui->HeaderPlayfieldBannerAdEnabled() && shown &&
           shown->_configuration == KivoHeaderElements::Configuration::TopBar;
}

BannerAdPosition KivoHeaderController::GetBannerAdPosition() {
    auto* shown = currentlyDisplayedElement();
    return shown ? shown->_bannerAdPosition : BannerAdPosition::TopCenter;
}

void KivoHeaderController::ShowEmptyBannerSpace() {
    ForEachLayout([](KivoHeaderElements& e) {
        if (!e._bannerAd || !KivoHeaderElements::AreHeaderBannerAdsEnabled()) return;
        e._bannerAd->ShowEmptyBannerSpace();
        // The reserved space changes the spacer and the objective gap, so the layout is refreshed.
        // Null marks that the screen layout itself is the same.
        e.HandleScreenSizeChanged(nullptr);
    });
}

void KivoHeaderController::ToggleBannerAdSceneObject(bool active) {
    ForEachLayout([active](KivoHeaderElements& e) {
        if (!e._bannerAd) return;
        e._bannerAd->node().SetActive(active);
        e.UpdateObjectiveHeaderSpacing();
        if (e.layoutGroup)
            if (auto* rect = e.layoutGroup->node().transformAs<RectTransform>())
                LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    });
}

bool KivoHeaderController::IsBannerAdSceneObjectActive() const {
    bool active = false;
    // The cast is there only to walk the layouts from a const method; the callback reads nodes and
    // changes nothing. One layout with its ad active in the hierarchy is enough for true.
    const_cast<KivoHeaderController*>(this)->ForEachLayout([&active](KivoHeaderElements& e) {
        if (e._bannerAd && e._bannerAd->node().activeInHierarchy()) active = true;
    });
    return active;
}

void KivoHeaderController::SetBannerGradientVisibility(bool visible) {
    ForEachLayout([visible](KivoHeaderElements& e) { e.SetBannerGradientVisibility(visible); });
}
void KivoHeaderController::SetBannerOpaqueVisibility(bool visible) {
    ForEachLayout([visible](KivoHeaderElements& e) { e.SetBannerOpaqueVisibility(visible); });
}
bool KivoHeaderController::GetCurrentBannerGradientVisibility() {
    auto* shown = currentlyDisplayedElement();
    return shown && shown->GetBannerGradientVisibility();
}
bool KivoHeaderController::GetCurrentBannerOpaqueVisibility() {
    auto* shown = currentlyDisplayedElement();
    return shown && shown->GetBannerOpaqueVisibility();
}

void KivoHeaderController::SetScoreText(std::string_view text) {
    ForEachLayout([text](KivoHeaderElements& e) { e.SetScoreText(text); });
}
void KivoHeaderController::SetTimeText(std::string_view text) {
    ForEachLayout([text](KivoHeaderElements& e) { e.SetTimeText(text); });
}
void KivoHeaderController::SetTimeTextSB(const std::string& text) { SetTimeText(text); }
void KivoHeaderController::SetMovesText(std::string_view text) {
    ForEachLayout([text](KivoHeaderElements& e) { e.SetMovesText(text); });
}
void KivoHeaderController::SetScoreVisibility(bool visible) {
    ForEachLayout([visible](KivoHeaderElements& e) { e.SetScoreVisibility(visible); });
}
void KivoHeaderController::SetTimeVisibility(bool visible) {
    ForEachLayout([visible](KivoHeaderElements& e) { e.SetTimeVisibility(visible); });
}
void KivoHeaderController::SetMovesVisibility(bool visible) {
    ForEachLayout([visible](KivoHeaderElements& e) { e.SetMovesVisibility(visible); });
}
void KivoHeaderController::SetStatsContainerVisiblity(bool show, bool animated) {
    ForEachLayout([=](KivoHeaderElements& e) { e.SetStatsContainerVisiblity(show, animated); });
}
void KivoHeaderController::SetHeaderContentMode(HeaderContentMode mode) {
    // Kept on the controller as the enum, while each layout receives it as an integer.
    currentHeaderContentMode = mode;
    ForEachLayout([mode](KivoHeaderElements& e) { e.SetHeaderContentMode(static_cast<int32_t>(mode)); });
}

void KivoHeaderController::SetSettingsButtonVisible(bool visible) {
    ForEachLayout([visible](KivoHeaderElements& e) { e.SetSettingsButtonVisible(visible); });
}
void KivoHeaderController::SetSettingsButtonCallback(Callback callback) {
    // Passed by copy, not moved, because each layout installs its own listener and a move would
    // leave nothing for the next one.
    ForEachLayout([&](KivoHeaderElements& e) { e.SetSettingsButtonCallback(callback); });
}
void KivoHeaderController::SetDealTypeButtonCallback(Callback callback) {
    ForEachLayout([&](KivoHeaderElements& e) { e.SetDealTypeButtonCallback(callback); });
}
void KivoHeaderController::SetDealTypeButtonVisible(bool visible) {
    ForEachLayout([visible](KivoHeaderElements& e) { e.SetDealTypeButtonVisible(visible); });
}
void KivoHeaderController::SetDealTypeButtonInteraction(bool canInteract) {
    ForEachLayout([canInteract](KivoHeaderElements& e) { e.SetDealTypeButtonInteraction(canInteract); });
}
void KivoHeaderController::SetButtonsInteraction(bool canInteract) {
    ForEachLayout([canInteract](KivoHeaderElements& e) { e.SetButtonsInteraction(canInteract); });
}
void KivoHeaderController::SetDealTypeButtonImage(WinningDealImages image) {
    ForEachLayout([image](KivoHeaderElements& e) { e.SetDealTypeButtonImage(image); });
}
void KivoHeaderController::SetBadgeVisibleForSettingsButton(bool show) {
    ForEachLayout([show](KivoHeaderElements& e) { e.SetBadgeVisibleForSettingsButton(show); });
}
void KivoHeaderController::SetBadgeVisibleForDealTypeButton(bool show) {
    ForEachLayout([show](KivoHeaderElements& e) { e.SetBadgeVisibleForDealTypeButton(show); });
}
void KivoHeaderController::SwapButtonPositions(int32_t orientations) {
    ForEachLayout([orientations](KivoHeaderElements& e) {
        // Only layouts matching the given orientations flip. Since SwapButtonLocations toggles,
        // calling this again with the same value restores the earlier arrangement.
        if (e.layoutType().IsOrientationMatch(orientations)) e.SwapButtonLocations();
    });
}
void KivoHeaderController::SwapPortraitButtonPositions() {
    ForEachLayout([](KivoHeaderElements& e) {
        if (e.layoutType().orientation == static_cast<int32_t>(LayoutOrientations::Portrait)) e.SwapButtonLocations();
    });
}
// The button belongs to the layout on display now, so the result can differ after a layout change
// and should be fetched again instead of kept. It is null when no layout is shown or the layout
// has no such button.
Button* KivoHeaderController::GetSettingsButton() {
    auto* shown = currentlyDisplayedElement();
    return shown ? shown->buttonSettings.get() : nullptr;
}
Button* KivoHeaderController::GetWinningDealButton() {
    auto* shown = currentlyDisplayedElement();
    return shown ? shown->buttonDealType.get() : nullptr;
}

void KivoHeaderController::OnSettingButtonPressed() { OpenSettingsThroughUIManager(); }

void KivoHeaderController::SetFloatingButtonPosition(Vector3 worldPosition, PivotPreset pivot) {
    if (auto* shown = currentlyDisplayedElement()) shown->SetFloatingButtonPosition(worldPosition, pivot, nullptr);
    // Fires after the move, and also when no layout is displayed or the displayed one is a top
    // bar, so listeners must not take it as proof that the buttons moved.
    onFloatingButtonRepositioned.Trigger();
}

void KivoHeaderController::SetHeaderVisibility(bool show, bool animated, Callback callback) {
    ForEachLayout([&](KivoHeaderElements& e) { e.SetHeaderVisibility(show, animated, callback); });
}

void KivoHeaderController::ToggleHeaderIfVisible() {
    auto* shown = currentlyDisplayedElement();
    if (shown && shown->IsHeaderContainerShowing()) shown->SetHeaderVisibility(true, false, nullptr);
}

float KivoHeaderController::GetHeight() {
    auto* shown = currentlyDisplayedElement();
    return shown ? shown->GetHeight() : 0;
}
float KivoHeaderController::GetButtonContainerHeight() {
    auto* shown = currentlyDisplayedElement();
    return shown ? shown->GetButtonContainerHeight() : 0;
}
float KivoHeaderController::GetWidth() {
    auto* shown = currentlyDisplayedElement();
    return shown ? shown->GetWidth() : 0;
}
float KivoHeaderController::GetHeaderButtonWidth() {
    auto* shown = currentlyDisplayedElement();
    return shown ? shown->GetHeaderButtonWidth() : 0;
}
float KivoHeaderController::GetTopPanelSize() {
    auto* shown = currentlyDisplayedElement();
    return shown ? shown->GetTopPanelSize() : 0;
}
float KivoHeaderController::GetLeftPanelSize() {
    auto* shown = currentlyDisplayedElement();
    return shown ? shown->GetLeftPanelSize() : 0;
}
float KivoHeaderController::GetRightPanelSize() {
    auto* shown = currentlyDisplayedElement();
    return shown ? shown->GetRightPanelSize() : 0;
}
bool KivoHeaderController::BlocksScreenPoint(Vector2 screenPoint, Camera* uiCamera) {
    auto* shown = currentlyDisplayedElement();
    return shown && shown->BlocksScreenPoint(screenPoint, uiCamera);
}

// ---- objective display: a layout without one skips each call

void KivoHeaderController::ForEachObjectiveDisplay(const std::function<void(KivoObjectiveHeaderElements&)>& action) {
    ForEachLayout([&action](KivoHeaderElements& e) {
        if (e.objectiveHeaderElements) action(*e.objectiveHeaderElements);
    });
}

KivoObjectiveHeaderElements* KivoHeaderController::DisplayedObjective() const {
    KivoHeaderElements* shown = currentlyDisplayedElement();
    return shown ? shown->objectiveHeaderElements.get() : nullptr;
}

void KivoHeaderController::ConfigureObjectiveDisplay(KivoObjectiveGoal& goal,
                                                     KivoObjectiveHeaderElements::ObjectiveHeaderType headerType,
                                                     bool achieved) {
    ForEachObjectiveDisplay(
        [&](KivoObjectiveHeaderElements& o) { o.ConfigureObjectiveDisplay(goal, headerType, achieved); });
}
void KivoHeaderController::UpdateObjectiveProgressDisplay(KivoObjectiveGoal& goal) {
    ForEachObjectiveDisplay([&](KivoObjectiveHeaderElements& o) { o.UpdateObjectiveProgressDisplay(goal); });
}
void KivoHeaderController::SetObjectiveDisplayAchievedState(bool achieved) {
    ForEachObjectiveDisplay(
        [achieved](KivoObjectiveHeaderElements& o) { o.SetObjectiveDisplayAchievedState(achieved); });
}
void KivoHeaderController::SetObjectiveDecorationImages(const Shared<Sprite>& left, const Shared<Sprite>& right) {
    ForEachObjectiveDisplay([&](KivoObjectiveHeaderElements& o) { o.SetObjectiveDecorationImages(left, right); });
}
void KivoHeaderController::SetObjectiveDecorationColors(const Color& left, const Color& right) {
    ForEachObjectiveDisplay([&](KivoObjectiveHeaderElements& o) { o.SetObjectiveDecorationColors(left, right); });
}
void KivoHeaderController::ResetObjectiveContainerState() {
    ForEachObjectiveDisplay([](KivoObjectiveHeaderElements& o) { o.ResetObjectiveContainerState(); });
}
void KivoHeaderController::SetObjectiveContainerVisibility(bool visible) {
    ForEachObjectiveDisplay([visible](KivoObjectiveHeaderElements& o) { o.SetObjectiveContainerVisibility(visible); });
}
void KivoHeaderController::CleanUpObjectiveCompleteAnimation() {
    ForEachObjectiveDisplay([](KivoObjectiveHeaderElements& o) {
        // The sequence is cleaned up before the container is reset, so the reset has the last word
        // on its state. All layouts are covered because the displayed one may have changed since
        // the animation began.
        o.CleanUpObjectiveAnimationSequence(false, false);
        o.ResetObjectiveContainerState();
    });
}
void KivoHeaderController::PlayObjectiveIntroAnimation(float reduceByPercentage) {
    if (KivoObjectiveHeaderElements* o = DisplayedObjective())
        o->PlayObjectiveIntroAnimation(dimmer(), reduceByPercentage);
}
void KivoHeaderController::PlayObjectiveCompleteAnimation(Callback onComplete) {
    KivoObjectiveHeaderElements* o = DisplayedObjective();
    if (!o) {
        // Nothing to play: the end-of-game queue must still go on.
        if (onComplete.isSet()) onComplete();
        return;
    }
    // The callback is captured by copy because the animation can finish after this method has
    // returned, when a reference to the parameter would dangle. An unset callback is tolerated
    // here as in the branch above.
    o->PlayObjectiveCompleteAnimation(dimmer(), [onComplete] {
        if (onComplete.isSet()) onComplete();
    });
}
void KivoHeaderController::PrepareForObjectiveIntroAnimation() {
    if (KivoObjectiveHeaderElements* o = DisplayedObjective()) o->PrepareForObjectiveIntroAnimation();
}
bool KivoHeaderController::IsObjectiveHeaderAnimationPlaying() {
    KivoObjectiveHeaderElements* o = DisplayedObjective();
    // False also when the displayed layout has no objective display, so a caller waiting for the
    // animation to end is not held up.
    return o && o->IsTweenSequencePlaying();
}
Transform* KivoHeaderController::GetObjectiveProgressDisplayTransform() {
    KivoObjectiveHeaderElements* o = DisplayedObjective();
    return o ? o->GetActiveHeaderProgressDisplayTransform() : nullptr;
}
