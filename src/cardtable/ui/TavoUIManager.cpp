/*
 * Runs the table UI's life cycle and the screens opened from it: statistics, message boxes, the
 * progression bar, the goals badge and the customization pickers. Much of it wraps a base-class
 * method, calling the base and adding steps for profiles, emotes, achievements, leagues or
 * tournaments where those are available. The first update sets up the toolbar, places the
 * playfield widget for the player's hand and starts listening for changes of hand, and destruction
 * ends that listening. The progression bar is checked against the currently chosen template just
 * before it is shown, so a change in profile availability can reach it between showings.
 */
#include "cardtable/ui/TavoUIManager.h"

#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/cards/KivoResourceDefinition.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/deals/KivoStatistics.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/TavoGameLogic.h"
#include "cardtable/ui/TavoUIManagerSupport.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/prompts/KivoUserSettings.h"
#include "engine/scene/Node.h"
#include "engine/ui/RectTransform.h"
#include "goals/achievements/TavoAchievementsManager.h"
#include "goals/screens/toggle/TavoGoalsScreenController.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentProgressArchive.h"
#include "social/emotes/TavoEmoteConfiguration.h"
#include "social/emotes/TavoEmoteManager.h"
#include "social/emotes/TavoEmoteUIManager.h"
#include "social/emotes/picker/TavoCustomizeEmotePicker.h"
#include "social/profile/TavoPlayerProfileManager.h"
#include "social/profile/TavoPlayerProfilePageController.h"
#include "social/profile/TavoPlayerProfilesLazyLoadingDefinitions.h"
#include "ui/menus/KivoListViewController.h"
#include "ui/menus/KivoListViewEntryModels.h"
#include "ui/progression/KivoProgressionController.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/views/KivoViewInterfaces.h"
#include "ui/widgets/cardlayer/TavoCardLayerHelpers.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"

using namespace tavo_ui;

// The quoted names are keys separate from the C++ identifiers: renaming a member does not rename
// its key, and whatever looks up the old key depends on it staying the same.
REFLECT(TavoUIManager) {
    r.Field("toolbarButtonLeaguesSprite", &TavoUIManager::toolbarButtonLeaguesSprite);
    r.Field("curtainsTransitionView", &TavoUIManager::curtainsTransitionView);
    r.Field("playfieldWidgetAnchor", &TavoUIManager::playfieldWidgetAnchor);
    r.Field("defaultInAppPlayfieldBannersOpaqueValue", &TavoUIManager::defaultInAppPlayfieldBannersOpaqueValue);
    r.Op("ShowStatisticsMenu", &TavoUIManager::ShowStatisticsMenu);
    r.Op("OnUndoButtonPressed", &TavoUIManager::OnUndoButtonPressed);
    r.Op("OnSettingButtonPressed", &TavoUIManager::OnSettingButtonPressed);
    r.Op("OnPlayMenuNewGamePressed", &TavoUIManager::OnPlayMenuNewGamePressed);
    r.Op("OnPlayMenuLeaguesPressed", &TavoUIManager::OnPlayMenuLeaguesPressed);
    r.Op("OnDailyChallengerCloseButtonPressed", &TavoUIManager::OnDailyChallengerCloseButtonPressed);
}

Ref<TavoUIManager> TavoUIManager::TavoInstance() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // The cast gives an empty reference both when no manager exists and when the running one is of
    // another type, so callers must check the result.
    return Ref<TavoUIManager>(dynamic_cast<TavoUIManager*>(ui.get()));
}

TavoUIManager::TavoUIManager() = default;

TavoGameLogic* TavoUIManager::tavoGameLogic() const { return dynamic_cast<TavoGameLogic*>(gameLogic()); }

// ---- life cycle

void TavoUIManager::DoFirstUpdate() {
    KivoUIManager::DoFirstUpdate();
    InitSupportedOrientations();
    InitToolbar();
    if (playfieldWidgetAnchor) playfieldWidgetAnchor->DoFirstUpdate();
    if (curtainsTransitionView) curtainsTransitionView->node().SetActive(false);
    // Places the widget once for the current setting; the subscription below covers later changes.
    PlacePlayfieldWidgetForHand();
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
        if (KivoUserSettings* settings = game->baseSettings())
            settings->handedness.onValueChanged() += {this, &TavoUIManager::OnHandednessValueChanged};
}

