/*
 * Creates, shows and dismisses the league screens: the hub, the mini panel after a game, the
 * season badge collections and the various popups. The long-lived views are built from the prefab
 * definitions on first request and kept in members, while popups are built anew for each call.
 * Functions that carry a flow onwards take a callback, and they run it at once when their view
 * can't be built, so a missing prefab or UI manager doesn't stall the game. The mini panel is the
 * most delicate part: it closes only after both a timer and the end of its animation have
 * reported.
 */
#include "leagues/ui/TavoLeaguesUIManager.h"

#include <algorithm>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/manager/TavoAvatarManager.h"
#include "cardtable/manager/TavoGameManager.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/timers/KivoTimerBase.h"
#include "engine/base/Format.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "leagues/champions/TavoChampionsTierDefinition.h"
#include "leagues/champions/TavoLeaguesChampionsManager.h"
#include "leagues/champions/ui/TavoLeaguesChampionsInfoController.h"
#include "leagues/champions/ui/TavoLeaguesChampionsTimeEndedController.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/seasons/TavoLeaguesSeasonsManager.h"
#include "leagues/ui/TavoLeaguesAudioHooks.h"
#include "leagues/ui/TavoLeaguesHubController.h"
#include "leagues/ui/TavoLeaguesLazyLoadingDefinitions.h"
#include "leagues/ui/TavoLeaguesPointsTallyBadge.h"
#include "leagues/ui/TavoLeaguesPromotionController.h"
#include "leagues/ui/badges/TavoLeaguesBadgeCollectionController.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/views/paged/KivoFTUEHelp.h"
#include "ui/views/paged/KivoPaginatedPopup.h"
#include "ui/widgets/banks/KivoRawImageLoaders.h"
#include "util/assets/KivoAssetLoaders.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr const char* LEAGUES_MESSAGE_BOX_IMAGE = "Message Box Images/img_messagebox_multiplayer";
constexpr const char* REBALANCE_MESSAGE_BOX_IMAGE = "Message Box Images/img_messagebox_leagues_rebalance";
constexpr auto FIRST_TIME_TITLE = LocKey::TavoKey("LEAGUE_CHAMPION_MIGRATION_EXISTING_GRANDMASTER_TITLE");
constexpr auto FIRST_TIME_BODY = LocKey::TavoKey("LEAGUE_CHAMPION_MIGRATION_EXISTING_GRANDMASTER_BODY");
constexpr auto MIGRATION_TITLE = LocKey::TavoKey("LEAGUE_CHAMPION_MIGRATION_NOTICE_TITLE");
constexpr auto MIGRATION_BODY_ON = LocKey::TavoKey("LEAGUE_CHAMPION_MIGRATION_NOTICE_BODY1_CHAMPIONS_ON");
constexpr auto MIGRATION_BODY_OFF = LocKey::TavoKey("LEAGUE_CHAMPION_MIGRATION_NOTICE_BODY1_CHAMPIONS_OFF");
constexpr auto MIGRATION_BODY_TIER = LocKey::TavoKey("LEAGUE_CHAMPION_MIGRATION_NOTICE_BODY2");
constexpr auto SERIES_TEXT = LocKey::TavoKey("LEAGUE_CHAMPION_TIER_PROMPT_SERIES");
constexpr auto AWESOME = LocKey::KivoKey("AWESOME");
constexpr auto OK = LocKey::KivoKey("OK");

void LogLeaguesEvent(const char* event) { KivoAnalyticsManager::LogEvent(FlurryAndTD, event); }

// Refreshes the avatars at the moment a popup about a new standing appears. Without a game manager
// or avatar manager it does nothing.
void UpdateAllAvatars() {
    if (TavoGameManager* gm = TavoGameManager::tavoInstance())
        if (TavoAvatarManager* avatars = gm->GetSubManager<TavoAvatarManager>()) avatars->UpdateAllAvatars();
}
}  // namespace

TavoLeaguesUIManager::~TavoLeaguesUIManager() {
    // The timer's callback captures this manager, so it must not fire once the manager is gone.
    if (miniPanelTimer_) miniPanelTimer_->Stop();
}

// Gives null when the UI manager, its definitions or the league part of them is absent. Callers
// test the result before they use it.
const TavoLeaguesLazyLoadingDefinitions* TavoLeaguesUIManager::GetPrefabDefinitions() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoLazyLoadingDefinitions* defs = ui ? ui->prefabDefs() : nullptr;
    return defs ? defs->GetSubDefinition<TavoLeaguesLazyLoadingDefinitions>() : nullptr;
}

