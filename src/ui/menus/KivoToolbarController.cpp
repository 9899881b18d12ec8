/*
 * Runs the toolbar: slides it on and off the screen, reserves room for a banner, hosts the
 * cross-promotion tray, and keeps buttons, badges and flashing alike across its layouts. The
 * elements class works on the buttons of one layout. The controller passes changes on to the
 * elements through ForEachElement or ForEachLayout, but takes sizes, hits and button queries from
 * the displayed one. isShowing, toggleAnimation and currentOrientation hold the state of the slide
 * and decide where the bar stands. Trays exist once SetupCrossPromoTray has run; until then the
 * tray calls pass over the elements.
 */
#include "ui/menus/KivoToolbarController.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"

#include <algorithm>
#include <cfloat>
#include <optional>
#include <utility>
#include <vector>

#include "ads/KivoAdManager.h"
#include "ads/banners/KivoBannerAd.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "connected/crosspromo/KivoCrossPromoManager.h"
#include "connected/crosspromo/ui/KivoCrossPromoTray.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/render/Camera.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LinearLayout.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/menus/hud/KivoTimedEventToolbarController.h"
#include "ui/tweens/KivoFloatTweeners.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/views/KivoBadge.h"
#include "ui/views/KivoUIManagerBase.h"
#include "ui/widgets/buttons/KivoButton.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/localization/LocString.h"
#include "util/localization/LocalizeText.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/events/ui/KivoWeeklyEventsPlayfieldButtonController.h"

namespace {
// Gives a slot in disabledButtonsInfo; check the value with ValidButton first, since a cast alone
// does not keep it inside the array.
constexpr size_t ButtonIndex(KivoToolbarButtons b) { return static_cast<size_t>(b); }
// Accepts values from zero up to, but not including, Count, which marks the end of the list and is
// no button.
bool ValidButton(KivoToolbarButtons b) {
    return static_cast<int32_t>(b) >= 0 && static_cast<int32_t>(b) < static_cast<int32_t>(KivoToolbarButtons::Count);
}
bool IsTablet() {
    // Asked for the bar's height, every frame at the table.
    KivoUIManagerBase* ui = KivoUIManagerBase::current();
    // Without a UI manager the answer is false, so GetOffsetForOrientation then uses the phone
    // offsets.
    return ui && ui->isTablet();
}

// The flash figures of each button: intensity, cycle, full-intensity time.
constexpr float PLAY_INTENSITY = 0.7f, PLAY_CYCLE = 1.5f, PLAY_PEAK = 0.2f;
// The hint flashes more strongly than the play button (1.0 against 0.7) and in a shorter cycle
// (1.0 against 1.5), with a longer full-intensity time.
constexpr float HINT_INTENSITY = 1.0f, HINT_CYCLE = 1.0f, HINT_PEAK = 0.5f;
constexpr float OFF_INTENSITY = 0.9f, OFF_CYCLE = 1.5f, OFF_PEAK = 0.2f;

// A layout may come without a given flasher; the null check lets callers pass the reference
// straight on.
void FlashOn(KivoImageFlasher* flasher, float intensity, float cycle, float peak) {
    if (flasher) flasher->SetFlashing(true, intensity, cycle, peak, false, FLT_MAX);
}
void FlashOff(KivoImageFlasher* flasher) {
    if (flasher) flasher->SetFlashing(false, OFF_INTENSITY, OFF_CYCLE, OFF_PEAK, true, FLT_MAX);
}
}  // namespace

// Registers the members that a layout's template fills in. State that the code sets while running,
// such as crossPromoTray, currentHandedness, disabledButtonsInfo and shouldPlayButtonBeFlashing,
// is left out.
REFLECT(KivoToolbarElements) {
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("_layoutType", &KivoToolbarElements::_layoutType);
    r.Field("toolbarContainerRect", &KivoToolbarElements::toolbarContainerRect);
    r.Field("toolbarVerticalLayoutGroup", &KivoToolbarElements::toolbarVerticalLayoutGroup);
    r.Field("buttonParent", &KivoToolbarElements::buttonParent);
    r.Field("moreGamesButton", &KivoToolbarElements::moreGamesButton);
    r.Field("moreGamesButtonBadge", &KivoToolbarElements::moreGamesButtonBadge);
    r.Field("settingsButton", &KivoToolbarElements::settingsButton);
    r.Field("settingsButtonBadge", &KivoToolbarElements::settingsButtonBadge);
    r.Field("helpButton", &KivoToolbarElements::helpButton);
    r.Field("helpButtonBadge", &KivoToolbarElements::helpButtonBadge);
    r.Field("goalsButton", &KivoToolbarElements::goalsButton);
    r.Field("goalsButtonBadge", &KivoToolbarElements::goalsButtonBadge);
    r.Field("autoCompleteButton", &KivoToolbarElements::autoCompleteButton);
    r.Field("playButton", &KivoToolbarElements::playButton);
    r.Field("playButtonFlasher", &KivoToolbarElements::playButtonFlasher);
    r.Field("playButtonImage", &KivoToolbarElements::playButtonImage);
    r.Field("playButtonBadge", &KivoToolbarElements::playButtonBadge);
    r.Field("hintButton", &KivoToolbarElements::hintButton);
    r.Field("hintButtonFlasher", &KivoToolbarElements::hintButtonFlasher);
    r.Field("infoButtonFlasher", &KivoToolbarElements::infoButtonFlasher);
    r.Field("undoButton", &KivoToolbarElements::undoButton);
    r.Field("undoButtonImage", &KivoToolbarElements::undoButtonImage);
    r.Field("goalsButtonWiggleAnimationClip", &KivoToolbarElements::goalsButtonWiggleAnimationClip);
    r.Field("goalsButtonWiggleAnimation", &KivoToolbarElements::goalsButtonWiggleAnimation);
    r.Field("crossPromoTrayPrefab", &KivoToolbarElements::crossPromoTrayPrefab);
    r.Field("crossPromoTrayScrollingPrefab", &KivoToolbarElements::crossPromoTrayScrollingPrefab);
    r.Field("trayBufferAboveToolbar", &KivoToolbarElements::trayBufferAboveToolbar);
    r.Field("_bannerAdPosition", &KivoToolbarElements::_bannerAdPosition);
    r.Field("bannerAdLayoutElement", &KivoToolbarElements::bannerAdLayoutElement);
    r.Field("_bannerAd", &KivoToolbarElements::_bannerAd);
    r.Op("LeftRightSwap", &KivoToolbarElements::LeftRightSwap);
}

// The slide's state (isShowing, toggleAnimation, currentOrientation) is not registered here. The
// offsets are, and GetOffsetForOrientation picks one of them by device and orientation.
REFLECT(KivoToolbarController) {
    r.OwnNode(false);
    // The slide and the placement after a screen change move this object by its anchored position,
    // which a plain transform does not have.
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &KivoToolbarController::layoutPrefabs);
    r.Field("landscapeOffset", &KivoToolbarController::landscapeOffset);
    r.Field("portraitOffset", &KivoToolbarController::portraitOffset);
    r.Field("tabletLandscapeOffset", &KivoToolbarController::tabletLandscapeOffset);
    r.Field("tabletPortraitOffset", &KivoToolbarController::tabletPortraitOffset);
    r.Field("androidSafeAreaBufferOffset", &KivoToolbarController::androidSafeAreaBufferOffset);
    r.Field("fadeInAndOut", &KivoToolbarController::fadeInAndOut);
    r.Op("ToggleCrossPromoTray", &KivoToolbarController::ToggleCrossPromoTray);
    r.Op("ForceAllCrossPromoTraysClosed", &KivoToolbarController::ForceAllCrossPromoTraysClosed);
    r.Op("PlayGoalsButtonWiggleAnimation", &KivoToolbarController::PlayGoalsButtonWiggleAnimation);
}

// ---------------------------------------------------------------- elements

KivoToolbarElements::KivoToolbarElements() : currentHandedness(KivoHandedness::Right) {}
KivoToolbarElements::~KivoToolbarElements() = default;

