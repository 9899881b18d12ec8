/*
 * Builds the season summary popup and plays its step-by-step reveal. Init gives each layout the
 * archived month, from which it works out which tiles to show, their badges and titles, and the
 * points earned. Once the view is on screen, the displayed layout queues its clips one after
 * another, with totalDelay as the running start time. After a season the next button stays locked
 * until that chain ends or is cut short, while a summary opened from the badge collection can be
 * closed at once. A resize ends the chain and puts the layouts in their finished look. The
 * layouts' next buttons all lead to Dismiss, which lets the completion callback run a single time.
 */
#include "leagues/seasons/TavoLeaguesSeasonsSummaryController.h"

#include <algorithm>
#include <string>

#include "analytics/KivoAnalyticsManager.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/base/Format.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "leagues/champions/TavoChampionsTierDefinition.h"
#include "leagues/config/TavoLeaguesConfiguration.h"
#include "leagues/config/TavoLeaguesTierDefinition.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/seasons/TavoLeaguesSeasonsManager.h"
#include "leagues/ui/TavoLeaguesBadge.h"
#include "leagues/ui/archives/TavoLeaguesSeasonsArchives.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/tweens/KivoGenericTweener.h"
#include "ui/tweens/KivoTweenSequenceController.h"
#include "ui/widgets/buttons/KivoTMPButton.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/localization/KivoLocalization.h"

REFLECT(TavoLeaguesSeasonsSummaryElements) {
    using E = TavoLeaguesSeasonsSummaryElements;
    r.OwnNode(false);
    r.Field("layoutType", &E::_layoutType);
    r.Field("presentationTarget", &E::presentationTarget);
    r.Field("presentationParams", &E::presentationParams);
    r.Field("newMilestoneReachedTextObject", &E::newMilestoneReachedTextObject);
    r.Field("popupHeaderText", &E::popupHeaderText);
    r.Field("topDividers", &E::topDividers);
    r.Field("bottomDividers", &E::bottomDividers);
    r.Field("tierStartedInSummaryTileObject", &E::tierStartedInSummaryTileObject);
    r.Field("tierReachedSummaryTileObject", &E::tierReachedSummaryTileObject);
    r.Field("milestoneTierSummaryTileObject", &E::milestoneTierSummaryTileObject);
    r.Field("tierStartedInBadge", &E::tierStartedInBadge);
    r.Field("tierStartedInTierName", &E::tierStartedInTierName);
    r.Field("tierStartedSeriesName", &E::tierStartedSeriesName);
    r.Field("tierStartedInHeader", &E::tierStartedInHeader);
    r.Field("tierReachedBadge", &E::tierReachedBadge);
    r.Field("tierReachedTierName", &E::tierReachedTierName);
    r.Field("tierReachedSeriesName", &E::tierReachedSeriesName);
    r.Field("milestoneTierBadge", &E::milestoneTierBadge);
    r.Field("milestoneTierName", &E::milestoneTierName);
    r.Field("milestoneSeriesName", &E::milestoneSeriesName);
    r.Field("leaguesPointsYouEarnedAmount", &E::leaguesPointsYouEarnedAmount);
    r.Field("leaguesPointsAllTimeBestAmount", &E::leaguesPointsAllTimeBestAmount);
    r.Field("lifetimeLeaguesPointsYouEarnedObject", &E::lifetimeLeaguesPointsYouEarnedObject);
    r.Field("lifetimeLeaguesPointsYouEarnedAmount", &E::lifetimeLeaguesPointsYouEarnedAmount);
    r.Field("lifetimeLeaguesPointsYouEarnedTitleText", &E::lifetimeLeaguesPointsYouEarnedTitleText);
    r.Field("nextButton", &E::nextButton);
    r.Field("tierStartedInAnimationObject", &E::tierStartedInAnimationObject);
    r.Field("tierReachedAnimationObject", &E::tierReachedAnimationObject);
    r.Field("milestoneTierReachedAnimationObject", &E::milestoneTierReachedAnimationObject);
    r.Field("leaguesPointsSlideInAnimationObject", &E::leaguesPointsSlideInAnimationObject);
    r.Field("tileBumpAnimation", &E::tileBumpAnimation);
    r.Field("tileMilestoneAnimation", &E::tileMilestoneAnimation);
    r.Field("leaguesPointsSlideInAnimation", &E::leaguesPointsSlideInAnimation);
    r.Field("leaguesPointsSummaryContainer", &E::leaguesPointsSummaryContainer);
    r.Field("championTierTextOffset", &E::championTierTextOffset);
    r.Op("HandleNextButtonClicked", &E::HandleNextButtonClicked);
}

