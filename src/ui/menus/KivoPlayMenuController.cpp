/*
 * Drives the play menu across its layouts, where each layout is an elements object with its own
 * buttons, badges, spacers, footers and ad slot. The controller fans its setters out to the
 * layouts, and a button kind resolves through GetPlayMenuButton to one or two instances that may
 * be null. ViewWillBeShown unlocks the buttons, resets the ad header, attaches widget, header and
 * cross-promo button, and only then shapes the simple stack, because the shapes depend on what
 * sits above it. ViewWillBeDismissed locks the buttons and detaches the extras. A back press sets
 * a flag that the next DoUpdate turns into the close action.
 */
#include "ui/menus/KivoPlayMenuController.h"

#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/badges/KivoEventBadgeWidget.h"
#include "events/framework/model/KivoIEventInstance.h"

#include <algorithm>
#include <cfloat>

#include "connected/crosspromo/playmenu/KivoCrossPromoPlayMenuManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "goals/progression/KivoProgressionManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoPlayMenuHeaderManager.h"
#include "ui/menus/KivoSimplePlayMenuButton.h"
#include "ui/progression/KivoProgressionController.h"
#include "ui/progression/KivoProgressionElements.h"
#include "ui/tweens/KivoTweenerBase.h"
#include "ui/views/KivoBackgroundDimmer.h"
#include "ui/views/KivoBadge.h"
#include "ui/views/KivoNativeAdsDisplay.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/effects/KivoImageFlasher.h"
#include "util/core/KivoUtil.h"
#include "util/localization/LocalizeText.h"
#include "weekly/events/data/KivoWeeklyEventDefinition.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/puzzles/KivoPuzzleManager.h"

// The quoted names are plain strings that the compiler doesn't check against the members, so a
// renamed member leaves its key as it was. Spellings such as playeMenuFrame have to stay the same
// wherever the key is used.
REFLECT(KivoPlayMenuElements) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("_layoutType", &KivoPlayMenuElements::_layoutType);
    r.Field("presentationTarget", &KivoPlayMenuElements::presentationTarget);
    r.Field("presentationParams", &KivoPlayMenuElements::presentationParams);
    r.Field("playMenuType", &KivoPlayMenuElements::playMenuType);
    r.Field("playeMenuFrame", &KivoPlayMenuElements::playeMenuFrame);
    r.Field("headerLabel", &KivoPlayMenuElements::headerLabel);
    r.Field("buttonParent", &KivoPlayMenuElements::buttonParent);
    r.Field("randomDealButton", &KivoPlayMenuElements::randomDealButton);
    r.Field("replayDealButton", &KivoPlayMenuElements::replayDealButton);
    r.Field("winningDealButton", &KivoPlayMenuElements::winningDealButton);
    r.Field("eventsButton", &KivoPlayMenuElements::eventsButton);
    r.Field("numberedDealButton", &KivoPlayMenuElements::numberedDealButton);
    r.Field("dailyChallengeButton", &KivoPlayMenuElements::dailyChallengeButton);
    r.Field("dailyTournamentButton", &KivoPlayMenuElements::dailyTournamentButton);
    r.Field("multiplayerButton", &KivoPlayMenuElements::multiplayerButton);
    r.Field("onlineGameButton", &KivoPlayMenuElements::onlineGameButton);
    r.Field("closeButton", &KivoPlayMenuElements::closeButton);
    r.Field("smallCloseButton", &KivoPlayMenuElements::smallCloseButton);
    r.Field("usingSmallCloseButton", &KivoPlayMenuElements::usingSmallCloseButton);
    r.Field("vxTopSpacerForStandardHeader", &KivoPlayMenuElements::vxTopSpacerForStandardHeader);
    r.Field("vxBottomSpacerForStandardHeader", &KivoPlayMenuElements::vxBottomSpacerForStandardHeader);
    r.Field("vxTopSpacerForNativeAdHeader", &KivoPlayMenuElements::vxTopSpacerForNativeAdHeader);
    r.Field("vxBottomSpacerForNativeAdHeader", &KivoPlayMenuElements::vxBottomSpacerForNativeAdHeader);
    r.Field("vxSimpleFooterContainer", &KivoPlayMenuElements::vxSimpleFooterContainer);
    r.Field("vxSimpleFooterReplayDealButtonContainer", &KivoPlayMenuElements::vxSimpleFooterReplayDealButtonContainer);
    r.Field("vxSimpleFooterReplayDealButton", &KivoPlayMenuElements::vxSimpleFooterReplayDealButton);
    r.Field("vxSimpleFooterDailyChallengeButtonContainer",
            &KivoPlayMenuElements::vxSimpleFooterDailyChallengeButtonContainer);
    r.Field("vxSimpleFooterDailyChallengeButton", &KivoPlayMenuElements::vxSimpleFooterDailyChallengeButton);
    r.Field("vxComplexFooterContainer", &KivoPlayMenuElements::vxComplexFooterContainer);
    r.Field("vxComplexFooterReplayDealButton", &KivoPlayMenuElements::vxComplexFooterReplayDealButton);
    r.Field("vxComplexFooterDailyChallengeButton", &KivoPlayMenuElements::vxComplexFooterDailyChallengeButton);
    r.Field("vxWinningDealsCheckbox", &KivoPlayMenuElements::vxWinningDealsCheckbox);
    r.Field("dailyChallengeBadgeOverrideTargets", &KivoPlayMenuElements::dailyChallengeBadgeOverrideTargets);
    r.Field("nativeAdsObject", &KivoPlayMenuElements::nativeAdsObject);
    r.Field("nativeAdRequired", &KivoPlayMenuElements::nativeAdRequired);
    r.Field("puzzlePieceIcons", &KivoPlayMenuElements::puzzlePieceIcons);
    r.Field("weeklyEventBadgeWidget", &KivoPlayMenuElements::weeklyEventBadgeWidget);
    r.Field("newDailyChallengeIcon", &KivoPlayMenuElements::newDailyChallengeIcon);
}