void TavoUIManager::OnDestroyed() {
    // Removes the listener added in DoFirstUpdate, which is bound to this object and must not stay
    // behind in settings that outlive it.
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance())
        if (KivoUserSettings* settings = game->baseSettings())
            settings->handedness.onValueChanged() -= {this, &TavoUIManager::OnHandednessValueChanged};
    KivoUIManager::OnDestroyed();
}

void TavoUIManager::OnHandednessValueChanged(KivoHandedness) { PlacePlayfieldWidgetForHand(); }

// The events button changes sides with the hand (the left edge for a right-handed player): a running
// event's widget keeps to the other edge, mirrored from its place at the right.
void TavoUIManager::PlacePlayfieldWidgetForHand() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    auto* rect = playfieldWidgetAnchor ? playfieldWidgetAnchor->node().transformAs<RectTransform>() : nullptr;
    if (!rect || !game) return;
    // Anchor and pivot use 1 for the right edge and 0 for the left.
    const float side = game->IsRightHandMode() ? 1.0f : 0.0f;
    // This return is needed for correctness, not just to save work: the offset below is negated,
    // so a repeated call for the same hand would push the widget off its edge.
    if (rect->anchorMin().x == side) return;
    rect->setAnchorMin({side, rect->anchorMin().y});
    rect->setAnchorMax({side, rect->anchorMax().y});
    rect->setPivot({side, rect->pivot().y});
    const Vector2 at = rect->anchoredPosition();
    // With anchor and pivot moved to the opposite edge, negating x keeps the same distance from
    // it. A widget at x = -40 from the right edge (side 1) goes to x = 40 from the left edge (side
    // 0), and back to -40 on the next change. The y values are untouched.
    rect->setAnchoredPosition({-at.x, at.y});
}

void TavoUIManager::HandleScreenResize() {
    KivoUIManager::HandleScreenResize();
    // The goals screen is laid out here while it is not on display, so that it already fits the
    // new size when it is next shown.
    if (KivoGoalsController* goals = goalsScreenController(); goals && !IsViewDisplayed(goals))
        goals->HandleScreenSizeChanged(currentLayout());
    if (TavoPlayerProfileManager::Static_IsPlayerProfileScreenViewable())
        TavoPlayerProfileManager::instance()->HandleScreenSizeChanged(currentLayout());
    if (TavoEmoteManager::IsEmotesSupported())
        if (auto& emoteUI = TavoEmoteManager::instance()->emoteUIManager)
            emoteUI->HandleScreenSizeChanged(currentLayout());
}

void TavoUIManager::HandleShownView(KivoIPresentableUIView* view) {
    KivoUIManager::HandleShownView(view);
    if (TavoEmoteManager::IsEmotesSupported()) {
        // A newly shown view closes the emote menu, so the menu does not linger over it.
        TavoEmoteManager::instance()->DismissEmoteMenu(true);
        TavoEmoteManager::instance()->UpdateEmoteMenuIndicators(false);
    }
}

// ---- statistics menu

void TavoUIManager::ShowStatisticsMenu() {
    // The menu is built on first use and kept. Its rows are collected at that moment, and later
    // openings show the same menu object again.
    if (!statisticsMenu) {
        std::vector<Shared<KivoListViewEntryModelBase>> entries;
        KivoGameLogic* logic = gameLogic();
        if (KivoStatistics* stats = logic ? logic->statisticsBase() : nullptr) {
            for (auto& row : stats->GetEntriesForStatisticsMenu()) entries.push_back(row);
        }
        // The reset row goes in after the statistics, which puts it at the end of the list.
        auto reset = MakeShared<KivoListViewEntryModelLink>();
        reset->ID = "ResetStatistics";
        reset->name = KivoLocalization::Get(RESET_STATISTICS);
        reset->onSelected = [this] { OnResetStatistics(); };
        entries.push_back(reset);
        KivoListViewController* menu = CreateSettingsMenu(
            KivoLocalization::Get(STATISTICS_TITLE), std::move(entries), [this] { DismissStatisticsMenu(); }, {},
            false);
        // On failure nothing has been stored, so the next call tries to build the menu again, and
        // the timer and play button are left alone.
        if (!menu) return;
        menu->node().setName("STATISTICS_MENU");
        menu->SetBannerTrackingName("Settings");
        statisticsMenu = Ref<KivoListViewController>(menu);
    }
    // On tablets the statistics menu takes the place of the settings menu; DismissStatisticsMenu
    // brings the settings back.
    if (KivoUtil::IsDeviceTablet()) DismissSettingsMenu(true);
    ShowView(statisticsMenu.get());
    StopPlayButtonGlow();
    PauseGameplayTimer();
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "SettingsStats");
}

