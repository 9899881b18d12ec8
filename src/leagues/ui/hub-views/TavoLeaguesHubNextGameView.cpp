/*
 * Fills the hub's footer for the next game with its status text, buttons and avatars, and starts,
 * resumes or hands over to an online game when play is pressed. Populate reads the leagues manager
 * and settles which of those cases applies; the play handler and the waiting state then work from
 * what it set up. A second strand is the ruleset editor: DoUpdate prepares it once,
 * StartAnimationsForRulesetEditView opens and closes it, and SyncFromOldLayout carries its state
 * from one layout's footer to another. The subclasses change which seat goes into which avatar
 * slot, and one of them also follows reward changes while it is shown.
 */
#include "leagues/ui/hub-views/TavoLeaguesHubNextGameView.h"

#include <algorithm>

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/ui/TavoUIManager.h"
#include "daily/challenger/TavoDailyChallengerManager.h"
#include "daily/challenger/ui/TavoDailyChallengerLeaguesHubToastElements.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "goals/rewards/TavoUnlockableRewardsManager.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/ladder/TavoILeaguesGameLogic.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/rulesets/TavoLeaguesRulesetDefinition.h"
#include "leagues/rulesets/TavoLeaguesRulesetManager.h"
#include "leagues/rulesets/ui/TavoLeaguesRulesetEditMenu.h"
#include "leagues/rulesets/ui/TavoLeaguesRulesetNextGameView.h"
#include "leagues/specialopponent/TavoSpecialOpponentDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentLeaguesParticipantDefinition.h"
#include "leagues/specialopponent/TavoSpecialOpponentManager.h"
#include "leagues/specialopponent/TavoSpecialOpponentProgressArchive.h"
#include "leagues/ui/TavoLeaguesHubController.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "leagues/ui/hub-views/TavoLeaguesHubAvatarView.h"
#include "online/TavoOnlineConfiguration.h"
#include "online/TavoOnlineGameManager.h"
#include "social/emotes/TavoEmoteRequest.h"
#include "social/emotes/TavoPlayerBubble.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoEngineAnimationTweener.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/views/KivoBadge.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/effects/KivoImageFlasher.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocString.h"

// The quoted names stand apart from the C++ ones, as layoutType for _layoutType shows, so renaming
// a member does not rename its key.
REFLECT(TavoLeaguesHubNextGameView) {
    using V = TavoLeaguesHubNextGameView;
    r.Field("layoutType", &V::_layoutType);
    r.Field("leagueGameStatusContainer", &V::leagueGameStatusContainer);
    r.Field("leagueGameStatusLabel", &V::leagueGameStatusLabel);
    r.Field("onlineGameStatusLabel", &V::onlineGameStatusLabel);
    r.Field("buttonPlay", &V::buttonPlay);
    r.Field("optionalMenuButton", &V::optionalMenuButton);
    r.Field("watchAdIcon", &V::watchAdIcon);
    r.Field("nextDealFlasher", &V::nextDealFlasher);
    r.Field("onlineContainer", &V::onlineContainer);
    r.Field("leagueOpponentsContainer", &V::leagueOpponentsContainer);
    r.Field("firstOpponentGodrayContainer", &V::firstOpponentGodrayContainer);
    r.Field("vsIconParent", &V::vsIconParent);
    r.Field("leagueOpponents", &V::leagueOpponents);
    r.Field("playerTeamAvatars", &V::playerTeamAvatars);
    r.Field("contentAnimationComponent", &V::contentAnimationComponent);
    r.Field("contentInAnimation", &V::contentInAnimation);
    r.Field("contentOutHoldAnimation", &V::contentOutHoldAnimation);
    r.Field("specialOpponentEmoteBubble", &V::specialOpponentEmoteBubble);
    r.Field("specialOpponentOptOutButton", &V::specialOpponentOptOutButton);
    r.Field("specialOpponentBloopAnimation", &V::specialOpponentBloopAnimation);
    r.Field("rulesetView", &V::rulesetView);
    r.Field("rulesetEditView", &V::rulesetEditView);
    r.Field("rulesetTweenEasing", &V::rulesetTweenEasing);
    r.Field("rulesetTweenDuration", &V::rulesetTweenDuration);
    r.Field("newRulesetAnimation", &V::newRulesetAnimation);
    r.Field("dailyChallengerLeaguesHubToastContainer", &V::dailyChallengerLeaguesHubToastContainer);
    r.Field("dailyChallengerLeaguesHubToastBanner", &V::dailyChallengerLeaguesHubToastBanner);
}
REFLECT(TavoLeaguesHub1v1NextGameView) {}
REFLECT(CorvaneLeaguesHubNextGameView) {}

