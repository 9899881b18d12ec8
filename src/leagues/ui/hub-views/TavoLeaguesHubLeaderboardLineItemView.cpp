/*
 * Turns one participant's data into the texts, pictures and colours of a leaderboard row, and
 * supplies the pieces for animating it. Populate must come first: it stores the participant and
 * copies its two ranks, and the update methods later read that stored state. Populate hides the
 * points badge, and UpdatePointsReceivedLabel shows it again after a game. The tween methods build
 * and return a tween without starting it, so the caller decides when it runs. Interface parts are
 * checked before use, so a template may leave some of them empty.
 */
#include "leagues/ui/hub-views/TavoLeaguesHubLeaderboardLineItemView.h"

#include "goals/rewards/TavoUnlockableRewardsManager.h"

#include "cardtable/manager/TavoAvatarManager.h"
#include "cardtable/manager/TavoGameManager.h"
#include "dynamicevents/tourney/TavoTimedTourneyManager.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/Format.h"
#include "engine/content/ContentLoader.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "leagues/champions/TavoChampionsTierDefinition.h"
#include "leagues/champions/TavoLeaguesChampionsManager.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantData.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "leagues/ui/TavoLeaguesAudioHooks.h"
#include "leagues/ui/hub-views/TavoLeaguesHubAvatarView.h"
#include "social/profile/TavoPlayerProfileManager.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/localization/KivoLocalization.h"

REFLECT(TavoLeaguesHubLeaderboardLineItemView) {
    using V = TavoLeaguesHubLeaderboardLineItemView;
    r.RequireTransform<RectTransform>();
    r.Field("rectTransform", &V::rectTransform);
    r.Field("backgroundImage", &V::backgroundImage);
    r.Field("rankNumberLabel", &V::rankNumberLabel);
    r.Field("avatarView", &V::avatarView);
    r.Field("avatarName", &V::avatarName);
    r.Field("lineItemButton", &V::lineItemButton);
    r.Field("editContainer", &V::editContainer);
    r.Field("tournamentWinnerContainer", &V::tournamentWinnerContainer);
    r.Field("pointsReceivedBadgeImage", &V::pointsReceivedBadgeImage);
    r.Field("pointsReceivedLabel", &V::pointsReceivedLabel);
    r.Field("pointsReceivedLabelRect", &V::pointsReceivedLabelRect);
    r.Field("movementIcon", &V::movementIcon);
    r.Field("movementUpSprite", &V::movementUpSprite);
    r.Field("movementDownSprite", &V::movementDownSprite);
    r.Field("pointsNumberLabel", &V::pointsNumberLabel);
    r.Field("nameContainer", &V::nameContainer);
    r.Field("editNameImage", &V::editNameImage);
    r.Field("celebrationAnimationParent", &V::celebrationAnimationParent);
    r.Field("bgColorWhenPromoting", &V::bgColorWhenPromoting);
    r.Field("defaultBGColor", &V::defaultBGColor);
    r.Field("pointsBadgeAnimationComponent", &V::pointsBadgeAnimationComponent);
    r.Field("pointsBadgeLandAnimation", &V::pointsBadgeLandAnimation);
    r.Op("HandleLineItemButtonClicked", &V::HandleLineItemButtonClicked);
}

namespace {
// An empty reference is skipped, so callers can switch optional parts without testing them first.
void SetActive(const Ref<Node>& node, bool active) {
    if (node) node->SetActive(active);
}
template <class G>
void SetGraphicActive(const Ref<G>& graphic, bool active) {
    if (graphic) graphic->node().SetActive(active);
}
// Replaces the alpha alone and keeps red, green and blue, so a fade does not undo a tint set
// earlier.
template <class G>
void SetAlpha(const Ref<G>& graphic, float alpha) {
    if (!graphic) return;
    Color c = graphic->color();
    c.a = alpha;
    graphic->setColor(c);
}
}  // namespace

void TavoLeaguesHubLeaderboardLineItemView::OnCreated() { FindOwnComponents(); }

// Fills empty references alone, so a rect or background named by the template wins. A second call
// changes nothing already found, which lets both OnCreated and Populate call it.
void TavoLeaguesHubLeaderboardLineItemView::FindOwnComponents() {
    if (!rectTransform) rectTransform = Ref<RectTransform>(node().GetComponent<RectTransform>());
    if (!backgroundImage) backgroundImage = Ref<Image>(node().GetComponent<Image>());
}

