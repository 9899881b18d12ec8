/*
 * Draws a tournament bracket's places: a face per participant, a coloured backing per team and a
 * path whose fill tells how far the team has climbed. The archive supplies matches won and
 * completed, which become a fill value and an idle animation. The populate variants lead to
 * SetTeam, which first calls Clear, so anything a variant hides, tints or switches off has to be
 * applied after that call. References to images, paths, effects and groups may be unset and are
 * tested before use.
 */
#include "dynamicevents/tourney/ui/TavoTimedTourneyBracketViews.h"

#include <algorithm>

#include "dynamicevents/tourney/TavoTimedTourneyProgressArchive.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/participants/TavoLeaguesParticipantDefinition.h"
#include "ui/widgets/cardlayer/TavoCardLayerHelpers.h"

REFLECT(TavoTimedTourneyAvatarView) { r.Field("avatarIcon", &TavoTimedTourneyAvatarView::avatarIcon); }

REFLECT(TavoTimedTourneyTeamView) { r.Field("players", &TavoTimedTourneyTeamView::players); }

REFLECT(TavoTimedTourneyBracketNodeView) {
    using N = TavoTimedTourneyBracketNodeView;
    r.Field("appUserTeamColor", &N::appUserTeamColor);
    r.Field("opponentTeamColor", &N::opponentTeamColor);
    r.Field("backingImages", &N::backingImages);
    r.Field("players", &N::players);
    r.Field("multiPath", &N::multiPath);
    r.Field("optionalIdleFx", &N::optionalIdleFx);
    r.Field("visibilityGroup", &N::visibilityGroup);
}

REFLECT(TavoTimedTourneyBracketFinalView) { r.Field("nodeView", &TavoTimedTourneyBracketFinalView::nodeView); }

// The human player's picture is looked up at each call, so a newly chosen avatar appears at the
// next populate; other participants supply their own.
void TavoTimedTourneyAvatarView::Populate(const Shared<TavoLeaguesParticipantDefinition>& participant) {
    if (!avatarIcon) return;
    // With no one in the place, the icon steps aside for the empty place drawn beneath it.
    if (!participant) {
        avatarIcon->node().SetActive(false);
        return;
    }
    Shared<Sprite> sprite;
    if (participant->IsHumanPlayer()) {
        if (TavoLeaguesManager* leagues = TavoLeaguesManager::Instance())
            sprite = leagues->GetActiveLeaguesPlayerAvatar(0, true);
    } else {
        sprite = participant->GetAvatarSprite();
    }
    // When no sprite is found the icon keeps its previous picture, yet it is still switched on
    // below.
    if (sprite) avatarIcon->setSprite(sprite);
    avatarIcon->node().SetActive(true);
}

// Faces beyond the team's size keep what they showed, and a null team changes nothing. SetTeam on
// the node differs: it empties the places left over.
void TavoTimedTourneyTeamView::Populate(const Shared<Team>& team) {
    if (!team) return;
    for (size_t i = 0; i < team->participants.size() && i < players.size(); ++i)
        if (players[i]) players[i]->Populate(team->participants[i]);
}

// ---- node

float TavoTimedTourneyBracketNodeView::GetFillValueForStatus(int stagesWon, int stagesCompleted, int totalStages,
                                                             bool showNextMatch) {
    // Without stages there is no path to climb, so the result is 0 whatever the other counts are.
    if (totalStages == 0) return 0;
    // Fewer wins than completed matches means the team is out, so it has no next match and its
    // path drops to empty.
    if (stagesWon < stagesCompleted && showNextMatch) return 0;
    // With 2 stages the divisor is 5. A fresh team waiting for its first match gets (0+0+1)/5 =
    // 0.2, after one win (1+1+1)/5 = 0.6, and after both (2+2+1)/5 = 1.
    return static_cast<float>(stagesWon + stagesCompleted + (showNextMatch ? 1 : 0)) /
           static_cast<float>(2 * totalStages + 1);
}

float TavoTimedTourneyBracketNodeView::GetFillValueForStatus(const TavoTimedTourneyProgressArchive& archive,
                                                             const Team* team, bool showNextMatch,
                                                             bool constrictToUserView) {
    return GetFillValueForStatus(archive.GetMatchesWonByTeam(team, constrictToUserView),
                                 archive.GetMatchesCompletedByTeam(team, constrictToUserView),
                                 static_cast<int>(archive.allStages.size()), showNextMatch);
}

void TavoTimedTourneyBracketNodeView::OnCreated() {
    // An animator that is already set is kept; otherwise the component is fetched. It has to be in
    // place before the parameters are initialised.
    if (!animator.animator) animator.animator = Ref<KivoAnimatorComponent>(GetComponent<KivoAnimatorComponent>());
    animator.InitializeParameters();
}