namespace {
// These texts do not depend on the leagues configuration, so they are there even without one. The
// resume, ready and waiting texts of a league game come from the configuration.
constexpr auto PLAY_TEXT = LocKey::TavoKey("LEAGUES_HUB_PLAY");
constexpr auto ONLINE_READY_TEXT = LocKey::TavoKey("LEAGUES_HUB_ONLINE_READY");
constexpr auto ONLINE_WAITING_TEXT = LocKey::TavoKey("LEAGUES_HUB_ONLINE_WAITING");

// An unset text shows nothing rather than a missing-translation error.
std::string Text(const LocString& text) { return text.IsValid() ? text.Get() : std::string(); }

// Lets callers pass a container that was never assigned: null is skipped.
void SetActive(Node* node, bool active) {
    if (node) node->SetActive(active);
}
}  // namespace

// Can be called again at any time, and is when the editor closes with rulesets off: the listeners
// are removed before new ones are added, so one press does not run a handler twice. An online game
// takes precedence over a league game to resume, and that over a new one.
void TavoLeaguesHubNextGameView::Populate() {
    TavoLeaguesManager* m = TavoLeaguesManager::Instance();
    if (!m) return;
    // The same two conditions decide in OnLeaguesDealPlayButton between resuming and starting, so
    // the button's text and its action agree.
    const bool resume = m->IsLeaguesGameActive() || m->HasSuspendedLeaguesGameSaved();
    SetActive(leagueGameStatusContainer.get(), true);
    if (buttonPlay) buttonPlay->onClick.RemoveAllListeners();
    if (optionalMenuButton) optionalMenuButton->onClick.RemoveAllListeners();

    if (watchAdIcon) watchAdIcon->node().SetActive(false);
    // HandlePlayButton reads this stored answer, while the label methods ask
    // IsOnlineLeaguesHubActive afresh. The button's route therefore changes only with the next
    // Populate.
    playsOnline_ = IsOnlineLeaguesHubActive();
    if (playsOnline_) AttachOnlineDealPlayButtonAssets();
    SetActive(leagueOpponentsContainer.get(), !playsOnline_);
    const TavoLeaguesConfiguration* config = m->leaguesConfiguration.get();
    std::string status, buttonText;
    if (playsOnline_) {
        status = KivoLocalization::GetTranslatedValue(ONLINE_READY_TEXT);
        buttonText = KivoLocalization::GetTranslatedValue(PLAY_TEXT);
    } else if (resume) {
        // Without a configuration, or with its text unset, the label and button are left blank.
        status = config ? Text(config->nextGameResumeStatusText) : std::string();
        buttonText = config ? Text(config->nextGameResumeButtonText) : std::string();
    } else {
        status = config ? Text(config->nextGameReadyStatusText) : std::string();
        buttonText = KivoLocalization::GetTranslatedValue(PLAY_TEXT);
    }
    // The order of the tests matters: specialOpponentManager is reached only once the capability
    // is known to be on. A game being resumed never counts here, so its opt-out button and godray
    // stay hidden.
    const bool specialOpponentGame = !playsOnline_ && !resume && m->isSpecialOpponentCapabilityEnabled() &&
                                     m->specialOpponentManager->IsCurrentMatchASpecialOpponentMatchWithoutRematch();
    if (specialOpponentOptOutButton) {
        specialOpponentOptOutButton->node().SetActive(specialOpponentGame);
        specialOpponentOptOutButton->onClick.RemoveAllListeners();
        // The callback is looked up when the button is pressed, so it may be assigned after
        // Populate has run.
        specialOpponentOptOutButton->onClick.AddListener({this, [this] {
                                                              if (onSpecialOpponentOptOutButtonPressed)
                                                                  onSpecialOpponentOptOutButtonPressed();
                                                          }});
    }
    SetActive(firstOpponentGodrayContainer.get(), specialOpponentGame);

    SetNextGameLabel(false, status);
    if (buttonPlay) {
        if (buttonPlay->label) buttonPlay->label->setText(buttonText);
        buttonPlay->onClick.AddListener({this, &TavoLeaguesHubNextGameView::HandlePlayButton});
    }
    if (optionalMenuButton) {
        const bool show = m->ShouldShowMenuButtonOnLeaguesHubUI();
        optionalMenuButton->node().SetActive(show);
        // A hidden button gets no listener and no badge refresh.
        if (show) {
            optionalMenuButton->onClick.AddListener({this, &TavoLeaguesHubNextGameView::HandleMenuButton});
            RefreshBadges();
        }
    }
    if (rulesetView) {
        // Rulesets belong to league games, so the view is hidden for an online game even with the
        // capability on, and is not populated while hidden.
        const bool rulesets = m->isRulesetCapabilityEnabled() && !playsOnline_;
        rulesetView->node().SetActive(rulesets);
        if (rulesets) rulesetView->Populate();
    }
    AttemptToAnimateDailyChallengerToast();
    UpdateAvatars();
    if (nextDealFlasher) nextDealFlasher->SetFlashing(true, 0.8f, 1.5f, 0.2f, true, KivoTweenerBase::NO_RUNTIME_LIMIT);
    // Kept for StartAnimationsForRulesetEditView, which has this element play the animation and
    // finishes at once when there is none.
    if (m->uiManager)
        if (TavoLeaguesHubController* hub = m->uiManager->leaguesHubController())
            leaguesHubElement = hub->currentlyDisplayedElement();
}