REFLECT(KivoPlayMenuController) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoPlayMenuController::layoutPrefabs);
    // The key has no leading underscore although the member does, so key and member name can't be
    // assumed to match.
    r.Field("dimmer", &KivoPlayMenuController::_dimmer);
    r.Op("FakeClickCloseButton", &KivoPlayMenuController::FakeClickCloseButton);
}

namespace {
// Fixes which kinds count as menu entries and the order GetAllVisibleButtons gathers them in. That
// is not the order on screen, so code that needs screen order has to sort by sibling index.
// SetInteractionWithAllPlayMenuButtons keeps a list of its own, so a new kind has to be added in
// both places.
constexpr PlayMenuButtons ALL_BUT_CLOSE[] = {
    PlayMenuButtons::RandomDeal,  PlayMenuButtons::ReplayDeal,   PlayMenuButtons::WinningDeal,
    PlayMenuButtons::Events,      PlayMenuButtons::NumberedDeal, PlayMenuButtons::DailyChallenge,
    PlayMenuButtons::Multiplayer, PlayMenuButtons::OnlineGame,   PlayMenuButtons::DailyTournament};

// Answers false while there is no UI manager, so the fitting checks fall back to the phone rules.
bool DeviceIsTablet() {
    auto ui = KivoUIManagerBase::instance();
    return ui && ui->isTablet();
}

// Badges sit at the top right of the button's label, a little out and up.
constexpr Vector2 BADGE_OFFSET{10, -10};

// The result is null for a button without a label, and callers test it before use.
Label* LabelOf(KivoTMPButton& button) { return button.label.get(); }
}  // namespace

// ---------------------------------------------------------------- elements

std::vector<KivoTMPButton*> KivoPlayMenuElements::GetPlayMenuButton(PlayMenuButtons button) const {
    // A Vx layout has a simple and a complex footer, each with its own replay and daily challenge
    // button. Both instances are returned, simple footer first, so that a setter reaches them
    // whichever footer is showing. Badge arrays rely on this fixed order. Entries are null where
    // the layout has no such button.
    const bool vx = playMenuType == PlayMenuType::Vx;
    switch (button) {
        case PlayMenuButtons::ReplayDeal:
            if (vx) return {vxSimpleFooterReplayDealButton.get(), vxComplexFooterReplayDealButton.get()};
            return {replayDealButton.get()};
        case PlayMenuButtons::WinningDeal:
            return {winningDealButton.get()};
        case PlayMenuButtons::Events:
            return {eventsButton.get()};
        case PlayMenuButtons::NumberedDeal:
            return {numberedDealButton.get()};
        case PlayMenuButtons::DailyChallenge:
            if (vx) return {vxSimpleFooterDailyChallengeButton.get(), vxComplexFooterDailyChallengeButton.get()};
            return {dailyChallengeButton.get()};
        case PlayMenuButtons::Multiplayer:
            return {multiplayerButton.get()};
        case PlayMenuButtons::Close:
            // Resolves to the close button in use at the moment of the call, so the answer changes
            // once SetUsingSmallCloseButton flips the flag.
            return {usingSmallCloseButton ? smallCloseButton.get() : closeButton.get()};
        case PlayMenuButtons::OnlineGame:
            return {onlineGameButton.get()};
        case PlayMenuButtons::DailyTournament:
            return {dailyTournamentButton.get()};
        // RandomDeal has no case of its own and arrives here, as would a value the switch doesn't
        // name.
        default:
            return {randomDealButton.get()};
    }
}

std::vector<KivoSimplePlayMenuButton*> KivoPlayMenuElements::GetPlayMenuButtons(PlayMenuButtons button) const {
    std::vector<KivoSimplePlayMenuButton*> out;
    // Null entries are kept so that index i here still matches index i of GetPlayMenuButton.
    for (KivoTMPButton* b : GetPlayMenuButton(button))
        out.push_back(b ? b->node().GetComponent<KivoSimplePlayMenuButton>() : nullptr);
    return out;
}

// Tests the button's own active flag rather than its state in the hierarchy, so the result holds
// while the menu is hidden. Both footer instances of a Vx kind are listed if both are switched on,
// even though one footer container is off.
std::vector<KivoTMPButton*> KivoPlayMenuElements::GetAllVisibleButtons() const {
    std::vector<KivoTMPButton*> out;
    for (PlayMenuButtons kind : ALL_BUT_CLOSE) {
        for (KivoTMPButton* b : GetPlayMenuButton(kind))
            if (b && b->node().activeSelf()) out.push_back(b);
    }
    return out;
}

// Counts button instances and not kinds: a Vx layout with random deal and both replay buttons
// active gives 3, not 2.
int KivoPlayMenuElements::GetNumButtonsVisible() const { return static_cast<int>(GetAllVisibleButtons().size()); }

// Close is left out, so the close button keeps the state it had while the menu entries are locked
// or unlocked.
void KivoPlayMenuElements::SetInteractionWithAllPlayMenuButtons(bool canInteract) {
    for (PlayMenuButtons kind :
         {PlayMenuButtons::RandomDeal, PlayMenuButtons::ReplayDeal, PlayMenuButtons::WinningDeal,
          PlayMenuButtons::DailyChallenge, PlayMenuButtons::Multiplayer, PlayMenuButtons::NumberedDeal,
          PlayMenuButtons::Events, PlayMenuButtons::DailyTournament, PlayMenuButtons::OnlineGame})
        SetPlayMenuButtonInteraction(kind, canInteract);
}

void KivoPlayMenuElements::SetPlayMenuButtonVisible(PlayMenuButtons button, bool isVisible) {
    // Records whether an instance really flipped, so a call that changes nothing doesn't reshape
    // the stack. The count test below also matters: hiding the last entry would otherwise make
    // UpdateSimpleMenuSprites log an error.
    bool changed = false;
    for (KivoTMPButton* b : GetPlayMenuButton(button))
        if (b && b->node().activeSelf() != isVisible) {
            b->node().SetActive(isVisible);
            changed = true;
        }
    // Has to follow the loop, because the footers copy the active flags that were just set.
    UpdateVxFooters();
    // An entry that comes or goes while the menu is up joins the stacked block in its shape; a
    // hidden menu takes its shapes when it is shown.
    if (changed && playMenuType == PlayMenuType::Simple && node().activeInHierarchy() && GetNumButtonsVisible() > 0)
        UpdateSimpleMenuSprites();
}