void TavoLeaguesHubLeaderboardLineItemView::Populate(const Shared<TavoLeaguesTierDefinition>& tier,
                                                     const Shared<TavoLeaguesParticipantData>& participant) {
    // A row kept switched off in its template (the special opponent's) is not created before the hub
    // first shows it, yet the list measures and places it as soon as it is filled.
    FindOwnComponents();
    currentParticipant = participant;
    // Without a participant the row keeps its earlier texts and ranks. currentParticipant is
    // already null here, so UpdateMovementIcon and UpdatePointsReceivedLabel then do nothing.
    if (!participant) return;
    tierRank = participant->currentRankInTier;
    previousTierRank = participant->previousRankInTier;
    const auto& definition = participant->participantDefinition;

    SetGraphicActive(pointsReceivedBadgeImage, false);
    // The hint to edit the name shows while the human player still bears the default one.
    SetGraphicActive(editNameImage, participant->isHumanPlayer && definition &&
                                        definition->GetName() == TavoLeaguesManager::DEFAULT_HUMAN_NAME);
    SetActive(nameContainer, true);
    const TavoTimedTourneyManager* tourney = TavoTimedTourneyManager::instance();
    SetActive(tournamentWinnerContainer, tourney && tourney->IsACurrentTournamentWinner(*participant));
    // A reused row may still be faded by an earlier animation; this brings it back to its base
    // alphas.
    ResetAlphas();

    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (participant->isHumanPlayer) {
        SetActive(editContainer, true);
        if (lineItemButton) {
            // Populate can run again on the same row, and each run adds a listener. Without this a
            // click would call the handler once per run.
            lineItemButton->onClick.RemoveAllListeners();
            lineItemButton->onClick.AddListener(
                {this, &TavoLeaguesHubLeaderboardLineItemView::HandleLineItemButtonClicked});
        }
        if (movementIcon) {
            const bool moved = previousTierRank != tierRank;
            movementIcon->node().SetActive(moved);
            // Rank 1 is the top, so a smaller number is better. From 5 to 3, 5 < 3 is false and
            // the up sprite is set; from 3 to 5 it is the down sprite.
            if (moved) movementIcon->setSprite(previousTierRank < tierRank ? movementDownSprite : movementUpSprite);
        }
        if (avatarView && leagues) avatarView->SetAvatar(leagues->GetActiveLeaguesPlayerAvatar(0, true));
        UpdatePlayerPointsNumberLabel(participant->currentPoints);
        UpdatePlayerAvatarReward();
    } else {
        SetActive(editContainer, false);
        SetGraphicActive(movementIcon, false);
        if (avatarView) avatarView->SetAvatar(definition ? definition->GetAvatarSprite() : nullptr);
        UpdatePlayerPointsNumberLabel(participant->currentPoints);
    }
    SetNickname(definition ? definition->GetName() : std::string());
    if (rankNumberLabel) rankNumberLabel->setText(Format("{0}.", participant->currentRankInTier));
    // A tier without its own badge keeps the template's.
    if (pointsReceivedBadgeImage && tier && tier->GetPointsBadgeSprite())
        pointsReceivedBadgeImage->setSprite(tier->GetPointsBadgeSprite());
    SetPromotionZoneColorsIfNeeded();
}

// Unlike Populate, this sets the arrow for any participant, and it reads the ranks from the
// participant, not from the row's copies. A promotion gives the up arrow even when the rank did
// not change.
void TavoLeaguesHubLeaderboardLineItemView::UpdateMovementIcon() {
    if (!currentParticipant || !movementIcon) return;
    if (currentParticipant->isPromoting) {
        movementIcon->setSprite(movementUpSprite);
        movementIcon->node().SetActive(true);
        return;
    }
    const int now = currentParticipant->currentRankInTier;
    const int before = currentParticipant->previousRankInTier;
    movementIcon->node().SetActive(now != before);
    if (now != before) movementIcon->setSprite(now < before ? movementUpSprite : movementDownSprite);
}

