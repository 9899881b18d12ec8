/*
 * Keeps the special opponent's row in step with the state that ReadState returns. Populate stores
 * that state and draws the row, and DoUpdate redraws it every frame for as long as the stored
 * state is the cooldown. In the end-of-game flow a row that is ready for a challenge starts with
 * its invitation transparent and its button off; OnLeaguesHubPointsAnimationFinished then starts
 * the fade, whose completion turns the button back on. Outside that flow the row is complete at
 * once and greets straight away. The stored state links these steps, so it has to be refreshed
 * before they branch on it.
 */
#include "leagues/specialopponent/ui/TavoSpecialOpponentLeaguesHubLeaderboardLineItemView.h"

#include "ads/KivoAdManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/specialopponent/TavoSpecialOpponentSystemConfiguration.h"
#include "leagues/ui/hub-views/TavoLeaguesHubAvatarView.h"
#include "social/emotes/TavoEmoteConfiguration.h"
#include "social/emotes/TavoEmoteRequest.h"
#include "social/emotes/TavoPlayerBubble.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "ui/widgets/effects/KivoOutlineEffect.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"
#include "util/localization/LocKey.h"

REFLECT(TavoSpecialOpponentLeaguesHubLeaderboardLineItemView) {
    using V = TavoSpecialOpponentLeaguesHubLeaderboardLineItemView;
    r.Field("textBelowSpecialOpponentName", &V::textBelowSpecialOpponentName).Required();
    r.Field("watchAdIcon", &V::watchAdIcon).Required();
    r.Field("clockObject", &V::clockObject).Required();
    r.Field("textContainerBelowSpecialOpponentName", &V::textContainerBelowSpecialOpponentName).Required();
    // The one field here that is not marked as required: without a bubble the row works as usual
    // and ToggleSpecialOpponentLeaderboardLineItemEmote returns before it plays anything.
    r.Field("specialOpponentEmoteBubble", &V::specialOpponentEmoteBubble);
}