void KivoPlayMenuElements::SetPlayMenuButtonInteraction(PlayMenuButtons button, bool isInteractable) {
    for (KivoTMPButton* b : GetPlayMenuButton(button))
        if (b) b->setInteractable(isInteractable);
}

// The sprite goes to the button's target graphic, and only when that is an Image. A button with
// another kind of graphic, or none, is left as it is.
void KivoPlayMenuElements::SetPlayMenuButtonSprite(PlayMenuButtons button, const Shared<Sprite>& sprite) {
    for (KivoTMPButton* b : GetPlayMenuButton(button))
        if (b)
            if (auto* image = dynamic_cast<Image*>(b->targetGraphic.get())) image->setSprite(sprite);
}

// Adds or removes the badges of one kind for both public setters, which differ only in how the
// badge is placed. Having a key in badgedButtons is what makes a kind badged, so removal must
// erase the key and not just empty the array.
void KivoPlayMenuElements::BadgeButtons(PlayMenuButtons button, bool enable, bool updateCanvases, bool preferred) {
    const bool badged = badgedButtons.count(button) > 0;
    // A kind already in the wanted state is left alone. Enabling twice neither stacks a second
    // badge nor moves the first; moving is the job of RepositionBadges.
    if (enable == badged) return;
    const std::vector<KivoTMPButton*> instances = GetPlayMenuButton(button);
    if (!enable) {
        badgedButtons.erase(button);
        for (KivoTMPButton* b : instances)
            if (Label* label = b ? LabelOf(*b) : nullptr) KivoBadge::Remove(&label->transform());
        return;
    }
    // Runs before placement because the badge positions are worked out from the labels, whose
    // layout may still be pending.
    if (updateCanvases) Canvas::ForceUpdateCanvases();
    // The lookup creates the key, so the kind counts as badged from here on even if no instance
    // turns out to have a label.
    std::vector<Ref<KivoBadge>>& badges = badgedButtons[button];
    // One slot per instance keeps badges[i] paired with instances[i]. A slot stays null when the
    // button, its label or the attached badge is missing, and RepositionBadges skips it.
    badges.resize(instances.size());
    // The tablet layouts are drawn in the same units as the phones', so a badge halved there would
    // leave its number too small to read.
    constexpr float scale = 1.0f;
    for (size_t i = 0; i < instances.size(); ++i) {
        Label* label = instances[i] ? LabelOf(*instances[i]) : nullptr;
        if (!label) continue;
        KivoBadge* badge = KivoBadge::Attach(&label->transform(), true);
        if (!badge) continue;
        if (preferred)
            badge->SetPositionWithPreferredValues(*label, KivoBadge::Location::TopRight, PivotPreset::MiddleLeft,
                                                  BADGE_OFFSET);
        else
            badge->SetPosition(*label, KivoBadge::Location::TopRight, PivotPreset::MiddleLeft, BADGE_OFFSET);
        badge->SetScale(scale);
        badges[i] = badge;
    }
}

void KivoPlayMenuElements::SetBadgeOnButton(PlayMenuButtons button, bool enable, bool updateCanvases) {
    BadgeButtons(button, enable, updateCanvases, false);
}

void KivoPlayMenuElements::SetBadgeOnButtonWithPreferredValues(PlayMenuButtons button, bool enable,
                                                               bool updateCanvases) {
    BadgeButtons(button, enable, updateCanvases, true);
}

// Leaves hidden layouts alone, since their labels can't be relied on for a position, and avoids
// the forced canvas update when nothing is badged.
void KivoPlayMenuElements::RepositionBadges() {
    if (badgedButtons.empty() || !node().activeInHierarchy()) return;
    // One update before the loop serves the badges of each kind, as moving a badge doesn't change
    // the labels they are placed by.
    Canvas::ForceUpdateCanvases();
    for (auto& [kind, badges] : badgedButtons) {
        // A kind badged on its override targets keeps no badge array.
        if (badges.empty()) continue;
        const std::vector<KivoTMPButton*> instances = GetPlayMenuButton(kind);
        // Stops at the shorter list, so a kind that now resolves to fewer instances than when it
        // was badged doesn't index past the end.
        for (size_t i = 0; i < badges.size() && i < instances.size(); ++i) {
            Label* label = instances[i] ? LabelOf(*instances[i]) : nullptr;
            if (badges[i] && label)
                badges[i]->SetPosition(*label, KivoBadge::Location::TopRight, PivotPreset::MiddleLeft, BADGE_OFFSET);
        }
    }
}

// Brings the badge in line with what the daily challenges manager asks for, either on the layout's
// override targets or on the buttons themselves. Without a manager the current state stays.
void KivoPlayMenuElements::HandleDailyChallengeButtonBadging() {
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    if (!manager) return;
    const bool badge = manager->ShouldBadgeFeature();
    // Compares the wanted state with the key in badgedButtons, so the code below runs only on a
    // change.
    if (badge == (badgedButtons.count(PlayMenuButtons::DailyChallenge) > 0)) return;
    if (!dailyChallengeBadgeOverrideTargets.empty()) {
        // A layout may put the badge elsewhere than on the buttons; the kind is then badged with no
        // badge of its own to re-place.
        for (const Ref<RectTransform>& target : dailyChallengeBadgeOverrideTargets) {
            if (!target) continue;
            if (badge)
                KivoBadge::Attach(target.get(), true);
            else
                KivoBadge::Remove(target.get());
        }
        // The bare lookup is deliberate: it inserts the kind with an empty array. That marks it as
        // badged for the comparison above, while RepositionBadges sees the empty array and passes
        // over it.
        if (badge)
            badgedButtons[PlayMenuButtons::DailyChallenge];
        else
            badgedButtons.erase(PlayMenuButtons::DailyChallenge);
    } else {
        SetBadgeOnButton(PlayMenuButtons::DailyChallenge, badge, true);
    }
    // Reached with badge true only when the badge has just gone on, because an unchanged state
    // returned earlier. The manager is therefore told once per appearance, not on each call.
    if (badge) manager->MarkFeatureBadged();
}