Transform* KivoToolbarElements::GetPresentationTarget() { return &transform(); }

void KivoToolbarElements::DoUpdate() {
    // The tray closes itself on a touch outside it.
    if (crossPromoTray) crossPromoTray->DoUpdate({});
}

// Not the same as asking the tray whether it is open: a layout without a tray counts as closed
// here.
bool KivoToolbarElements::IsCrossPromoTrayClosed() const { return !crossPromoTray || crossPromoTray->IsTrayClosed(); }

// Returns null both for a value without a case and for a button this layout does not have, so
// callers check the result before use.
KivoTMPButton* KivoToolbarElements::GetToolbarButton(KivoToolbarButtons button) const {
    switch (button) {
        case KivoToolbarButtons::Settings:
            return settingsButton.get();
        case KivoToolbarButtons::MoreGames:
            return moreGamesButton.get();
        case KivoToolbarButtons::Help:
            return helpButton.get();
        case KivoToolbarButtons::Goals:
            return goalsButton.get();
        case KivoToolbarButtons::Play:
            return playButton.get();
        case KivoToolbarButtons::Hint:
            return hintButton.get();
        case KivoToolbarButtons::Undo:
            return undoButton.get();
        case KivoToolbarButtons::AutoComplete:
            return autoCompleteButton.get();
        default:
            return nullptr;
    }
}

// Play is served by the default branch, so a button added to the enum needs a case of its own
// here, as in GetToolbarButton.
void KivoToolbarElements::SetToolbarButton(KivoToolbarButtons button, KivoTMPButton* replacement) {
    switch (button) {
        case KivoToolbarButtons::Settings:
            settingsButton = replacement;
            break;
        case KivoToolbarButtons::MoreGames:
            moreGamesButton = replacement;
            break;
        case KivoToolbarButtons::Help:
            helpButton = replacement;
            break;
        case KivoToolbarButtons::Goals:
            goalsButton = replacement;
            break;
        case KivoToolbarButtons::Hint:
            hintButton = replacement;
            break;
        case KivoToolbarButtons::Undo:
            undoButton = replacement;
            break;
        case KivoToolbarButtons::AutoComplete:
            autoCompleteButton = replacement;
            break;
        default:
            playButton = replacement;
            break;
    }
}

// Hands out the address of the field, so that callers can read the badge or replace it. Hint, Undo
// and AutoComplete have no badge field and give null.
Ref<KivoBadge>* KivoToolbarElements::BadgeField(KivoToolbarButtons button) {
    switch (button) {
        case KivoToolbarButtons::Settings:
            return &settingsButtonBadge;
        case KivoToolbarButtons::MoreGames:
            return &moreGamesButtonBadge;
        case KivoToolbarButtons::Help:
            return &helpButtonBadge;
        case KivoToolbarButtons::Goals:
            return &goalsButtonBadge;
        case KivoToolbarButtons::Play:
            return &playButtonBadge;
        default:
            return nullptr;
    }
}

// A button with a disabled callback stays interactable for the engine even while it looks
// disabled, so its own flag would answer true. For such a button the answer comes from the
// recorded state instead.
bool KivoToolbarElements::GetToolbarButtonIsInteractable(KivoToolbarButtons button) const {
    KivoTMPButton* b = GetToolbarButton(button);
    if (!b) return false;
    if (ValidButton(button))
        if (const auto& info = disabledButtonsInfo[ButtonIndex(button)]) return info->isButtonEnabled;
    return b->interactable();
}

// Looks at the button's own switch and not at its parents, so a button can count as active while
// the whole bar is hidden.
bool KivoToolbarElements::GetToolbarButtonSceneObjectIsActive(KivoToolbarButtons button) const {
    KivoTMPButton* b = GetToolbarButton(button);
    return b && b->node().activeSelf();
}

// Clearing the event first leaves one callback on it instead of one more with each call.
void KivoToolbarElements::SetToolbarButtonCallback(KivoToolbarButtons button, Callback callback) {
    KivoTMPButton* b = GetToolbarButton(button);
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(callback));
}

// Index 0 belongs to the button itself and index i to its additional target i - 1, the order in
// which SetToolbarButtonDisabledCallback fills the lists. With three blocks, colors[2] goes to
// target 1, colors[1] to target 0 and colors[0] to the button. The count down ends at 1 and does
// nothing for an empty list; blocks without a matching target are skipped.
void KivoToolbarElements::ApplyColors(KivoTMPButton& button, const std::vector<ColorBlock>& colors) {
    for (size_t i = colors.size(); i-- > 1;)
        if (i - 1 < button.additionalTransitionTargets.size())
            button.additionalTransitionTargets[i - 1].colors = colors[i];
    if (!colors.empty()) button.colors = colors[0];
}

// Works in two ways. A plain button is simply made interactable or not. One that has a disabled
// callback stays tappable, and switching it exchanges its click event and its colours between the
// live button and the parked copies in DisabledButtonInfo.
void KivoToolbarElements::SetInteractionWithToolbarButton(KivoToolbarButtons button, bool interactable) {
    KivoTMPButton* b = GetToolbarButton(button);
    if (!b) return;
    DisabledButtonInfo* info = ValidButton(button) ? disabledButtonsInfo[ButtonIndex(button)].get() : nullptr;
    if (info) {
        // Kept on in both states, since a button the engine has switched off would not deliver the
        // tap that the disabled callback waits for.
        b->setInteractable(true);
        // The exchange runs on a real change of state only. A second "off" in a row would
        // otherwise save the disabled event as the enabled one and lose the real callback.
        if (interactable != info->isButtonEnabled) {
            if (interactable) {
                info->disabledOnClickEvent = b->onClick;
                b->onClick = info->enabledOnClickEvent;
                ApplyColors(*b, info->enabledColors);
            } else {
                // The live event is saved before it is overwritten, so listeners added to the
                // button since the last change are kept for when it is enabled again.
                info->enabledOnClickEvent = b->onClick;
                b->onClick = info->disabledOnClickEvent;
                ApplyColors(*b, info->disabledColors);
            }
            info->isButtonEnabled = interactable;
        }
    } else {
        b->setInteractable(interactable);
    }
    // The badge follows the button in both cases: it is hidden while the button is off and shown
    // again with it.
    if (Ref<KivoBadge>* badge = BadgeField(button))
        if (*badge) (*badge)->node().SetActive(interactable);
}

// Gives a button something to do when tapped while it looks disabled. The first call builds the
// record with both colour sets; later calls leave the record in place and replace the callback
// alone.
void KivoToolbarElements::SetToolbarButtonDisabledCallback(KivoToolbarButtons button, Callback callback) {
    KivoTMPButton* b = GetToolbarButton(button);
    if (!b || !ValidButton(button)) return;
    auto& slot = disabledButtonsInfo[ButtonIndex(button)];
    if (!slot) {
        slot = std::make_unique<DisabledButtonInfo>();
        slot->isButtonEnabled = true;
        // One block for the button and one for each additional target: a button with two targets
        // gets three.
        const size_t n = 1 + b->additionalTransitionTargets.size();
        slot->enabledColors.resize(n);
        slot->disabledColors.resize(n);
        for (size_t i = 0; i < n; ++i) {
            // The colours are taken as they are at the first call and not read again, so a colour
            // set on the button afterwards is replaced at the next change of state.
            const ColorBlock& source = i == 0 ? b->colors : b->additionalTransitionTargets[i - 1].colors;
            slot->enabledColors[i] = source;
            ColorBlock disabled = source;
            // The button stays interactable, so the engine would draw it in its normal,
            // highlighted and pressed colours. All three are set to the disabled colour, and
            // touching the button does not bring back the enabled look.
            disabled.normalColor = disabled.highlightedColor = disabled.pressedColor = source.disabledColor;
            slot->disabledColors[i] = disabled;
        }
        // A button that is off now takes the disabled look and stays tappable.
        const bool wasInteractable = b->interactable();
        // Needs the record in place, marked as enabled: that sends the call into the exchanging
        // branch. For a button that was off it parks the enabled event and colours; for one that
        // was on the event and colours stay as they are.
        SetInteractionWithToolbarButton(button, wasInteractable);
    }
    // The disabled event is on the button while it looks disabled, parked otherwise.
    Event<>& disabledEvent = slot->isButtonEnabled ? slot->disabledOnClickEvent : b->onClick;
    // Has to come after the set-up above, which may have moved the disabled event from the record
    // to the button.
    disabledEvent.RemoveAllListeners();
    disabledEvent.AddListener(std::move(callback));
}

