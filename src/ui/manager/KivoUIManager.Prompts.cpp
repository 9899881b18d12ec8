// Message-box prompts, links and the welcome back, the loading-screen background, customisation and
// the daily-streak, collection and event reward popups.
#include <filesystem>
#include <memory>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/end/KivoWinningSequenceQueue.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "celebrations/cards/KivoWinningAnimations.h"
#include "celebrations/collection/KivoAnimationCollectionPopupController.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/time/KivoDateTime.h"
#include "core/timers/KivoTimerManager.h"
#include "daily/streak/KivoDailyStreakManager.h"
#include "daily/streak/ui/KivoDailyStreakEndGameController.h"
#include "daily/streak/ui/KivoDailyStreakHubController.h"
#include "daily/streak/ui/KivoDailyStreakPromptController.h"
#include "engine/base/StringUtil.h"
#include "engine/base/Url.h"
#include "engine/host/Application.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "events/garden/screen/KivoRoyalGardenWateringCansEarnedController.h"
#include "events/holiday/KivoHolidayEventDealObjective.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "events/jigsaw/ui/KivoJigsawExtraPiecesPromptController.h"
#include "events/jigsaw/ui/KivoJigsawPieceEarnedController.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "liveops/sponsoredads/KivoSponsoredAdManager.h"
#include "ui/customise/KivoCustomImagePreview.h"
#include "ui/customise/KivoCustomImageRepositioner.h"
#include "ui/customise/KivoCustomizePicker.h"
#include "ui/customise/KivoCustomizePreview.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"

#include "ui/menus/KivoHeaderController.h"
#include "ui/menus/KivoListViewController.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "ui/views/KivoLoadingIndicator.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/views/paged/KivoFTUEHelp.h"
#include "util/audio/KivoAudioHook.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/events/objectives/KivoDealObjective.h"
#include "weekly/puzzles/KivoPuzzleGallery.h"

namespace {
using BoxColor = KivoMessageBoxController::ButtonColor;
constexpr int kFlurry = static_cast<int>(AnalyticsServices::Flurry);

// The previewer's modes that the facade opens itself.
constexpr int32_t CARD_FACE_PREVIEW = 2;
// Both dark-mode entry points open the previewer with this number, and ShowCustomizePreviewer
// turns it into a PreviewType with a plain cast. Nothing checks the value on the way, so this
// constant and CARD_FACE_PREVIEW have to change together with that enum.
constexpr int32_t DARK_MODE_THEME_PREVIEW = 6;

std::string Text(std::string_view key) { return KivoLocalization::Get(LocKey::KivoKey(key)); }

// Without a game manager this gives an empty string, so a prompt that uses it still opens, just
// without the app's name in it.
std::string AppTitle() {
    auto gm = KivoGameManagerBase::instance();
    return gm ? gm->GetAppTitle() : std::string{};
}
}  // namespace

// ---- network prompts

void KivoUIManager::ShowRepeatableNetworkNotAvailableMessageBox(std::function<bool()> hasInternet,
                                                                Action onSuccessfulDismiss) {
    KivoMessageBoxController* box = CreateMessageBox();
    if (!box) return;
    Ref<KivoMessageBoxController> boxRef(box);
    // Button 1 is told not to close the box itself: OnRetryPressed pops it and hangs the next step
    // on that pop. If the click closed the box as well, two paths would be taking the same box
    // down.
    box->SetTitle(Text("REPEATABLE_NO_NET_HEADER"))
        .SetMainText(Text("REPEATABLE_NO_NET_BODY"))
        .SetImage("Message Box Images/Img_Popup_Icon_MessageBox_Wifi_")
        .SetButton1(
            Text("RETRY"),
            [this, life = lifeToken(), boxRef, hasInternet, onSuccessfulDismiss] {
                // The life token is copied into the handler, so it can be read even after the
                // manager has been destroyed. It must be tested before anything that goes through
                // this.
                if (life->alive && boxRef) OnRetryPressed(boxRef.get(), hasInternet, onSuccessfulDismiss);
            },
            BoxColor::Grey)
        .SetDismissOnButton1Click(false);
    box->SetButton2Active(false);
    ShowMessageBox(box, "InternetRequiredPrompt");
}

// Unlike the repeatable variant, this prompt asks nothing about the connection: OK closes it and
// runs onDismiss whether or not the device is back online.
void KivoUIManager::ShowNetworkNotAvailableMessageBox(Action onDismiss) {
    KivoMessageBoxController* box = CreateMessageBox();
    if (!box) return;
    box->SetTitle(Text("NO_NET_HEADER"))
        .SetMainText(Text("NO_NET_BODY"))
        .SetImage("Message Box Images/Img_Popup_Icon_MessageBox_Wifi_")
        .SetButton1(
            Text("OK"), [onDismiss] { DelegateExtensions::InvokeNullCheck(onDismiss); }, BoxColor::Blue);
    box->SetButton2Active(false);
    ShowMessageBox(box, "InternetRequiredPrompt");
}

// One round of the retry loop. Offline, a tap pops the box and a new one goes up with the same two
// callbacks, so the user can go round as often as needed; online, the box is popped and onSuccess
// runs. A missing hasInternet counts as offline.
void KivoUIManager::OnRetryPressed(KivoMessageBoxController* box, std::function<bool()> hasInternet, Action onSuccess) {
    // Asked before the box leaves, so the answer matches what the user saw when tapping.
    const bool online = hasInternet && hasInternet();
    // The follow-up sits in the pop's callback rather than after the call, so the next box or the
    // caller's own screen does not compete with the one that is leaving. The answer is carried in
    // as a value and is not asked for again there.
    PopView(box, true, [this, life = lifeToken(), online, hasInternet, onSuccess] {
        if (!life->alive) return;
        if (online)
            DelegateExtensions::InvokeNullCheck(onSuccess);
        else
            ShowRepeatableNetworkNotAvailableMessageBox(hasInternet, onSuccess);
    });
}

// The box has no title and borrows the GDPR error text, so an edit to that string also changes
// what is shown here.
void KivoUIManager::ShowGenericNetworkErrorMessageBox(Action onDismiss) {
    KivoMessageBoxController* box = CreateMessageBox();
    if (!box) return;
    box->SetMainText(Text("GDPR_ERROR_BODY"))
        .SetButton1(
            Text("OK"), [onDismiss] { DelegateExtensions::InvokeNullCheck(onDismiss); }, BoxColor::Blue)
        .SetImage("Message Box Images/Img_Popup_Icon_MessageBox_Wifi_");
    box->SetButton2Active(false);
    ShowMessageBox(box);
}

// ---- notices

void KivoUIManager::ShowCustomizationOptionsReset(int32_t resetType) {
    // The reset type is passed on untouched as the picker's customisation type, so Customize opens
    // the picker on the kind of item the caller named. Maybe Later has no action of its own.
    KivoMessageBoxController* box = CreateMessageBox();
    if (!box) return;
    box->SetTitle(Text("CUSTOMIZATION_LOAD_FAIL_TITLE"))
        .SetMainText(Text("CUSTOMIZATION_LOAD_FAIL_DESCRIPTION"))
        .SetButton1(Text("MAYBE_LATER"), {}, BoxColor::Grey)
        .SetButton2(
            Text("CUSTOMIZE"),
            [this, life = lifeToken(), resetType] {
                // The basic-customisation page of the picker.
                if (life->alive) ShowThemesPickerMenu(0, resetType, {}, {}, {});
            },
            BoxColor::Blue)
        .SetImage("Message Box Images/Img_Popup_Icon_MessageBox_Cry_");
    ShowMessageBox(box);
}