// Switches the widget and sets its picture separately. Disabling with an empty texture hides the
// widget and leaves its last picture in place.
void KivoPlayMenuElements::SetWeeklyEventsBadge(bool enabled, const Shared<Texture>& texture) {
    if (!weeklyEventBadgeWidget) return;
    weeklyEventBadgeWidget->node().SetActive(enabled);
    if (texture) weeklyEventBadgeWidget->SetEvent(texture);
}

// Asks about this layout's own type, so a widget that shows only in another layout doesn't count
// here.
bool KivoPlayMenuElements::WidgetShowing() const { return playMenuWidget && playMenuWidget->IsShowing(_layoutType); }

// Gives the visible buttons the end and middle shapes that make them read as one block. It has to
// run again whenever a button, the widget, the cross-promo button or the native ad comes or goes,
// since each can change which piece is on top.
void KivoPlayMenuElements::UpdateSimpleMenuSprites() {
    if (playMenuType != PlayMenuType::Simple) return;
    std::vector<KivoTMPButton*> visible = GetAllVisibleButtons();
    if (visible.empty()) {
        KivoLogger::LogError("UpdateSimpleMenuSprites() - Play Menu doesn't have any visible buttons");
        return;
    }
    // The feature check comes first so that the manager's instance is used only when the feature
    // is supported.
    const bool crossPromoAbove = KivoCrossPromoPlayMenuManager::FeatureIsSupported() &&
                                 KivoCrossPromoPlayMenuManager::instance()->IsCrossPromoButtonActive(_layoutType);
    bool somethingAbove = crossPromoAbove || KivoNativeAdsDisplay::displaying();
    // The order matters. The widget is first told whether it is itself the top piece, judged by
    // the ad and the cross-promo button alone; only then does it count as something above the
    // buttons. Setting the flag first would tell the widget it is never on top.
    if (WidgetShowing()) {
        playMenuWidget->UpdateForTopButtonStatus(_layoutType, !somethingAbove);
        somethingAbove = true;
    }
    // Buttons without the simple button component keep their look.
    auto shape = [](KivoTMPButton* b, SimpleButtonType type) {
        if (auto* simple = b->node().GetComponent<KivoSimplePlayMenuButton>()) simple->SetupSimpleButton(type);
    };
    // A lone button is both first and last, so the loop below would give it a top shape with
    // nothing under it. It gets Single when it stands alone, or Bottom when an ad, cross-promo
    // button or widget closes the block above it.
    if (visible.size() == 1) {
        shape(visible[0], somethingAbove ? SimpleButtonType::Bottom : SimpleButtonType::Single);
        return;
    }
    // The list arrives in the order of ALL_BUT_CLOSE, while the shapes follow the order on screen.
    // Sibling indexes compare meaningfully only between buttons under the same parent.
    std::stable_sort(visible.begin(), visible.end(), [](KivoTMPButton* a, KivoTMPButton* b) {
        return a->node().siblingIndex() < b->node().siblingIndex();
    });
    // Three visible buttons become Top, Middle, Bottom, or TopNativeAd, Middle, Bottom with
    // something above them. Two buttons take just the first and last shapes.
    for (size_t i = 0; i < visible.size(); ++i) {
        SimpleButtonType type = SimpleButtonType::Middle;
        if (i == 0)
            type = somethingAbove ? SimpleButtonType::TopNativeAd : SimpleButtonType::Top;
        else if (i + 1 == visible.size())
            type = SimpleButtonType::Bottom;
        shape(visible[i], type);
    }
}

// Picks the footer by the multiplayer button: the complex one shows with it, the simple one
// without it. Callers that change button visibility must run this afterwards.
void KivoPlayMenuElements::UpdateVxFooters() {
    if (playMenuType != PlayMenuType::Vx) return;
    // Acts only when the complex footer disagrees with the multiplayer button, and only if the
    // layout has both footers, so one is never switched off without the other to replace it.
    if (multiplayerButton && vxComplexFooterContainer && vxSimpleFooterContainer &&
        multiplayerButton->node().activeSelf() != vxComplexFooterContainer->activeSelf()) {
        const bool multiplayer = multiplayerButton->node().activeSelf();
        vxSimpleFooterContainer->SetActive(!multiplayer);
        vxComplexFooterContainer->SetActive(multiplayer);
    }
    // The container copies the button's own flag. That flag is independent of the container's
    // state, so a button switched on again can reopen a container that was closed; a hierarchy
    // test would keep it closed for good.
    if (vxSimpleFooterReplayDealButtonContainer && vxSimpleFooterReplayDealButton)
        vxSimpleFooterReplayDealButtonContainer->SetActive(vxSimpleFooterReplayDealButton->node().activeSelf());
    if (vxSimpleFooterDailyChallengeButtonContainer && vxSimpleFooterDailyChallengeButton)
        vxSimpleFooterDailyChallengeButtonContainer->SetActive(vxSimpleFooterDailyChallengeButton->node().activeSelf());
}

// The two pairs of spacers are always set to opposite states, so the room for one kind of header
// is never added to the room for the other.
void KivoPlayMenuElements::UpdateVxSpacers(bool nativeAdShowing) {
    if (playMenuType != PlayMenuType::Vx) return;
    for (const Ref<Node>* n : {&vxTopSpacerForStandardHeader, &vxBottomSpacerForStandardHeader})
        if (*n) (*n)->SetActive(!nativeAdShowing);
    for (const Ref<Node>* n : {&vxTopSpacerForNativeAdHeader, &vxBottomSpacerForNativeAdHeader})
        if (*n) (*n)->SetActive(nativeAdShowing);
}