void KivoToolbarElements::SetPressReleaseToolbarButtonCallbacks(KivoToolbarButtons button, Callback press,
                                                                Callback release) {
    // The cast gives null for a missing button and for one of another type, so the call then does
    // nothing.
    auto* b = dynamic_cast<KivoPressReleaseTMPButton*>(GetToolbarButton(button));
    if (!b) return;
    b->onPress.RemoveAllListeners();
    b->onPress.AddListener(std::move(press));
    b->onRelease.RemoveAllListeners();
    b->onRelease.AddListener(std::move(release));
}

// Switches the whole row at once. During a multiplayer match, More Games, Goals and Settings stay
// off even when the rest is switched on; switching off applies to all of them alike.
void KivoToolbarElements::SetInteractionWithAllToolbarButtons(bool interactable) {
    // Leaving the table for the social screens would abandon a match against other players.
    KivoGameManagerBase* manager = KivoGameManagerBase::instance().get();
    KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr;
    // Without a game manager or game logic no match can be under way, so the social buttons follow
    // the argument.
    const bool social = interactable && !(logic && logic->IsPlayingMultiplayerMatch());
    SetInteractionWithToolbarButton(KivoToolbarButtons::MoreGames, social);
    SetInteractionWithToolbarButton(KivoToolbarButtons::Help, interactable);
    SetInteractionWithToolbarButton(KivoToolbarButtons::Goals, social);
    SetInteractionWithToolbarButton(KivoToolbarButtons::Play, interactable);
    SetInteractionWithToolbarButton(KivoToolbarButtons::Hint, interactable);
    SetInteractionWithToolbarButton(KivoToolbarButtons::Undo, interactable);
    SetInteractionWithToolbarButton(KivoToolbarButtons::AutoComplete, interactable);
    SetInteractionWithToolbarButton(KivoToolbarButtons::Settings, social);
    // shouldPlayButtonBeFlashing remembers the wish to flash while the button is off. Switching
    // the row off stops the flash, and switching it on again resumes it without a new
    // StartPlayButtonGlow.
    if (shouldPlayButtonBeFlashing && interactable)
        FlashOn(playButtonFlasher.get(), PLAY_INTENSITY, PLAY_CYCLE, PLAY_PEAK);
    else
        FlashOff(playButtonFlasher.get());
}

void KivoToolbarElements::ShowToolbarButton(KivoToolbarButtons button, bool show) {
    if (KivoTMPButton* b = GetToolbarButton(button)) b->node().SetActive(show);
}

// Puts one button on another's place, with its position and its order among the siblings. The
// destination button itself is not moved or hidden; a caller that wants one of them gone uses
// ShowToolbarButton.
void KivoToolbarElements::MoveToolbarButtonToSpot(KivoToolbarButtons button, KivoToolbarButtons destination,
                                                  bool changeParent) {
    KivoTMPButton* b = GetToolbarButton(button);
    KivoTMPButton* d = GetToolbarButton(destination);
    if (!b || !d) return;
    // The parent changes first, because the local position and the sibling index copied below
    // count within the parent. With different parents and changeParent off, the same numbers mean
    // another place.
    if (changeParent) b->transform().SetParent(d->transform().parent(), true);
    b->transform().setLocalPosition(d->transform().localPosition());
    b->transform().SetSiblingIndex(d->transform().GetSiblingIndex());
}

void KivoToolbarElements::SetPlayButtonSprite(const Shared<Sprite>& sprite) {
    if (playButtonImage) playButtonImage->setSprite(sprite);
}
void KivoToolbarElements::SetUndoButtonSprite(const Shared<Sprite>& sprite) {
    if (undoButtonImage) undoButtonImage->setSprite(sprite);
}
// Null when this layout has no undo image.
Shared<Sprite> KivoToolbarElements::GetUndoButtonSprite() const {
    return undoButtonImage ? undoButtonImage->sprite() : Shared<Sprite>{};
}

// A label with a localizer takes the string through it. Without one the text is resolved now and
// set as it stands, so it does not follow a later change of language.
void KivoToolbarElements::SetUndoButtonLabel(const LocString& label) {
    if (!undoButton || !undoButton->label) return;
    LocalizeText* localizer = undoButton->label->node().GetComponent<LocalizeText>();
    if (localizer)
        localizer->SetOverrideId(label);
    else
        undoButton->label->setText(label.Get());
}

void KivoToolbarElements::PlayGoalsButtonWiggleAnimation() {
    // All three parts are optional in a layout; if one is missing the wiggle is skipped.
    if (!goalsButton || !goalsButtonWiggleAnimation || !goalsButtonWiggleAnimationClip) return;
    goalsButtonWiggleAnimation->Play(goalsButtonWiggleAnimationClip->name());
}

// The wish is recorded even if the button is off at the moment. The flash then starts when
// SetInteractionWithAllToolbarButtons next switches the row on.
void KivoToolbarElements::StartPlayButtonGlow() {
    shouldPlayButtonBeFlashing = true;
    if (GetToolbarButtonIsInteractable(KivoToolbarButtons::Play))
        FlashOn(playButtonFlasher.get(), PLAY_INTENSITY, PLAY_CYCLE, PLAY_PEAK);
}
void KivoToolbarElements::StopPlayButtonGlow() {
    // Cleared so that the next SetInteractionWithAllToolbarButtons(true) does not start the flash
    // again.
    shouldPlayButtonBeFlashing = false;
    FlashOff(playButtonFlasher.get());
}
void KivoToolbarElements::SetPlayButtonGlowVisualParameters(const Color& startColor, const Color& fullColor,
                                                            KivoImageFlasher::ColorModificationType type) {
    if (playButtonFlasher) playButtonFlasher->SetVisualParameters(startColor, fullColor, type);
}
// Unlike the play button's glow this one is not remembered: asked for while the hint button is
// off, it is dropped, and the caller has to ask again.
void KivoToolbarElements::StartHintButtonGlow() {
    if (!hintButtonFlasher) {
        KivoLogger::LogError("Attempting to start hint button flashing with a null flasher reference");
        return;
    }
    if (GetToolbarButtonIsInteractable(KivoToolbarButtons::Hint))
        FlashOn(hintButtonFlasher.get(), HINT_INTENSITY, HINT_CYCLE, HINT_PEAK);
}
void KivoToolbarElements::StopHintButtonGlow() { FlashOff(hintButtonFlasher.get()); }
// Follows the help button's state and, like the hint glow, is not kept for later when that button
// is off.
void KivoToolbarElements::StartInfoButtonGlow() {
    if (GetToolbarButtonIsInteractable(KivoToolbarButtons::Help))
        FlashOn(infoButtonFlasher.get(), PLAY_INTENSITY, PLAY_CYCLE, PLAY_PEAK);
}
void KivoToolbarElements::StopInfoButtonGlow() { FlashOff(infoButtonFlasher.get()); }
void KivoToolbarElements::SetInfoButtonGlowVisualParameters(const Color& startColor, const Color& fullColor,
                                                            KivoImageFlasher::ColorModificationType type) {
    if (infoButtonFlasher) infoButtonFlasher->SetVisualParameters(startColor, fullColor, type);
}

// Keeps the badge to two characters for larger amounts: 9 gives "9", while 10 and 250 both give
// "9+".
std::string KivoToolbarElements::GoalsBadgeText(int amount) { return amount < 10 ? std::to_string(amount) : "9+"; }