// Builds the hub on the first call and returns the same one afterwards. A failed attempt leaves
// the member empty, so the next call tries again. Code that must not create the hub as a side
// effect reads leaguesHub_ instead.
TavoLeaguesHubController* TavoLeaguesUIManager::leaguesHubController() {
    if (!leaguesHub_)
        if (const TavoLeaguesLazyLoadingDefinitions* defs = GetPrefabDefinitions())
            if (Ref<KivoUIManager> ui = KivoUIManager::instance())
                leaguesHub_ = Ref<TavoLeaguesHubController>(
                    ui->InstantiateMultiLayoutUI<TavoLeaguesHubController>(defs->GetLeaguesHubControllerPrefab()));
    return leaguesHub_.get();
}

// Built under the UI root if there is one, and otherwise without a parent.
TavoLeaguesPointsTallyBadge* TavoLeaguesUIManager::leaguesPointsTallyBadge() {
    if (!tallyBadge_)
        if (const TavoLeaguesLazyLoadingDefinitions* defs = GetPrefabDefinitions())
            if (Ref<KivoUIManager> ui = KivoUIManager::instance())
                if (Shared<Template> prefab = defs->GetLeaguesTallyBadgePrefab())
                    if (Node* copy = Instantiate(prefab, ui->uiRoot ? &ui->uiRoot->node() : nullptr)) {
                        tallyBadge_ =
                            Ref<TavoLeaguesPointsTallyBadge>(copy->GetComponent<TavoLeaguesPointsTallyBadge>());
                        // The fresh copy is hidden so that it doesn't show before its first use.
                        copy->SetActive(false);
                    }
    return tallyBadge_.get();
}

TavoLeaguesBadgeCollectionController* TavoLeaguesUIManager::leaguesSeasonBadgeCollection() {
    if (!badgeCollection_)
        if (const TavoLeaguesLazyLoadingDefinitions* defs = GetPrefabDefinitions())
            if (Ref<KivoUIManager> ui = KivoUIManager::instance())
                if (auto* view = ui->InstantiateMultiLayoutUI<TavoLeaguesBadgeCollectionController>(
                        defs->GetBadgeCollectionPrefab())) {
                    badgeCollection_ = Ref<TavoLeaguesBadgeCollectionController>(view);
                    view->node().SetActive(false);
                    // Wired once, when the view is made. Going back only dismisses the view; it
                    // stays in badgeCollection_ for the next time.
                    view->SetOnBackButtonPressed([this] { DismissSeasonsBadgeCollectionUI(); });
                }
    return badgeCollection_.get();
}

// The popup variant has its own prefab and its own member, so both variants can exist at once.
// Unlike the full view, it gets no back handler here.
TavoLeaguesBadgeCollectionController* TavoLeaguesUIManager::leaguesSeasonBadgeCollectionPopup() {
    if (!badgeCollectionPopup_)
        if (const TavoLeaguesLazyLoadingDefinitions* defs = GetPrefabDefinitions())
            if (Ref<KivoUIManager> ui = KivoUIManager::instance())
                if (auto* view = ui->InstantiateMultiLayoutUI<TavoLeaguesBadgeCollectionController>(
                        defs->GetBadgeCollectionPopupPrefab())) {
                    badgeCollectionPopup_ = Ref<TavoLeaguesBadgeCollectionController>(view);
                    view->node().SetActive(false);
                }
    return badgeCollectionPopup_.get();
}

// Only lets go of the references; the nodes are not destroyed here. The next request builds a new
// hub and tally badge, while the badge collections are kept.
void TavoLeaguesUIManager::ClearHubReferences() {
    leaguesHub_ = nullptr;
    tallyBadge_ = nullptr;
}

// Builds the views ahead of time if the definitions ask for it. Otherwise each one is made on its
// first request, so nothing depends on this having run.
void TavoLeaguesUIManager::InitUI() {
    const TavoLeaguesLazyLoadingDefinitions* defs = GetPrefabDefinitions();
    if (!defs || !defs->shouldInstantiateAtStartup) return;
    // Each prefab is tested first, so a view that isn't configured is passed over without an
    // attempt to build it.
    if (defs->GetLeaguesHubControllerPrefab()) leaguesHubController();
    if (defs->GetLeaguesTallyBadgePrefab()) leaguesPointsTallyBadge();
    if (defs->GetBadgeCollectionPrefab()) leaguesSeasonBadgeCollection();
    if (defs->GetBadgeCollectionPopupPrefab()) leaguesSeasonBadgeCollectionPopup();
}