// The order is check, dismiss, start, refresh. The view is dismissed before the game is started or
// resumed, and the points and ranks are refreshed last, whichever route was taken.
void TavoLeaguesHubNextGameView::HandlePlayButton() {
    TavoLeaguesManager* m = TavoLeaguesManager::Instance();
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    // Leaving here comes before the dismissal, so the hub stays up and no game starts while the
    // restriction applies.
    if (m && m->enableNoInternetRestrictionsForRestrictedCountries && ads && ads->ShouldShowNoInternetRestriction()) {
        if (Ref<KivoUIManager> ui = KivoUIManager::instance())
            ui->ShowRepeatableNetworkNotAvailableMessageBox([] { return KivoUtil::IsInternetAvailable(); }, nullptr);
        return;
    }
    if (dismissRootViewAction) dismissRootViewAction();
    if (playsOnline_)
        OnOnlineDealPlayButton();
    else
        OnLeaguesDealPlayButton();
    // This also runs when OnLeaguesDealPlayButton returned early because the round results were
    // showing.
    if (m) {
        m->RefreshPointsAndRanks();
        m->RefreshIsPromoting();
    }
}

// Pressing the menu button counts as having seen the toast. The badge is read again last, so that
// anything the press changed is already taken into account.
void TavoLeaguesHubNextGameView::HandleMenuButton() {
    if (TavoLeaguesManager* m = TavoLeaguesManager::Instance()) m->OnMenuButtonOnLeaguesHubUIPressed();
    CancelDailyChallengerToastAnimation(true);
    RefreshBadges();
}

void TavoLeaguesHubNextGameView::OnLeaguesDealPlayButton() {
    TavoLeaguesManager* m = TavoLeaguesManager::Instance();
    if (!m) return;
    // A new game starts only if none is active and none is saved; otherwise StartGame would be
    // called over a game that can still be resumed.
    if (!m->IsLeaguesGameActive() && !m->HasSuspendedLeaguesGameSaved()) {
        m->StartGame();
        return;
    }
    // While the round results are showing, the press does nothing. Game logic that does not
    // implement TavoILeaguesGameLogic makes the cast null and goes on to resume, as does a saved
    // game that is not active.
    if (m->IsLeaguesGameActive())
        if (auto* logic = dynamic_cast<TavoILeaguesGameLogic*>(m->GetGameLogic());
            logic && logic->IsRoundResultsShowing())
            return;
    m->ResumeGame();
}

void TavoLeaguesHubNextGameView::OnOnlineDealPlayButton() {
    if (Ref<TavoOnlineGameManager> online = TavoOnlineGameManager::instance())
        online->OnPlayerInitiatesOnlineGameThroughUI("MPGameResults");
}

bool TavoLeaguesHubNextGameView::IsOnlineLeaguesHubActive() const {
    return TavoOnlineGameManager::IsOnlineEnabled() && TavoOnlineGameManager::IsPlayingAnOnlineGame();
}

// If the icon, the online manager or its configuration is absent, the icon keeps the sprite it
// had.
void TavoLeaguesHubNextGameView::AttachOnlineDealPlayButtonAssets() {
    Ref<TavoOnlineGameManager> online = TavoOnlineGameManager::instance();
    if (!watchAdIcon || !online || !online->configuration) return;
    watchAdIcon->setSprite(online->HasOnlineTicket() ? online->configuration->playMenuFreePlaySprite
                                                     : online->configuration->playMenuWatchAdSprite);
}

// Shows one of two labels and hides the other. The online label is used only for an online game
// that is not waiting; the waiting text goes to the league label even online, with the online
// container hidden. The league label is also the fallback when no online label is assigned.
void TavoLeaguesHubNextGameView::SetNextGameLabel(bool isWaitingState, const std::string& text) {
    if (!isWaitingState && IsOnlineLeaguesHubActive() && onlineGameStatusLabel) {
        onlineGameStatusLabel->node().SetActive(true);
        onlineGameStatusLabel->setText(text);
        if (leagueGameStatusLabel) leagueGameStatusLabel->node().SetActive(false);
        SetActive(onlineContainer.get(), true);
        return;
    }
    if (leagueGameStatusLabel) {
        leagueGameStatusLabel->node().SetActive(true);
        leagueGameStatusLabel->setText(text);
    }
    if (onlineGameStatusLabel) onlineGameStatusLabel->node().SetActive(false);
    SetActive(onlineContainer.get(), false);
}