// Shared by the attach methods. A badge already on record is passed in as existing and used again,
// so attaching twice does not add a second one. Returns null when the layout lacks the button or
// no badge could be made.
KivoBadge* KivoToolbarElements::AttachBadgeToButton(KivoToolbarButtons button, KivoBadge* existing) {
    KivoTMPButton* b = GetToolbarButton(button);
    if (!b) return nullptr;
    KivoBadge* badge = existing ? existing : KivoBadge::Attach(&b->transform(), true);
    if (!badge) return nullptr;
    // A badge attached to a button that is off starts hidden, in step with
    // SetInteractionWithToolbarButton, which shows it when the button comes on.
    if (!GetToolbarButtonIsInteractable(button)) badge->node().SetActive(false);
    // Recording the badge is what lets later calls find it, to use it again or to hide it with the
    // button.
    if (Ref<KivoBadge>* field = BadgeField(button)) *field = badge;
    return badge;
}

void KivoToolbarElements::AttachBadgeToSettings() {
    AttachBadgeToButton(KivoToolbarButtons::Settings, settingsButtonBadge.get());
}
void KivoToolbarElements::AttachBadgeToMoreGames() {
    AttachBadgeToButton(KivoToolbarButtons::MoreGames, moreGamesButtonBadge.get());
}
void KivoToolbarElements::AttachBadgeToPlayButton() {
    AttachBadgeToButton(KivoToolbarButtons::Play, playButtonBadge.get());
}
void KivoToolbarElements::AttachBadgeToGoalsButton(int amount) {
    // The text is set on each call, also on a badge that was there before, so calling again with a
    // new amount updates it.
    if (KivoBadge* badge = AttachBadgeToButton(KivoToolbarButtons::Goals, goalsButtonBadge.get()))
        badge->SetContent(GoalsBadgeText(amount));
}
void KivoToolbarElements::AttachBadgeToHelpButton(const std::string& text) {
    if (KivoBadge* badge = AttachBadgeToButton(KivoToolbarButtons::Help, helpButtonBadge.get()))
        badge->SetContent(text);
}

namespace {
// The badge is looked up from the button's transform and not from the field. The field is cleared
// afterwards so that the next attach makes a new badge instead of taking up the removed one.
void RemoveBadge(KivoTMPButton* button, Ref<KivoBadge>& field) {
    if (!button) return;
    KivoBadge::Remove(&button->transform());
    field = nullptr;
}
}  // namespace

void KivoToolbarElements::RemoveBadgeFromSettings() { RemoveBadge(settingsButton.get(), settingsButtonBadge); }
void KivoToolbarElements::RemoveBadgeFromMoreGames() { RemoveBadge(moreGamesButton.get(), moreGamesButtonBadge); }
void KivoToolbarElements::RemoveBadgeFromPlayButton() { RemoveBadge(playButton.get(), playButtonBadge); }
void KivoToolbarElements::RemoveBadgeFromGoalsButton() { RemoveBadge(goalsButton.get(), goalsButtonBadge); }
void KivoToolbarElements::RemoveBadgeFromHelpButton() { RemoveBadge(helpButton.get(), helpButtonBadge); }

// Height of the bar alone, in its parent's units, without the offset below it or the banner space.
// A layout without a container counts as zero.
float KivoToolbarElements::GetBarHeight() const {
    RectTransform* r = toolbarContainerRect.get();
    if (!r) return 0;
    // Asked every frame for the bottom bar's height: a height whose anchors meet is its size delta,
    // without the walk up the canvas that the bar's stretching width takes.
    const float height = r->anchorMin().y == r->anchorMax().y ? r->sizeDelta().y : r->rect().height;
    // The size is measured before scaling: a bar 100 high at a scale of 0.9 takes up 90.
    return height * r->localScale().y;
}

float KivoToolbarElements::GetWidth() const {
    if (!toolbarContainerRect) return 0;
    // Unlike the height, the width is read from the computed rectangle, because the bar stretches
    // with its parent and its size delta is not its width.
    return toolbarContainerRect->rect().width * toolbarContainerRect->localScale().x;
}

// Asks for the space's own switch, so the room stays reserved while the bar itself is hidden and
// GetHeight does not change with the bar's visibility.
bool KivoToolbarElements::BannerAdSpaceActive() const { return _bannerAd && _bannerAd->node().activeSelf(); }

// The banner is one more row in the vertical layout and brings one gap with it: a minimum height
// of 50 and a spacing of 8 give 58. Zero while the space is switched off.
float KivoToolbarElements::GetBannerAdSpaceHeight() const {
    if (!BannerAdSpaceActive() || !bannerAdLayoutElement) return 0;
    const float spacing = toolbarVerticalLayoutGroup ? toolbarVerticalLayoutGroup->spacing() : 0;
    return bannerAdLayoutElement->minHeight() + spacing;
}

// Tells whether a touch belongs to the toolbar rather than to what lies under it. The open tray
// counts too, because it reaches beyond the bar's container; a closed one does not.
bool KivoToolbarElements::BlocksScreenPoint(Vector2 screenPoint, Camera* uiCamera) const {
    if (toolbarContainerRect && toolbarContainerRect->ContainsScreenPoint(screenPoint, uiCamera)) return true;
    if (crossPromoTray && crossPromoTray->IsTrayOpen())
        if (RectTransform* blocking = crossPromoTray->GetBlockingUIRectTransform())
            return blocking->ContainsScreenPoint(screenPoint, uiCamera);
    return false;
}

void KivoToolbarElements::SetToolbarContainerActive(bool active) {
    if (toolbarContainerRect) toolbarContainerRect->node().SetActive(active);
}

void KivoToolbarElements::HandleHandednessChanged(KivoHandedness handedness) {
    // The mirror is relative, so running it again for the same hand would turn the bar back. The
    // constructor starts at Right, which takes the template to be laid out for the right hand.
    if (currentHandedness == handedness) return;
    currentHandedness = handedness;
    LeftRightSwap();
}

// Mirrors the row by exchanging anchors and positions between the first and last buttons, then the
// second and second last, and so on. Pairs are made by child order, not by measured position, so
// the children have to stand in the order they are seen in. Sibling order is left alone, and
// running the swap twice on the same set of buttons restores the row.
void KivoToolbarElements::LeftRightSwap() {
    if (!buttonParent) return;
    std::vector<RectTransform*> active, inactive;
    buttonParent->node().ForEachChild([&](Node& child) {
        if (auto* rect = child.transformAs<RectTransform>()) (child.activeSelf() ? active : inactive).push_back(rect);
    });
    if (active.size() < 5 && moreGamesButton)
        if (auto* more = moreGamesButton->node().transformAs<RectTransform>()) active.insert(active.begin(), more);
    // One button has no partner to change places with.
    if (active.size() < 2) return;
    struct Spot {
        Vector2 min, max, pos;
    };
    auto spotOf = [](const RectTransform& r) { return Spot{r.anchorMin(), r.anchorMax(), r.anchoredPosition()}; };
    auto place = [](RectTransform& r, const Spot& s) {
        r.setAnchors(s.min, s.max);
        r.setAnchoredPosition(s.pos);
    };
    // Compares exactly, so a hidden button is taken along when it shares a shown button's anchors
    // and position to the last digit.
    auto sameSpot = [](const RectTransform& r, const Spot& s) {
        return r.anchorMin() == s.min && r.anchorMax() == s.max && r.anchoredPosition() == s.pos;
    };
    const size_t count = active.size();
    // With five buttons, 0 changes with 4 and 1 with 3, while the middle one, 2, stays where it
    // is.
    for (size_t i = 0; i < count / 2; ++i) {
        RectTransform& a = *active[i];
        RectTransform& b = *active[count - 1 - i];
        // Both spots are read before either button moves; otherwise the second would be given the
        // place it already has.
        const Spot spotA = spotOf(a), spotB = spotOf(b);
        place(a, spotB);
        place(b, spotA);
        // Hidden buttons that sat on one of the two spots follow the mirror.
        for (RectTransform* hidden : inactive) {
            // A hidden button can also have been added to the active list above. It has just been
            // placed as part of this pair, and moving it here would undo that.
            if (hidden == &a || hidden == &b) continue;
            // The two tests exclude each other: a button just moved from one spot to the other
            // would match the second test and be sent back.
            if (sameSpot(*hidden, spotB))
                place(*hidden, spotA);
            else if (sameSpot(*hidden, spotA))
                place(*hidden, spotB);
        }
    }
}