// Opens the hub, either from the end of a game (endGameFlowAnimations) or directly. Only a direct
// opening may be held up by another flow or look for a missed promotion. The callback given to
// that other flow passes false for checkPreLaunchActions, so the second call goes straight on and
// can't loop. The last parameter has no name and no effect.
void TavoLeaguesUIManager::ShowLeaguesHubUI(bool endGameFlowAnimations, bool checkPreLaunchActions, bool) {
    if (!TavoLeaguesManager::IsLeaguesEnabled()) return;
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    TavoLeaguesHubController* hub = leaguesHubController();
    if (!leagues || !hub) return;
    // Another flow may take over the opening; it opens the hub itself when it ends.
    if (!endGameFlowAnimations && checkPreLaunchActions &&
        leagues->CheckForAnyActionsBeforeLeaguesHubWillOpen([this] { ShowLeaguesHubUI(false, false, false); }))
        return;
    // Reached only when the hub really opens: the early returns above leave the gameplay timer
    // running.
    if (Ref<KivoGameManagerBase> gm = KivoGameManagerBase::instance()) gm->PauseGameplayTimer();
    // The content is filled in before the view is shown, so the player doesn't see the previous
    // standing first. The rank animation is asked for only at the end of a game.
    RefreshHubUI(false, endGameFlowAnimations);
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowView(hub, {}, {}, true, true, false);
    LogLeaguesEvent("LeaguesHubShow");
    leagues->PlayAudio(TavoLeaguesAudioType::HubWindowAppear);
    if (!endGameFlowAnimations)
        leagues->CheckForMissedPromotionFlow([](bool didPromote) {
            // The manager is fetched again rather than captured, as the answer may come after the
            // one used above has gone.
            TavoLeaguesManager* l = TavoLeaguesManager::Instance();
            if (!l) return;
            TavoLeaguesManager::AnimationConditionList conditions;
            // Without a promotion the list stays empty, but the waiting step is still reported as
            // finished.
            if (didPromote) conditions.push_back(TavoLeaguesManager::LeaguesAnimationConditions::DidPromote);
            l->OnLeaguesHubWaitingForPlayersAnimationFinished([] {}, std::move(conditions));
        });
}

// Fetches the hub through the creating getter, so a refresh may build it. Without a league manager
// the hub is left untouched.
void TavoLeaguesUIManager::RefreshHubUI(bool shouldScrollToPlayer, bool needsToPlayRankAnimation) {
    TavoLeaguesHubController* hub = leaguesHubController();
    if (hub && TavoLeaguesManager::Instance()) hub->RefreshHub(shouldScrollToPlayer, needsToPlayRankAnimation);
}

void TavoLeaguesUIManager::SetupLeaguesHubUIAnimation() {
    if (TavoLeaguesHubController* hub = leaguesHubController()) hub->HandleEndGameLeaguesHubAnimation();
}

void TavoLeaguesUIManager::OnLeaguesHubPointsAnimationFinished() {
    // Reads the member directly: a hub that was never built has no animation to finish and
    // shouldn't be created for it.
    if (leaguesHub_ && TavoLeaguesManager::Instance()) leaguesHub_->OnLeaguesHubPointsAnimationFinished();
}

bool TavoLeaguesUIManager::IsLeaguesHubShowing() const {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    return leaguesHub_ && ui && ui->IsViewDisplayed(leaguesHub_.get());
}

// Closes the hub but keeps the instance for the next opening. With leagues switched off this does
// nothing, even if a hub exists.
void TavoLeaguesUIManager::DimissLeaguesHubUI(bool dismissImmediately) {
    if (!TavoLeaguesManager::IsLeaguesEnabled() || !leaguesHub_) return;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!ui) return;
    if (dismissImmediately)
        ui->DismissViewImmediately(leaguesHub_.get());
    else
        ui->DismissView(leaguesHub_.get(), {}, {}, true, true, true);
}