REFLECT(TavoLeaguesSeasonsSummaryController) {
    using C = TavoLeaguesSeasonsSummaryController;
    r.OwnNode(false);
    r.RequireTransform<RectTransform>();
    r.Field("layoutPrefabs", &C::layoutPrefabs);
}

namespace {
// This helper and the one below ignore an unset reference, so Init can fill a layout that lacks
// some of the widgets.
void SetText(const Ref<Label>& label, const std::string& text) {
    if (label) label->setText(text);
}

void SetActive(const Ref<Node>& node, bool active) {
    if (node) node->SetActive(active);
}

// A missing node counts as hidden. A layout without a given tile therefore gets no animation step
// for it, and one without the reached or the milestone tile also loses its top dividers.
bool IsActive(const Ref<Node>& node) { return node && node->activeSelf(); }

// A missing clip lasts 0 seconds, so the step after it starts at the same moment.
float ClipLength(const Shared<AnimationClip>& clip) { return clip ? clip->length() : 0.0f; }

/// Plays one clip from its start, every other clip of the player stopped.
void PlayAlone(const Ref<ClipPlayer>& player, const Shared<AnimationClip>& clip) {
    if (!player || !clip) return;
    // The clip is started by name below, so it has to be registered with the player first. Later
    // calls find it there and do not add it again.
    if (!player->state(clip->name())) player->AddClip(clip);
    player->Stop();
    player->Play(clip->name());
}

/// Puts a clip's pose at a moment of it and leaves it stopped there.
void SampleAt(const Ref<ClipPlayer>& player, const Shared<AnimationClip>& clip, bool atEnd) {
    if (!player || !clip) return;
    if (!player->state(clip->name())) player->AddClip(clip);
    player->Stop();
    player->Play(clip->name());
    // The order matters: Play makes the clip current, the time is then moved, Sample writes the
    // pose to the objects and Stop keeps the clip from running on. Without Sample the new time
    // would never show.
    if (ClipState* s = player->state(clip->name())) s->time = atEnd ? clip->length() : 0.0f;
    player->Sample();
    player->Stop();
}

std::string TierTitle(const Shared<TavoLeaguesTierDefinition>& tier) {
    return tier ? tier->tierTitle.Get() : std::string();
}

// Doubles as the index of the first champions tier: with 20 base tiers, 0 to 19 are base tiers and
// 20 is the first champions tier. It is 0 when there is no configuration.
int BaseTierCount(const TavoLeaguesManager* leagues) {
    return leagues && leagues->leaguesConfiguration
               ? static_cast<int>(leagues->leaguesConfiguration->baseTierDefinitions().size())
               : 0;
}

/// The badge and name of one tile for a tier and champions series.
void FillTierTile(const TavoLeaguesManager* leagues, const Ref<TavoLeaguesBadge>& badge, const Ref<Label>& name,
                  int tier, int series) {
    // A tier counts as a champions tier when it has a series of at least 1 and lies past the base
    // tiers. With 20 base tiers, tier 20 in series 0 and tier 12 in series 3 both take this
    // ordinary path.
    if (series < 1 || tier < BaseTierCount(leagues)) {
        if (badge) badge->SetUpLeagueBadgeIcon(leagues, tier, series, true);
        SetText(name, TierTitle(leagues ? leagues->GetLeagueTier(tier) : nullptr));
        return;
    }
    // Reached with a real series but no configuration, where the base count is 0. The name is
    // cleared and the badge keeps what it showed.
    if (!leagues || !leagues->leaguesConfiguration) {
        SetText(name, std::string());
        return;
    }
    const auto& champions = leagues->leaguesConfiguration->championsTierDefinitions();
    if (champions.empty()) {
        // With no champions tiers defined, the highest base tier stands in: index 19 out of 20.
        const int last = BaseTierCount(leagues) - 1;
        if (badge) badge->SetUpLeagueBadgeIcon(leagues, last, series, true);
        SetText(name, TierTitle(leagues->GetLeagueTier(last)));
        return;
    }
    // With 20 base tiers and 3 champions tiers, tier 21 gives index 1, and tier 30 is held at 2.
    // The empty case has to be handled before this, because std::clamp does not allow an upper
    // bound of -1 below a lower bound of 0.
    const int index = std::clamp(tier - BaseTierCount(leagues), 0, static_cast<int>(champions.size()) - 1);
    const Shared<TavoChampionsTierDefinition>& champion = champions[static_cast<size_t>(index)];
    SetText(name, champion ? champion->tierTitle.Get() : std::string());
    if (badge) badge->HandleChampionIcon(champion.get(), series, series > 1, true);
}

/// A champions series of two or more is named under the tile, and the tier's title moves up to make room.
void FillSeries(const Ref<Label>& seriesLabel, const Ref<Label>& nameLabel, int series, float offset) {
    SetText(seriesLabel, series >= 2 ? KivoLocalization::Get(LocKey::TavoKey("LEAGUES_SEASONS_SUMMARY_SERIES"), series)
                                     : std::string());
    if (!nameLabel) return;
    auto* rect = nameLabel->node().transformAs<RectTransform>();
    if (series < 2) {
        // Puts the title back at height 0, which undoes the shift if the same label was moved up
        // by an earlier fill.
        if (rect) rect->setAnchoredPosition({rect->anchoredPosition().x, 0});
        return;
    }
    if (rect) rect->setAnchoredPosition({rect->anchoredPosition().x, offset});
    // Wraps the text the label already holds, so FillTierTile must have set the title first.
    // Running this twice without setting the title again would wrap it twice.
    nameLabel->setText(Format(TavoLeaguesSeasonsSummaryElements::CHAMPIONS_TIER_FORMAT, nameLabel->text()));
}
}  // namespace