// ---------------------------------------------------------------- controller

void KivoToolbarController::OnCreated() {}

void KivoToolbarController::Init(const KivoLayout* currentLayout, const KivoLayout* supportedLayouts) {
    KivoMultiLayoutUI::Init(currentLayout, supportedLayouts);
    // The house banner gives way as soon as the ad library has a real banner for this space.
    if (Ref<KivoAdManager> ads = KivoAdManager::instance()) {
        // Removing the subscription first keeps it single when Init runs more than once.
        ads->onBannerAdReady.Unsubscribe({this, &KivoToolbarController::HideBannerAd});
        ads->onBannerAdReady.Subscribe({this, &KivoToolbarController::HideBannerAd});
    }
}

void KivoToolbarController::DoUpdate(KivoTimeVals timeVals) {
    KivoMultiLayoutUI::DoUpdate(timeVals);
    // Only the displayed layout is updated, so the trays of the other layouts get no update from
    // here.
    if (auto* shown = currentlyDisplayedElement()) shown->DoUpdate();
}

// Runs after a rotation or resize and puts the bar's pieces back in place. currentOrientation has
// to be set before the rest, because the offset and GetHeight are worked out from it.
void KivoToolbarController::HandleScreenSizeChanged(const KivoLayout& currentLayout) {
    KivoMultiLayoutUI::HandleScreenSizeChanged(currentLayout);
    // Anything that is not exactly Landscape is treated as portrait.
    currentOrientation = currentLayout.orientation == static_cast<int32_t>(LayoutOrientations::Landscape)
                             ? LayoutOrientations::Landscape
                             : LayoutOrientations::Portrait;
    if (auto* shown = currentlyDisplayedElement())
        if (auto* rect = shown->node().transformAs<RectTransform>())
            rect->setAnchoredPosition({rect->anchoredPosition().x, GetOffsetForOrientation(currentOrientation)});
    // The base fits the bar back over its parent, where a hidden bar would stand with its shade in view:
    // it stays below the screen by the height it has now. A slide under way places it itself.
    if (!isShowing && !toggleAnimation)
        if (auto* rect = node().transformAs<RectTransform>())
            rect->setAnchoredPosition({rect->anchoredPosition().x, -GetHeight()});
    // The banner's height depends on the screen, so the reserved room is set anew in the layouts,
    // including those not displayed.
    ForEachLayout([](KivoToolbarElements& e) {
        if (e._bannerAd && e.bannerAdLayoutElement)
            e.bannerAdLayoutElement->setMinHeight(float(KivoBannerAd::GetUIAdjustedHeight()));
    });
}

bool KivoToolbarController::ShouldShowBannerAd() {
    auto ui = KivoUIManager::instance();
    return ui && ui->ToolbarPlayfieldBannerAdEnabled();
}

// With no layout displayed the answer falls back to Centered.
BannerAdPosition KivoToolbarController::GetBannerAdPosition() {
    auto* shown = currentlyDisplayedElement();
    return shown ? shown->_bannerAdPosition : BannerAdPosition::Centered;
}

// Fills the banner space of each layout that has one, so that a change of layout finds it already
// in place. Nothing happens while the playfield banner is turned off or there is no UI manager.
void KivoToolbarController::ShowBannerAd(const Shared<KivoInternalBannerAdDefinition>& banner) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    ForEachLayout([&ui, &banner](KivoToolbarElements& e) {
        // Checked before the space is switched on: an active space adds to GetHeight and would
        // leave an empty strip.
        if (!e._bannerAd || !ui || !ui->ToolbarPlayfieldBannerAdEnabled()) return;
        e._bannerAd->node().SetActive(true);
        e._bannerAd->Show(banner);
    });
}

void KivoToolbarController::HideBannerAd() {
    ForEachLayout([](KivoToolbarElements& e) {
        if (e._bannerAd) e._bannerAd->Hide();
    });
}

// Reserves or frees the room without choosing a banner. Since GetHeight counts this space, the
// toolbar's height changes with it.
void KivoToolbarController::ToggleBannerAdSpace(bool active) {
    ForEachLayout([active](KivoToolbarElements& e) {
        if (e._bannerAd && e._bannerAd->node().activeSelf() != active) e._bannerAd->node().SetActive(active);
    });
}

bool KivoToolbarController::IsBannerAdSceneObjectActive() const {
    // A banner space that is switched on but sits in a hidden bar or layout shows nothing.
    for (const Ref<KivoToolbarElements>& e : instancedLayouts)
        if (e && e->_bannerAd && e->_bannerAd->node().activeInHierarchy()) return true;
    return false;
}

// False while a slide is under way. ToggleToolbar does not ask this itself, so a caller that must
// not interrupt a slide asks first.
bool KivoToolbarController::CanToggleToolbar() { return !toggleAnimation; }
bool KivoToolbarController::IsToolbarShowing() { return isShowing; }

// Reverses the toolbar's state and slides it there. Called during a slide, it turns round from the
// current place. isShowing changes at once, so it tells where the bar is going and not where it
// is. The completion runs when the slide is done, unless another toggle drops the slide first.
void KivoToolbarController::ToggleToolbar(Callback completion, bool toggleStatContainer) {
    // A running slide is dropped where it stands; its completion never runs.
    if (toggleAnimation) {
        // Moved out of the field first, so the controller no longer counts the slide as running
        // while it is being removed.
        Shared<KivoTweenerBase> running = std::move(toggleAnimation);
        running->Remove(false, false);
    }
    // The events hub's button comes first; the weekly event's is tried when the hub is not
    // available or has no button. Either one is made visible whether the bar is about to show or
    // to hide.
    if (KivoEventsPlayfieldButtonController* button = KivoEventsHubManager::IsFeatureAvailable()
                                                          ? KivoEventsHubManager::instance()->eventsPlayfieldButton()
                                                          : nullptr)
        button->SetButtonVisible(true);
    else if (Ref<KivoUIManager> ui = KivoUIManager::instance();
             ui && ui->weeklyEventsPlayfieldButton && KivoWeeklyEventsManager::instance())
        ui->weeklyEventsPlayfieldButton->SetButtonVisible(true);
    auto* rect = node().transformAs<RectTransform>();
    // Nothing can slide without a rectangle. isShowing stays as it was, and the completion does
    // not run.
    if (!rect) return;
    const float targetX = rect->anchoredPosition().x;
    // Hiding the toolbar shows the header's stats, showing it hides them.
    if (toggleStatContainer)
        if (auto ui = KivoUIManager::instance(); ui && ui->inGameHeader)
            ui->inGameHeader->SetStatsContainerVisiblity(isShowing, true);
    // Has to come after the header call, which reads the old value: a bar that was showing is
    // about to hide, so the stats get true.
    isShowing = !isShowing;
    // Shown means y = 0, hidden means lowered by the full height. With a bar of 120, an offset of
    // 20 and a banner space of 58, the bar goes down to -198.
    const float targetY = isShowing ? 0.0f : -GetHeight();
    // The containers are switched on before the slide in, so it can be seen, and switched off in
    // the completion of a slide out, once they are off the screen.
    if (isShowing) ForEachElement([](KivoToolbarElements& e) { e.SetToolbarContainerActive(true); });
    auto onDone =
        Delegate<void()>{this, [this, completion] {
                             if (!isShowing)
                                 ForEachElement([](KivoToolbarElements& e) { e.SetToolbarContainerActive(false); });
                             // Cleared before the caller's completion, which may then see
                             // CanToggleToolbar as true or start the next toggle without its slide
                             // being wiped out here.
                             toggleAnimation = nullptr;
                             if (completion) completion();
                         }};
    // Starts from the present position, not from an end, so a slide that replaces a dropped one
    // does not jump. The duration is the same however short the way left is.
    auto tween = KivoAnchoredPositionTweener::GetPooledTween(
        rect->anchoredPosition(), {targetX, targetY}, Ref<RectTransform>(rect), TOGGLE_ANIMATION_DURATION,
        TOGGLE_ANIMATION_DELAY, KivoTweenerBase::TweenEasing::IOSEaseInOut, onDone, KivoTweenerBase::PlayStyle::Once);
    // Stored before Start: if the slide were to finish inside Start, storing it afterwards would
    // put back a slide that is over and keep CanToggleToolbar at false.
    toggleAnimation = tween;
    tween->Start();
    // The fade runs beside the slide with the same duration, delay and easing. It carries no
    // completion, since the slide's takes care of the state.
    if (fadeInAndOut) {
        if (auto* group = node().GetComponent<CanvasGroup>()) {
            // An earlier fade is removed first, so that two tweens do not write the same alpha.
            // The new one goes on from the alpha reached.
            if (fadeAnimation_) fadeAnimation_->Remove(false, false);
            fadeAnimation_ = KivoCanvasGroupAlphaTweener::GetPooledTween(
                group->alpha(), isShowing ? 1.0f : 0.0f, Ref<CanvasGroup>(group), TOGGLE_ANIMATION_DURATION,
                TOGGLE_ANIMATION_DELAY, KivoTweenerBase::TweenEasing::IOSEaseInOut, nullptr,
                KivoTweenerBase::PlayStyle::Once);
            fadeAnimation_->Start();
        }
    }
}