// An online game uses a fixed key; a league game takes its text from the configuration and gets an
// empty string without one.
std::string TavoLeaguesHubNextGameView::GetWaitingStatusNextGameText() const {
    if (IsOnlineLeaguesHubActive()) return KivoLocalization::GetTranslatedValue(ONLINE_WAITING_TEXT);
    TavoLeaguesManager* m = TavoLeaguesManager::Instance();
    return m && m->leaguesConfiguration ? Text(m->leaguesConfiguration->nextGameWaitingStatusText) : std::string();
}

std::string TavoLeaguesHubNextGameView::GetReadyStatusNextGameText() const {
    if (IsOnlineLeaguesHubActive()) return KivoLocalization::GetTranslatedValue(ONLINE_READY_TEXT);
    TavoLeaguesManager* m = TavoLeaguesManager::Instance();
    return m && m->leaguesConfiguration ? Text(m->leaguesConfiguration->nextGameReadyStatusText) : std::string();
}

// Blocks the buttons through setEnabled, separately from SetAllButtonsInteractable, which uses
// setInteractable.
void TavoLeaguesHubNextGameView::SetIsWaiting(bool isWaiting) {
    if (isWaiting) {
        SetNextGameLabel(true, GetWaitingStatusNextGameText());
        if (buttonPlay) buttonPlay->setEnabled(false);
        if (optionalMenuButton) optionalMenuButton->setEnabled(false);
        // Not marked as seen, because the wait and not the player ended the toast; leaving the
        // waiting state can then bring it back.
        CancelDailyChallengerToastAnimation(false);
    } else {
        SetNextGameLabel(false, GetReadyStatusNextGameText());
        if (buttonPlay) buttonPlay->setEnabled(true);
        if (optionalMenuButton) optionalMenuButton->setEnabled(true);
        AttemptToAnimateDailyChallengerToast();
    }
}

// Puts the participant at a seat into a slot and returns whether there was one. A seat outside the
// game hides the slot: with 2 players, seat 2 fails the test 2 < 2, so the manager is not asked
// for it. Callers can thus walk through all their slots without checking the number of players
// first.
bool TavoLeaguesHubNextGameView::ShowSeatInSlot(TavoLeaguesHubAvatarView& slot, int seat, bool outlineSpecialOpponent) {
    TavoLeaguesManager* m = TavoLeaguesManager::Instance();
    Shared<TavoLeaguesParticipantData> player =
        m && seat < m->NUM_PLAYERS_PER_LEAGUE_GAME() ? m->GetActiveLeaguesPlayer(seat) : nullptr;
    if (!player) {
        slot.node().SetActive(false);
        return false;
    }
    slot.node().SetActive(true);
    Shared<Sprite> avatar = m->GetActiveLeaguesPlayerAvatar(seat, seat == 0);
    // Without the avatar manager a computer player still shows its own face.
    if (!avatar && !player->isHumanPlayer && player->participantDefinition)
        avatar = player->participantDefinition->GetAvatarSprite();
    slot.SetAvatar(avatar);
    if (outlineSpecialOpponent && m->isSpecialOpponentCapabilityEnabled()) {
        // The cast gives null for an ordinary participant and for a missing definition alike, so
        // neither is treated as the special opponent.
        slot.SetSpecialOpponentOutline(
            dynamic_cast<const TavoSpecialOpponentLeaguesParticipantDefinition*>(player->participantDefinition.get()));
    }
    return true;
}

// Side slot i shows seat i and opponent slot j shows seat j + 1. With one side slot and 4 players,
// the side slot and the vs icon are hidden and three opponent slots show seats 1, 2 and 3. With 2
// players the side slot shows seat 0, the first opponent slot seat 1, and further opponent slots
// are hidden because seat 2 does not exist.
void TavoLeaguesHubNextGameView::UpdateAvatars() {
    TavoLeaguesManager* m = TavoLeaguesManager::Instance();
    const int players = m ? m->NUM_PLAYERS_PER_LEAGUE_GAME() : 0;
    const bool hideSide = playerTeamAvatars.size() == 1 && players > 2;
    for (size_t i = 0; i < playerTeamAvatars.size(); ++i) {
        if (!playerTeamAvatars[i]) continue;
        if (hideSide)
            playerTeamAvatars[i]->node().SetActive(false);
        else
            ShowSeatInSlot(*playerTeamAvatars[i], static_cast<int>(i), false);
    }
    if (vsIconParent) vsIconParent->node().SetActive(!hideSide);
    for (size_t j = 0; j < leagueOpponents.size(); ++j)
        if (leagueOpponents[j]) ShowSeatInSlot(*leagueOpponents[j], static_cast<int>(j) + 1, true);
}

// Uses the same seats as the base class but never hides the user's side or the vs icon, whatever
// the number of players.
void TavoLeaguesHub1v1NextGameView::UpdateAvatars() {
    for (size_t i = 0; i < playerTeamAvatars.size(); ++i)
        if (playerTeamAvatars[i]) ShowSeatInSlot(*playerTeamAvatars[i], static_cast<int>(i), false);
    if (vsIconParent) vsIconParent->node().SetActive(true);
    for (size_t j = 0; j < leagueOpponents.size(); ++j)
        if (leagueOpponents[j]) ShowSeatInSlot(*leagueOpponents[j], static_cast<int>(j) + 1, true);
}