// Returns true only when an ad is really up. A layout without an ad object of its own still goes
// on if it is marked as requiring an ad, and then depends on one displayed elsewhere.
bool KivoPlayMenuElements::DisplayNativeAd() {
    if (!nativeAdsObject && !nativeAdRequired) return false;
    if (nativeAdsObject) nativeAdsObject->Display();
    // Leaving here, before the header and spacers are touched, keeps the standard header when no
    // ad came up.
    if (!KivoNativeAdsDisplay::displaying()) return false;
    if (headerLabel)
        if (Node* parent = headerLabel->node().parent()) parent->SetActive(false);
    UpdateVxSpacers(true);
    return true;
}

// Undoes DisplayNativeAd and also works as a plain reset: it can run when no ad was up, which is
// how ViewWillBeShown uses it for each layout.
void KivoPlayMenuElements::HideNativeAd() {
    if (nativeAdsObject) nativeAdsObject->Hide();
    if (headerLabel)
        if (Node* parent = headerLabel->node().parent()) parent->SetActive(true);
    UpdateVxSpacers(false);
}

// Ends the ad but leaves header and spacers as they are; HideNativeAd restores those the next time
// the menu is shown.
void KivoPlayMenuElements::HandleDismissingNativeAds() {
    if (!nativeAdsObject && !nativeAdRequired) return;
    KivoNativeAdsDisplay::DismissNativeAd();
    if (nativeAdsObject) nativeAdsObject->Hide();
}

bool KivoPlayMenuElements::CanFitNativeAd() const {
    // Tablet rules need both a layout meant for tablets and a tablet device. If either is missing,
    // the phone rules apply.
    const bool phone =
        !KivoLayout::IsMatch(_layoutType.device, static_cast<int32_t>(LayoutDevices::Tablet)) || !DeviceIsTablet();
    // Refuses only when the four conditions meet. A V5 phone layout at aspect ratio 1.5 has no
    // room with five visible buttons but has room with four, and at 1.78 the button count no
    // longer matters.
    return !(playMenuType == PlayMenuType::V5 && phone && KivoUtil::GetScreenAspectRatio() <= 1.586f &&
             GetNumButtonsVisible() >= 5);
}

// Only landscape layouts on phones are limited. Three visible buttons leave room (3 < 4), but
// three buttons and a showing widget don't (3 + 1 = 4), so the widget has to be attached before
// this is asked.
bool KivoPlayMenuElements::CanFitCrossPromoButton() const {
    const bool landscape = _layoutType.orientation == static_cast<int32_t>(LayoutOrientations::Landscape);
    if (!landscape || DeviceIsTablet()) return true;
    return GetNumButtonsVisible() + (WidgetShowing() ? 1 : 0) < 4;
}

void KivoPlayMenuElements::SetUsingSmallCloseButton(bool use) {
    // Asking for the button already in use does nothing, so the button column isn't moved again
    // either.
    if (use == usingSmallCloseButton) return;
    usingSmallCloseButton = use;
    if (closeButton) closeButton->node().SetActive(!use);
    if (smallCloseButton) smallCloseButton->node().SetActive(use);
    KivoTMPButton* chosen = use ? smallCloseButton.get() : closeButton.get();
    auto* column = buttonParent ? buttonParent->node().transformAs<RectTransform>() : nullptr;
    auto* chosenRect = chosen ? chosen->node().transformAs<RectTransform>() : nullptr;
    // The column's height on screen follows from the chosen close button, and its x is kept. With
    // that button at y 20 and 60 high, the column goes to y 2 * 20 + 60 = 100.
    if (column && chosenRect)
        column->setAnchoredPosition(
            {column->anchoredPosition().x, 2 * chosenRect->anchoredPosition().y + chosenRect->rect().height});
}

void KivoPlayMenuElements::UpdateWeeklyEventsBadgeSimpleMenuPosition(float offsetX) {
    if (!eventsButton || !eventsButton->label || !weeklyEventBadgeWidget) return;
    // Just right of the label's words: half the text, half the badge, and the offset.
    const float halfText = eventsButton->label->preferredWidth() * 0.5f;
    RawImage* badge = weeklyEventBadgeWidget->badgeImage();
    // The width comes from the texture, not from the badge's rect, and counts as 0 while there is
    // no picture. Text 200 wide, a texture 64 wide and an offset of 10 put the badge at x 100 + 32
    // + 10 = 142.
    const float halfBadge = badge && badge->texture() ? static_cast<float>(badge->texture()->width()) * 0.5f : 0.0f;
    if (auto* rect = weeklyEventBadgeWidget->node().transformAs<RectTransform>())
        rect->setAnchoredPosition({halfText + halfBadge + offsetX, 0});
}

// Attaching the same widget again is ignored, as is null. The widget is remembered even if it
// doesn't show now, because ViewWillBeShown offers it the layout again each time.
void KivoPlayMenuElements::AttachPlayMenuWidget(KivoIPlayMenuWidget* widget) {
    if (!widget || playMenuWidget == widget) return;
    playMenuWidget = widget;
    if (buttonParent) widget->TryShowForLayout(_layoutType, buttonParent->transform());
    // Done after the widget has had its chance to join the column, so the ad stays ahead of it.
    if (nativeAdsObject) nativeAdsObject->node().SetAsFirstSibling();
}

// The button under the widget may now be the top of the block. The shapes ask WidgetShowing, so
// the widget must already report itself as gone when this runs.
void KivoPlayMenuElements::OnWidgetRemoved(KivoIPlayMenuWidget*) { UpdateSimpleMenuSprites(); }

// ---------------------------------------------------------------- controller

void KivoPlayMenuController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
}

// Runs an action on each existing instance of a kind in each layout, hidden ones included, and
// skips null entries so the callers needn't check. For Close that means one button per layout, the
// one in use.
template <class F>
void KivoPlayMenuController::ForEachInstance(PlayMenuButtons button, F&& action) {
    ForEachLayout([&](KivoPlayMenuElements& e) {
        for (KivoTMPButton* b : e.GetPlayMenuButton(button))
            if (b) action(*b);
    });
}