// A participant other than the human player who gained nothing returns before the badge is
// switched on, while the human player gets a badge reading 0. A gain of 12 is written +12; a loss
// already has its minus sign from to_string.
void TavoLeaguesHubLeaderboardLineItemView::UpdatePointsReceivedLabel() {
    if (!currentParticipant) return;
    const int received = currentParticipant->pointsReceivedInLastGame;
    if (received == 0 && !currentParticipant->isHumanPlayer) return;
    SetGraphicActive(pointsReceivedBadgeImage, true);
    if (!pointsReceivedLabel) return;
    pointsReceivedLabel->setText(received > 0 ? "+" + std::to_string(received) : std::to_string(received));
    // A loss reads in the losing red, not in the green of a gain.
    if (std::optional<Color> tint = ContentLoader::instance().FindColor(received < 0 ? "them" : "go")) {
        Color c = *tint;
        // The named colour brings its own alpha, so the label's present one is kept; otherwise a
        // fade under way would jump.
        c.a = pointsReceivedLabel->color().a;
        pointsReceivedLabel->setColor(c);
    }
}

void TavoLeaguesHubLeaderboardLineItemView::UpdatePlayerPointsNumberLabel(int points) {
    if (pointsNumberLabel) pointsNumberLabel->setText(LocalizationExtensions::ToDelimitedString(points));
}

// Called by Populate and again by the list when rewards change. It does nothing without a rewards
// manager, and nothing for a row that does not hold the human player.
void TavoLeaguesHubLeaderboardLineItemView::UpdatePlayerAvatarReward() {
    if (!TavoUnlockableRewardsManager::instance() || !currentParticipant || !currentParticipant->isHumanPlayer ||
        !avatarView || !avatarView->avatarRewardContainer)
        return;
    avatarView->SetAvatarReward(TavoLeaguesHubAvatarView::UsersAvatarTrophy());
}

void TavoLeaguesHubLeaderboardLineItemView::SetNickname(const std::string& nickname) {
    if (avatarName) avatarName->setText(nickname);
}

// The profile page takes precedence; the avatar selector opens when that page cannot be viewed.
// With no game manager or no avatar manager the click then has no effect.
void TavoLeaguesHubLeaderboardLineItemView::HandleLineItemButtonClicked() {
    if (TavoPlayerProfileManager::Static_IsPlayerProfileScreenViewable()) {
        TavoPlayerProfileManager::instance()->ShowPlayerProfilePage("Tier_Screen", {}, false, false);
        return;
    }
    TavoGameManager* manager = TavoGameManager::tavoInstance();
    if (auto* avatars = manager ? manager->GetSubManager<TavoAvatarManager>() : nullptr)
        avatars->ShowAvatarSelectorView();
}

// Only assigns the clip; starting it is left to whoever holds the clip player, through
// GetPointsBadgeAnimation.
void TavoLeaguesHubLeaderboardLineItemView::SetPointsBadgeAnimationClip() {
    if (pointsBadgeAnimationComponent) pointsBadgeAnimationComponent->clip = pointsBadgeLandAnimation;
}

void TavoLeaguesHubLeaderboardLineItemView::SetPointsBadgeActive(bool active) {
    SetGraphicActive(pointsReceivedBadgeImage, active);
}

void TavoLeaguesHubLeaderboardLineItemView::SetMovementIconActive(bool active) {
    SetGraphicActive(movementIcon, active);
}

// The factor is a share of the icon's base alpha, not the final alpha: 0.5 gives 0.5 * 0.6 = 0.3,
// and 1 gives the full 0.6.
void TavoLeaguesHubLeaderboardLineItemView::SetMovementIconAlpha(float factor) {
    SetAlpha(movementIcon, factor * MOVEMENT_ICON_BASE_ALPHA);
}

void TavoLeaguesHubLeaderboardLineItemView::SetPointsBadgeAlpha(float factor) {
    SetAlpha(pointsReceivedBadgeImage, factor * POINTS_BADGE_BASE_ALPHA);
}

void TavoLeaguesHubLeaderboardLineItemView::SetPointsReceivedLabelAlpha(float factor) {
    SetAlpha(pointsReceivedLabel, factor * POINTS_RECEIVED_LABEL_BASE_ALPHA);
}

void TavoLeaguesHubLeaderboardLineItemView::ResetAlphas() {
    SetMovementIconAlpha(1);
    SetPointsBadgeAlpha(1);
    SetPointsReceivedLabelAlpha(1);
}