// The flag keeps a second showing without a dismissal in between from subscribing twice. If the
// rewards manager is absent, the flag stays false and the next showing tries again.
void CorvaneLeaguesHubNextGameView::OnViewWillBeShown() {
    Ref<TavoUnlockableRewardsManager> rewards = TavoUnlockableRewardsManager::instance();
    if (!rewards || listeningToRewards_) return;
    rewards->onRewardUnlockedOrExpired += {this, &CorvaneLeaguesHubNextGameView::OnPlayerRewardsChanged};
    listeningToRewards_ = true;
}

// Which reward changed does not matter: the trophy is worked out anew each time.
void CorvaneLeaguesHubNextGameView::OnPlayerRewardsChanged(TavoUnlockableReward*, bool) { ShowUsersAvatarTrophy(); }

// The first side slot is the user's, as UpdateAvatars gives it seat 0.
void CorvaneLeaguesHubNextGameView::ShowUsersAvatarTrophy() {
    if (!playerTeamAvatars.empty() && playerTeamAvatars.front())
        playerTeamAvatars.front()->SetAvatarReward(TavoLeaguesHubAvatarView::UsersAvatarTrophy());
}

// Seats alternate between the sides, so slots do not map to seats in a row: side slots 0 and 1
// show seats 0 and 2, opponent slots 0 and 1 show seats 1 and 3. The user's trophy is then put on
// the first side slot.
void CorvaneLeaguesHubNextGameView::UpdateAvatars() {
    // The user's side is the user and the partner across the table; the other two face them.
    static constexpr int SIDE_SEATS[] = {0, 2};
    static constexpr int OPPONENT_SEATS[] = {1, 3};
    for (size_t i = 0; i < playerTeamAvatars.size(); ++i)
        if (playerTeamAvatars[i]) {
            // The seat table has two entries; a third slot is hidden instead of reading past its
            // end. The opponents' loop does the same.
            if (i < 2)
                ShowSeatInSlot(*playerTeamAvatars[i], SIDE_SEATS[i], false);
            else
                playerTeamAvatars[i]->node().SetActive(false);
        }
    ShowUsersAvatarTrophy();
    if (vsIconParent) vsIconParent->node().SetActive(true);
    for (size_t j = 0; j < leagueOpponents.size(); ++j)
        if (leagueOpponents[j]) {
            if (j < 2)
                ShowSeatInSlot(*leagueOpponents[j], OPPONENT_SEATS[j], true);
            else
                leagueOpponents[j]->node().SetActive(false);
        }
}

void CorvaneLeaguesHubNextGameView::OnViewDismissed() {
    TavoLeaguesHubNextGameView::OnViewDismissed();
    StopListeningToRewards();
}

// Called from both dismissal and destruction, in either order: the flag makes the second call do
// nothing. The handler removed must name the same object and method as the one added in
// OnViewWillBeShown.
void CorvaneLeaguesHubNextGameView::StopListeningToRewards() {
    Ref<TavoUnlockableRewardsManager> rewards = TavoUnlockableRewardsManager::instance();
    if (rewards && listeningToRewards_)
        rewards->onRewardUnlockedOrExpired -= {this, &CorvaneLeaguesHubNextGameView::OnPlayerRewardsChanged};
    listeningToRewards_ = false;
}

// Covers a view destroyed without having been dismissed, which would otherwise leave its handler
// subscribed to the rewards manager.
void CorvaneLeaguesHubNextGameView::OnDestroyed() {
    StopListeningToRewards();
    TavoLeaguesHubNextGameView::OnDestroyed();
}

void TavoLeaguesHubNextGameView::PlayOutHoldAnimation() {
    if (!contentAnimationComponent || !contentOutHoldAnimation) return;
    contentAnimationComponent->clip = contentOutHoldAnimation;
    contentAnimationComponent->Play();
}

// Only prepares the animation; StartContentInAnimation runs it. Without the component or the clip
// the tweener is cleared, so completed is not called and the add, start and cancel methods have
// nothing to act on.
void TavoLeaguesHubNextGameView::SetupContentInAnimation(float delay, Handler completed) {
    if (!contentAnimationComponent || !contentInAnimation) {
        contentInAnimationTweener = nullptr;
        return;
    }
    contentInAnimationTweener =
        MakeShared<KivoEngineAnimationTweener>(contentAnimationComponent, contentInAnimation, delay);
    // Tries the toast again once the content has come in, in addition to the attempt made by
    // Populate.
    contentInAnimationTweener->onTweenCompleted += {this, [this] { AttemptToAnimateDailyChallengerToast(); }};
    contentInAnimationTweener->onTweenCompleted += completed;
}