// The mini panel is worth showing only when the player has gained points. Going from 100 to 120
// gives 20 and qualifies; an unchanged or lower score does not. It is also refused while one is
// already showing, or when its prefab or the player's data is missing.
bool TavoLeaguesUIManager::CanShowMiniPanelHub() const {
    if (!TavoLeaguesManager::IsLeaguesEnabled() || IsShowingMiniLeagueHub()) return false;
    const TavoLeaguesLazyLoadingDefinitions* defs = GetPrefabDefinitions();
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!defs || !defs->GetMiniLeaguesHubPrefab() || !leagues || !leagues->humanPlayerParticipantData) return false;
    const TavoLeaguesParticipantData& human = *leagues->humanPlayerParticipantData;
    return human.currentPoints - human.previousPoints > 0;
}

// Shows the points gained in a small hub, then calls onCompletion. Closing needs two signals in
// either order: didPassMinimumTime from the timer and didCompleteAnimation from the dismissal
// handler. Whichever comes second calls MiniPanelDone. If the panel can't be shown, onCompletion
// runs immediately.
void TavoLeaguesUIManager::ShowMiniPanelHub(Action onCompletion) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    TavoLeaguesHubController* panel = nullptr;
    if (CanShowMiniPanelHub() && ui)
        panel =
            ui->InstantiateMultiLayoutUI<TavoLeaguesHubController>(GetPrefabDefinitions()->GetMiniLeaguesHubPrefab());
    if (!panel) {
        DelegateExtensions::InvokeNullCheck(onCompletion);
        return;
    }
    currentLeaguesMiniPanel_ = Ref<TavoLeaguesHubController>(panel);
    miniPanelCompletion_ = std::move(onCompletion);
    // All three flags are reset for each panel; a leftover true from the last one would close this
    // one too early or keep it from finishing.
    didPassMinimumTime = didCompleteAnimation = miniPanelDoneRan_ = false;

    const TavoLeaguesParticipantData& human = *TavoLeaguesManager::Instance()->humanPlayerParticipantData;
    const int previous = human.previousPoints, current = human.currentPoints;
    // Used as it stands when the panel has no displayed layout to measure.
    float travel = 1.5f;
    if (TavoLeaguesHubElements* shown = panel->currentlyDisplayedElement()) {
        const float y = shown->CalculatePointsTravelYDurationFromPoints(previous, current);
        // The travel lasts the base duration plus one delay for each point gained, with a floor of
        // 1.5 seconds. If the duration were 0.8 and the delay 0.1, 20 points would give 0.8 + 2 =
        // 2.8, while 3 points would give 1.1 and be raised to 1.5.
        travel = std::max(
            y + TavoLeaguesHubElements::CalculatePointsTravelYDelayFromDuration(y) * float(current - previous), 1.5f);
    }
    TavoLeaguesPointsTallyBadge* badge = leaguesPointsTallyBadge();
    const float tally = badge ? badge->GetTotalAnimationTimeForTransition() : 0.0f;
    // A timer left from an earlier panel would set didPassMinimumTime for this one, so it is
    // stopped before being replaced.
    if (miniPanelTimer_) miniPanelTimer_->Stop();
    // The minimum time is the tally badge's transition, then the travel, then a fixed 0.8 seconds.
    // A tally of 1.75 and a travel of 1.5 make 4.05 seconds.
    miniPanelTimer_ = MakeShared<KivoCountdownTimer>(
        tally + std::max(0.0f, travel) + 0.8f, KivoTimerBase::OnTimerCompleteCallback{this, [this](KivoTimerBase&) {
                                                                                          didPassMinimumTime = true;
                                                                                          // If the animation has not reported yet, the panel
                                                                                          // stays open and the handler below closes it later.
                                                                                          if (didCompleteAnimation)
                                                                                              MiniPanelDone();
                                                                                      }});
    miniPanelTimer_->Start();
    // CallDismissalOfMiniPanelHubUI takes and runs this. When it comes too early it only leaves
    // its mark, and the timer does the closing.
    onMiniHubDismissedCompletionHandler = [this] {
        didCompleteAnimation = true;
        if (didPassMinimumTime) MiniPanelDone();
    };
    panel->RefreshHub(true, true);
    ui->ShowView(panel, {}, {}, true, true, false);
    // Started after ShowView, so the end of game animation runs on a panel that is already being
    // displayed.
    panel->HandleEndGameLeaguesHubAnimation();
    panel->RefreshHub(true, true);
}