void KivoPlayMenuController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    // Comes first so that the code below sees the displayed element as the base class leaves it
    // after the change.
    KivoMultiLayoutUI::HandleScreenSizeChanged(currentLayout);
    if (node().activeInHierarchy()) {
        if (auto* shown = currentlyDisplayedElement()) shown->HandleDailyChallengeButtonBadging();
        RecenterVerticallyInAvailableSpace();
    }
    // Follows the daily challenge update so that a badge added there is placed as well. Layouts
    // that aren't active return at once.
    ForEachLayout([](KivoPlayMenuElements& e) { e.RepositionBadges(); });
    if (KivoPlayMenuHeaderManager::FeatureIsSupported())
        KivoPlayMenuHeaderManager::instance()->SetAllButtonArrowPos(false);
}

void KivoPlayMenuController::DoUpdate(KivoTimeVals timeVals) {
    KivoMultiLayoutUI::DoUpdate(timeVals);
    if (!dismissOnUpdate) return;
    // Cleared before the callback runs, so a back press that arrives during it is kept for the
    // following update. With no close action set, the request is simply dropped.
    dismissOnUpdate = false;
    if (cancelCallBack) {
        // The copy stays valid if the action replaces cancelCallBack while it runs, for example by
        // setting a new close callback.
        Callback action = cancelCallBack;
        action();
    }
}

void KivoPlayMenuController::ViewWillBeShown() {
    // Undoes the lock that ViewWillBeDismissed put on the buttons; without it a reopened menu
    // would ignore taps.
    SetInteractionWithAllPlayMenuButtons(true);
    if (KivoProgressionManager::IsProgressionEnabled())
        if (Ref<KivoUIManager> bar = KivoUIManager::instance()) bar->ShowProgressionUI(true);
    auto ui = KivoUIManagerBase::instance();
    KivoPlayMenuElements* shown = currentlyDisplayedElement();
    const bool simpleShown = shown && shown->playMenuType == KivoPlayMenuElements::PlayMenuType::Simple;
    // The steps inside build on each other: ad reset, widget, header, cross-promo button, then the
    // shapes. The cross-promo check counts the widget, and the shapes depend on both.
    ForEachLayout([&](KivoPlayMenuElements& e) {
        // Layouts that aren't displayed have their presentation tween sampled at its end, so one
        // that a screen change brings up is already in its presented place.
        if (&e != shown && ui) {
            Transform* target = e.GetPresentationTarget();
            KivoPresentationParams* params = e.GetPresentationParams();
            if (target && params)
                if (Shared<KivoTweenerBase> tween =
                        ui->CreateTweener(*target, params->presentParameters, false, nullptr))
                    tween->SampleTween(1, false);
        }
        e.HideNativeAd();
        if (e.playMenuWidget && e.buttonParent)
            e.playMenuWidget->TryShowForLayout(e._layoutType, e.buttonParent->transform());
        AttachPlayMenuHeaderIfNeeded(e);
        if (KivoCrossPromoPlayMenuManager::FeatureIsSupported() && e.buttonParent && e.CanFitCrossPromoButton())
            KivoCrossPromoPlayMenuManager::instance()->AttachCrossPromoButtonIfNeeded(e._layoutType,
                                                                                      e.buttonParent->node());
        // Runs last because it reads what was attached above. The elements check their own type
        // too, so a layout that isn't Simple is left alone.
        if (simpleShown) e.UpdateSimpleMenuSprites();
    });
    if (shown) shown->HandleDailyChallengeButtonBadging();
    RecenterVerticallyInAvailableSpace();
    SetPuzzlePieceIconsEnabledOrDisabled();
    // The badge picture has two sources. Without the events hub it comes from the weekly event,
    // and the hub's event must not be asked for.
    if (!KivoEventsHubManager::IsFeatureAvailable()) {
        UpdateWeeklyEventsBadgeImage();
        return;
    }
    // The event the table's button would show badges the events button with its picture.
    Shared<KivoIEventInstance> event = KivoEventsHubManager::instance()->GetEventToShowOnPlayfieldButton();
    // A missing event, icon or texture each ends in an empty texture, which switches the badge
    // off.
    Shared<Sprite> icon = event ? event->GetPlayfieldButtonIcon() : Shared<Sprite>();
    Shared<Texture> texture = icon ? icon->texture() : Shared<Texture>();
    ForEachLayout([&texture](KivoPlayMenuElements& e) { e.SetWeeklyEventsBadge(static_cast<bool>(texture), texture); });
}

void KivoPlayMenuController::ViewWillBeDismissed() {
    if (KivoProgressionManager::IsProgressionEnabled())
        if (Ref<KivoUIManager> bar = KivoUIManager::instance()) bar->HideProgressionUI();
    // No second tap lands while the menu leaves.
    SetInteractionWithAllPlayMenuButtons(false);
    // An ad is dismissed here only after a click; otherwise HideNativeAd clears it when the menu
    // is next shown.
    if (KivoNativeAdsDisplay::nativeAdWasClicked())
        ForEachLayout([](KivoPlayMenuElements& e) { e.HandleDismissingNativeAds(); });
    if (KivoCrossPromoPlayMenuManager::FeatureIsSupported())
        KivoCrossPromoPlayMenuManager::instance()->DetachCrossPromoButton();
    if (KivoPlayMenuHeaderManager::FeatureIsSupported())
        KivoPlayMenuHeaderManager::instance()->DetachPlayMenuHeader(KivoPlayMenuHeaderManager::PLAY_MENU_HEADER);
}

bool KivoPlayMenuController::HandleBackButtonPressed() {
    // The close action runs at the next update, outside the back-key handling.
    dismissOnUpdate = true;
    // True is returned even when no close action is set, in which case the next DoUpdate clears
    // the flag and does nothing more.
    return true;
}