// Has an effect only after SetupContentInAnimation, which creates a new tweener each time, and
// belongs before StartContentInAnimation, since it listens for the start.
void TavoLeaguesHubNextGameView::AddContentInAnimationOnBegan(Handler began) {
    if (contentInAnimationTweener) contentInAnimationTweener->onTweenBegan += began;
}

void TavoLeaguesHubNextGameView::StartContentInAnimation() {
    if (contentInAnimationTweener) contentInAnimationTweener->Start();
}

void TavoLeaguesHubNextGameView::CancelContentInAnimation() {
    if (contentInAnimationTweener) contentInAnimationTweener->EndTween(true, false);
}

void TavoLeaguesHubNextGameView::SetAllButtonsInteractable(bool interactable) {
    if (buttonPlay) buttonPlay->setInteractable(interactable);
    if (optionalMenuButton) optionalMenuButton->setInteractable(interactable);
}

void TavoLeaguesHubNextGameView::RefreshBadges() {
    Ref<TavoUIManager> ui = TavoUIManager::TavoInstance();
    if (!ui || !optionalMenuButton) return;
    // The badge is attached on first need and then reused; later calls only switch its visibility,
    // so repeated refreshes do not stack badges on the button.
    if (!optionalMenuButtonBadge) optionalMenuButtonBadge = KivoBadge::Attach(&optionalMenuButton->transform(), false);
    if (optionalMenuButtonBadge) optionalMenuButtonBadge->node().SetActive(ui->ShouldBadgePlayMenu());
}

// The toast points to the menu button, so it is not shown where that button is hidden. The other
// condition is the challenger manager's own, which is asked on every attempt.
void TavoLeaguesHubNextGameView::AttemptToAnimateDailyChallengerToast() {
    TavoLeaguesManager* m = TavoLeaguesManager::Instance();
    if (!m || !m->ShouldShowMenuButtonOnLeaguesHubUI() || !dailyChallengerLeaguesHubToastContainer) return;
    TavoDailyChallengerLeaguesHubToastElements* toast = dailyChallengerLeaguesHubToastBanner.get();
    Ref<TavoDailyChallengerManager> challenger = TavoDailyChallengerManager::TavoInstance();
    if (!toast || !challenger || !challenger->ShouldShowLeaguesHubDailyChallengerToast()) return;
    // The container's active state doubles as the record that a toast is up:
    // CancelDailyChallengerToastAnimation tests it.
    dailyChallengerLeaguesHubToastContainer->SetActive(true);
    toast->AnimateToastToMenu();
    KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "DCToastShow");
}

// Does nothing unless the toast is up, so dismissing a hub that never showed it does not record it
// as seen. markAsSeen is true for a menu press, a screen size change and a dismissal, and false
// when the footer merely starts waiting.
void TavoLeaguesHubNextGameView::CancelDailyChallengerToastAnimation(bool markAsSeen) {
    if (!dailyChallengerLeaguesHubToastContainer || !dailyChallengerLeaguesHubToastBanner ||
        !dailyChallengerLeaguesHubToastContainer->activeSelf())
        return;
    dailyChallengerLeaguesHubToastContainer->SetActive(false);
    dailyChallengerLeaguesHubToastBanner->CancelAnimation();
    if (!markAsSeen) return;
    if (Ref<TavoDailyChallengerManager> challenger = TavoDailyChallengerManager::TavoInstance())
        challenger->SetLastSeenLeaguesHubToastDate();
}

// Plays the bloop and then, after the length of its clip, the emote. With no clip the delay is 0
// and the emote still goes through the tween; with no bloop component neither plays. The lambda
// holds its own reference to the archive, which keeps it alive through the delay.
void TavoLeaguesHubNextGameView::PlaySpecialOpponentAnimationsFromCompletingRV(
    const Shared<TavoSpecialOpponentProgressArchive>& archive) {
    if (!specialOpponentBloopAnimation) return;
    PlaySpecialOpponentBloopAnimationInLeaguesHub();
    const float length = specialOpponentBloopAnimation->clip ? specialOpponentBloopAnimation->clip->length() : 0;
    bloopAnimationDelayTween = MakeShared<KivoGenericTweener>(length);
    bloopAnimationDelayTween->onTweenCompleted +=
        {this, [this, archive] { PlaySpecialOpponentEmoteFromLeaguesHUB(archive); }};
    bloopAnimationDelayTween->Start();
}

void TavoLeaguesHubNextGameView::PlaySpecialOpponentBloopAnimationInLeaguesHub() {
    if (specialOpponentBloopAnimation) specialOpponentBloopAnimation->Play();
}

void TavoLeaguesHubNextGameView::PlaySpecialOpponentEmoteFromLeaguesHUB(
    const Shared<TavoSpecialOpponentProgressArchive>& archive) {
    if (!specialOpponentEmoteBubble || !archive || !archive->specialOpponentConfig) return;
    const int emote = archive->specialOpponentConfig->GetEmoteId();
    // An id of 0 or below means there is no emote to play.
    if (emote > 0) specialOpponentEmoteBubble->TryPlayEmote(TavoEmoteRequest::GetDefaultRequest(emote));
}