float TavoTimedTourneyBracketNodeView::fillValue() const { return multiPath ? multiPath->fillValue : 0.0f; }

void TavoTimedTourneyBracketNodeView::SetFillValue(float value) {
    if (multiPath) multiPath->SetFillValue(value);
}

float TavoTimedTourneyBracketNodeView::pathAlpha() const { return multiPath ? multiPath->GetAlphaVisibility() : 0.0f; }

void TavoTimedTourneyBracketNodeView::SetPathAlpha(float alpha) {
    if (multiPath) multiPath->SetAlphaVisibility(alpha);
}

void TavoTimedTourneyBracketNodeView::SetIdleFxActive(bool active) {
    if (optionalIdleFx) optionalIdleFx->SetActive(active);
}

bool TavoTimedTourneyBracketNodeView::HoldsAppUser() const { return team && team->HasAppUser(); }

// Undoes what the populate variants leave behind: the animator that the hidden podium disables,
// the path images and start point that the completed loser switches off, both alphas and the idle
// effect. The fill value is left for the caller to set.
void TavoTimedTourneyBracketNodeView::Clear() {
    animator.SetAnimatorEnabled(true);
    if (multiPath) {
        for (const Ref<Image>& path : multiPath->fillPaths)
            if (path) path->node().SetActive(true);
        if (multiPath->startPoint) multiPath->startPoint->SetActive(true);
        multiPath->SetAlphaVisibility(1);
    }
    if (visibilityGroup) visibilityGroup->setAlpha(1);
    SetIdleFxActive(false);
}

void TavoTimedTourneyBracketNodeView::Tint(const Color& color) {
    for (const Ref<Image>& image : backingImages) {
        if (!image) continue;
        Color c = color;
        // Each image keeps its own alpha, so the alpha of the team colour has no effect.
        c.a = image->color().a;
        image->setColor(c);
    }
}

void TavoTimedTourneyBracketNodeView::SetTeam(const Shared<Team>& argTeam) {
    // Clearing comes first because the node may be reused from a variant that hid parts of it.
    Clear();
    team = argTeam;
    // Places the team does not fill are shown empty.
    for (size_t i = 0; i < players.size(); ++i)
        if (players[i]) players[i]->Populate(team && i < team->participants.size() ? team->participants[i] : nullptr);
    if (!team) {
        // An empty place takes the user's colour, not the opponents'.
        Tint(appUserTeamColor);
        return;
    }
    Tint(team->HasAppUser() ? appUserTeamColor : opponentTeamColor);
}

void TavoTimedTourneyBracketNodeView::Populate(const Shared<Team>& argTeam, int stagesWon, int stagesCompleted,
                                               int totalStages, bool showNextMatch) {
    SetTeam(argTeam);
    // A loss shows as fewer wins than completed matches, for example 1 won of 2. The path is then
    // emptied and the losing idle pose played.
    if (stagesWon < stagesCompleted) {
        SetFillValue(0);
        animator.Play(NodeAnimation::IDLE_LOSE);
    } else {
        SetFillValue(GetFillValueForStatus(stagesWon, stagesCompleted, totalStages, showNextMatch));
        animator.Play(NodeAnimation::IDLE_ACTIVE);
    }
}

void TavoTimedTourneyBracketNodeView::PopulateWithConfiguration(const TavoTimedTourneyProgressArchive& archive,
                                                                const Shared<Team>& argTeam, bool showNextMatch) {
    // Passing true asks the archive for counts limited to the user's view, unlike
    // PopulateAsCompletedLoser, which passes false.
    Populate(argTeam, archive.GetMatchesWonByTeam(argTeam.get(), true),
             archive.GetMatchesCompletedByTeam(argTeam.get(), true), static_cast<int>(archive.allStages.size()),
             showNextMatch);
}

void TavoTimedTourneyBracketNodeView::PopulateAsDefault(const Shared<Team>& argTeam,
                                                        const TavoTimedTourneyProgressArchive& archive) {
    PopulateWithConfiguration(archive, argTeam, true);
    // Must follow the populate call, since Clear inside it turns the idle effect off.
    if (argTeam && argTeam->HasAppUser()) SetIdleFxActive(true);
}

void TavoTimedTourneyBracketNodeView::PopulateAsBeforeAdvancement(const Shared<Team>& argTeam,
                                                                  const TavoTimedTourneyProgressArchive& archive) {
    const int won = archive.GetMatchesWonByTeam(argTeam.get(), true);
    const int completed = archive.GetMatchesCompletedByTeam(argTeam.get(), true);
    // A team with fewer completed matches than the tournament has completed stages dropped out
    // earlier and took no part in the latest one, so there is no step to take back.
    if (completed < archive.numberOfStagesCompleted) {
        PopulateAsHidden(argTeam);
        return;
    }
    // Takes the latest match back. A winner at 1 of 1 becomes 0 of 0, and so does a loser at 0 of
    // 1, so with 2 stages both start from 0.2 in the active pose. At least one completed match is
    // needed, or the counts would turn to -1.
    Populate(argTeam, won >= completed ? won - 1 : won, completed - 1, static_cast<int>(archive.allStages.size()),
             true);
}