void TavoUIManager::DismissStatisticsMenu() {
    if (statisticsMenu) DismissView(statisticsMenu.get());
    // The settings menu is not reopened while the player profile page is showing, as it would come
    // up on top of a page the player is still using.
    if (KivoUtil::IsDeviceTablet() && !IsShowingUI<TavoPlayerProfilePageController>()) ShowSettingsMenu();
}

void TavoUIManager::OnResetStatistics() {
    KivoMessageBoxController* box = CreateMessageBox();
    if (!box) return;
    box->SetTitle(KivoLocalization::Get(RESET_STATISTICS))
        .SetMainText(KivoLocalization::Get(RESET_STATISTICS_MESSAGE))
        .SetButton1(
            KivoLocalization::Get(YES),
            [this] {
                // The logic is looked up when the player confirms, not when the box opens, so the
                // reset applies to the statistics current at that time.
                KivoGameLogic* logic = gameLogic();
                if (KivoStatistics* stats = logic ? logic->statisticsBase() : nullptr) stats->ResetAllRecords();
                // The menu stays alive between openings, so its rows must be refreshed to show the
                // cleared records.
                if (statisticsMenu) statisticsMenu->Refresh();
                KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "PlayerResetStats");
            },
            ButtonColor::Red)
        .SetButton2(KivoLocalization::Get(CANCEL), nullptr, ButtonColor::Blue)
        .SetImage(WARNING_IMAGE);
    ShowMessageBox(box);
}

void TavoUIManager::DisplayNoInternetConnectionMessageBox() {
    KivoMessageBoxController* box = CreateMessageBox();
    if (!box) return;
    box->SetTitle(KivoLocalization::Get(NO_INTERNET_TITLE))
        .SetMainText(KivoLocalization::Get(NO_INTERNET_MESSAGE))
        .SetButton1(KivoLocalization::Get(OK), nullptr, ButtonColor::Blue)
        .SetImage(WARNING_IMAGE);
    // There is nothing to choose here, so the second button is switched off and OK remains.
    box->SetButton2Active(false);
    ShowMessageBox(box);
}

// ---- progression bar, goals badge

std::string TavoUIManager::GetProgressionBarPrefabPath() {
    // An empty path means there is no profile bar to use; GetProgressionBarPrefab then falls back
    // to the base template.
    if (!TavoPlayerProfileManager::Static_IsPlayerProfileScreenViewable()) return {};
    const TavoPlayerProfilesLazyLoadingDefinitions* defs = TavoPlayerProfileManager::GetPrefabDefinitions();
    return defs ? KivoStringBackedAsset::ResourcesPathOf(defs->progressionBarWithProfilePrefab.assetPath())
                : std::string();
}

Shared<Template> TavoUIManager::GetProgressionBarPrefab() {
    Shared<Template> bar;
    // The bar with the avatar leads to the profile; a bar that fails to load leaves the framework's.
    if (const std::string path = GetProgressionBarPrefabPath(); !path.empty()) bar = Template::Load(path);
    if (!bar || bar->empty()) bar = KivoUIManager::GetProgressionBarPrefab();
    // Remembers whichever template was handed out, the fallback included, so that
    // RemakeStaleProgressionBar can tell whether the choice has changed since.
    getProgressionBarPrefabPath_LastCachedPrefabPath = bar;
    return bar;
}