void KivoUIManager::ShowOrientationLockSettingRemovedPopup() {
    KivoMessageBoxController* box = CreateMessageBox();
    if (!box) return;
    box->SetTitle(Text("ORIENTATION_SETTING_REMOVED_POPUP_HEADER"))
        .SetMainText(Text("ORIENTATION_SETTING_REMOVED_POPUP_BODY"))
        .SetButton1(Text("OK"), {}, BoxColor::Blue)
        .SetImage("Message Box Images/Img_Popup_Icon_MessageBox_Orientation_Setting");
    box->SetButton2Active(false);
    box->ChangeImageSize(true, 1.2f, 0.6f);
    ShowMessageBox(box);
}

void KivoUIManager::OnImagePickerPermissionsFailed() {
    KivoMessageBoxController* box = CreateMessageBox();
    if (!box) return;
    // Fetched once because it serves twice, as the heading and as the argument filled into the
    // localised body.
    const std::string title = AppTitle();
    box->SetTitle(title)
        .SetMainText(KivoLocalization::Get(LocKey::KivoKey("IMAGE_PICKER_PERMISSION_DESCRIPTION"), title))
        .SetButton1(Text("MAYBE_LATER"), {}, BoxColor::Blue)
        .SetButton2(
            Text("OPEN"), [] { KivoUtil::OpenAppSettingsPage(); }, BoxColor::Blue)
        .SetImage("Message Box Images/Img_Popup_Icon_MessageBox_Warning_");
    PushView(box);
}

void KivoUIManager::ShowDisableDontKeepActivitiesPrompt(Action onDismissed) {
    KivoMessageBoxController* box = CreateMessageBox();
    if (!box) return;
    const std::string title = AppTitle();
    // The callback is tied to the box's dismissal and not to a button, so neither button handler
    // has to call it: after Maybe Later and after Open the caller goes on in the same way.
    box->SetTitle(title)
        .SetMainText(KivoLocalization::Get(LocKey::KivoKey("TURN_OFF_DONT_KEEP_ACTIVITIES"), title))
        .SetButton1(Text("MAYBE_LATER"), {}, BoxColor::Blue)
        .SetButton2(
            Text("OPEN"), [] { KivoUtil::OpenAndroidDeveloperOptionsScreen(); }, BoxColor::Blue)
        .SetImage("Message Box Images/Img_Popup_Icon_MessageBox_Warning_")
        .SetOnDismissedAction([onDismissed] { DelegateExtensions::InvokeNullCheck(onDismissed); });
    PushView(box);
}

// ---- links

LinkStatus KivoUIManager::CanDeepLinkToView() {
    // The order of the checks decides between Wait and Cancel. A replayed game with input switched
    // off answers Wait first, and turns into Cancel once input is back. Without game logic, just
    // the input state and the souvenir transition can hold a link up.
    KivoGameLogic* logic = gameLogic();
    if (!IsInputEnabled()) return LinkStatus::Wait;
    if (logic && logic->isAutoCompleteRunning) return LinkStatus::Wait;
    // The queue may exist with nothing playing, so it is the current sequence that is tested and
    // not the queue alone.
    if (logic && logic->_winningSequencesQueue && logic->_winningSequencesQueue->currWinningSequence())
        return LinkStatus::Wait;
    if (ShouldCancelDeepLinkForGameInProgress()) return LinkStatus::Cancel;
    if (KivoTravelSouvenirEventsManager::IsFeatureAvailable() &&
        KivoTravelSouvenirEventsManager::instance()->IsTransitionPlaying())
        return LinkStatus::Wait;
    return LinkStatus::Handle;
}

// These are the states for which CanDeepLinkToView answers Cancel instead of Wait: cards being
// dealt, a replay, and a multiplayer match. An ordinary game in progress is not among them, which
// is why the welcome back has a variant for it.
bool KivoUIManager::ShouldCancelDeepLinkForGameInProgress() {
    KivoGameLogic* logic = gameLogic();
    if (!logic) return false;
    return logic->gameState() == KivoGameLogic::State::Dealing || logic->IsGameBeingReplayed() ||
           logic->IsPlayingMultiplayerMatch();
}

LinkStatus KivoUIManager::AttemptHandleLink(const PendingLink& pendingLink, HandlingContext context) {
    (void)context;
    // Wait and Cancel from the gate are handed straight back, so the caller sees the same answer
    // that CanDeepLinkToView gave.
    const LinkStatus gate = CanDeepLinkToView();
    if (gate != LinkStatus::Handle) return gate;
    // The play menu is no screen to wait for: the welcome back may open over it.
    if (KivoIPresentableUIView* top = GetTopDisplayedView(); top && !dynamic_cast<KivoPlayMenuController*>(top))
        return LinkStatus::Wait;
    // The key is looked at last. A link with another key therefore gets Wait while some screen is
    // open, and Cancel once nothing but the play menu, or no view at all, is on top.
    if (pendingLink.handledKey != WELCOME_BACK_POPUP_LINK_KEY) return LinkStatus::Cancel;
    ShowWelcomeBackPopup();
    return LinkStatus::Handle;
}

void KivoUIManager::ShowWelcomeBackPopup() {
    KivoMessageBoxController* box = CreateMessageBox();
    if (!box) return;
    KivoGameLogic* logic = gameLogic();
    // Read once while the box is built, so its name, body and first button agree with each other
    // even if the game's state changes while the box is open. No game logic counts as no game in
    // progress.
    const bool inProgress = logic && logic->IsGameInProgress();
    // The same name goes to both buttons and to ShowMessageBox, so the two variants can be told
    // apart wherever it is used. A rename has to cover all of these uses, which is why it is kept
    // in one variable.
    const std::string popupName = inProgress ? "WelcomeBack_Continue" : "WelcomeBack_NewDeal";
    box->SetTitle(Text("WELCOME_BACK_PROMPT_HEADER")).SetImage("Message Box Images/img_messagebox_new_features");
    if (inProgress)
        box->SetMainText(Text("WELCOME_BACK_PROMPT_BODY_DEAL_IN_PROGRESS"))
            .SetButton1(Text("CONTINUE"), popupName, "Continue", {}, BoxColor::Grey);
    else
        box->SetMainText(Text("WELCOME_BACK_PROMPT_BODY_NO_DEAL"))
            .SetButton1(Text("CLOSE"), popupName, "Close", {}, BoxColor::Grey);
    box->SetButton2(
        Text("NEW_DEAL"), popupName, "NewDeal",
        [this, life = lifeToken()] {
            if (!life->alive) return;
            DismissPlayMenu();
            if (KivoGameLogic* l = gameLogic()) {
                // The entry point and the interstitial flag are set before the deal starts,
                // because DealNewRandomGame runs straight after and would otherwise work with the
                // earlier values. The game logic is fetched at the tap and not captured when the
                // box was built.
                l->SetLastKnownEntryPoint("WelcomeBackDeepLink");
                l->SetDontShowNextInterstitial();
            }
            DealWelcomeBackPopupGame();
        },
        BoxColor::Blue);
    ShowMessageBox(box, popupName);
}

void KivoUIManager::DealWelcomeBackPopupGame() {
    if (KivoGameLogic* logic = gameLogic()) logic->DealNewRandomGame();
}

// ---- loading-screen background

void KivoUIManager::ShowLoadingScreenBackgroundDummy() {
    // The dummy is built on first use and then kept, so a second call while it exists just shows
    // it again. If building fails the member stays empty and the next call tries afresh.
    if (!loadingScreenBackgroundDummy) {
        Shared<Template> prefab = LoadLazy(&KivoLazyLoadingDefinitions::loadingScreenBackgroundDummy);
        if (!prefab) return;
        Node* n = InstantiateUnderRoot(prefab, GetOverlayCanvasRoot());
        loadingScreenBackgroundDummy = n ? n->GetComponent<KivoLoadingScreenBackgroundDummy>() : nullptr;
        if (!loadingScreenBackgroundDummy) {
            // A node that lacks the expected component would have no owner to remove it later, so
            // it is destroyed here.
            if (n) Destroy(n);
            return;
        }
    }
    loadingScreenBackgroundDummy->Show();
}