// ---------------------------------------------------------------- layout

void TavoLeaguesSeasonsSummaryElements::Init(const Shared<TavoLeaguesSeasonsMonthArchive>& archive, int year,
                                             bool isShowingSummaryFromBadgeCollection, Action onCompletion) {
    // Stored before the early return below, so the next button still works when there is no
    // archive.
    onNext_ = std::move(onCompletion);
    seasonMonthArchive = archive;
    currentSeasonYear = year;
    if (nextButton && nextButton->label)
        nextButton->label->setText(KivoLocalization::Get(LocKey::TavoKey(
            isShowingSummaryFromBadgeCollection ? "LEAGUES_SEASONS_SUMMARY_CLOSE" : "LEAGUES_SEASONS_SUMMARY_NEXT")));
    // From the collection the button works at once. After a season it waits for
    // PlaySummaryScreenAnimations to finish or be cancelled.
    SetNextButtonEnabled(isShowingSummaryFromBadgeCollection);
    if (!archive) return;
    const TavoLeaguesSeasonsMonthArchive& a = *archive;

    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    TavoLeaguesSeasonsManager* seasons = leagues ? leagues->seasonsManager.get() : nullptr;
    const bool suppressResets = seasons && seasons->suppressLeaguesSeasonsResets();
    const bool final = leagues && leagues->leaguesConfiguration &&
                       leagues->leaguesConfiguration->IsLeaguesTierInTheFinalGemTier(a.tierReached);
    // Both the series and the tier must match. Staying in the same tier while going from series 1
    // to series 2 counts as a change.
    const bool unchanged =
        a.championsSeriesAtStartOfSeason == a.championsSeries && a.leaguesTierAtSeasonStart == a.tierReached;

    // Three tiles are possible. A season that starts and ends in the same tier shows the started
    // tile, headed as stayed in, without the reached tile or this banner. In the final gem tier
    // there is no further milestone, so the banner and the milestone tile are both hidden.
    SetActive(newMilestoneReachedTextObject, !unchanged && !final);
    SetActive(milestoneTierSummaryTileObject, !final && !suppressResets);
    SetActive(tierReachedSummaryTileObject, !unchanged);

    const int milestone = a.GetMilestoneLeaguesTierFromMonthArchive();
    // The -1 is below 1, the bound under which FillTierTile also treats a tier as having no
    // champions series.
    if (milestoneTierBadge) milestoneTierBadge->SetUpLeagueBadgeIcon(leagues, milestone, -1, true);
    SetText(milestoneTierName, TierTitle(leagues ? leagues->GetLeagueTier(milestone) : nullptr));
    if (milestoneSeriesName) milestoneSeriesName->node().SetActive(false);

    FillTierTile(leagues, tierReachedBadge, tierReachedTierName, a.tierReached, a.championsSeries);

    SetText(tierStartedInHeader,
            KivoLocalization::Get(LocKey::TavoKey(unchanged ? "LEAGUES_SEASONS_SUMMARY_STAYED_IN"
                                                            : "LEAGUES_SEASONS_SUMMARY_STARTED_IN")));
    const int startTier = unchanged ? a.tierReached : a.leaguesTierAtSeasonStart;
    const int startSeries = unchanged ? a.championsSeries : a.championsSeriesAtStartOfSeason;
    FillTierTile(leagues, tierStartedInBadge, tierStartedInTierName, startTier, startSeries);

    // Has to follow both FillTierTile calls, since it adds to the titles they wrote.
    FillSeries(tierReachedSeriesName, tierReachedTierName, a.championsSeries, championTierTextOffset);
    FillSeries(tierStartedSeriesName, tierStartedInTierName, startSeries, championTierTextOffset);
    // The reached series decides for both labels. A season that went from series 1 to series 2
    // leaves the start label active but empty, because FillSeries gave it no text.
    const bool showSeries = a.championsSeries > 1;
    if (tierReachedSeriesName) tierReachedSeriesName->node().SetActive(showSeries);
    if (tierStartedSeriesName) tierStartedSeriesName->node().SetActive(showSeries);

    // Reads back the visibility set above, so it must stay after those calls.
    if (!IsActive(tierReachedSummaryTileObject) || !IsActive(milestoneTierSummaryTileObject))
        for (const Ref<Node>& divider : topDividers) SetActive(divider, false);

    // Points are kept as totals, so the season's share is a difference: 1250 at the end and 1000
    // at the start give 250. An end total below the start shows as 0 rather than as a negative
    // number.
    const int earned = std::max(0, a.points - a.leaguesPointsAtSeasonStart);
    const int best = !seasons         ? 0
                     : suppressResets ? seasons->highestLeaguesPointsSingleEarningsInASeason
                                      : seasons->highestLeaguesPointsEverEarnedInASeason;
    const int lifetime = leagues ? leagues->humanPlayerTotalTierPoints : 0;
    SetText(leaguesPointsYouEarnedAmount, Format("{0:N0}", earned));
    // A best never recorded reads as nothing earned yet.
    SetText(leaguesPointsAllTimeBestAmount, Format("{0:N0}", std::max(0, best)));
    SetText(lifetimeLeaguesPointsYouEarnedAmount, Format("{0:N0}", lifetime));
    SetText(lifetimeLeaguesPointsYouEarnedTitleText,
            KivoLocalization::Get(LocKey::TavoKey("LEAGUES_SEASONS_SUMMARY_LIFETIME_POINTS")));
    SetActive(lifetimeLeaguesPointsYouEarnedObject, !suppressResets);
    if (suppressResets)
        for (const Ref<Node>& divider : bottomDividers) SetActive(divider, false);

    SetPopupHeaderText();
    totalDelay = 0;
}