// Replaces a hidden bar whose template is no longer the one that would be chosen now, for example
// when the profile screen became viewable after the plain bar was built. With no bar yet, there is
// nothing to replace.
void TavoUIManager::RemakeStaleProgressionBar() {
    KivoProgressionController* bar = progressionBarController.get();
    if (!bar || bar->visible()) return;
    // A bar still sliding out holds its caller's callback: it is kept until it has gone.
    if (KivoProgressionElements* shown = bar->currentElement(); shown && shown->node().activeSelf()) return;
    // The copy must be taken before GetProgressionBarPrefab runs, because that call overwrites the
    // remembered template. Compared afterwards, the two would always match and no bar would be
    // remade.
    Shared<Template> built = getProgressionBarPrefabPath_LastCachedPrefabPath;
    if (GetProgressionBarPrefab() == built) return;
    Destroy(&progressionBarController->node());
    // Cleared before precaching, so that step does not find a reference to the bar just destroyed.
    progressionBarController = nullptr;
    PrecacheProgressionUI();
}

void TavoUIManager::ShowProgressionUI(bool withInteraction, Action onShown) {
    // Has to come before the base call: once the bar is visible, the stale check leaves it alone.
    RemakeStaleProgressionBar();
    KivoUIManager::ShowProgressionUI(withInteraction, std::move(onShown));
}

bool TavoUIManager::CanHideProgressionUIBetweenWinningSequences() {
    KivoGameLogic* logic = gameLogic();
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    // Daily deals may hide the bar whatever the base rule says; other deals, or no deal, follow
    // the base.
    if (deal && deal->type == DealType::Daily) return true;
    return KivoUIManager::CanHideProgressionUIBetweenWinningSequences();
}

// A reason from the base class is enough by itself. Unclaimed achievements count once no
// achievement toast is waiting, either in the toast queue or flagged by the achievements manager,
// so the badge does not give away a toast that is still to come.
bool TavoUIManager::ShouldShowBadgeOnGoalsButton() {
    if (KivoUIManager::ShouldShowBadgeOnGoalsButton()) return true;
    if (!TavoAchievementsManager::IsAchievementsEnabled()) return false;
    Ref<TavoAchievementsManager> achievements = TavoAchievementsManager::instance();
    KivoToastManager* toasts = toastManager();
    bool toastWaiting = (toasts && toasts->IsToastOfTypeInToastQueue(KivoToastManager::ToastType::Achievements)) ||
                        achievements->isAchievementToastQueued;
    return !toastWaiting && achievements->GetNumberOfUnclaimedAchievements() > 0;
}

// Adds up three sources: the base amount, the unclaimed achievements and one for a special
// opponent not yet seen in the goals tab. A base of 2 with 3 unclaimed achievements and an unseen
// opponent gives 6. Waiting toasts play no part in this number.
int32_t TavoUIManager::GetAmountShouldShowOnGoalsBadge() {
    int32_t amount = KivoUIManager::GetAmountShouldShowOnGoalsBadge();
    if (TavoAchievementsManager::IsAchievementsEnabled())
        amount += TavoAchievementsManager::instance()->GetNumberOfUnclaimedAchievements();
    TavoLeaguesManager* leagues = TavoLeaguesManager::IsLeaguesEnabled() ? TavoLeaguesManager::Instance() : nullptr;
    Shared<TavoSpecialOpponentProgressArchive> archive;
    // The order of the tests matters: the archive is empty until TryGetGoalsScreenOpponentArchive
    // succeeds, so its flag can be read only after that.
    if (leagues && leagues->isSpecialOpponentCapabilityEnabled() &&
        leagues->specialOpponentManager->TryGetGoalsScreenOpponentArchive(archive) && !archive->hasBeenSeenInGoalsTab)
        ++amount;
    return amount;
}

// Gives null when there is no goals controller or when it is of another type, so callers check
// before use.
KivoGoalsController* TavoUIManager::goalsScreenController() const {
    return dynamic_cast<TavoGoalsScreenController*>(goalController.get());
}

// ---- pickers and lists