// Takes the dummy down and destroys its node. With no dummy the callback runs at once, so a caller
// that chains its next step on it is not left waiting.
void KivoUIManager::DismissLoadingScreenBackgroundDummy(bool dismissImmediately, Action onDismissed) {
    if (!loadingScreenBackgroundDummy) {
        DelegateExtensions::InvokeNullCheck(onDismissed);
        return;
    }
    // A local reference goes into the callback, which can then still name this dummy if the member
    // has changed by the time the dismissal ends.
    Ref<KivoLoadingScreenBackgroundDummy> dummy = loadingScreenBackgroundDummy;
    dummy->Dismiss(dismissImmediately, [this, life = lifeToken(), dummy, onDismissed] {
        if (dummy) Destroy(&dummy->node());
        // The member is cleared only while it still refers to the dummy that was dismissed, so one
        // created in the meantime is not forgotten. The life check guards the member access alone:
        // the node is destroyed and the caller's callback runs even if the manager has gone.
        if (life->alive && loadingScreenBackgroundDummy == dummy) loadingScreenBackgroundDummy.reset();
        DelegateExtensions::InvokeNullCheck(onDismissed);
    });
}

// Existing is not enough to count as visible: the dummy stays in the member until its dismissal
// callback has run, so the dummy itself is asked.
bool KivoUIManager::IsLoadingScreenBackgroundDummyVisible() const {
    return loadingScreenBackgroundDummy && loadingScreenBackgroundDummy->isVisible();
}

// ---- customisation

namespace {
// A new look redraws the header: an event deal's objective is laid out over it again.
void RefreshEventObjectiveHeader(KivoHeaderController* header) {
    // The in-game header may not exist when a look is applied, and then there is nothing to lay
    // out. Holiday events are tried first, weekly events after them.
    if (!header) return;
    using HeaderType = KivoObjectiveHeaderElements::ObjectiveHeaderType;
    Ref<KivoHolidayEventsManager> holiday =
        KivoHolidayEventsManager::IsFeatureAvailable() ? KivoHolidayEventsManager::instance() : nullptr;
    if (holiday && holiday->IsPlayingEventDeal()) {
        const auto& objective = holiday->currentDealObjective;
        if (KivoObjectiveGoal* goal = objective ? objective->backingGoal().get() : nullptr)
            header->ConfigureObjectiveDisplay(
                *goal,
                holiday->IsChallengeLevel(holiday->highestUnlockedLevel()) ? HeaderType::Challenge : HeaderType::Normal,
                holiday->HasCompletedDealObjective());
        // This return stands outside the goal check on purpose of order: a holiday deal ends the
        // search even when it has no goal, so the weekly objective is not drawn over a holiday
        // deal.
        return;
    }
    if (!KivoWeeklyEventsManager::IsFeatureAvailable()) return;
    Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
    Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance();
    KivoGameLogic* logic = gm ? gm->gameLogicBase() : nullptr;
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    // The weekly manager can hold an objective while some other deal is on the table. The deal's
    // own type is what decides, so an ordinary deal's header is left as it is.
    if (!weekly || !deal || deal->type != KivoDealBase::Type::WeeklyEvent) return;
    if (KivoObjectiveGoal* goal =
            weekly->currentDealObjective ? weekly->currentDealObjective->backingGoal.get() : nullptr)
        header->ConfigureObjectiveDisplay(*goal, HeaderType::Normal, weekly->HasCompletedDealObjective());
}
}  // namespace

KivoCustomizePickerController* KivoUIManager::ShowThemesPickerMenu(int32_t page, int32_t type,
                                                                   CustomizationPreviewCallbackCB onPreview,
                                                                   CustomizationPreviewCallbackCB onSet,
                                                                   CustomizationPreviewCallbackCB onCancel,
                                                                   Action onTweenIn) {
    // One picker at a time. The caller gets null when one is already displayed, when there is no
    // game logic or catalogue, or when the screen can't be built, and has to be ready for that.
    if (IsViewTypeDisplayed(KivoCustomizePickerController::StaticType())) return nullptr;
    KivoGameLogic* logic = gameLogic();
    if (!logic || !logic->playCustomizationOptions) return nullptr;
    auto* picker =
        InstantiateMultiLayoutUI<KivoCustomizePickerController>(LoadLazy(&KivoLazyLoadingDefinitions::themesPath));
    if (!picker) return nullptr;
    // Page and type are plain integers cast to the picker's enums with no range check, so callers
    // must pass values those enums know.
    picker->Configure(static_cast<KivoCustomizePickerController::CustomizationPage>(page),
                      logic->playCustomizationOptions,
                      static_cast<KivoCustomizePickerController::CustomizationType>(type));
    Ref<KivoCustomizePickerController> ref(picker);
    // The pending choices are handed out as plain pointers that belong to the picker, which is why
    // onCancel runs before the picker is dismissed. A callback that wants to keep one must take
    // its own hold of it.
    picker->SetCancelButtonCB([this, ref, onCancel] {
        if (!ref) return;
        DelegateExtensions::InvokeNullCheck(onCancel, ref->GetPreviewTypeForCurrentType(),
                                            ref->pendingBackground().get(), ref->pendingCardFace().get(),
                                            ref->pendingCardBack().get());
        DismissView(ref.get());
    });
    picker->SetPreviewButtonCB([this, ref, onPreview, onSet] {
        if (!ref) return;
        // The mode is fixed at the tap and reused when the preview is accepted, so onPreview and
        // onSet are told the same one. The previewer opens over the picker, and cancelling it
        // leads back here because no cancel action is passed on.
        const int32_t mode = ref->GetPreviewTypeForCurrentType();
        DelegateExtensions::InvokeNullCheck(onPreview, mode, ref->pendingBackground().get(),
                                            ref->pendingCardFace().get(), ref->pendingCardBack().get());
        ShowCustomizePreviewer(mode, ref->pendingBackground().get(), ref->pendingCardFace().get(),
                               ref->pendingCardBack().get(), {},
                               [this, ref, onSet, mode] {
                                   if (!ref) return;
                                   // Taken before the picker goes: its choices die with it.
                                   Shared<KivoBackgroundDefinition> bg = ref->pendingBackground();
                                   Shared<KivoCardFaceDefinition> face = ref->pendingCardFace();
                                   Shared<KivoCardBackDefinition> back = ref->pendingCardBack();
                                   // The picker goes first and the caller is told second, so onSet
                                   // can open another screen without the picker in its way. The
                                   // three local references keep the choices valid for that call.
                                   DismissView(ref.get());
                                   DelegateExtensions::InvokeNullCheck(onSet, mode, bg.get(), face.get(), back.get());
                               },
                               {});
    });
    // Opening the picker on backgrounds counts as having seen the sponsored campaign's reward.
    // Opening it on another type leaves that status alone.
    if (static_cast<KivoCustomizePicker::CustomizationType>(type) ==
        KivoCustomizePicker::CustomizationType::Backgrounds)
        if (Ref<KivoSponsoredAdManager> sponsored = KivoSponsoredAdManager::instance())
            sponsored->SetActiveCampaignRewardStatusSeen();
    // A missing onTweenIn is passed on as an empty Callback instead of being wrapped, so it still
    // counts as missing for ShowView.
    ShowView(picker, {}, onTweenIn ? Callback(onTweenIn) : Callback{});
    return picker;
}