namespace {
void SetShown(Node* node, bool shown) {
    if (node) node->SetActive(shown);
}
std::string NoInternet() { return KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_NO_INTERNET")); }
}  // namespace

void TavoSpecialOpponentLeaguesHubLeaderboardLineItemView::OnCreated() {
    TavoLeaguesHubLeaderboardLineItemView::OnCreated();
    // The ad icon starts hidden, and only the ready state shows it, so it cannot flash up before
    // the first Populate.
    if (watchAdIcon) watchAdIcon->node().SetActive(false);
}

SpecialOpponentState TavoSpecialOpponentLeaguesHubLeaderboardLineItemView::ReadState() const {
    TavoSpecialOpponentManager* manager = TavoSpecialOpponentManager::Current();
    return manager ? manager->GetSpecialOpponentStateForLeaderboardLineItem() : SpecialOpponentState::NOT_SUPPORTED;
}

// The order matters: the refresh stores the state tested further down and switches the button on,
// and the tween setup then switches it off again. With the refresh last, the row could be tapped
// while its invitation is still invisible.
void TavoSpecialOpponentLeaguesHubLeaderboardLineItemView::Populate(
    const Shared<TavoLeaguesTierDefinition>& tier, const Shared<TavoLeaguesParticipantData>& participant) {
    TavoLeaguesHubLeaderboardLineItemView::Populate(tier, participant);
    UpdateSpecialOpponentLeaderboardLineItemFromCurrentState();
    if (avatarView && avatarView->specialOpponentAvatarOutlineComponent)
        avatarView->specialOpponentAvatarOutlineComponent->setEnabled(true);
    if (lineItemButton) {
        // Populate can run again on the same row, and listeners add up. Without the removal, a row
        // populated twice would handle one tap two times.
        lineItemButton->onClick.RemoveAllListeners();
        lineItemButton->onClick.AddListener(
            {this, &TavoSpecialOpponentLeaguesHubLeaderboardLineItemView::HandleLineItemButtonClicked});
    }
    if (currentSpecialOpponentLineItemState != SpecialOpponentState::READY_TO_CHALLENGE_RV) return;
    // At the end of a game the invitation appears once the points have moved.
    if (isShowingFromEndGameFlow)
        SetupSpecialOpponentRVIconAppearTweener();
    else
        PlaySpecialOpponentEmote();
}

// Reads the state anew and sets up the parts below the name to match. Each handled state sets the
// icon, text, container and clock explicitly, so nothing lingers from the state before.
// NOT_SUPPORTED leaves the row as it was.
void TavoSpecialOpponentLeaguesHubLeaderboardLineItemView::UpdateSpecialOpponentLeaderboardLineItemFromCurrentState() {
    currentSpecialOpponentLineItemState = ReadState();
    Node* container = textContainerBelowSpecialOpponentName.get();
    Node* text = textBelowSpecialOpponentName ? &textBelowSpecialOpponentName->node() : nullptr;
    Node* icon = watchAdIcon ? &watchAdIcon->node() : nullptr;
    switch (currentSpecialOpponentLineItemState) {
        case SpecialOpponentState::IN_COOLDOWN: {
            SetShown(text, true);
            SetShown(container, true);
            SetShown(clockObject.get(), true);
            SetShown(icon, false);
            // The button stays on during the cooldown because a tap then plays the sleeping emote.
            SetSpecialOpponentMatchStartButtonEnabled(true);
            if (!textBelowSpecialOpponentName) break;
            // Offline, the message takes the place of the countdown and the timer is not advanced.
            // DoUpdate comes back here on the next frame of the cooldown, so the countdown returns
            // by itself once there is a connection.
            if (!KivoUtil::IsInternetAvailable()) {
                textBelowSpecialOpponentName->setText(NoInternet());
                break;
            }
            TavoSpecialOpponentManager* manager = TavoSpecialOpponentManager::Current();
            const DateTime until = manager ? manager->GetNextSpecialOpponentCooldownDate() : DateTime::MinValue;
            const bool over = specialOpponentTimer.TryUpdateTimer(
                *textBelowSpecialOpponentName, until, TavoSpecialOpponentSystemConfiguration::CurrentTimeUtc(),
                KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_LEADERBOARD_COOLDOWN")), false);
            // An expired countdown hides the container that was shown a few lines above. The
            // stored state does not change here; that happens when a later ReadState returns
            // something else.
            if (over) SetShown(container, false);
            break;
        }
        case SpecialOpponentState::READY_TO_CHALLENGE_RV: {
            Ref<KivoAdManager> ads = KivoAdManager::instance();
            // Without an ad manager, or with ads disabled, only the icon goes; the text and the
            // tap stay.
            SetShown(icon, ads && ads->AreAdsEnabled());
            SetShown(container, true);
            SetShown(text, true);
            SetShown(clockObject.get(), false);
            SetSpecialOpponentMatchStartButtonEnabled(true);
            if (textBelowSpecialOpponentName)
                textBelowSpecialOpponentName->setText(
                    KivoUtil::IsInternetAvailable()
                        ? KivoLocalization::Get(LocKey::TavoKey("SPECIAL_OPPONENT_LEADERBOARD_CHALLENGE"))
                        : NoInternet());
            break;
        }
        case SpecialOpponentState::DEFAULT:
            SetShown(icon, false);
            SetShown(text, false);
            SetShown(container, false);
            SetShown(clockObject.get(), false);
            SetSpecialOpponentMatchStartButtonEnabled(false);
            break;
        case SpecialOpponentState::NOT_SUPPORTED:
            break;
    }
}

void TavoSpecialOpponentLeaguesHubLeaderboardLineItemView::DoUpdate(KivoTimeVals) {
    // Once a refresh stores another state, this condition fails and the redraw per frame ends. A
    // ready row is therefore not redrawn while its fade is pending, which would switch the button
    // on too early.
    if (currentSpecialOpponentLineItemState == SpecialOpponentState::IN_COOLDOWN)
        UpdateSpecialOpponentLeaderboardLineItemFromCurrentState();
}

void TavoSpecialOpponentLeaguesHubLeaderboardLineItemView::HandleLineItemButtonClicked() {
    // The stored state can be out of date, since outside the cooldown nothing refreshes it per
    // frame. The tap therefore acts on the state of this moment.
    currentSpecialOpponentLineItemState = ReadState();
    switch (currentSpecialOpponentLineItemState) {
        case SpecialOpponentState::READY_TO_CHALLENGE_RV:
            if (TavoSpecialOpponentManager* manager = TavoSpecialOpponentManager::Current())
                manager->AttemptToPlayRVForPaidSpecialOpponentMatchAndDistributeTicket();
            break;
        case SpecialOpponentState::IN_COOLDOWN:
            // Passing false leaves the once-per-session flag alone, so each tap may ask for the
            // sleeping emote and the greeting is not used up by it.
            ToggleSpecialOpponentLeaderboardLineItemEmote(TavoEmoteConfiguration::Emote_Sleeping, false);
            break;
        default:
            break;
    }
}

// Ends the wait that Populate began. A prepared fade that has not started is started here, and its
// callback finishes the row 0.3 seconds later; in the other cases the row is finished at once.
void TavoSpecialOpponentLeaguesHubLeaderboardLineItemView::OnLeaguesHubPointsAnimationFinished() {
    if (currentSpecialOpponentLineItemState == SpecialOpponentState::READY_TO_CHALLENGE_RV) {
        PlaySpecialOpponentEmote();
        if (isShowingFromEndGameFlow && specialOpponentRVIconAppearTweener &&
            !specialOpponentRVIconAppearTweener->tweenStarted()) {
            specialOpponentRVIconAppearTweener->Start();
            return;
        }
    }
    OnSpecialOpponentRVAnimationCompleted();
}

void TavoSpecialOpponentLeaguesHubLeaderboardLineItemView::CancelAnimations() {
    if (!specialOpponentRVIconAppearTweener) return;
    // The member is emptied before the tween is ended, so code that runs during EndTween finds no
    // tweener and cannot end it a second time. The local pointer keeps the object alive until the
    // call returns.
    Shared<KivoGenericTweener> tweener = std::move(specialOpponentRVIconAppearTweener);
    specialOpponentRVIconAppearTweener = nullptr;
    tweener->EndTween(false, true);
}

void TavoSpecialOpponentLeaguesHubLeaderboardLineItemView::SetSpecialOpponentMatchStartButtonEnabled(bool enabled) {
    if (lineItemButton) lineItemButton->setInteractable(enabled);
}

void TavoSpecialOpponentLeaguesHubLeaderboardLineItemView::SetSpecialOpponentRVIconAlpha(float factor) {
    // Only the alpha is replaced, so each graphic keeps its own tint. The casts give both pointers
    // one type for the list, and a missing graphic stays null and is skipped.
    for (Graphic* graphic :
         {static_cast<Graphic*>(watchAdIcon.get()), static_cast<Graphic*>(textBelowSpecialOpponentName.get())}) {
        if (!graphic) continue;
        Color color = graphic->color();
        color.a = factor;
        graphic->setColor(color);
    }
}

void TavoSpecialOpponentLeaguesHubLeaderboardLineItemView::SetupSpecialOpponentRVIconAppearTweener() {
    // The old tween has to end first: whatever its ending does to the alpha or the button is then
    // overwritten by the two lines below.
    CancelAnimations();
    SetSpecialOpponentMatchStartButtonEnabled(false);
    SetSpecialOpponentRVIconAlpha(0);
    specialOpponentRVIconAppearTweener = MakeShared<KivoGenericTweener>(
        KivoGenericTweener::PerformTweenFunction(
            [self = Ref<TavoSpecialOpponentLeaguesHubLeaderboardLineItemView>(this)](float t, bool) {
                // The tween value is used directly as the alpha, so 0.5 draws the icon and text
                // half transparent.
                if (self) self->SetSpecialOpponentRVIconAlpha(t);
            }),
        RV_ICON_REAPPEAR_DURATION, 0.0f, KivoTweenerBase::TweenEasing::Linear,
        KivoTweenerBase::OnTweenCompletedCallback(
            this, &TavoSpecialOpponentLeaguesHubLeaderboardLineItemView::OnSpecialOpponentRVAnimationCompleted));
}

// Reached from the fade's callback and directly from OnLeaguesHubPointsAnimationFinished, so it
// must also suit a row that never faded. It makes the graphics opaque and leaves the button on
// just for the two states in which a tap does something.
void TavoSpecialOpponentLeaguesHubLeaderboardLineItemView::OnSpecialOpponentRVAnimationCompleted() {
    if (!isAlive()) return;
    SetSpecialOpponentRVIconAlpha(1);
    SetSpecialOpponentMatchStartButtonEnabled(currentSpecialOpponentLineItemState ==
                                                  SpecialOpponentState::READY_TO_CHALLENGE_RV ||
                                              currentSpecialOpponentLineItemState == SpecialOpponentState::IN_COOLDOWN);
}

// Both Populate and the end of the points animation can lead here, and the session flag keeps the
// greeting to one. With no manager or participant the id is 0, nothing plays and the flag stays
// clear, so a later call can still greet.
void TavoSpecialOpponentLeaguesHubLeaderboardLineItemView::PlaySpecialOpponentEmote() {
    if (hasPlayedSpecialOpponentLineItemEmoteThisSession) return;
    TavoSpecialOpponentManager* manager = TavoSpecialOpponentManager::Current();
    const int id = manager && currentParticipant
                       ? manager->GetSpecialOpponentEmoteIdForSpecialOpponentId(currentParticipant->uniqueId())
                       : 0;
    if (id > 0) ToggleSpecialOpponentLeaderboardLineItemEmote(id, true);
}

void TavoSpecialOpponentLeaguesHubLeaderboardLineItemView::ToggleSpecialOpponentLeaderboardLineItemEmote(
    int emoteID, bool emoteCanOnlyBePlayedOncePerSession) {
    // Set before the bubble is checked, so a row without a bubble also counts as having greeted.
    if (emoteCanOnlyBePlayedOncePerSession) hasPlayedSpecialOpponentLineItemEmoteThisSession = true;
    if (!specialOpponentEmoteBubble) return;
    // Drawn above the other rows, so that the bubble is not covered by the row below.
    node().SetAsLastSibling();
    specialOpponentEmoteBubble->TryPlayEmote(TavoEmoteRequest::GetDefaultRequest(emoteID));
}