// The single end of the mini panel: it closes the panel, brings the league data up to date and
// then lets the caller go on. The data is refreshed before the callback so that the next step sees
// the new points, ranks and promotion state.
void TavoLeaguesUIManager::MiniPanelDone() {
    // Both signals can lead here, so the guard keeps the caller's callback from running twice.
    if (miniPanelDoneRan_) return;
    miniPanelDoneRan_ = true;
    DismissAndDestroyMiniPanel();
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance()) {
        leagues->RefreshPointsAndRanks();
        leagues->RefreshIsPromoting();
    }
    // The callback is taken out of the member before it runs. It may open another mini panel,
    // which stores its own callback there, and clearing the member afterwards would lose that one.
    Action done = std::move(miniPanelCompletion_);
    miniPanelCompletion_ = nullptr;
    DelegateExtensions::InvokeNullCheck(done);
}

// Dismisses the panel and destroys it when the dismissal ends. Unlike the hub, the mini panel is
// made anew for each use.
void TavoLeaguesUIManager::DismissAndDestroyMiniPanel() {
    if (!currentLeaguesMiniPanel_) return;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    Ref<TavoLeaguesHubController> panel = currentLeaguesMiniPanel_;
    // With no UI manager there is nothing to dismiss the view with, so only the reference is
    // dropped.
    if (!ui) {
        currentLeaguesMiniPanel_ = nullptr;
        return;
    }
    ui->DismissView(
        panel.get(), {},
        [this, panel] {
            // Destroyed only now, since the node is still needed during the dismissal. The member
            // also stays set until this point, which lets a promotion popup opened meanwhile find
            // the panel's parent. The captured reference is tested because the panel may have been
            // destroyed by something else.
            if (panel) Destroy(&panel->node());
            currentLeaguesMiniPanel_ = nullptr;
        },
        true, true, true);
}

// Reports that the panel may go. The first call hands over to the stored handler, which closes the
// panel now or leaves it to the timer. With no handler left, as on a second call, the panel is
// dismissed directly.
void TavoLeaguesUIManager::CallDismissalOfMiniPanelHubUI() {
    // Taken out and cleared before it is called, so it runs at most once for each panel.
    Action pending = std::move(onMiniHubDismissedCompletionHandler);
    onMiniHubDismissedCompletionHandler = nullptr;
    if (pending) {
        pending();
        return;
    }
    DismissAndDestroyMiniPanel();
}

// Announces a promotion and passes onCompletion to the popup. The event is logged on entry, so it
// is counted even when the popup can't be built.
void TavoLeaguesUIManager::ShowLeaguesPromotedPopup(Action onCompletion) {
    LogLeaguesEvent("LeaguesLevelUpShown");
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const TavoLeaguesLazyLoadingDefinitions* defs = GetPrefabDefinitions();
    TavoLeaguesPromotionController* popup = nullptr;
    if (ui && defs) {
        // While a mini panel exists the popup is placed under the same parent, which makes the two
        // siblings. Otherwise null is passed and no particular parent is asked for.
        Node* parent = currentLeaguesMiniPanel_ ? currentLeaguesMiniPanel_->node().parent() : nullptr;
        popup = ui->InstantiateMultiLayoutUI<TavoLeaguesPromotionController>(defs->GetLeaguesPromotedPrefab(), parent);
    }
    // Without the popup the promotion still goes on.
    if (!popup) {
        DelegateExtensions::InvokeNullCheck(onCompletion);
        return;
    }
    // The popup is set up before it is shown, and from here on it owns the callback.
    popup->Init(std::move(onCompletion));
    UpdateAllAvatars();
    ui->ShowView(popup, {}, {}, true, true, false);
}