void TavoTimedTourneyBracketNodeView::PopulateAsHidden(const Shared<Team>& argTeam) {
    SetTeam(argTeam);
    if (multiPath) {
        // The user's own path stays visible at zero fill; the other teams' paths vanish
        // altogether.
        if (!argTeam || !argTeam->HasAppUser()) multiPath->SetAlphaVisibility(0);
        multiPath->SetFillValue(0);
    }
    animator.Play(NodeAnimation::IDLE_LOSE);
}

void TavoTimedTourneyBracketNodeView::PopulateAsHiddenForChampionPodium(const Shared<Team>& argTeam) {
    SetTeam(argTeam);
    if (multiPath) {
        // The paths are drawn apart from the nodes, so the node's alpha does not reach its path: without
        // this the user's empty place would keep the path's start dot.
        multiPath->SetAlphaVisibility(0);
        multiPath->SetFillValue(0);
    }
    // Follows SetTeam, which enables the animator again and sets the group's alpha to 1.
    animator.SetAnimatorEnabled(false);
    if (visibilityGroup) visibilityGroup->setAlpha(0);
}

void TavoTimedTourneyBracketNodeView::PopulateAsFinalsChampionPodium(const TavoTimedTourneyProgressArchive& archive,
                                                                     const Shared<Team>& argTeam, bool visible) {
    if (argTeam)
        PopulateWithConfiguration(archive, argTeam, true);
    else
        SetTeam(nullptr);
    // Set last because both branches pass through Clear, which makes the group fully visible.
    if (visibilityGroup) visibilityGroup->setAlpha(visible ? 1.0f : 0.0f);
}

void TavoTimedTourneyBracketNodeView::PopulateAsCompletedLoser(const Shared<Team>& argTeam,
                                                               const TavoTimedTourneyProgressArchive& archive) {
    SetTeam(argTeam);
    const int stages = static_cast<int>(archive.allStages.size());
    const int won = archive.GetMatchesWonByTeam(argTeam.get(), false);
    int completed = archive.GetMatchesCompletedByTeam(argTeam.get(), false);
    const bool neverLost = won >= completed;
    // A loss before the last stage is not counted as a step: 0 won of 1 with 2 stages becomes 0 of
    // 0 and fill 0. A loss in the last stage is counted: 1 won of 2 gives (1+2)/5 = 0.6.
    if (!neverLost && completed < stages) completed -= 1;
    if (multiPath) {
        multiPath->SetFillValue(GetFillValueForStatus(won, completed, stages, neverLost));
        // The fill value is still stored while its images and start point are off; the next Clear
        // switches them back on.
        for (const Ref<Image>& path : multiPath->fillPaths)
            if (path) path->node().SetActive(false);
        if (multiPath->startPoint) multiPath->startPoint->SetActive(false);
    }
    animator.Play(neverLost ? NodeAnimation::IDLE_ACTIVE : NodeAnimation::IDLE_LOSE);
}

void TavoTimedTourneyBracketNodeView::PlayAnimationUnlockAnimation(Completion onCompletion) {
    animator.PlayWithExit(NodeAnimation::ANIM_UNLOCK, std::move(onCompletion));
}

void TavoTimedTourneyBracketNodeView::PlayAnimationLoseAnimation(Completion onCompletion) {
    animator.PlayWithExit(NodeAnimation::ANIM_LOSE, std::move(onCompletion));
}

// Sets all three flags, so no flag from an earlier animation stays on beside the winning one.
void TavoTimedTourneyBracketNodeView::PlayAnimationWinnerAnimation(Completion onCompletion) {
    animator.PlayWithBoolParameters(
        NodeAnimation::ANIM_WIN,
        {{NodeAnimation::PARAM_CHAMP, false}, {NodeAnimation::PARAM_WIN, true}, {NodeAnimation::PARAM_IDLE, false}},
        std::move(onCompletion));
}

void TavoTimedTourneyBracketNodeView::PlayAnimationChampionAnimation(Completion onCompletion) {
    animator.PlayWithBoolParameters(
        NodeAnimation::ANIM_CHAMPION,
        {{NodeAnimation::PARAM_IDLE, false}, {NodeAnimation::PARAM_CHAMP, true}, {NodeAnimation::PARAM_WIN, false}},
        std::move(onCompletion));
}

void TavoTimedTourneyBracketNodeView::CancelAnimations(bool ignoreCallbacks) {
    animator.CancelAnimations(ignoreCallbacks);
}