// Cuts a running slide short and tells whether there was one. The argument decides whether the bar
// is put at the slide's end.
bool KivoToolbarController::EndCurrentToggleAnimationTween(bool endAtEndValue) {
    if (!toggleAnimation) return false;
    // The slide's completion clears toggleAnimation; this second reference keeps the tween alive
    // until EndTween has returned.
    Shared<KivoTweenerBase> running = toggleAnimation;
    running->EndTween(endAtEndValue, true);
    return true;
}

// Makes the bar invisible and deaf to touches through its canvas group, without changing isShowing
// or moving it.
void KivoToolbarController::DisableToolbar() {
    // Turned off so that a later ToggleToolbar does not start a fade that would bring the alpha
    // back to 1.
    fadeInAndOut = false;
    if (auto* group = node().GetComponent<CanvasGroup>()) {
        group->setAlpha(0);
        group->setBlocksRaycasts(false);
        group->setInteractable(false);
    }
}

float KivoToolbarController::GetWidth() {
    auto* shown = currentlyDisplayedElement();
    return shown ? shown->GetWidth() : 0;
}

// Room the toolbar takes from the bottom of the screen: the bar, the offset under it and the
// banner space. This is also how far the bar is lowered when hidden. It does not depend on whether
// the bar is showing.
float KivoToolbarController::GetHeight() {
    auto* shown = currentlyDisplayedElement();
    if (!shown) return 0;
    return shown->GetBarHeight() + GetOffsetForOrientation(currentOrientation) + shown->GetBannerAdSpaceHeight();
}

// The same sum as GetHeight for a layout that need not be the displayed one, with the orientation
// taken from the argument. Zero when no layout matches.
float KivoToolbarController::GetHeightForLayout(const KivoLayout& layout) {
    KivoToolbarElements* element = GetMatchingLayout(layout);
    if (!element) return 0;
    const auto orientation = layout.orientation == static_cast<int32_t>(LayoutOrientations::Landscape)
                                 ? LayoutOrientations::Landscape
                                 : LayoutOrientations::Portrait;
    return element->GetBarHeight() + GetOffsetForOrientation(orientation) + element->GetBannerAdSpaceHeight();
}

// Gives the gap under the bar: the figure set for the device and orientation, or the safe area
// with its buffer where that is larger. With an offset of 10, a safe area of 34 and a buffer of 4
// the result is 38; with no safe area it is 10.
float KivoToolbarController::GetOffsetForOrientation(LayoutOrientations orientation) {
    const bool landscape = orientation == LayoutOrientations::Landscape;
    const float offset = IsTablet() ? (landscape ? tabletLandscapeOffset : tabletPortraitOffset)
                                    : (landscape ? landscapeOffset : portraitOffset);
    return std::max(offset, KivoUIManagerBase::safeAreaBottomOffset() + androidSafeAreaBufferOffset);
}

float KivoToolbarController::GetBannerAdSpaceHeight() {
    auto* shown = currentlyDisplayedElement();
    return shown ? shown->GetBannerAdSpaceHeight() : 0;
}

bool KivoToolbarController::BlocksScreenPoint(Vector2 screenPoint, Camera* uiCamera) {
    auto* shown = currentlyDisplayedElement();
    return shown && shown->BlocksScreenPoint(screenPoint, uiCamera);
}

// Does nothing: the height is worked out from the displayed layout, as GetHeight shows.
void KivoToolbarController::SetHeight(float) {}

// Each element compares with its own stored hand, so one that already has it is not mirrored a
// second time.
void KivoToolbarController::HandleHandednessChanged(KivoHandedness handedness) {
    ForEachElement([handedness](KivoToolbarElements& e) { e.HandleHandednessChanged(handedness); });
}

// ---- buttons

void KivoToolbarController::SetToolbarButtonCallback(KivoToolbarButtons button, Callback callback) {
    // The callback is passed on as a copy. Moving it would leave the layouts after the first with
    // an empty one.
    ForEachElement([&](KivoToolbarElements& e) { e.SetToolbarButtonCallback(button, callback); });
}
void KivoToolbarController::SetToolbarButtonDisabledCallback(KivoToolbarButtons button, Callback callback) {
    ForEachElement([&](KivoToolbarElements& e) { e.SetToolbarButtonDisabledCallback(button, callback); });
}
void KivoToolbarController::SetPressReleaseToolbarButtonCallbacks(KivoToolbarButtons button, Callback press,
                                                                  Callback release) {
    // Both callbacks are copied for each layout, for the same reason as in
    // SetToolbarButtonCallback.
    ForEachElement([&](KivoToolbarElements& e) { e.SetPressReleaseToolbarButtonCallbacks(button, press, release); });
}
void KivoToolbarController::SetInteractionWithToolbarButton(KivoToolbarButtons button, bool interactable) {
    ForEachElement([&](KivoToolbarElements& e) { e.SetInteractionWithToolbarButton(button, interactable); });
}
void KivoToolbarController::SetInteractionWithAllToolbarButtons(bool interactable) {
    ForEachElement([&](KivoToolbarElements& e) { e.SetInteractionWithAllToolbarButtons(interactable); });
}
void KivoToolbarController::ShowToolbarButton(KivoToolbarButtons button, bool show) {
    ForEachElement([&](KivoToolbarElements& e) { e.ShowToolbarButton(button, show); });
}
void KivoToolbarController::MoveToolbarButtonToSpot(KivoToolbarButtons button, KivoToolbarButtons destination,
                                                    bool changeParent) {
    ForEachElement([&](KivoToolbarElements& e) { e.MoveToolbarButtonToSpot(button, destination, changeParent); });
}
void KivoToolbarController::SetPlayButtonSprite(const Shared<Sprite>& sprite) {
    ForEachElement([&](KivoToolbarElements& e) { e.SetPlayButtonSprite(sprite); });
}
void KivoToolbarController::SetUndoButtonSprite(const Shared<Sprite>& sprite) {
    ForEachElement([&](KivoToolbarElements& e) { e.SetUndoButtonSprite(sprite); });
}
// Returns the sprite the first existing layout has at the moment. A caller that wants the
// template's picture back later has to fetch it before calling SetUndoButtonSprite.
Shared<Sprite> KivoToolbarController::GetDefaultUndoButtonSprite() {
    for (const Ref<KivoToolbarElements>& e : instancedLayouts)
        if (e) return e->GetUndoButtonSprite();
    return {};
}
void KivoToolbarController::SetUndoButtonLabel(const LocString& label) {
    ForEachElement([&](KivoToolbarElements& e) { e.SetUndoButtonLabel(label); });
}
void KivoToolbarController::PlayGoalsButtonWiggleAnimation() {
    ForEachElement([](KivoToolbarElements& e) { e.PlayGoalsButtonWiggleAnimation(); });
}
// The button belongs to the displayed layout alone. A change made directly on it does not reach
// the other layouts, and after a change of layout it is no longer the one in view; the forwarding
// methods avoid both.
KivoTMPButton* KivoToolbarController::GetToolbarButton(KivoToolbarButtons button) {
    auto* shown = currentlyDisplayedElement();
    return shown ? shown->GetToolbarButton(button) : nullptr;
}
// False as well when no layout is displayed.
bool KivoToolbarController::GetToolbarButtonIsInteractable(KivoToolbarButtons button) {
    auto* shown = currentlyDisplayedElement();
    return shown && shown->GetToolbarButtonIsInteractable(button);
}