KivoCustomizePreviewController* KivoUIManager::ShowCustomizePreviewer(int32_t mode, const KivoBackgroundDefinition* bg,
                                                                      const KivoCardFaceDefinition* face,
                                                                      const KivoCardBackDefinition* back,
                                                                      const std::string& entryPoint, Action onSet,
                                                                      Action onCancel) {
    (void)entryPoint;
    // Opens the preview and, once Set is tapped, puts the look on the table. A null background,
    // face or back means that part is not to be changed: it stays empty through to the apply step,
    // which skips it.
    if (IsViewTypeDisplayed(KivoCustomizePreviewController::StaticType())) return nullptr;
    KivoGameLogic* logic = gameLogic();
    if (!logic || !logic->playCustomizationOptions) return nullptr;
    const KivoCustomizationOptions& options = *logic->playCustomizationOptions;
    // The catalogue's own entries, so the table holds them after the preview is gone.
    Shared<KivoBackgroundDefinition> bgShared =
        bg ? options.GetBackgroundForIdOrDefault(bg->UniqueId()) : Shared<KivoBackgroundDefinition>{};
    Shared<KivoCardFaceDefinition> faceShared =
        face ? options.GetCardFaceForIdOrDefault(face->UniqueId()) : Shared<KivoCardFaceDefinition>{};
    Shared<KivoCardBackDefinition> backShared =
        back ? options.GetCardBackForIdOrDefault(back->UniqueId()) : Shared<KivoCardBackDefinition>{};
    auto* preview = InstantiateMultiLayoutUI<KivoCustomizePreviewController>(
        LoadLazy(&KivoLazyLoadingDefinitions::customizePreviewPath));
    if (!preview) return nullptr;
    using PreviewType = KivoCustomizePreviewController::PreviewType;
    const auto previewMode = static_cast<PreviewType>(mode);
    preview->Configure(previewMode, bgShared, faceShared, backShared);
    // The button handlers and the delayed apply step share this reference and test it, as the
    // preview may have gone by the time they run.
    Ref<KivoCustomizePreviewController> ref(preview);
    // Set once tapped, the preview only waits to put the new look in place.
    auto applying = std::make_shared<bool>(false);
    preview->SetCancelButtonCB([this, ref, onCancel, applying] {
        // Between the tap on Set and the change there is a short wait with the preview still open.
        // Ignoring Cancel in that time keeps one preview from reporting both onCancel and onSet.
        // The flag is on the heap because each stored handler holds its own copy of its captures,
        // and a plain bool would not be shared.
        if (*applying) return;
        if (ref) DismissView(ref.get());
        DelegateExtensions::InvokeNullCheck(onCancel);
    });
    preview->SetSetButtonCB([this, ref, onSet, previewMode, bgShared, faceShared, backShared, applying] {
        // A second tap during the wait would start a second spinner and a second timer, and the
        // look would be applied twice. The flag is raised only after the game logic was found, so
        // a tap without it leaves the buttons working.
        if (*applying || !gameLogic()) return;
        *applying = true;
        // The spinner, where there is one, covers the table at once while the new look is put in place.
        const uint32_t loading = StartLoading({}, 0.0f, false, false);
        // Everything is captured by value, since this runs from a timer after the button handler
        // has returned and its locals are gone.
        auto apply = [this, ref, onSet, previewMode, bgShared, faceShared, backShared, loading] {
            KivoGameLogic* logic = gameLogic();
            if (!logic) {
                // The early exit has to stop the spinner too. Its id is known only to this step,
                // so nothing else here would take it down.
                StopLoading(loading);
                return;
            }
            // Dark mode is a detour and is not recorded. Say the table has look A:
            // AttemptToEnableDarkMode records A, this step changes to the dark look without
            // recording it, and AttemptToDisableDarkMode later opens the previewer on the last
            // saved look, still A.
            const bool darkMode = previewMode == PreviewType::DarkModeTheme;
            // Recorded before the change too: a look on trial is never kept as the last choice, so
            // the one it replaces stays the one to return to.
            if (!darkMode) logic->CacheCurrentCustomizationOptions();
            // Parts left empty keep their present look. Face and back change through one call that
            // wants both, so a missing one is filled from the table: with just a new back given,
            // the call gets the current face and the new back.
            if (bgShared) logic->ChangeBackground(bgShared);
            if (faceShared || backShared)
                logic->ChangeCardVisuals(faceShared ? faceShared : logic->currentCardFace,
                                         backShared ? backShared : logic->currentCardBack, false);
            // Recorded a second time now that the change is in, so an ordinary look becomes the
            // one that leaving dark mode goes back to.
            if (!darkMode) logic->CacheCurrentCustomizationOptions();
            if (auto gm = KivoGameManagerBase::instance()) {
                // A look chosen by hand ends dark mode; the dark-mode switch sets it again after this.
                if (KivoUserSettings* settings = gm->baseSettings()) settings->isDarkModeEnabled = false;
                // The save comes after the look and the dark-mode flag are set and before onSet
                // runs, so a setting that onSet changes is not yet in place when this save is
                // made.
                gm->SavePreferences(true);
            }
            logic->ReportAnalyticsForVisuals();
            if (ref) DismissView(ref.get());
            // The table is laid out once the preview has been told to leave, and the spinner is
            // stopped after that, so the layout work happens while it still covers the table.
            logic->UpdateLayout();
            StopLoading(loading);
            DelegateExtensions::InvokeNullCheck(onSet);
            RefreshEventObjectiveHeader(inGameHeader.get());
        };
        // The wait of 0.5 lets the spinner come up before the table changes. Without a timer
        // manager the step runs directly; otherwise the raised flag would leave a preview that
        // answers neither button.
        if (Ref<KivoTimerManager> timers = KivoTimerManager::instance())
            timers->StartCountdownTimer(0.5f, {this, [apply](KivoTimerBase&) { apply(); }});
        else
            apply();
    });
    ShowView(preview);
    return preview;
}

KivoCustomizePreviewController* KivoUIManager::ShowCustomizePreviewer(int32_t mode, int32_t backgroundId,
                                                                      int32_t cardFaceId, int32_t cardBackId,
                                                                      const std::string& entryPoint, Action onSet,
                                                                      Action onCancel) {
    // Looks the ids up and hands over to the pointer version. Every part gets an entry here, so an
    // id that isn't in the catalogue means the default look, whereas a null pointer in the other
    // version means no change.
    KivoGameLogic* logic = gameLogic();
    const KivoCustomizationOptions* options = logic ? logic->playCustomizationOptions.get() : nullptr;
    if (!options) return nullptr;
    // The looked-up references last until the end of this call expression, and the other version
    // looks the entries up again and keeps its own hold of them, so the plain pointers need to be
    // valid no longer than that.
    return ShowCustomizePreviewer(mode, options->GetBackgroundForIdOrDefault(backgroundId).get(),
                                  options->GetCardFaceForIdOrDefault(cardFaceId).get(),
                                  options->GetCardBackForIdOrDefault(cardBackId).get(), entryPoint, std::move(onSet),
                                  std::move(onCancel));
}

void KivoUIManager::AttemptToEnableDarkMode(Action onSet, Action onCancel) {
    KivoGameLogic* logic = gameLogic();
    if (!logic || !logic->playCustomizationOptions) return;
    // The present look is recorded here because the previewer's apply step records nothing in dark
    // mode. Without this line, switching dark mode off could bring back an older look. It is
    // recorded when the preview opens, so cancelling does not undo it.
    logic->CacheCurrentCustomizationOptions();
    const KivoCustomizationOptions& options = *logic->playCustomizationOptions;
    ShowCustomizePreviewer(DARK_MODE_THEME_PREVIEW, options.GetDarkModeBackgroundDefinition().get(),
                           options.GetDarkModeCardFaceDefinition().get(), options.GetDarkModeCardBackDefinition().get(),
                           {}, std::move(onSet), std::move(onCancel));
}