KivoPresentationParams* KivoPlayMenuController::GetPresentationParams() {
    auto* shown = currentlyDisplayedElement();
    return shown ? shown->GetPresentationParams() : nullptr;
}

Transform* KivoPlayMenuController::GetPresentationTarget() {
    auto* shown = currentlyDisplayedElement();
    return shown ? shown->GetPresentationTarget() : nullptr;
}

// With no layout displayed the click is dropped. Calling FakeClickCloseButton regardless would
// reach its fallback and dismiss the menu through the UI manager.
void KivoPlayMenuController::ViewDismissedByClickingDimmer() {
    if (currentlyDisplayedElement()) FakeClickCloseButton();
}

// Goes through the close button's own click event, so its listeners run just as for a tap. Only
// when the displayed layout has no close button, or no layout is displayed, does the UI manager
// dismiss the menu directly.
void KivoPlayMenuController::FakeClickCloseButton() {
    KivoPlayMenuElements* shown = currentlyDisplayedElement();
    KivoTMPButton* close = nullptr;
    if (shown)
        for (KivoTMPButton* b : shown->GetPlayMenuButton(PlayMenuButtons::Close))
            if (!close && b) close = b;
    if (close) {
        close->onClick.Invoke();
        return;
    }
    if (auto ui = KivoUIManager::instance()) ui->DismissPlayMenu();
}

void KivoPlayMenuController::SetPlayMenuButtonCallback(PlayMenuButtons button, Callback action) {
    // The close action is kept apart from the buttons as well, because the back key runs it from
    // DoUpdate without going through a button.
    if (button == PlayMenuButtons::Close) cancelCallBack = action;
    ForEachInstance(button, [&](KivoTMPButton& b) {
        // A new callback replaces the old one, so repeated setup doesn't make one tap run several
        // actions. Listeners added elsewhere to the same click event are removed too.
        b.onClick.RemoveAllListeners();
        b.onClick.AddListener(action);
    });
}

void KivoPlayMenuController::SetPlayMenuButtonVisible(PlayMenuButtons button, bool isVisible) {
    ForEachLayout([&](KivoPlayMenuElements& e) { e.SetPlayMenuButtonVisible(button, isVisible); });
}

void KivoPlayMenuController::SetPlayMenuButtonInteraction(PlayMenuButtons button, bool isInteractable) {
    ForEachLayout([&](KivoPlayMenuElements& e) { e.SetPlayMenuButtonInteraction(button, isInteractable); });
}

void KivoPlayMenuController::SetInteractionWithAllPlayMenuButtons(bool canInteract) {
    ForEachLayout([canInteract](KivoPlayMenuElements& e) { e.SetInteractionWithAllPlayMenuButtons(canInteract); });
}

// Carries the lookup shared by the three key overloads below, which differ only in key type.
// Buttons without a label, or whose label has no LocalizeText beside it, keep their text.
void KivoPlayMenuController::SetLocalization(PlayMenuButtons button, const std::function<void(LocalizeText&)>& apply) {
    ForEachInstance(button, [&](KivoTMPButton& b) {
        if (!b.label) return;
        if (auto* localizer = b.label->node().GetComponent<LocalizeText>()) apply(*localizer);
    });
}

void KivoPlayMenuController::SetPlayMenuButtonLocalization(PlayMenuButtons button, LocKey::Kivo key) {
    SetLocalization(button, [key](LocalizeText& t) { t.SetOverrideId(key); });
}
void KivoPlayMenuController::SetPlayMenuButtonLocalization(PlayMenuButtons button, LocKey::Game key) {
    SetLocalization(button, [key](LocalizeText& t) { t.SetOverrideId(key); });
}
void KivoPlayMenuController::SetPlayMenuButtonLocalization(PlayMenuButtons button, LocKey::Tavo key) {
    SetLocalization(button, [key](LocalizeText& t) { t.SetOverrideId(key); });
}

// Only buttons with the simple button component take an icon; the rest are skipped without an
// error, as in the two toggles below.
void KivoPlayMenuController::SetPlayMenuButtonIconSprite(PlayMenuButtons button, const Shared<Sprite>& sprite) {
    ForEachInstance(button, [&](KivoTMPButton& b) {
        if (auto* simple = b.node().GetComponent<KivoSimplePlayMenuButton>()) simple->SetButtonIconSprite(sprite);
    });
}

void KivoPlayMenuController::TogglePlayMenuButtonIconSprite(PlayMenuButtons button, bool active) {
    ForEachInstance(button, [&](KivoTMPButton& b) {
        if (auto* simple = b.node().GetComponent<KivoSimplePlayMenuButton>()) simple->ToggleButtonIcon(active);
    });
}

void KivoPlayMenuController::ToggleSecondaryLabel(PlayMenuButtons button, bool active) {
    ForEachInstance(button, [&](KivoTMPButton& b) {
        if (auto* simple = b.node().GetComponent<KivoSimplePlayMenuButton>()) simple->ToggleSecondaryLabelIcon(active);
    });
}

void KivoPlayMenuController::SetPlayMenuButtonBadge(PlayMenuButtons button, bool enable) {
    ForEachLayout([&](KivoPlayMenuElements& e) { e.SetBadgeOnButton(button, enable, true); });
}

// Shares its state with SetPlayMenuButtonBadge: a button already badged through one of them isn't
// placed again by the other, and either can remove the badge.
void KivoPlayMenuController::SetPlayMenuButtonBadgeWithPreferredValues(PlayMenuButtons button, bool enable) {
    ForEachLayout([&](KivoPlayMenuElements& e) { e.SetBadgeOnButtonWithPreferredValues(button, enable, true); });
}

// Switching off passes the same settings as switching on; only the first argument differs. Buttons
// with no flasher among their children are skipped.
void KivoPlayMenuController::SetPlayMenuButtonFlashing(PlayMenuButtons button, bool flashing) {
    ForEachInstance(button, [&](KivoTMPButton& b) {
        if (auto* flasher = b.node().GetComponentInChildren<KivoImageFlasher>(true))
            flasher->SetFlashing(flashing, 0.9f, 1.5f, 0.2f, true, FLT_MAX);
    });
}