// Moves the row vertically; x is read once, here, and held for the whole tween. Without a rect x
// falls back to 0.
Shared<KivoAnchoredPositionTweener> TavoLeaguesHubLeaderboardLineItemView::GetParticipantRankTransitionTweener(
    float yPrevious, float yNew, float duration, float delay, TweenEasing easing) {
    auto tween = MakeShared<KivoAnchoredPositionTweener>();
    const float x = rectTransform ? rectTransform->anchoredPosition().x : 0;
    tween->Init({x, yPrevious}, {x, yNew}, rectTransform, duration, delay, easing);
    return tween;
}

// The tween has an empty step function and serves as a timer of length 1 after the delay. Its
// start shows the effect and plays the sound, its end hides the effect again. The sound is skipped
// when the audio hooks are absent, but the effect still shows.
Shared<KivoGenericTweener> TavoLeaguesHubLeaderboardLineItemView::DoCelebrationAnimation(float delay) {
    auto tween = MakeShared<KivoGenericTweener>(KivoGenericTweener::PerformTweenFunction(), 1.0f, delay);
    tween->onTweenBegan += {this, [this] {
                                SetActive(celebrationAnimationParent, true);
                                Shared<KivoCoreAudioHooks> core = KivoCoreAudioHooks::instance();
                                if (auto hooks = core ? core->GetSubHooks<TavoLeaguesAudioHooks>() : nullptr)
                                    hooks->championsCrossedPromotionLine.Play();
                            }};
    tween->onTweenCompleted += {this, [this] { ClearCelebrationAnimation(); }};
    return tween;
}

void TavoLeaguesHubLeaderboardLineItemView::ClearCelebrationAnimation() {
    SetActive(celebrationAnimationParent, false);
}

// An early return leaves the background as it was. Past it, a place that does not promote is set
// back to the default colour, which clears the tint on a reused row.
void TavoLeaguesHubLeaderboardLineItemView::SetPromotionZoneColorsIfNeeded() {
    // Only a weekly champions tier colours its promoting places.
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    if (!leagues || !leagues->IsInChampionsTier() || !backgroundImage ||
        leagues->championsManager->IsPromotingUsingPointsThreshold())
        return;
    Shared<TavoChampionsTierDefinition> tier = leagues->championsManager->GetCurrentChampionTier();
    // With 3 promoting places, ranks 1 to 3 match and rank 4 does not. No tier or no participant
    // counts as not promoting.
    const bool promoting =
        tier && currentParticipant && currentParticipant->currentRankInTier <= tier->numPromotingParticipants;
    backgroundImage->setColor(promoting ? bgColorWhenPromoting : defaultBGColor);
}

void TavoLeaguesHubLeaderboardLineItemView::SetItemViewPosition(float y) {
    if (rectTransform) rectTransform->setAnchoredPosition({rectTransform->anchoredPosition().x, y});
}

// Without a rect the height is 0, so the list then counts just the spacing for this row.
float TavoLeaguesHubLeaderboardLineItemView::GetHeight() const {
    if (!rectTransform) return 0;
    // A row of fixed height knows it before its first layout pass; a stretched one asks its rect.
    if (rectTransform->anchorMin().y == rectTransform->anchorMax().y) return rectTransform->sizeDelta().y;
    return rectTransform->size().y;
}

bool TavoLeaguesHubLeaderboardLineItemView::HasPromoted() const {
    return currentParticipant && currentParticipant->isPromoting;
}

// True when the challenger fell and this row now stands within the span it crossed, both ends
// included. A challenger going from 2 to 5 matches rows now at 2 to 5. A challenger whose rank did
// not change matches none.
bool TavoLeaguesHubLeaderboardLineItemView::ParticipantOutRankedChallenger(
    const TavoLeaguesHubLeaderboardLineItemView& challenger) const {
    return challenger.previousTierRank < challenger.tierRank && tierRank >= challenger.previousTierRank &&
           tierRank <= challenger.tierRank;
}

// The mirror case, for a challenger who rose: going from 5 to 2 it again matches rows now at 2 to
// 5. Both tests use this row's new rank, not its previous one.
bool TavoLeaguesHubLeaderboardLineItemView::ParticipantWasOutRankedByChallenger(
    const TavoLeaguesHubLeaderboardLineItemView& challenger) const {
    return challenger.previousTierRank > challenger.tierRank && tierRank <= challenger.previousTierRank &&
           tierRank >= challenger.tierRank;
}

void TavoLeaguesHubLeaderboardLineItemView::SetAllButtonsInteractable(bool interactable) {
    if (lineItemButton) lineItemButton->setInteractable(interactable);
}