// Works from the archive and year that Init stored, so a resize can rebuild the header without
// arguments. Before an archive is stored it does nothing.
void TavoLeaguesSeasonsSummaryElements::SetPopupHeaderText() {
    if (!seasonMonthArchive) return;
    const std::string month = KivoLocalization::GetMonthName(static_cast<int>(seasonMonthArchive->month), true);
    SetText(popupHeaderText,
            KivoLocalization::Get(LocKey::TavoKey("LEAGUES_SEASONS_SUMMARY_HEADER"), month, currentSeasonYear));
}

// Queues one clip at the current totalDelay and then moves totalDelay on by the clip's length.
// Three clips of 0.5 seconds start at 0, 0.5 and 1.0. The sequence must already exist, which
// PlaySummaryScreenAnimations sees to before the first call.
void TavoLeaguesSeasonsSummaryElements::AddClipStep(const Ref<ClipPlayer>& player, const Shared<AnimationClip>& clip,
                                                    std::function<void()> onStart) {
    summaryAnimationSequence->AddTweener(
        MakeShared<KivoGenericTweener>(totalDelay, Delegate<void()>(this, [player, clip, onStart] {
                                           // Runs before the clip, so the points container is
                                           // active by the time its slide-in plays. It runs even
                                           // when the clip is missing.
                                           if (onStart) onStart();
                                           PlayAlone(player, clip);
                                       })));
    totalDelay += ClipLength(clip);
}