// Shows the paged help about leagues, with the first page's picture taken from the configuration.
// Nothing is shown without the UI manager, the definitions or the popup itself; a missing
// configuration only costs the picture.
void TavoLeaguesUIManager::ShowLeaguesInfoPopup() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const TavoLeaguesLazyLoadingDefinitions* defs = GetPrefabDefinitions();
    if (!ui || !defs) return;
    auto* popup = ui->InstantiateMultiLayoutUI<KivoFTUEHelpController>(defs->GetLeaguesInfoPopupPrefab());
    if (!popup) return;
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    const TavoLeaguesConfiguration* config = leagues ? leagues->leaguesConfiguration.get() : nullptr;
    // Each layout has its own copy of the pages, so the picture has to be changed in all of them
    // and not just in the one on display.
    popup->ForEachLayout([config](KivoPaginatedPopupElements& layout) {
        KivoPaginatedPopupPage* first = layout.pages.empty() ? nullptr : layout.pages.front().get();
        if (!config || !first || !first->pageRawImageLoader) {
            KivoLogger::LogError("Tavo - Leagues - Invalid configuration for Leagues FTUE Page.");
            // Leaves only this layout; the others are still handled and the popup is still shown.
            return;
        }
        // A landscape layout takes the landscape picture if one is set and falls back to the
        // default one. Every other orientation uses the default.
        const bool landscape = layout.layoutType().orientation == int32_t(LayoutOrientations::Landscape);
        const auto& image = landscape && config->ftueImageLS.IsSet() ? config->ftueImageLS : config->ftueImageDefault;
        // Without a configured picture the page keeps the one it was drawn with.
        if (image.IsSet()) first->pageRawImageLoader->ChangeTexture(image.assetPath());
    });
    popup->SetKeepOpenUntilEnd(false);
    popup->ShowPage(0);
    popup->SetOnCloseButtonPressed([popup] {
        if (Ref<KivoUIManager> u = KivoUIManager::instance()) u->DismissView(popup);
    });
    ui->ShowView(popup);
    LogLeaguesEvent("LeaguesFTUEShow");
}

// Invites the player to try a league game. Yes starts the game and does not use onDenyCallback. No
// leads to the follow-up box, which runs the callback once it is closed. If the box or the
// configuration is missing, the call counts as a refusal and the callback runs at once.
void TavoLeaguesUIManager::ShowLeagueModePopup(Action onDenyCallback) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box || !leagues || !leagues->leaguesConfiguration) {
        DelegateExtensions::InvokeNullCheck(onDenyCallback);
        return;
    }
    const TavoLeaguesConfiguration& config = *leagues->leaguesConfiguration;
    box->SetTitle(config.tryLeaguesTitle.Get())
        .SetMainText(config.tryLeaguesMessage.Get())
        .SetImage(LEAGUES_MESSAGE_BOX_IMAGE)
        .SetButton1(
            config.tryLeaguesNoButton.Get(),
            [onDenyCallback] {
                // The button may be pressed much later, so the manager is looked up again. If it
                // or its UI manager has gone, the follow-up is skipped but the callback still
                // runs.
                TavoLeaguesManager* l = TavoLeaguesManager::Instance();
                if (l && l->uiManager)
                    l->uiManager->ShowLeagueModeDonePopup(onDenyCallback);
                else
                    DelegateExtensions::InvokeNullCheck(onDenyCallback);
                LogLeaguesEvent("LeagueNoThanksClick");
            },
            KivoMessageBoxController::ButtonColor::Grey)
        .SetButton2(
            config.tryLeaguesYesButton.Get(),
            [] {
                if (TavoLeaguesManager* l = TavoLeaguesManager::Instance()) l->StartGame();
                LogLeaguesEvent("LeagueLetsGoClick");
            },
            KivoMessageBoxController::ButtonColor::Blue);
    ui->ShowMessageBox(box);
    LogLeaguesEvent("LeaguePrompt");
}

// Follow-up after a refusal, with a single button. The box can't be cancelled, so the player
// leaves through that button and onDenyCallback gets its turn.
void TavoLeaguesUIManager::ShowLeagueModeDonePopup(Action onDenyCallback) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box || !leagues || !leagues->leaguesConfiguration) {
        if (onDenyCallback) onDenyCallback();
        return;
    }
    const TavoLeaguesConfiguration& config = *leagues->leaguesConfiguration;
    box->SetTitle(config.tryLeaguesFollowUpTitle.Get())
        .SetMainText(config.tryLeaguesFollowUpMessage.Get())
        .SetImage(LEAGUES_MESSAGE_BOX_IMAGE)
        .SetButton1(
            config.tryLeaguesFollowUpButton.Get(),
            [onDenyCallback] {
                if (onDenyCallback) onDenyCallback();
                LogLeaguesEvent("LeagueAnytimeAwesomeClick");
            },
            KivoMessageBoxController::ButtonColor::Blue)
        .SetCancelable(false);
    // Switched off explicitly because only the first button has been given a text and an action.
    box->SetButton2Active(false);
    ui->ShowMessageBox(box);
    LogLeaguesEvent("LeaguesAnyTimePrompt");
}