KivoCustomizePickerController* TavoUIManager::ShowThemesPickerMenu(
    int32_t page, int32_t type,
    Delegate<void(int32_t, const KivoBackgroundDefinition*, const KivoCardFaceDefinition*,
                  const KivoCardBackDefinition*)>
        onPreview,
    Delegate<void(int32_t, const KivoBackgroundDefinition*, const KivoCardFaceDefinition*,
                  const KivoCardBackDefinition*)>
        onSet,
    Delegate<void(int32_t, const KivoBackgroundDefinition*, const KivoCardFaceDefinition*,
                  const KivoCardBackDefinition*)>
        onCancel,
    Action onTweenIn) {
    KivoCustomizePickerController* picker = KivoUIManager::ShowThemesPickerMenu(
        page, type, std::move(onPreview), std::move(onSet), std::move(onCancel), std::move(onTweenIn));
    // The tournament notice is requested after the picker has been opened, and the picker is
    // returned either way.
    if (TournamentGameActive()) TavoTimedTourneyManager::instance()->ShowTournamentCustomizationEnterPopup();
    return picker;
}

KivoCustomizePreviewController* TavoUIManager::ShowCustomizePreviewer(int32_t mode, const KivoBackgroundDefinition* bg,
                                                                      const KivoCardFaceDefinition* face,
                                                                      const KivoCardBackDefinition* back,
                                                                      const std::string& entryPoint, Action onSet,
                                                                      Action onCancel) {
    // What the table shows now, to tell afterwards whether the tournament's own look gives way.
    TavoGameLogic* logic = tavoGameLogic();
    // An id of -1 stands for no logic or no current item. These ids are taken now because onSet
    // may change what the table shows before they are compared.
    const int backgroundBefore = logic && logic->CurrentBackground() ? logic->CurrentBackground()->UniqueId() : -1;
    const int cardBackBefore = logic && logic->CurrentCardBack() ? logic->CurrentCardBack()->UniqueId() : -1;
    // A null choice means that part is not being changed, so it takes the current id and compares
    // as equal. With background 4 and card back 7 on the table, choosing background 9 and no card
    // back gives 9 and 7, which counts as a change; choosing background 4 again does not.
    const int backgroundChosen = bg ? bg->UniqueId() : backgroundBefore;
    const int cardBackChosen = back ? back->UniqueId() : cardBackBefore;
    Action set = [onSet, backgroundBefore, cardBackBefore, backgroundChosen, cardBackChosen] {
        if (onSet) onSet();
        // Tested when the choice is set, not when the previewer opens, since the tournament may
        // have ended in between. The caller's own callback has run by then in either case.
        if (!TournamentGameActive()) return;
        const bool changed = backgroundChosen != backgroundBefore || cardBackChosen != cardBackBefore;
        if (changed) TavoTimedTourneyManager::instance()->ShowTournamentCustomizationUpdatePopup();
    };
    return KivoUIManager::ShowCustomizePreviewer(mode, bg, face, back, entryPoint, set, std::move(onCancel));
}

std::vector<Shared<KivoListViewEntryModelBase>> TavoUIManager::CreateLegalSettingsList() {
    return KivoUIManager::CreateLegalSettingsList();
}

// Returns the picker's node, or null when nothing was opened: another customize picker is already
// on display, the definitions or customization options are not available, or the picker could not
// be created.
Node* TavoUIManager::ShowEmotePickerMenu(const std::string& entryPoint, DoneCallback onSave) {
    if (IsViewTypeDisplayed(KivoCustomizePickerController::StaticType())) return nullptr;
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "OpenEmoteSelector", "parameter_emote_entry_point",
                                   entryPoint);
    const TavoEmoteLazyLoadingDefinitions* defs = TavoEmoteUIManager::GetPrefabDefinitions();
    KivoGameLogic* logic = gameLogic();
    // The options are passed to Configure below, so both they and the menu template must exist
    // before anything is instantiated.
    if (!defs || !defs->customizeEmoteMenu || !logic || !logic->playCustomizationOptions) return nullptr;
    auto* picker = InstantiateMultiLayoutUI<TavoCustomizeEmotePickerController>(defs->customizeEmoteMenu);
    if (!picker) return nullptr;
    picker->Init(static_cast<Behaviour*>(nullptr));
    picker->Configure(KivoCustomizePickerController::CustomizationPage::SingleExtension,
                      logic->playCustomizationOptions, KivoCustomizePickerController::CustomizationType::Extension);
    // The save callback is attached before the view is shown, so the player cannot save before it
    // is in place.
    picker->SetOnSaveCallback(std::move(onSave));
    ShowView(picker);
    return &picker->node();
}