// ---- flashing

void KivoToolbarController::StartPlayButtonGlow() {
    ForEachElement([](KivoToolbarElements& e) { e.StartPlayButtonGlow(); });
}
void KivoToolbarController::StopPlayButtonGlow() {
    ForEachElement([](KivoToolbarElements& e) { e.StopPlayButtonGlow(); });
}
void KivoToolbarController::SetPlayButtonGlowVisualParameters(const Color& startColor, const Color& fullColor,
                                                              KivoImageFlasher::ColorModificationType type) {
    ForEachElement([&](KivoToolbarElements& e) { e.SetPlayButtonGlowVisualParameters(startColor, fullColor, type); });
}
void KivoToolbarController::StartHintButtonGlow() {
    ForEachElement([](KivoToolbarElements& e) { e.StartHintButtonGlow(); });
}
void KivoToolbarController::StopHintButtonGlow() {
    ForEachElement([](KivoToolbarElements& e) { e.StopHintButtonGlow(); });
}
void KivoToolbarController::StartInfoButtonGlow() {
    ForEachElement([](KivoToolbarElements& e) { e.StartInfoButtonGlow(); });
}
void KivoToolbarController::StopInfoButtonGlow() {
    ForEachElement([](KivoToolbarElements& e) { e.StopInfoButtonGlow(); });
}

// ---- badges

void KivoToolbarController::AttachBadgeToSettings() {
    ForEachElement([](KivoToolbarElements& e) { e.AttachBadgeToSettings(); });
}
void KivoToolbarController::RemoveBadgeFromSettings() {
    ForEachElement([](KivoToolbarElements& e) { e.RemoveBadgeFromSettings(); });
}
void KivoToolbarController::AttachBadgeToMoreGames() {
    ForEachElement([](KivoToolbarElements& e) { e.AttachBadgeToMoreGames(); });
}
void KivoToolbarController::RemoveBadgeFromMoreGames() {
    ForEachElement([](KivoToolbarElements& e) { e.RemoveBadgeFromMoreGames(); });
}
void KivoToolbarController::AttachBadgeToPlayButton() {
    ForEachElement([](KivoToolbarElements& e) { e.AttachBadgeToPlayButton(); });
}
void KivoToolbarController::RemoveBadgeFromPlayButton() {
    ForEachElement([](KivoToolbarElements& e) { e.RemoveBadgeFromPlayButton(); });
}
void KivoToolbarController::AttachBadgeToGoalsButton(int amount) {
    ForEachElement([amount](KivoToolbarElements& e) { e.AttachBadgeToGoalsButton(amount); });
}
void KivoToolbarController::RemoveBadgeFromGoalsButton() {
    ForEachElement([](KivoToolbarElements& e) { e.RemoveBadgeFromGoalsButton(); });
}
void KivoToolbarController::AttachBadgeToHelpButton(const std::string& text) {
    ForEachElement([&](KivoToolbarElements& e) { e.AttachBadgeToHelpButton(text); });
}
void KivoToolbarController::RemoveBadgeFromHelpButton() {
    ForEachElement([](KivoToolbarElements& e) { e.RemoveBadgeFromHelpButton(); });
}
// Serves as the handler of CrossPromoAdReady, which accounts for the unused tag. The badge goes on
// where a tray exists and is ready, and only if the manager asks for one.
void KivoToolbarController::BadgeMoreGamesButtonIfNeeded(std::string tag) {
    (void)tag;
    Ref<KivoCrossPromoManager> manager = KivoCrossPromoManager::instance();
    if (!manager || !manager->ShouldBadgeCrossPromoTray()) return;
    ForEachElement([](KivoToolbarElements& e) {
        if (e.crossPromoTray && e.crossPromoTray->IsCrossPromoTrayReady()) e.AttachBadgeToMoreGames();
    });
}

// ---- cross-promotion tray

void KivoToolbarController::SetupCrossPromoTray(bool scrolling) {
    ForEachElement([this, scrolling](KivoToolbarElements& e) {
        if (e.crossPromoTray) return;
        const Shared<Template>& prefab = scrolling ? e.crossPromoTrayScrollingPrefab : e.crossPromoTrayPrefab;
        // A layout without a template for the chosen kind stays without a tray, which the other
        // tray methods pass over.
        if (!prefab) return;
        Node* made = Instantiate(prefab, &e.node());
        auto* tray = made ? made->GetComponent<KivoCrossPromoTray>() : nullptr;
        if (!tray) {
            // An instance without the tray component is of no use, and would otherwise stay in the
            // scene as a child of the toolbar.
            if (made) Destroy(made);
            return;
        }
        made->SetAsFirstSibling();
        e.crossPromoTray = Ref<KivoCrossPromoTray>(tray);
        // The tray gets the controller's closing method rather than its own, so that closing from
        // within one tray closes the trays of the other layouts too.
        tray->Init({this, &KivoToolbarController::ForceAllCrossPromoTraysClosed});
    });
    if (Ref<KivoCrossPromoManager> manager = KivoCrossPromoManager::instance()) {
        // Unsubscribing first keeps a repeated set-up from badging the button several times for
        // one promotion.
        manager->CrossPromoAdReady.Unsubscribe({this, &KivoToolbarController::BadgeMoreGamesButtonIfNeeded});
        manager->CrossPromoAdReady.Subscribe({this, &KivoToolbarController::BadgeMoreGamesButtonIfNeeded});
    }
}

// Opens or closes the trays of the layouts together. The displayed layout's tray decides the sound
// and what listeners are told, while each tray turns round from its own state. The opening
// position is worked out before the trays start to move.
void KivoToolbarController::ToggleCrossPromoTray() {
    // Without a tray the displayed one counts as closed.
    Elements* shown = currentlyDisplayedElement();
    const bool wasOpen = shown && shown->crossPromoTray && shown->crossPromoTray->IsTrayOpen();
    if (auto hooks = KivoCoreAudioHooks::instance())
        if (auto audio = KivoAudioManager::instance())
            audio->PlayAudioHook(wasOpen ? &hooks->windowOutSound : &hooks->windowInSound);
    // The manager hands out its next promotion order once per opening, not once per layout.
    bool anyOpening = false;
    ForEachElement([&anyOpening](KivoToolbarElements& e) {
        if (e.crossPromoTray && !e.crossPromoTray->IsTrayOpen()) anyOpening = true;
    });
    if (anyOpening) {
        // Worked out anew for each opening, because the height of the bar, its banner space and
        // the feature buttons may have changed since the last one.
        UpdateCrossPromoTrayOpenedPosition();
        if (Ref<KivoCrossPromoManager> manager = KivoCrossPromoManager::instance()) manager->OnTrayWillOpen(false);
    }
    ForEachElement([](KivoToolbarElements& e) {
        if (e.crossPromoTray) e.crossPromoTray->ToggleCrossPromoTray(TOGGLE_ANIMATION_DURATION);
    });
    // Listeners receive the state before the toggle: true means that the tray was open and is now
    // closing. ForceAllCrossPromoTraysClosed sends true for the same reason.
    onCrossPromoTrayToggled.Trigger(wasOpen);
}