// ---- champions popups

void TavoLeaguesUIManager::ShowChampionsTimeEndedPopup(int playerPlacement, bool shouldPromote, Action onCompletion) {
    // Tells the player how the champions week ended. The placement, the promotion flag and the
    // callback all go to the popup, which continues the flow from there.
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const TavoLeaguesLazyLoadingDefinitions* defs = GetPrefabDefinitions();
    auto* popup = ui && defs ? ui->InstantiateMultiLayoutUI<TavoLeaguesChampionsTimeEndedController>(
                                   defs->championTimeEndedPopupController)
                             : nullptr;
    // Without the popup the week's end still goes on.
    if (!popup) {
        DelegateExtensions::InvokeNullCheck(onCompletion);
        return;
    }
    popup->Init(playerPlacement, shouldPromote, std::move(onCompletion));
    KivoAnalyticsManager::LogEvent(FlurryAndTD, "PopupShown", "parameter_popup_name", "champions_time_end_popup");
    UpdateAllAvatars();
    ui->ShowView(popup, {}, {}, true, true, false);
}

// Greets a player in the points based champions ladder with the numeral of the current tier and
// the series number. The box has one button and can't be cancelled, so argOnComplete is tied to
// that button.
void TavoLeaguesUIManager::ShowChampionsFirstTimePointsPromotionPopup(Action argOnComplete) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    Shared<TavoChampionsTierDefinition> tier =
        leagues && leagues->championsManager ? leagues->championsManager->GetCurrentChampionTier() : nullptr;
    // A tier can only come from an existing champions manager, so this test also covers the use of
    // leagues->championsManager below.
    if (!box || !tier) {
        DelegateExtensions::InvokeNullCheck(argOnComplete);
        return;
    }
    box->SetTitle(KivoLocalization::Get(FIRST_TIME_TITLE))
        .SetMainText(KivoLocalization::Get(FIRST_TIME_BODY, tier->GetChampionsTierNumeral(),
                                           Format("{0}", leagues->championsManager->currentSeries)));
    // The picture is optional: without definitions or a configured image the box is shown without
    // setting one.
    if (const TavoLeaguesLazyLoadingDefinitions* defs = GetPrefabDefinitions();
        defs && defs->championFirstTimePointsPromotionPopupImage.IsSet())
        box->SetImageAsset(KivoResourcesAssetLoader::LoadAsset<Texture>(
            defs->championFirstTimePointsPromotionPopupImage.assetPath(), true));
    box->SetButton1(KivoLocalization::Get(AWESOME), std::move(argOnComplete),
                    KivoMessageBoxController::ButtonColor::Blue)
        .SetCancelable(false);
    box->SetButton2Active(false);
    ui->ShowMessageBox(box);
}

// Returns the popup so that the caller can work with it further, or null if it couldn't be built.
// The sound is played only once the popup exists, and a missing manager or missing hooks merely
// leave it silent.
TavoLeaguesChampionsInfoController* TavoLeaguesUIManager::ShowChampionsLeaguesInfoPopup() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const TavoLeaguesLazyLoadingDefinitions* defs = GetPrefabDefinitions();
    auto* popup =
        ui && defs
            ? ui->InstantiateMultiLayoutUI<TavoLeaguesChampionsInfoController>(defs->championsLeaguesInfoController)
            : nullptr;
    if (!popup) return nullptr;
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
        if (TavoLeaguesAudioHooks* hooks = leagues->GetAudioHooks()) hooks->championsInfoButton.Play();
    ui->ShowView(popup, {}, {}, true, false, false);
    return popup;
}

namespace {
// The migration notices share a picture, a title and one button that lets the hub go on.
void ShowMigrationNotice(const std::string& mainText, TavoLeaguesUIManager::Action onContinue) {
    // The caller supplies only the body text. If no box can be made, onContinue runs at once so
    // that the waiting hub animations are not held up.
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) {
        DelegateExtensions::InvokeNullCheck(onContinue);
        return;
    }
    box->SetTitle(KivoLocalization::Get(MIGRATION_TITLE))
        .SetImage(REBALANCE_MESSAGE_BOX_IMAGE)
        .SetMainText(mainText)
        .SetButton1(KivoLocalization::Get(OK), std::move(onContinue), KivoMessageBoxController::ButtonColor::Blue);
    box->SetButton2Active(false);
    ui->ShowMessageBox(box);
}
}  // namespace