// Both parts have to be stopped: if only the bubble were cancelled, a delay still running could
// start the emote afterwards.
void TavoLeaguesHubNextGameView::CancelBloopDelayTweenAndSpecialOpponentEmote() {
    if (bloopAnimationDelayTween) bloopAnimationDelayTween->EndTween(true, false);
    bloopAnimationDelayTween = nullptr;
    if (specialOpponentEmoteBubble) specialOpponentEmoteBubble->CancelCurrentEmote(false);
}

// A toast cut short by a change of screen size counts as seen, so it does not come back after the
// change.
void TavoLeaguesHubNextGameView::HandleScreenSizeChanged(const KivoLayout& layout) {
    if (rulesetView) rulesetView->HandleScreenSizeChanged(layout);
    CancelDailyChallengerToastAnimation(true);
    RefreshBadges();
}

void TavoLeaguesHubNextGameView::DoUpdate(KivoTimeVals) {
    // The selection is set up once, a moment after the footer first shows; only while rulesets are
    // on, so that a hub without them never shows it even for that moment.
    TavoLeaguesManager* m = TavoLeaguesManager::Instance();
    // Tested on each update until it succeeds, so a capability that is switched on later, or a
    // footer first activated later, still gets its setup.
    if (rulesetEditView && !rulesetEditViewInitialized && node().activeInHierarchy() && m &&
        m->isRulesetCapabilityEnabled()) {
        // Set before the delay begins, so the updates during those 0.1 seconds do not schedule the
        // setup again.
        rulesetEditViewInitialized = true;
        rulesetEditView->node().SetActive(true);
        RulesetEditViewDelayedInit(0.1f, nullptr);
    }
}

// Shares rulesetEditDelay_ with SyncFromOldLayout, so the member refers to whichever delay was
// made last. The completion is not called if the editor is gone when the delay ends.
void TavoLeaguesHubNextGameView::RulesetEditViewDelayedInit(float delay, Action completion) {
    rulesetEditDelay_ = MakeShared<KivoGenericTweener>(
        delay, Delegate<void()>(this, [this, completion] {
            rulesetEditDelay_ = nullptr;
            if (!rulesetEditView) return;
            rulesetEditView->Init();
            // Captures nothing and looks the manager up when the editor is closed, so it does not
            // depend on this footer.
            rulesetEditView->onButtonCloseClicked = [](bool byClose, const Shared<TavoLeaguesRulesetDefinition>& r) {
                TavoLeaguesManager* m = TavoLeaguesManager::Instance();
                if (m && m->rulesetManager) m->rulesetManager->OnSaveRuleset(byClose, r);
            };
            // DoUpdate switched the node on for the setup; this returns it to the state it should
            // have now. An editor opened during the delay therefore stays visible.
            rulesetEditView->node().SetActive(rulesetEditViewActive);
            if (completion) completion();
        }));
    rulesetEditDelay_->Start();
}

// forwards opens the editor, otherwise it closes. The flag and the cells change at once, while
// hiding the editor and calling the completion wait for the hub's animation. Where there is
// nothing to do, the completion is called straight away so that a caller waiting on it can go on.
void TavoLeaguesHubNextGameView::StartAnimationsForRulesetEditView(bool forwards, bool skipToEnd, Action completion) {
    if (!rulesetEditView) {
        if (completion) completion();
        return;
    }
    TavoLeaguesManager* m = TavoLeaguesManager::Instance();
    const bool rulesets = m && m->isRulesetCapabilityEnabled();
    if (!rulesets) {
        // With rulesets off only closing an open editor has anything to do.
        if (forwards || !rulesetEditViewActive) {
            if (completion) completion();
            return;
        }
        // The capability went off while the editor was open. It still closes through the usual
        // animation, and Populate runs at the end to update the rest of the footer.
        rulesetEditViewActive = false;
        rulesetEditView->RefreshCells();
    } else if (forwards) {
        // Set before the animation and not after it, because the delayed setup and
        // SyncFromOldLayout read it in the meantime.
        rulesetEditViewActive = true;
        rulesetEditView->node().SetActive(true);
        rulesetEditView->Populate();
        // m cannot be null here, since rulesets is true only when there is a manager.
        Shared<TavoLeaguesRulesetDefinition> selected = m->rulesetManager->GetSelectedRuleset(true);
        const auto& visible = rulesetEditView->rulesetDefinitions;
        auto it = std::find(visible.begin(), visible.end(), selected);
        // Opens the editor on the selected ruleset without visible scrolling: if it is the third
        // in the list, the index is 2. A selection that is not in the list leaves the position as
        // it is.
        if (it != visible.end())
            rulesetEditView->JumpToIndex(static_cast<int>(it - visible.begin()), 0, ListTweenType::Immediate, false);
    } else {
        rulesetEditViewActive = false;
        rulesetEditView->RefreshCells();
    }
    // Runs when the animation is over, so a closing editor stays visible until then. The views are
    // tested again because time may have passed. rulesets keeps its value from the start of the
    // call, even if the capability changes during the animation.
    auto done = [this, forwards, rulesets, completion] {
        if (forwards) {
            if (rulesetEditView) rulesetEditView->OnViewWasShown();
        } else {
            if (rulesetEditView) rulesetEditView->node().SetActive(false);
            if (rulesetView) rulesetView->OnRulesetEditClosed();
            if (!rulesets) Populate();
        }
        if (completion) completion();
    };
    // Without a hub element there is no animation, but the end state and the completion still
    // follow at once.
    if (leaguesHubElement)
        leaguesHubElement->StartAnimationsForRulesetEditView(forwards, skipToEnd, done);
    else
        done();
}