void KivoUIManager::AttemptToDisableDarkMode(Action onSet, Action onCancel) {
    KivoGameLogic* logic = gameLogic();
    if (!logic) return;
    // The mode is the dark-mode one although the look shown is the ordinary one. That keeps the
    // apply step from recording, and the apply step itself switches the dark-mode setting off.
    ShowCustomizePreviewer(DARK_MODE_THEME_PREVIEW, logic->lastSavedBackground().get(),
                           logic->lastSavedCardFace().get(), logic->lastSavedCardBack().get(), {}, std::move(onSet),
                           std::move(onCancel));
}

namespace {
/// Deletes the picked preview copy. Only a file inside the app's cache folder goes: whatever else a
/// picker may report (the user's own photo) is left alone.
void DeletePickedPreviewFile(const std::string& url) {
    // The file-system calls below throw on failure. A copy that can't be deleted is logged and
    // forgotten, so it does not stop the photo flow from closing.
    try {
        std::string path = url;
        if (Str::StartsWith(path, "file://")) path = Url::Unescape(path.substr(7)).value_or(path.substr(7));
        const std::string cache = Application::temporaryCachePath();
        // Without a known cache folder there is nothing to compare the path with, so nothing is
        // deleted.
        if (path.empty() || cache.empty()) return;
        // Links and ".." steps are resolved before the comparison, so a path that merely starts
        // like the cache folder does not pass for one inside it. The weak form also accepts a file
        // that no longer exists, where the strict one would throw.
        const std::filesystem::path file = std::filesystem::weakly_canonical(path);
        const std::filesystem::path relative = file.lexically_relative(std::filesystem::weakly_canonical(cache));
        // With the cache at /c, the file /c/a/b.jpg gives a/b.jpg and goes on, while /photos/b.jpg
        // gives ../photos/b.jpg and stops here. An empty result means the two paths have no
        // relation, such as different roots.
        if (relative.empty() || *relative.begin() == "..") return;
        // The cache folder itself gives "." above and gets past that test. Asking for a regular
        // file stops it here, along with other folders and files that are already gone.
        if (std::filesystem::is_regular_file(file)) std::filesystem::remove(file);
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
    }
}

/// Ends a photo flow, saved or not: the framing screen goes, the photo is let go once it has,
/// the orientations come back and the picked copy is deleted.
template <class TView>
std::function<void()> CustomPhotoCloseAction(const Ref<TView>& view, const std::string& previewUrl) {
    // The manager is looked up when the action runs and not captured, so the photo, the
    // orientation and the picked copy are dealt with even if no manager is left. The same action
    // serves as the screens' cancel handler and as the last step after a save.
    return [view, previewUrl] {
        Ref<KivoUIManager> ui = KivoUIManager::instance();
        // The photo is released in the dismissal's callback because the screen shows it until
        // then. With no screen left to wait for, it is released at once.
        if (ui && view)
            ui->DismissView(view.get(), {}, [] { KivoImagePickerHandler::CleanupLastLoadedImage(); });
        else
            KivoImagePickerHandler::CleanupLastLoadedImage();
        // This is the counterpart of the lock taken in ShowCustomCardBackImagePreview. The
        // background flow takes no such lock but ends through the same action.
        if (auto gm = KivoGameManagerBase::instance()) gm->RestoreScreenToSupportedOrientation(false);
        DeletePickedPreviewFile(previewUrl);
    };
}
}  // namespace

KivoCustomImageRepositionerController* KivoUIManager::ShowCustomCardBackImagePreview(
    const KivoImagePickerResults& picked, Action onSet) {
    // The orientation is locked before the screen is built and the canvas measured. The crop is
    // worked out for that canvas size, and a rotation halfway through would leave it fitted to the
    // wrong shape.
    if (auto gm = KivoGameManagerBase::instance())
        gm->LockScreenOrientation(isPortrait() ? KivoScreenOrientation::Portrait : KivoScreenOrientation::Landscape);
    // The screen is put up without its entry animation and is filled by Configure further down in
    // the same call.
    KivoCustomImageRepositionerController* repositioner = ShowCustomImageRepositioner(false);
    if (!repositioner) return nullptr;
    const Ref<KivoCustomImageRepositionerController> ref(repositioner);
    std::function<void()> close = CustomPhotoCloseAction(ref, picked.pickedFiles.previewFileName);
    const Vector2 canvas = GetCanvasSize();
    const Shared<Texture> photo = picked.previewTexture;
    // Works out the crop the screen starts from. With no texture a size of 1 by 1 is used, so the
    // fit is still computed for a valid shape and no size is asked of a null texture.
    const KivoImagePickerCropTransformation fit =
        KivoImagePickerHandler::GetBestFitCropTransformation(canvas, photo ? photo->size() : Vector2(1, 1));
    // Two files are in play: the crop is given the original, while the preview copy is the one
    // that the close action deletes.
    const std::string source = picked.pickedFiles.originalFileName;
    repositioner->Configure(
        KivoCustomImageRepositionerController::RepositionerType::CardBack, canvas, photo, true, fit, fit,
        [this, photo, source, close, onSet](const KivoImagePickerCropTransformation& t) {
            KivoImagePickerHandler::CropAndSaveCustomCardBack(
                KivoImagePickerCropParams(photo, source, t), [this, close, onSet](bool created) {
                    KivoGameLogic* logic = gameLogic();
                    if (created && logic && logic->playCustomizationOptions) {
                        Shared<KivoCardBackDefinition> back =
                            logic->playCustomizationOptions->GetCardBackForIdOrDefault(
                                KivoCustomCardBackDefinition::CUSTOM_CARD_BACK_ID);
                        // The same back object holds the old photo: it has to be read again.
                        const bool reload = back && back == logic->currentCardBack;
                        // With a built-in back on the table, the custom one is another object and
                        // reload is false. When one photo replaces another, the object is the same
                        // and reload is true. The face is passed along unchanged because the call
                        // sets both.
                        logic->ChangeCardVisuals(logic->currentCardFace, back, reload);
                        if (auto gm = KivoGameManagerBase::instance()) gm->SavePreferences(true);
                        logic->ReportAnalyticsForVisuals();
                    }
                    // Closing stands outside the success check, so a failed crop also releases the
                    // photo and the orientation. For the same reason onSet tells the caller that
                    // the flow is over, not that the card back has changed.
                    close();
                    DelegateExtensions::InvokeNullCheck(onSet);
                });
        },
        close);
    return repositioner;
}