void TavoLeaguesSeasonsSummaryElements::PlaySummaryScreenAnimations() {
    // An earlier chain is dropped first, as two of them would drive the same clip players.
    if (summaryAnimationSequence) CancelSummaryAnimationSequence();
    totalDelay = 0;
    summaryAnimationSequence = MakeShared<KivoTweenSequenceController>();
    // A hidden tile adds no step and no delay, so the next visible one follows without a gap.
    if (IsActive(tierStartedInSummaryTileObject)) AddClipStep(tierStartedInAnimationObject, tileBumpAnimation, nullptr);
    if (IsActive(tierReachedSummaryTileObject)) AddClipStep(tierReachedAnimationObject, tileBumpAnimation, nullptr);
    if (IsActive(milestoneTierSummaryTileObject))
        AddClipStep(milestoneTierReachedAnimationObject, tileBumpAnimation, nullptr);
    AddClipStep(leaguesPointsSlideInAnimationObject, leaguesPointsSlideInAnimation,
                [this] { SetActive(leaguesPointsSummaryContainer, true); });
    // The reached tile moves twice: a bump in turn with the other tiles, then this milestone clip
    // after the points have slid in.
    if (IsActive(tierReachedSummaryTileObject))
        AddClipStep(tierReachedAnimationObject, tileMilestoneAnimation, nullptr);
    // Set before the sequence starts, so that even a chain that ends at once finds its handler.
    // Without it the next button would stay locked after a season.
    summaryAnimationSequence->onSequenceCompleted =
        KivoTweenSequenceController::SequenceCallback(this, [this](bool, bool) { SetNextButtonEnabled(true); });
    summaryAnimationSequence->StartSequence();
}

void TavoLeaguesSeasonsSummaryElements::CancelSummaryAnimationSequence() {
    // The member is emptied before the cancel, so code that runs because of the cancel does not
    // find the old sequence there.
    Shared<KivoTweenSequenceController> sequence = std::move(summaryAnimationSequence);
    summaryAnimationSequence = nullptr;
    if (sequence && sequence->isPlaying()) sequence->CancelSequence(false, true);
    // Unlocks the button even when nothing was playing, so cutting the reveal short cannot leave
    // the player stuck on the summary.
    SetNextButtonEnabled(true);
}

void TavoLeaguesSeasonsSummaryElements::HandleScreenSizeChanged(const KivoLayout&) {
    if (summaryAnimationSequence && summaryAnimationSequence->isPlaying()) CancelSummaryAnimationSequence();
    SetPopupHeaderText();
    // The milestone clip goes back to its first frame and the slide-in to its last, so no effect
    // is left half played and the points stand in place. The controller calls this for its
    // layouts, hidden ones included, so one that becomes visible through the resize looks finished
    // although its own chain never ran.
    SampleAt(tierReachedAnimationObject, tileMilestoneAnimation, false);
    SampleAt(leaguesPointsSlideInAnimationObject, leaguesPointsSlideInAnimation, true);
    // Otherwise the container is switched on by a step of the chain, which may have been cancelled
    // above or never started in this layout.
    SetActive(leaguesPointsSummaryContainer, true);
    SetNextButtonEnabled(true);
}