// Changes only the sibling order. UpdateSimpleMenuSprites reads that order, so the shapes follow
// at the next reshape, such as when the menu is shown. The header and ad are put in front again at
// that point.
void KivoPlayMenuController::MovePlayMenuButtonToTop(PlayMenuButtons button) {
    if (button == PlayMenuButtons::Close) return;
    ForEachInstance(button, [](KivoTMPButton& b) { b.node().SetAsFirstSibling(); });
}

// Limited to Vx layouts even if another type has the checkbox assigned.
void KivoPlayMenuController::SetWinningDealsCheckboxEnabled(bool enabled) {
    ForEachLayout([enabled](KivoPlayMenuElements& e) {
        if (e.playMenuType == KivoPlayMenuElements::PlayMenuType::Vx && e.vxWinningDealsCheckbox)
            e.vxWinningDealsCheckbox->SetActive(enabled);
    });
}

void KivoPlayMenuController::SetPlayMenuNewDailyChallengeIconActive(bool active) {
    ForEachLayout([active](KivoPlayMenuElements& e) {
        if (e.newDailyChallengeIcon) e.newDailyChallengeIcon->SetActive(active);
    });
}

void KivoPlayMenuController::SetPuzzlePieceIconsEnabledOrDisabled() {
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Ref<KivoPuzzleManager> puzzles = KivoPuzzleManager::instance();
    // The order of the tests guards the pointers, each being checked before it is used. A missing
    // manager therefore counts as false, and the icons are switched off rather than left as they
    // were.
    const bool shown = gm && gm->PuzzleFeaturesEnabled() && ui && ui->shouldShowPuzzlePieceBadgeOnPlayMenu && puzzles &&
                       puzzles->CanAwardNewPieceNow() && puzzles->ShouldShowPuzzlePieceVisuals();
    ForEachLayout([shown](KivoPlayMenuElements& e) {
        for (const Ref<Node>& icon : e.puzzlePieceIcons)
            if (icon) icon->SetActive(shown);
    });
}

// Takes the badge from the current weekly event. The feature check precedes the use of the
// manager, so availability has to imply that the instance exists. A completed event, or one
// without resources, gives an empty texture and hides the badge.
void KivoPlayMenuController::UpdateWeeklyEventsBadgeImage() {
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    Shared<KivoWeeklyEventDefinition> definition =
        KivoWeeklyEventsManager::IsFeatureAvailable() && !weekly->eventCompleted() ? weekly->GetCurrentEventDefinition()
                                                                                   : nullptr;
    Shared<Texture> badge =
        definition && definition->eventResources ? definition->eventResources->badgeTexture() : Shared<Texture>();
    ForEachLayout([&](KivoPlayMenuElements& e) { e.SetWeeklyEventsBadge(static_cast<bool>(badge), badge); });
}

void KivoPlayMenuController::AttachPlayMenuHeaderIfNeeded(KivoPlayMenuElements& element) {
    if (!KivoPlayMenuHeaderManager::FeatureIsSupported() || !element.buttonParent) return;
    auto manager = KivoPlayMenuHeaderManager::instance();
    KivoPlayMenuHeaderElements* header = manager->AttachPlayMenuHeaderButtonIfNeeded(
        element._layoutType, element.buttonParent->transform(), KivoPlayMenuHeaderManager::PLAY_MENU_HEADER);
    if (!header) {
        KivoLogger::LogError("Could not create play menu header to attach!");
        return;
    }
    // The later call wins the front place, so the order becomes ad, header, then the rest.
    // Swapping these two steps would put the header above the ad.
    header->node().SetAsFirstSibling();
    if (element.nativeAdsObject) element.nativeAdsObject->node().SetAsFirstSibling();
}

void KivoPlayMenuController::AttachPlayMenuWidget(KivoIPlayMenuWidget* widget) {
    ForEachLayout([widget](KivoPlayMenuElements& e) { e.AttachPlayMenuWidget(widget); });
}

void KivoPlayMenuController::OnPlayMenuWidgetRemoved(KivoIPlayMenuWidget* widget) {
    ForEachLayout([widget](KivoPlayMenuElements& e) { e.OnWidgetRemoved(widget); });
}

void KivoPlayMenuController::RecenterVerticallyInAvailableSpace() {
    KivoPlayMenuElements* shown = currentlyDisplayedElement();
    // Simple layouts keep their own place and are never shifted for the bar.
    if (shown && shown->playMenuType == KivoPlayMenuElements::PlayMenuType::Simple) return;
    if (!KivoProgressionManager::instance()) return;
    // The menu centres in the space left under the progression bar while the bar shows.
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Ref<KivoProgressionController> bar = ui ? ui->progressionBarController : nullptr;
    KivoProgressionElements* barElement = bar ? bar->currentElement() : nullptr;
    // A hidden or missing bar gives 0, which also resets the offsets left from an earlier showing
    // with the bar up.
    const float height = bar && bar->visible() && barElement ? barElement->GetHeight() : 0;
    if (auto* rect = node().transformAs<RectTransform>()) {
        Vector2 size = rect->sizeDelta();
        // On a rect stretched to its parent's height, a negative size delta shortens it. A bar 120
        // high gives -120 here and y -60 below: with a centred pivot the bottom edge stays put and
        // the top comes down by 120.
        size.y = -height;
        rect->setSizeDelta(size);
        Vector2 pos = rect->anchoredPosition();
        pos.y = -height / 2;
        rect->setAnchoredPosition(pos);
    }
}

// Returning to the game without having clicked an ad leaves the menu untouched; after a click the
// ad is taken down in each layout that uses one.
void KivoPlayMenuController::UpdatePlayMenuAfterResume() {
    if (!KivoNativeAdsDisplay::nativeAdWasClicked()) return;
    ForEachLayout([](KivoPlayMenuElements& e) { e.HandleDismissingNativeAds(); });
}