KivoCustomImagePreviewController* KivoUIManager::ShowCustomBackgroundImagePreview(const KivoImagePickerResults& picked,
                                                                                  Action onSet) {
    auto* preview = InstantiateMultiLayoutUI<KivoCustomImagePreviewController>(
        LoadLazy(&KivoLazyLoadingDefinitions::customImagePickerPreviewPath));
    if (!preview) return nullptr;
    const Ref<KivoCustomImagePreviewController> ref(preview);
    // Built before Configure because it is used twice there: as the cancel handler and, captured
    // by the save handler, as the step that ends a finished save.
    std::function<void()> close = CustomPhotoCloseAction(ref, picked.pickedFiles.previewFileName);
    const Shared<Texture> photo = picked.previewTexture;
    const std::string source = picked.pickedFiles.originalFileName;
    preview->Configure(
        photo,
        [this, photo, source, close, onSet](const KivoImagePickerCropTransformation& portrait,
                                            const KivoImagePickerCropTransformation& landscape) {
            // A background has to fill the screen both ways up, so the user frames it twice and
            // both crops are saved in one go. A card back needs a single crop.
            KivoImagePickerHandler::CropAndSaveCustomBackground(
                KivoImagePickerCropParams(photo, source, portrait, landscape), [this, close, onSet](bool created) {
                    KivoGameLogic* logic = gameLogic();
                    if (created && logic && logic->playCustomizationOptions) {
                        // If the lookup falls back to a background that is not the custom one, the
                        // cast below gives nothing and no file name is cleared.
                        Shared<KivoBackgroundDefinition> background =
                            logic->playCustomizationOptions->GetBackgroundForIdOrDefault(
                                KivoCustomBackgroundDefinition::CUSTOM_BACKGROUND_ID);
                        // The new photo keeps the old file names: make the table read them again.
                        if (auto custom = background.As<KivoCustomBackgroundDefinition>())
                            custom->lastLoadedFile.clear();
                        logic->ChangeBackground(background);
                        if (auto gm = KivoGameManagerBase::instance()) gm->SavePreferences(true);
                        logic->ReportAnalyticsForVisuals();
                    }
                    // As with the card back, the screen closes and onSet runs whether or not the
                    // save worked; only the table change and the preferences depend on it.
                    close();
                    DelegateExtensions::InvokeNullCheck(onSet);
                });
        },
        close);
    ShowView(preview);
    return preview;
}

KivoCustomImageRepositionerController* KivoUIManager::ShowCustomImageRepositioner(bool animate) {
    auto* repositioner = InstantiateMultiLayoutUI<KivoCustomImageRepositionerController>(
        LoadLazy(&KivoLazyLoadingDefinitions::customImageRepositionerPath));
    if (!repositioner) return nullptr;
    // The screen is shown before it is configured, so the caller has to call Configure on the
    // returned controller straight away.
    ShowView(repositioner, {}, {}, animate);
    return repositioner;
}

std::string KivoUIManager::GetNewCardFacePopUpImageName(bool useFourColorSuit) {
    // With four-colour suits the name gets "_4-color" at its end, so an image has to exist under
    // both names, and replacing the artwork means changing the pair.
    std::string name = "Message Box Images/img_Kivo_ui_v5_img_messagebox_new_card_face_split_ibm_plex_serif";
    if (useFourColorSuit) name += "_4-color";
    return name;
}

void KivoUIManager::ShowNewCardFacePopup(const KivoCardFaceDefinition* face, bool useFourColorSuit) {
    KivoMessageBoxController* box = CreateMessageBox();
    if (!box) return;
    // The box can't be cancelled, so the user leaves it through one of its two buttons, and each
    // of them logs its own event. NewCardFrontApply follows only when the look is then set in the
    // previewer.
    box->SetTitle(Text("NEW_CARD_FACE_PROMPT_TITLE"))
        .SetMainText(KivoLocalization::Get(LocKey::KivoKey("NEW_CARD_FACE_PROMPT_DESCRIPTION"), AppTitle()))
        .SetImage(GetNewCardFacePopUpImageName(useFourColorSuit))
        .SetCancelable(false)
        .SetButton1(
            Text("CLOSE"), [] { KivoAnalyticsManager::LogEvent(kFlurry, "NewCardFrontCancel"); }, BoxColor::Grey)
        .SetButton2(
            Text("PREVIEW"),
            [this, life = lifeToken(), face] {
                // The face is held as a plain pointer until the button is tapped, so the
                // definition passed in must outlive the box. The background and the card back are
                // read at the tap, so the preview shows the new face on the table as it is then.
                if (!life->alive) return;
                KivoGameLogic* logic = gameLogic();
                ShowCustomizePreviewer(CARD_FACE_PREVIEW, logic ? logic->currentBackground.get() : nullptr, face,
                                       logic ? logic->currentCardBack.get() : nullptr, {},
                                       [] { KivoAnalyticsManager::LogEvent(kFlurry, "NewCardFrontApply"); }, {});
                KivoAnalyticsManager::LogEvent(kFlurry, "NewCardFrontPreview");
            },
            BoxColor::Blue);
    ShowMessageBox(box);
    KivoAnalyticsManager::LogEvent(kFlurry, "NewCardFrontShown");
}

// ---- daily challenge and daily streak

void KivoUIManager::ShowDailyChallengeFTUE(bool openToLastPage) {
    KivoAnalyticsManager::LogEvent(kFlurry, "FTUE_Daily");
    if (auto* help = InstantiateMultiLayoutUI<KivoDailyChallengeFTUEController>(
            LoadLazy(&KivoLazyLoadingDefinitions::dailyChallengeFTUEPath))) {
        // Pages count from 0: with 4 pages, opening on the last one means page 3.
        help->ShowPage(openToLastPage ? help->GetPageCount() - 1 : 0);
        help->SetOnCloseButtonPressed([this, help] { DismissView(help); });
        ShowView(help);
    }
    PauseGameplayTimer();
}

void KivoUIManager::ShowDailyStreakEndGameController(Action callback) {
    // Under the root canvas like every screen: it is the one laid out for each orientation.
    auto* screen = InstantiateMultiLayoutUI<KivoDailyStreakEndGameController>(
        LoadLazy(&KivoLazyLoadingDefinitions::dailyStreakEndGameControllerPath));
    if (!screen) {
        // The caller's next step hangs on this callback, so it runs at once when there is no
        // screen to wait for.
        DelegateExtensions::InvokeNullCheck(callback);
        return;
    }
    // Stored before Configure, because Configure can end the screen on the spot. The dismissal
    // then finds the member and clears it, and the check below sees that. Stored afterwards, a
    // screen that had already ended would be shown.
    dailyStreakEndGameScreenController = Ref<KivoDailyStreakEndGameController>(screen);
    screen->Configure({screen, [callback] { DelegateExtensions::InvokeNullCheck(callback); }});
    // Without a streak the screen has ended inside Configure.
    if (!dailyStreakEndGameScreenController) return;
    // The HUD is hidden only once the screen is known to stay. DismissDailyStreakEndGameController
    // turns it back on.
    ShowHUD(false);
    ShowView(screen, {}, {}, false);
}

void KivoUIManager::DismissDailyStreakEndGameController() {
    if (!dailyStreakEndGameScreenController) return;
    KivoDailyStreakEndGameController* screen = dailyStreakEndGameScreenController.get();
    // Cleared before anything else happens, so a second call that arrives during the dismissal
    // returns at the top. The plain pointer taken above is what the rest works with.
    dailyStreakEndGameScreenController.reset();
    ShowHUD(true);
    if (IsViewDisplayed(screen)) {
        // A screen that is already on its way out is left to finish.
        if (!IsDismissing(screen)) DismissView(screen, {}, {}, false, true, false);
    } else {
        // A screen that ended inside Configure was never shown, so there is no view to dismiss and
        // its node is destroyed directly.
        Destroy(&screen->node());
    }
}

KivoDailyStreakPromptController* KivoUIManager::CreateDailyStreakPrompt() {
    return InstantiateMultiLayoutUI<KivoDailyStreakPromptController>(
        LoadLazy(&KivoLazyLoadingDefinitions::dailyStreakPopUpPromptPath));
}