void TavoLeaguesSeasonsSummaryElements::HandleNextButtonClicked() { DelegateExtensions::InvokeNullCheck(onNext_); }

void TavoLeaguesSeasonsSummaryElements::SetNextButtonEnabled(bool enabled) {
    if (nextButton) nextButton->setInteractable(enabled);
}

// Leaves the next button alone, unlike CancelSummaryAnimationSequence, since the layout is going
// away.
void TavoLeaguesSeasonsSummaryElements::OnDestroyed() {
    // A summary that goes away mid-chain plays nothing more.
    if (summaryAnimationSequence && summaryAnimationSequence->isPlaying())
        summaryAnimationSequence->CancelSequence(false, false);
    summaryAnimationSequence = nullptr;
}

// ---------------------------------------------------------------- controller

void TavoLeaguesSeasonsSummaryController::Init(const Shared<TavoLeaguesSeasonsMonthArchive>& archive, int year,
                                               bool isShowingSummaryFromBadgeCollection, Action argOnCompletion) {
    // The callback is kept once, here, and the layouts get a call to Dismiss instead. Whichever
    // layout's button is tapped, it passes the same guard.
    onCompletion = std::move(argOnCompletion);
    ForEachLayout([&](TavoLeaguesSeasonsSummaryElements& element) {
        element.Init(archive, year, isShowingSummaryFromBadgeCollection, [this] { Dismiss(); });
    });
    // Logged at each Init, not when the view appears, so a second Init for one showing would count
    // as a second view.
    KivoAnalyticsManager::LogEvent(FlurryAndTD, "SeasonSummaryView", "parameter_seasons_summary_entry_point",
                                   isShowingSummaryFromBadgeCollection ? "SeasonBadgeTab" : "SeasonSummaryPopup");
}

void TavoLeaguesSeasonsSummaryController::Dismiss() {
    // Once only: a second tap while the summary leaves runs nothing.
    if (dismissing_) return;
    dismissing_ = true;
    // Taken out of the member before the view is dismissed, because dismissal leads to
    // ViewWasDismissed, which destroys the node. From then on just this local copy is used.
    Action done = std::move(onCompletion);
    onCompletion = nullptr;
    // Without a UI manager nothing is dismissed, but the callback below still runs, so the flow
    // waiting on the summary goes on.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissView(this);
    DelegateExtensions::InvokeNullCheck(done);
}

void TavoLeaguesSeasonsSummaryController::HandleScreenSizeChanged(const KivoLayout& layout) {
    // The base class handles the new layout first; the layouts are then put in their finished
    // look.
    KivoMultiLayoutUI::HandleScreenSizeChanged(layout);
    ForEachLayout([&](TavoLeaguesSeasonsSummaryElements& element) { element.HandleScreenSizeChanged(layout); });
}

// The reveal waits until the view is fully shown, and it runs in the displayed layout alone.
void TavoLeaguesSeasonsSummaryController::ViewWasShown() {
    if (TavoLeaguesSeasonsSummaryElements* e = currentlyDisplayedElement()) e->PlaySummaryScreenAnimations();
}

// A summary serves one showing: the next one needs a new object, which also starts with
// dismissing_ unset.
void TavoLeaguesSeasonsSummaryController::ViewWasDismissed() { Destroy(&node()); }

// Null when no layout is displayed, as is the target below, so a caller has to allow for that.
KivoPresentationParams* TavoLeaguesSeasonsSummaryController::GetPresentationParams() {
    TavoLeaguesSeasonsSummaryElements* e = currentlyDisplayedElement();
    return e ? e->GetPresentationParams() : nullptr;
}

Transform* TavoLeaguesSeasonsSummaryController::GetPresentationTarget() {
    TavoLeaguesSeasonsSummaryElements* e = currentlyDisplayedElement();
    return e ? e->GetPresentationTarget() : nullptr;
}