void KivoToolbarController::ForceAllCrossPromoTraysClosed() {
    // Asked before the trays are told to close, since afterwards the answer would no longer tell
    // whether there was anything to close.
    const bool anyOpen = IsCrossPromoTrayOpen();
    ForEachElement([](KivoToolbarElements& e) {
        if (e.crossPromoTray) e.crossPromoTray->ForceCrossPromoTrayClosed();
    });
    // The trays are told to close in any case, but the sound and the event are kept for a tray
    // that was open, so a repeated call stays silent.
    if (!anyOpen) return;
    if (auto hooks = KivoCoreAudioHooks::instance())
        if (auto audio = KivoAudioManager::instance()) audio->PlayAudioHook(&hooks->windowOutSound);
    onCrossPromoTrayToggled.Trigger(true);
}

namespace {
// A rectangle's left and right edges in screen pixels; none while it is not shown, unless it is asked for
// hidden too (a closed tray's, measured before it opens).
std::optional<std::pair<float, float>> ScreenSpan(const RectTransform* rect, bool hiddenToo = false) {
    // A null rectangle or one outside a canvas has no span, so callers may pass a missing button.
    Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas || (!hiddenToo && !rect->node().activeInHierarchy())) return std::nullopt;
    canvas = canvas->rootCanvas();
    const Camera* camera = nullptr;
    // On an overlay canvas the world corners are already in pixels and need no camera. Other
    // canvases use their own camera or else the main one.
    if (canvas->renderMode() != CanvasRenderMode::ScreenSpaceOverlay)
        camera = canvas->worldCamera ? canvas->worldCamera.get() : Camera::main();
    // Starts with the edges turned inside out, so the first corner sets both. Taking the minimum
    // and maximum over the corners also holds for a mirrored or rotated rectangle.
    float left = FLT_MAX, right = -FLT_MAX;
    for (const Vector3& c : rect->GetWorldCorners()) {
        const float x = camera ? camera->WorldToScreenPoint(c).x : c.x;
        left = std::min(left, x), right = std::max(right, x);
    }
    return std::pair{left, right};
}

// Whether a feature button standing on the toolbar (the timed-event bar's, the events hub's or the weekly
// event's) lies across the screen's columns `span`.
bool BarButtonAcross(KivoUIManager& ui, std::pair<float, float> span) {
    // May take in null or hidden buttons; ScreenSpan gives no span for them, and the test at the
    // end skips them.
    std::vector<const RectTransform*> buttons;
    if (KivoTimedEventToolbarController* timed = ui.timedEventToolbar.get(); timed && timed->node().activeInHierarchy())
        if (KivoTimedEventToolbarElements* shown = timed->currentlyDisplayedElement();
            shown && shown->timedEventPlayfieldButton)
            buttons.push_back(shown->timedEventPlayfieldButton->node().transformAs<RectTransform>());
    if (Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance())
        if (KivoEventsPlayfieldButtonController* button = hub->eventsPlayfieldButton())
            if (KivoEventsPlayfieldButtonElements* shown = button->currentlyDisplayedElement())
                buttons.push_back(shown->buttonRoot.get());
    if (KivoWeeklyEventsPlayfieldButtonController* weekly = ui.weeklyEventsPlayfieldButton.get())
        if (KivoWeeklyEventsPlayfieldButtonElements* shown = weekly->currentlyDisplayedElement())
            buttons.push_back(shown->buttonRoot.get());
    return std::any_of(buttons.begin(), buttons.end(), [&](const RectTransform* b) {
        const auto at = ScreenSpan(b);
        // The spans have to overlap, not just touch: a button from 100 to 180 is not across a tray
        // from 180 to 900, but one from 100 to 181 is.
        return at && at->first < span.second && span.first < at->second;
    });
}
}  // namespace

// Sets how high the trays stand when open: above the bar and its banner space, raised further
// where feature buttons make the bottom bar taller than the toolbar.
void KivoToolbarController::UpdateCrossPromoTrayOpenedPosition() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Heights are taken from the UI manager's toolbar where there is one, and from this controller
    // otherwise.
    KivoToolbarController* bar = ui && ui->toolBar ? ui->toolBar.get() : this;
    const KivoLayout& layout = KivoUIManagerBase::currentLayout();
    const auto orientation = layout.orientation == static_cast<int32_t>(LayoutOrientations::Landscape)
                                 ? LayoutOrientations::Landscape
                                 : LayoutOrientations::Portrait;
    // The offset is taken off again, which leaves the bar and the banner space. For a height of
    // 198 with an offset of 20 the base is 178.
    const float base = bar->GetHeightForLayout(layout) - bar->GetOffsetForOrientation(orientation);
    // A feature button standing on the toolbar would cover the open tray's first and last games.
    const float raise = ui && ui->toolBar ? std::max(0.0f, ui->GetBottomBarHeight() - ui->toolBar->GetHeight()) : 0;
    // A tablet's tray, as wide as its toolbar and wider than the room between the side seats, would lie over
    // their plates raised: where the buttons stand beside it rather than under it, it keeps to the toolbar.
    const bool tablet = ui && ui->isTablet();
    ForEachElement([&](KivoToolbarElements& e) {
        if (!e.crossPromoTray) return;
        float lift = raise;
        // The manager is not null here, since tablet is true only with one. The tray is measured
        // although it is still closed; if it has no span to measure, the lift stays.
        if (lift > 0 && tablet)
            if (const auto span = ScreenSpan(e.crossPromoTray->trayContentRect.get(), true);
                span && !BarButtonAcross(*ui, *span))
                lift = 0;
        // With a base of 178, a lift of 30 and a buffer of 10, the tray opens at 218.
        e.crossPromoTray->SetTrayOpenPosition({0, base + lift + e.trayBufferAboveToolbar});
    });
}

// True if the tray of one layout or another is open, not just that of the displayed layout.
bool KivoToolbarController::IsCrossPromoTrayOpen() {
    bool open = false;
    ForEachElement([&open](KivoToolbarElements& e) {
        if (e.crossPromoTray && e.crossPromoTray->IsTrayOpen()) open = true;
    });
    return open;
}

bool KivoToolbarController::IsCrossPromoTrayReady() {
    bool ready = false;
    ForEachElement([&ready](KivoToolbarElements& e) {
        if (e.crossPromoTray && e.crossPromoTray->IsCrossPromoTrayReady()) ready = true;
    });
    return ready;
}

// Finds the largest icon size among the trays for a device by reading the templates, so it works
// before a toolbar or tray has been created. Templates that are empty, lack the needed component
// or belong to another device are skipped.
Vector2 KivoToolbarController::GetCrossPromoTrayImageSize(LayoutDevices device) {
    Vector2 largest;
    for (const Shared<Template>& prefab : layoutPrefabs) {
        if (!prefab || prefab->empty()) continue;
        const auto* element = prefab->root().GetComponent<KivoToolbarElements>();
        if (!element || !element->layoutType().IsDeviceMatch(static_cast<int32_t>(device))) continue;
        // The scrolling tray is preferred where a layout has both, whichever kind
        // SetupCrossPromoTray was asked for.
        const Shared<Template>& trayPrefab = element->crossPromoTrayScrollingPrefab
                                                 ? element->crossPromoTrayScrollingPrefab
                                                 : element->crossPromoTrayPrefab;
        if (!trayPrefab || trayPrefab->empty()) continue;
        const auto* tray = trayPrefab->root().GetComponent<KivoCrossPromoTray>();
        if (!tray) continue;
        const Vector2 size = tray->GetTrayImageIconSize();
        // Width and height are compared separately, so the result may match no single tray: 100 by
        // 80 and 90 by 120 give 100 by 120.
        largest = {std::max(largest.x, size.x), std::max(largest.y, size.y)};
    }
    return largest;
}