// True tells the caller to wait for onDismissed before going on with its prompts; false means no
// hub was opened here and it should go on by itself.
bool KivoUIManager::AttemptShowDailyStreakHubStartup(Action onDismissed) {
    Ref<KivoDailyStreakManager> streak = KivoDailyStreakManager::instance();
    if (!streak || !streak->ShouldShowStreakHubStartup()) return false;
    // A hub already open was opened by someone else: its closing does not go on with the prompts.
    if (dailyStreakHubController) return false;
    // Shared with the close callback, which may run before ShowDailyStreakHub returns or long
    // after this method has ended.
    auto closed = std::make_shared<bool>(false);
    ShowDailyStreakHub(static_cast<int32_t>(KivoDailyStreakManager::DailyStreakHubEntryPoint::Opening),
                       [closed, onDismissed] {
                           *closed = true;
                           DelegateExtensions::InvokeNullCheck(onDismissed);
                       });
    // Written after the attempt whether or not a hub came up, so what it records is the try and
    // not the showing.
    streak->lastDayAttemptedShowStreakHubStartup = KivoDateTime::Now();
    // No hub came up (no template): answering shown would leave the later prompts waiting for a
    // close that never comes. A hub that closed itself at once has already gone on with them.
    return dailyStreakHubController || *closed;
}

void KivoUIManager::ShowDailyStreakHub(int32_t entryPoint, Action callback) {
    if (dailyStreakHubController) return;
    auto* hub = InstantiateMultiLayoutUI<KivoDailyStreakHubController>(
        LoadLazy(&KivoLazyLoadingDefinitions::dailyStreakHubPath));
    // The callback is not run in this case. AttemptShowDailyStreakHubStartup recognises it by
    // finding neither an open hub nor a close.
    if (!hub) return;
    // Stored before Configure for the same reason as the end-of-game screen: a hub with nothing to
    // show closes itself in there, and the cleared member is how that is noticed.
    dailyStreakHubController = Ref<KivoDailyStreakHubController>(hub);
    hub->Configure(static_cast<KivoDailyStreakManager::DailyStreakHubEntryPoint>(entryPoint),
                   {this, [this, callback] {
                        // The hub is let go before the caller hears of it, so a callback that
                        // opens the hub again is not turned away by the check at the top.
                        DismissDailyStreakHubController();
                        DelegateExtensions::InvokeNullCheck(callback);
                    }});
    // Configure closes a hub that has nothing to show.
    if (!dailyStreakHubController) return;
    ShowView(hub, {}, {}, true, false);
    if (Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance())
        KivoAudioHookExtensions::PlayNullCheck(&hooks->dailyStreakHubShown);
    // Whoever has seen the hub needs no introduction to it, so
    // AttemptToShowDailyStreakNewFeaturePrompt will find this flag off and show nothing.
    if (Ref<KivoDailyStreakManager> streak = KivoDailyStreakManager::instance())
        streak->shouldShowDailyStreakNewFeaturePopup = false;
}

void KivoUIManager::DismissDailyStreakHubController() {
    if (!dailyStreakHubController) return;
    KivoDailyStreakHubController* hub = dailyStreakHubController.get();
    // Cleared first so that a repeated call does nothing. The two branches below then split a hub
    // that was shown from one that closed inside Configure and has just a node to destroy.
    dailyStreakHubController.reset();
    ShowHUD(true);
    if (IsViewDisplayed(hub))
        DismissView(hub);
    else
        Destroy(&hub->node());
}

bool KivoUIManager::AttemptToShowDailyStreakNewFeaturePrompt() {
    Ref<KivoDailyStreakManager> streak = KivoDailyStreakManager::instance();
    // The feature check comes first and short-circuits, so the manager is not touched when the
    // feature is off.
    if (!KivoDailyStreakManager::IsFeatureAvailable() || !streak->shouldShowDailyStreakNewFeaturePopup) return false;
    KivoMessageBoxController* box = CreateMessageBox();
    if (!box) return false;
    constexpr const char* POPUP = "DailyStreakFirstPrompt";
    box->SetTitle(Text("DAILY_STREAK_NEW_FEATURE_TITLE"))
        .SetImage("Message Box Images/streak_new_feature")
        .SetButton1(
            Text("CLOSE"), POPUP, "Close", [] {}, BoxColor::Grey)
        .SetMainText(Text("DAILY_STREAK_NEW_FEATURE_BODY"))
        .SetButton2(
            Text("PLAY"), POPUP, "Play",
            [this, life = lifeToken()] {
                if (!life->alive) return;
                KivoGameLogic* logic = gameLogic();
                // Checked at the tap: if a game has started since the box came up, Play leaves it
                // running and deals nothing.
                if (!logic || logic->IsGameInProgress()) return;
                logic->SetLastKnownEntryPoint(POPUP);
                OnDailyStreakNewFeaturePromptPlayClicked();
            },
            BoxColor::Blue);
    ShowMessageBox(box, POPUP);
    // Cleared only once the box has been shown. When no box could be made, the method has already
    // returned false and the prompt is still due.
    streak->shouldShowDailyStreakNewFeaturePopup = false;
    return true;
}

void KivoUIManager::OnDailyStreakNewFeaturePromptPlayClicked() {
    if (KivoGameLogic* logic = gameLogic()) logic->DealNextGame();
}

void KivoUIManager::ShowDailyStreakFreezePopup(Action onDismissed) {
    KivoMessageBoxController* box = CreateMessageBox();
    if (!box) return;
    rewardPromptMessageBox = box;
    Ref<KivoMessageBoxController> boxRef(box);
    box->SetTitle(Text("DAILY_STREAK_FREEZE_PROMPT_TITLE"))
        .SetMainText(Text("DAILY_STREAK_FREEZE_PROMPT_BODY"))
        .SetImage("Message Box Images/ice_streak_badge")
        .SetButton1(
            Text("CLOSE"),
            [this, life = lifeToken(), boxRef, onDismissed] {
                // Runs before the life check, because it belongs to the caller and has to be heard
                // even if the manager has gone.
                DelegateExtensions::InvokeNullCheck(onDismissed);
                if (!life->alive) return;
                // The box may already be leaving on its own click.
                if (boxRef && IsViewDisplayed(boxRef.get()) && !IsDismissing(boxRef.get()))
                    DismissMessageBox(boxRef.get());
                rewardPromptMessageBox.reset();
            },
            BoxColor::Blue);
    box->SetButton2Active(false);
    ShowMessageBox(box);
    // Set after the box is up, so a freeze prompt that could not be created does not count as
    // seen.
    if (Ref<KivoDailyStreakManager> streak = KivoDailyStreakManager::instance()) streak->seenFreezePrompt = true;
}

// ---- winning-animation collection

void KivoUIManager::ShowWinAnimationCollectionPopup(const std::string& newlyEarnedAnimationName) {
    auto* popup = InstantiateMultiLayoutUI<KivoAnimationCollectionPopupController>(
        LoadLazy(&KivoLazyLoadingDefinitions::winningAnimationCollectionPopupPath));
    if (!popup) return;
    animationCollectionPopup = Ref<KivoAnimationCollectionPopupController>(popup);
    popup->SetNewlyUnlockedAnimation(newlyEarnedAnimationName);
    ShowView(popup);
}

void KivoUIManager::DismissWinAnimationCollectionPopup() {
    if (!animationCollectionPopup) return;
    // The popup counts as shown when it is dismissed, not when it opens, so the flag stays as it
    // was for as long as the popup is up.
    if (KivoGameLogic* logic = gameLogic(); logic && logic->winningAnimations)
        logic->winningAnimations->hasShownWinningAnimationCollectionPopup = true;
    // The view is dismissed before the reference is dropped, since the pointer is taken from that
    // reference.
    DismissView(animationCollectionPopup.get());
    animationCollectionPopup.reset();
}