void TavoLeaguesHubNextGameView::SyncFromOldLayout(TavoLeaguesHubNextGameView& oldFooter) {
    if (!rulesetEditView || !oldFooter.rulesetEditView) return;
    // Read now and captured by value, so the delayed callbacks do not touch the old footer, which
    // may be gone by then.
    const int index = oldFooter.rulesetEditView->lastKnownCardIndex;
    TavoLeaguesManager* m = TavoLeaguesManager::Instance();
    const bool rulesets = m && m->isRulesetCapabilityEnabled();
    if (oldFooter.rulesetEditViewActive) {
        rulesetEditDelay_ =
            MakeShared<KivoGenericTweener>(0.25f, Delegate<void()>(this, [this, index, rulesets] {
                                               rulesetEditDelay_ = nullptr;
                                               if (!rulesetEditView) return;
                                               rulesetEditView->lastKnownCardIndex = index;
                                               // Tested when the delay ends, so an editor that was
                                               // opened here in the meantime is only resynced. The
                                               // index has to be stored first, because the resync
                                               // works from it.
                                               if (rulesetEditViewActive) {
                                                   rulesetEditView->ResyncCarouselWithLastKnownIndex();
                                               } else if (rulesets) {
                                                   rulesetEditView->node().SetActive(true);
                                                   StartAnimationsForRulesetEditView(true, true, nullptr);
                                               }
                                           }));
        rulesetEditDelay_->Start();
    } else if (rulesetEditViewActive) {
        rulesetEditDelay_ = MakeShared<KivoGenericTweener>(0.01f, Delegate<void()>(this, [this, index] {
                                                               rulesetEditDelay_ = nullptr;
                                                               if (rulesetEditView)
                                                                   rulesetEditView->lastKnownCardIndex = index;
                                                               StartAnimationsForRulesetEditView(false, true, nullptr);
                                                           }));
        rulesetEditDelay_->Start();
    }
}

void TavoLeaguesHubNextGameView::StartNewRulesetUnlockedAnimation() {
    if (!newRulesetAnimation) return;
    if (!newRulesetAnimationPlayer_) {
        ClipPlayer* own = node().GetComponent<ClipPlayer>();
        // Uses the node's own ClipPlayer if it has one and adds one otherwise. It is kept, so
        // later starts do not add another.
        newRulesetAnimationPlayer_ = Ref<ClipPlayer>(own ? own : node().AddComponent<ClipPlayer>());
    }
    // Ends a loop that is still running, so that two tweeners do not drive the same player.
    if (newRulesetAnimationTweener) newRulesetAnimationTweener->EndTween(true, false);
    // The clip loops, so it does not end by itself; StopNewRulesetUnlockedAnimation ends it.
    newRulesetAnimationTweener = MakeShared<KivoEngineAnimationTweener>(newRulesetAnimationPlayer_, newRulesetAnimation,
                                                                        0.0f, KivoITweener::TweenEasing::Linear,
                                                                        nullptr, KivoITweener::PlayStyle::Loop);
    newRulesetAnimationTweener->Start();
}

void TavoLeaguesHubNextGameView::StopNewRulesetUnlockedAnimation() {
    if (newRulesetAnimationTweener) newRulesetAnimationTweener->EndTween(true, false);
    newRulesetAnimationTweener = nullptr;
}

// Stops what could go on after the hub closes: the flashing, the delayed emote, the content
// animation and the toast, which counts as seen. An override should call this as well, as
// CorvaneLeaguesHubNextGameView does before it unsubscribes.
void TavoLeaguesHubNextGameView::OnViewDismissed() {
    if (nextDealFlasher) nextDealFlasher->SetFlashing(false, 0.8f, 1.5f, 0.2f, true, KivoTweenerBase::NO_RUNTIME_LIMIT);
    CancelBloopDelayTweenAndSpecialOpponentEmote();
    if (contentInAnimationTweener) contentInAnimationTweener->Remove(true, false);
    if (rulesetView) rulesetView->OnViewDismissed();
    CancelDailyChallengerToastAnimation(true);
}