// Names the player's champions tier in the notice. The series is added only from the second one
// on: in series 1 the tier title stands alone, while in series 3 a comma and the localized series
// text with the number 3 follow it. If no tier is found the title part is empty, but the notice
// still appears.
void TavoLeaguesUIManager::ShowChampionsMigratedFromThresholdToPointsPopup(Action onContinueHubAnimations) {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    Shared<TavoChampionsTierDefinition> tier =
        leagues && leagues->championsManager ? leagues->championsManager->GetCurrentChampionTier() : nullptr;
    std::string tierName = tier ? tier->tierTitle.Get() : std::string();
    if (leagues && leagues->GetChampionsSeries() > 1)
        tierName += ", " + KivoLocalization::Get(SERIES_TEXT, leagues->GetChampionsSeries());
    ShowMigrationNotice(
        KivoLocalization::Get(MIGRATION_BODY_ON) + "\n" + KivoLocalization::Get(MIGRATION_BODY_TIER, tierName),
        std::move(onContinueHubAnimations));
}

// Same notice for when champions is off. The name therefore comes from the league manager's
// current tier and not from the champions manager, and no series is added.
void TavoLeaguesUIManager::ShowChampionsDisabledPopup(Action onContinueHubAnimations) {
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    const std::string tierName = leagues ? leagues->GetCurrentLeagueTierName() : std::string();
    ShowMigrationNotice(
        KivoLocalization::Get(MIGRATION_BODY_OFF) + "\n" + KivoLocalization::Get(MIGRATION_BODY_TIER, tierName),
        std::move(onContinueHubAnimations));
}

// ---- the season badge collection

void TavoLeaguesUIManager::ShowSeasonsBadgeCollectionUI(int selectedYear, bool showPopupVersion) {
    // The chosen variant is built here if it doesn't exist yet.
    TavoLeaguesBadgeCollectionController* view =
        showPopupVersion ? leaguesSeasonBadgeCollectionPopup() : leaguesSeasonBadgeCollection();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (!view || !ui) return;
    if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
        if (TavoLeaguesAudioHooks* hooks = leagues->GetAudioHooks())
            (showPopupVersion ? hooks->seasonsAnimationBadgeCollectionAppears : hooks->seasonsBadgesPopupAppear).Play();
    LogLeaguesEvent("BadgeMenuView");
    // Set before ShowView, so the year is already known when the view opens.
    view->preSelectedYear = selectedYear;
    ui->ShowView(view);
}

// Closes the full view only; the popup variant is not touched. Reading the member avoids building
// a view just to dismiss it.
void TavoLeaguesUIManager::DismissSeasonsBadgeCollectionUI() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui && badgeCollection_) ui->DismissView(badgeCollection_.get());
}

// Picks the footer made for the given layout. Null means there are no definitions to take it from.
Shared<Template> TavoLeaguesUIManager::GetLeaguesHubNextGameFooter(const KivoLayout& layout) const {
    const TavoLeaguesLazyLoadingDefinitions* defs = GetPrefabDefinitions();
    return defs ? defs->GetHubFooterForLayout(layout) : nullptr;
}

// Uses the creating getter, so a change of nickname may build the hub if it doesn't exist yet.
void TavoLeaguesUIManager::UpdateLeaguesAvatarUINickname(const std::string& nickname) {
    if (TavoLeaguesHubController* hub = leaguesHubController()) hub->UpdatePlayersNicknameInHubs(nickname);
}

// Passes a new screen layout to the views that exist. The members are read directly, so a resize
// never builds a view that nobody has asked for.
void TavoLeaguesUIManager::HandleScreenResize(const KivoLayout& layout) {
    if (leaguesHub_) leaguesHub_->HandleScreenSizeChanged(layout);
    // A tally animation in progress is cancelled instead of being adapted to the new layout.
    if (tallyBadge_) tallyBadge_->CancelTransitionAnimation();
    if (badgeCollection_) badgeCollection_->HandleScreenSizeChanged(layout);
    if (badgeCollectionPopup_) badgeCollectionPopup_->HandleScreenSizeChanged(layout);
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    // Seasons are told only while their capability is on, even if a seasons manager exists.
    if (leagues && leagues->seasonsManager && leagues->isSeasonsCapabilityEnabled())
        leagues->seasonsManager->HandleScreenResize(layout);
}