void KivoUIManager::ShowWinningAnimationCollectionNewFeaturePrompt() {
    KivoMessageBoxController* box = CreateMessageBox();
    if (!box) return;
    const std::string popup = "WinningAnimationCollectionNewFeaturePrompt";
    box->SetTitle(Text("WINNING_ANIMATION_COLLECTION_POPUP_TITLE"))
        .SetMainText(Text("WINNING_ANIMATION_COLLECTION_POPUP_BODY"))
        .SetImage("Message Box Images/img_messagebox_icon_win_collection")
        .SetButton1(Text("CLOSE"), popup, "Close", {}, BoxColor::Grey)
        .SetButton2(
            Text("SETTINGS"), popup, "Settings",
            [this, life = lifeToken()] {
                if (!life->alive) return;
                // The settings menu has to be open before its rows can be found, and it may fail
                // to open, hence the check. The badge then marks the collection's row, so the user
                // sees where the feature lives.
                ShowSettingsMenu();
                if (settingsMenu)
                    settingsMenu->ForEachEntryWithID("WINNING_ANIMATION_COLLECTION",
                                                     [](KivoListViewEntryBase& row) { row.AddBadgeToButton(0); });
            },
            BoxColor::Blue);
    ShowMessageBox(box, popup);
}

// ---- jigsaw, garden and puzzle rewards

void KivoUIManager::ShowNewPieceEarnedPopup(Action callback) {
    auto* popup = InstantiateMultiLayoutUI<KivoJigsawPieceEarnedController>(
        LoadLazy(&KivoLazyLoadingDefinitions::jigsawPieceEarnedPath));
    if (!popup) {
        // Without a popup nobody would ever close it, so the caller is sent on directly.
        if (callback) callback();
        return;
    }
    pieceEarnedController = Ref<KivoJigsawPieceEarnedController>(popup);
    popup->Configure(callback);
    // The HUD stays hidden until DismissPieceEarnedPopup shows it again, so the popup has to be
    // closed through that method.
    ShowHUD(false);
    ShowView(popup);
}

void KivoUIManager::DismissPieceEarnedPopup() {
    // Makes a repeated call harmless: the HUD and the view are touched only while a popup is held.
    if (!pieceEarnedController) return;
    ShowHUD(true);
    DismissView(pieceEarnedController.get());
    pieceEarnedController.reset();
}

void KivoUIManager::ShowExtraPiecesPopup(Action buildAction, Action extraPiecesAwarded, int32_t extraPieces,
                                         bool showRewardedVideoOption) {
    Ref<KivoJigsawEventsManager> jigsaw = KivoJigsawEventsManager::instance();
    // Extra pieces make sense only for a running event. Without one nothing is shown and neither
    // callback runs.
    if (!jigsaw || !jigsaw->activeEvent()) return;
    auto* prompt = InstantiateMultiLayoutUI<KivoJigsawExtraPiecesPromptController>(
        LoadLazy(&KivoLazyLoadingDefinitions::jigsawExtraPiecesPromptPath));
    if (!prompt) return;
    prompt->Configure(buildAction, extraPiecesAwarded, extraPieces, showRewardedVideoOption);
    ShowView(prompt);
}

void KivoUIManager::ShowCansEarnedPopup(Action callback) {
    // The garden's end-of-game step waits for this callback: without a popup it runs at once.
    KivoLazyLoadingDefinitions* defs = prefabDefs();
    auto* popup = defs && defs->royalGardenCansEarnedPath.IsSet()
                      ? InstantiateMultiLayoutUI<KivoRoyalGardenWateringCansEarnedController>(
                            LoadLazy(&KivoLazyLoadingDefinitions::royalGardenCansEarnedPath))
                      : nullptr;
    if (!popup) {
        DelegateExtensions::InvokeNullCheck(callback);
        return;
    }
    wateringCansEarnedController = Ref<KivoRoyalGardenWateringCansEarnedController>(popup);
    ShowHUD(false);
    // The callback is moved away here, which is possible because the path without a popup has
    // already used it and returned.
    popup->Configure(std::move(callback));
    ShowView(popup);
}

void KivoUIManager::DismissCansEarnedPopup() {
    if (!wateringCansEarnedController) return;
    // Gives back the HUD that ShowCansEarnedPopup hid, which is why this stands behind the check
    // for a held popup.
    ShowHUD(true);
    DismissView(wateringCansEarnedController.get());
    wateringCansEarnedController.reset();
}

void KivoUIManager::ShowPuzzleGallery(const std::string& analyticsEventName) {
    // A second request while the gallery is open does nothing, and its analytics event is not
    // logged either.
    if (GetShowingUI<KivoPuzzleGalleryController>()) return;
    KivoLazyLoadingDefinitions* defs = prefabDefs();
    auto* gallery = defs ? InstantiateMultiLayoutUI<KivoPuzzleGalleryController>(
                               KivoLazyLoadingDefinitions::LoadTemplate(defs->puzzleGalleryPrefab))
                         : nullptr;
    if (!gallery) return;
    ShowView(gallery);
    Ref<KivoPuzzleGalleryController> shown(gallery);
    auto dismiss = [this, shown] {
        if (shown) DismissView(shown.get());
    };
    gallery->SetCancelButtonCB(dismiss);
    // The screen holds several layouts, each with its own cancel button. Setting the handler on
    // every one of them makes the gallery close from whichever layout is in use. The handler goes
    // through a checked reference, so a late click on a closed gallery is ignored.
    for (const Ref<KivoPuzzleGalleryElements>& layout : gallery->GetInstancedLayouts())
        if (layout) layout->SetCancelButtonCB(dismiss);
    if (!analyticsEventName.empty())
        KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, analyticsEventName);
}

void KivoUIManager::ShowPuzzleGalleryDetail(
    const KivoResourceDefinition* resource, Action onPreviewSet,
    std::function<const KivoResourceDefinition*(const KivoResourceDefinition*, bool)> onChangePage) {
    if (GetShowingUI<KivoPuzzleDetailController>() || !resource) return;
    KivoLazyLoadingDefinitions* defs = prefabDefs();
    auto* detail = defs ? InstantiateMultiLayoutUI<KivoPuzzleDetailController>(
                              KivoLazyLoadingDefinitions::LoadTemplate(defs->puzzleDetailPrefab))
                        : nullptr;
    if (!detail) return;
    // The gallery hands plain pointers; the screen keeps the option itself.
    auto shared = [](const KivoResourceDefinition* r) -> Shared<KivoResourceDefinition> {
        // Captures nothing and fetches the game each time, so it can be copied into the paging
        // callback and still work after this method has returned. It uses the lookup without a
        // default, so an unknown id is not replaced by some other picture.
        Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
        KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
        if (!r || !logic || !logic->playCustomizationOptions) return nullptr;
        return logic->playCustomizationOptions->GetBackgroundForId(r->UniqueId());
    };
    detail->ConfigureWithResourceDefinition(shared(resource));
    ShowView(detail);
    Ref<KivoPuzzleDetailController> shown(detail);
    detail->SetCancelButtonCB([this, shown] {
        if (shown) DismissView(shown.get());
    });
    // The detail screen is dismissed before the caller is told, so the caller's follow-up does not
    // open underneath it.
    detail->SetOnPreviewSetCB([this, shown, onPreviewSet] {
        if (shown) DismissView(shown.get());
        if (onPreviewSet) onPreviewSet();
    });
    detail->SetOnChangePageCB([shown, onChangePage, shared](const KivoResourceDefinition* current, bool forward) {
        if (!onChangePage || !shown) return;
        // The caller owns the order of the pictures: it gets the current one and a direction and
        // returns the next. Null or the same picture means there is nowhere to go, and then the
        // page stays and no sound is played.
        const KivoResourceDefinition* next = onChangePage(current, forward);
        if (!next || next == current) return;
        shown->ConfigureWithResourceDefinition(shared(next));
        if (auto hooks = KivoCoreAudioHooks::instance()) KivoAudioHookExtensions::PlayNullCheck(&hooks->windowInSound);
    });
}
