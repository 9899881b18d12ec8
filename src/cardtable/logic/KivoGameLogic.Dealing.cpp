/*
 * Carries a deal from request to playable table. The entry points find or load a deal and hand it
 * to DealGame, which closes down the previous game, prepares state, UI and playfield, and then
 * shows an ad or skips it. Either way the deal resumes through the shuffle sound, which raises a
 * flag to start the card animation, and HandleDealFinished makes the table playable. The Dealing
 * state ties these steps together: late callbacks check it and do nothing once the deal is over.
 * Daily and winning deals arrive asynchronously behind a loading indicator that can make their
 * answer void.
 */
#include <cmath>

#include "ads/KivoAdManager.h"
#include "ads/rewarded/KivoIAdEventParams.h"
#include "analytics/KivoAnalyticsManager.h"
#include "cardtable/cards/KivoCardStack.h"
#include "cardtable/deals/KivoDealDescription.h"
#include "cardtable/deals/KivoDealReplayer.h"
#include "cardtable/deals/KivoStatistics.h"
#include "cardtable/end/KivoWinningSequenceQueue.h"
#include "cardtable/hints/KivoHintManager.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "cardtable/logic/KivoGameLogicState.h"
#include "cardtable/playfield/KivoPlayfield.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/prompts/KivoTapMovePrompt.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/time/KivoServerTimeManager.h"
#include "core/timers/KivoTimerManager.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Parse.h"
#include "engine/base/Random.h"
#include "engine/host/Application.h"
#include "events/braintraining/KivoBrainTrainingEventsManager.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/button/KivoEventsPlayfieldButtonController.h"
#include "events/holiday/KivoHolidayEventsManager.h"
#include "events/jigsaw/KivoJigsawEventsManager.h"
#include "events/souvenir/KivoTravelSouvenirEventsManager.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "goals/daily/KivoGoalsManager.h"
#include "liveops/sponsoredads/KivoSponsoredAdManager.h"
#include "liveops/timedevents/KivoTimedEventLibraryManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoHeaderController.h"
#include "ui/tweens/KivoVector3Tweener.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/core/KivoUtil.h"
#include "util/extensions/DelegateExtensions.h"
#include "weekly/events/manager/KivoWeeklyEventsManager.h"
#include "weekly/ghosts/KivoMultiplayerGhostMatch.h"
#include "weekly/ghosts/KivoMultiplayerGhostMatchReplayer.h"
#include "weekly/ghosts/KivoMultiplayerManager.h"
#include "weekly/winningdeals/KivoPlayableWinningDealsManager.h"

namespace {

// A rewarded video unlocks one future daily challenge.
constexpr const char* FUTURE_DAILY_CHALLENGE_REWARD = "FutureDC_1";

// A missing manager or missing settings count as audio off, so PlayShuffleSound then goes on
// without waiting.
bool IsAudioOn() {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    KivoUserSettings* settings = manager ? manager->baseSettings() : nullptr;
    return settings && settings->isAudioEnabled;
}

KivoHeaderController* InGameHeader() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    return ui ? ui->inGameHeader.get() : nullptr;
}

// Accepts a null deal and answers false, so callers can pass currDealBase() unchecked.
bool IsDealOfType(const Shared<KivoDealBase>& deal, KivoDealBase::Type type) { return deal && deal->type == type; }

}  // namespace

// ---- the one road of every deal

void KivoGameLogic::DealGame(Shared<KivoDealBase> deal, bool isReplay) {
    // DealReplay sets this flag just before it deals with isReplay true, so it must survive a
    // replay and be dropped for a new game.
    if (!isReplay) currReplayFromSMHTW = false;
    // A deal taken while the last game's end is still playing (a day dealt again from its calendar)
    // ends that chain here: run out, it would hide the new hand and raise the old results over it.
    if (deal && deal->IsValidDeal() && IsDoingWinningSequence()) {
        // Settling runs before the cancel, so it still finds the queue as the finished game left
        // it.
        SettleUnplayedWinningSequences();
        _winningSequencesQueue->CancelAllSequences(false);
        showingCollectionPopupFlag = false;
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) {
            ui->DismissWinAnimationCollectionPopup();
            ui->HideProgressionUI();
            if (ui->IsTapToSkipWinAnimEnabled()) ui->SetTapToSkipVisibility(false);
        }
    }
    // A deal requested while another is still being dealt completes the old one first. That stops
    // the old fail-safe timer, which would otherwise fire during the new deal and end it early,
    // since it checks nothing but the Dealing state.
    if (_gameState == State::Dealing) {
        HandleDealFinished();
        if (KivoPlayfield* playfield = playfieldBase()) playfield->PositionAllCards();
    }
    if (Ref<KivoSponsoredAdManager> sponsored = KivoSponsoredAdManager::instance())
        sponsored->EvaluateCampaignActivity();
    // This clean-up comes before the deal is checked, so a refused deal also closes the results
    // and cancels the out-of-moves timer.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) {
        ui->DismissResultsUI();
        ui->SetUIForAfterGame();
        ui->ShowHUD(true);
    }
    CancelOutOfMovesCheckTimer();

    // Both refusals return before PrepareGameLogicForNewDeal, so the logic state keeps the deal it
    // had and no statistics are written.
    if (!deal || !deal->IsValidDeal()) {
        KivoLogger::LogError("Attempting to deal a game with an invalid deal; exiting early.");
        return;
    }
    if (!CanNewGameBeDealt(deal)) {
        KivoLogger::LogError("Could not deal the requested deal");
        return;
    }
    if (Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
        daily && deal->type == KivoDealBase::Type::Daily) {
        daily->currentDailyChallengeIsReplay = daily->DateIsValidReplay(deal->date);
        daily->archives().MarkChallengeViewed(deal->date);
    }

    // This has to run while the logic state still describes the outgoing game. The same holds for
    // the next line, which keeps the old deal's type for comparison before the new deal replaces
    // it.
    CheckForLostGame(logicStateBase(), isReplay);
    if (Shared<KivoDealBase> current = currDealBase()) analyticsComparisonDealType = current->type;
    if (Ref<KivoTimedEventLibraryManager> library = KivoTimedEventLibraryManager::instance())
        library->UpdateActiveEventStatusIfNeeded();

    // The logic goes first, so that the UI and playfield steps already find the Dealing state and
    // the new deal in place.
    PrepareGameLogicForNewDeal(deal, isReplay);
    PrepareUIForNewDeal(deal, isReplay);
    PreparePlayfieldForNewDeal(deal, isReplay);

    // The entry point belongs to one deal. It is handed over and then cleared, so the next deal
    // does not inherit it.
    deal->SetDealEntryPoint(pendingDealEntryPoint);
    deal->PrepareForNewDeal(isReplay);
    pendingDealEntryPoint.clear();

    // Playing back a recorded game is not a new game for the player: it leaves statistics,
    // analytics, the tap-move prompt and the onNewDeal listeners alone. It also does not add to
    // the games counted since the last ad.
    if (!IsGameBeingReplayed()) {
        LogStatisticsForNewDeal(deal, isReplay);
        LogAnalyticsForNewDeal(deal, isReplay);
        if (Ref<KivoGameManagerBase> m = KivoGameManagerBase::instance(); m && m->tapMovePrompt)
            m->tapMovePrompt->TrackGameDealt();
        DelegateExtensions::InvokeNullCheck(onNewDeal, deal, isReplay);
    }

    std::string suppressionReason;
    // Each branch below leads to one of the two resume methods, and the table stays in the Dealing
    // state until then.
    if (ShouldShowAdForDeal(deal, isReplay, suppressionReason)) {
        Ref<KivoAdManager> ads = KivoAdManager::instance();
        if (ads) {
            if (Ref<KivoGameManagerBase> m = KivoGameManagerBase::instance())
                m->androidWindowInsets = KivoUtil::GetAndroidWindowInsets();
            std::function<int()> spacing;
            // Without an override the function stays empty. With one, the cast drops the fraction,
            // so 45.9 becomes 45.
            if (std::function<float()> over = GetTimeBetweenAdsOverride())
                spacing = [over] { return static_cast<int>(over()); };
            // The ad may end long after this call, so the callbacks test this reference before
            // they touch the game logic.
            Ref<KivoGameLogic> self(this);
            ads->DisplayAd(
                [self] {
                    if (self) self->OnAdShowStartedBeforeDeal();
                },
                [self] {
                    if (self) self->ResumeDealAfterAd();
                },
                [self] {
                    if (self) self->ResumeDealAfterNoAd("AdManager");
                },
                std::move(spacing));
        } else {
            ResumeDealAfterNoAd("AdManager");
        }
    } else {
        ResumeDealAfterNoAd(suppressionReason);
    }
    // These notices are not part of the ad callbacks. They go out as soon as DisplayAd returns,
    // without waiting for the ad to finish or the cards to move.
    if (KivoGoalsManager::IsGoalsEnabled()) KivoGoalsManager::instance()->GameDealt();
    if (KivoBrainTrainingEventsManager::IsFeatureAvailable() &&
        KivoBrainTrainingEventsManager::instance()->IsPlayingEventDeal())
        KivoBrainTrainingEventsManager::instance()->OnEventGameDealt();
    if (deal && deal->type == KivoDealBase::Type::TravelSouvenirEvent &&
        KivoTravelSouvenirEventsManager::IsFeatureAvailable())
        KivoTravelSouvenirEventsManager::instance()->AttachTokensToCards();
    currGameWonDateTime.reset();
}

void KivoGameLogic::PrepareGameLogicForNewDeal(const Shared<KivoDealBase>& deal, bool isReplay) {
    // The state is set first because the resume methods and the fail-safe timer act only while
    // dealing.
    SetGameState(State::Dealing);
    cardsWaitingToAnimate = true;
    if (KivoGameLogicState* state = logicStateBase()) state->PrepareForNewDeal(deal, isReplay);
    // A start request left over from an earlier deal would set the cards moving before the ad and
    // the shuffle sound are done. ResumeDeal raises the flag again at the right moment.
    animateDealNextUpdate = false;
    setGameWonResultBase(nullptr);
    wasDebugWin = false;
    StopAutoComplete();
}

void KivoGameLogic::PreparePlayfieldForNewDeal(const Shared<KivoDealBase>&, bool) {
    // Hints computed for the old layout would point at cards that have since moved.
    if (KivoHintManager* hints = hintManagerBase()) hints->ClearHints();
    if (KivoBrainTrainingEventsManager::IsFeatureAvailable() &&
        KivoBrainTrainingEventsManager::instance()->IsPlayingEventDeal())
        KivoBrainTrainingEventsManager::instance()->OnEventDealReset();
}

void KivoGameLogic::LogStatisticsForNewDeal(const Shared<KivoDealBase>& deal, bool isReplay) {
    if (KivoStatistics* statistics = statisticsBase()) statistics->UpdateGameStartedStatistics(deal.get(), isReplay);
    // DealGame calls this before it asks ShouldShowAdForDeal, so the game now being dealt is
    // already counted when the ad decision is made.
    if (Ref<KivoAdManager> ads = KivoAdManager::instance()) ads->IncrementNumberOfGamesSinceLastAd();
}

bool KivoGameLogic::ShouldShowAdForDeal(const Shared<KivoDealBase>&, bool, std::string& suppressionReason) {
    suppressionReason.clear();
    // The flag is good for one deal: it is consumed here even if no ad was due. It is tested
    // first, so its reason wins over the others.
    if (dontShowNextInterstitialAd) {
        dontShowNextInterstitialAd = false;
        suppressionReason = "RecentNativeClick";
        return false;
    }
    // Without an ad manager no interstitial is due, which reads as a recent rewarded ad.
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    bool adManagerWouldShow = ads && ads->ShouldShowInterstitial();
    if (adManagerWouldShow) {
        // The special game is checked only when an ad is due, so the reason "SpecialGame" means
        // that an ad was really held back.
        if (IsSpecialGameDealt()) {
            suppressionReason = "SpecialGame";
            return false;
        }
        return true;
    }
    suppressionReason = "RecentRewardedAd";
    return false;
}

void KivoGameLogic::ResumeDealAfterNoAd(const std::string& reason) {
    if (KivoGameManagerBase::optInAdSuppressionAnalytics)
        KivoAnalyticsManager::LogEvent(TreasureData, "Ad Suppressed", "ad_suppressed_reason", reason);
    // The prompt runs before delayResumeDeal is read, so a prompt that sets the flag can hold the
    // deal. Whoever holds it has to call ResumeDeal later, or the table stays in the Dealing
    // state.
    ShowPromptForDeal(false);
    if (!delayResumeDeal) ResumeDeal();
}

void KivoGameLogic::OnAdShowStartedBeforeDeal() {
    // Open views are closed when the ad starts, so that they are not lying over the table when the
    // deal goes on.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissAllViewsImmediately();
}

void KivoGameLogic::ResumeDealAfterAd() {
    ShowPromptForDeal(true);
    if (!delayResumeDeal) ResumeDeal();
}

void KivoGameLogic::ResumeDeal() {
    // The state is tested twice because the shuffle sound can take up to two seconds. If the deal
    // ends in the meantime, for instance because a newer one replaces it, a late callback must not
    // ask for the animation after the table has become playable.
    if (_gameState != State::Dealing) return;
    PlayShuffleSound({this, [this] {
                          if (_gameState == State::Dealing) animateDealNextUpdate = true;
                      }});
}

void KivoGameLogic::PlayShuffleSound(Delegate<void()> onComplete) {
    // With the sound off, or in a replay, the deal goes on at once, within this call. Callers must
    // therefore be ready for onComplete to run before the method returns.
    if (!IsAudioOn() || IsCurrGameReplay()) {
        onComplete();
        return;
    }
    float wait = 0.0f;
    Shared<KivoCoreAudioHooks> hooks = KivoCoreAudioHooks::instance();
    Ref<KivoAudioManager> audio = KivoAudioManager::instance();
    if (hooks) {
        if (audio) {
            audio->PlayAudioHook(&hooks->shuffleSound);
            audio->PlayAudioHook(&hooks->playGameFlourish);
        }
        // Only the shuffle clip sets the wait; the flourish may play on over the deal. A missing
        // clip leaves the wait at 0.
        if (const Shared<AudioClip>& clip = hooks->shuffleSound.clip()) wait = clip->length();
    }
    // Keeps a long clip from holding up the deal: 3.5 seconds becomes 2, while 1.2 stays as it is.
    wait = std::clamp(wait, 0.0f, 2.0f);
    Ref<KivoTimerManager> timers = KivoTimerManager::instance();
    // Without timers the wait is skipped, because the deal would otherwise never resume.
    if (!timers) {
        onComplete();
        return;
    }
    timers->StartCountdownTimer(wait, {this, [onComplete](KivoTimerBase&) { onComplete(); }});
}

void KivoGameLogic::AnimateCardsIntoDealPosition() {
    // A timer from an earlier animation is stopped before the new one is stored, so that there is
    // one fail-safe at a time.
    if (dealAnimationFailSafeTimer) dealAnimationFailSafeTimer->Stop();
    dealAnimationFailSafeTimer.reset();
    // If the end of the animation is never reported, this timer finishes the deal and the player
    // is not left with a locked table. When the deal finishes normally, HandleDealFinished stops
    // it.
    if (Ref<KivoTimerManager> timers = KivoTimerManager::instance())
        dealAnimationFailSafeTimer = timers->StartCountdownTimer(
            GetDealAnimationFailSafeDuration(), {this, [this](KivoTimerBase&) { HandleDealFinished(); }});
    if (IsGameBeingReplayed())
        if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->DismissAllViewsImmediately();
    // Gets the header ready for the intro that HandleDealFinished plays once the cards lie in
    // place.
    if (IsDealOfType(currDealBase(), KivoDealBase::Type::WeeklyEvent))
        if (KivoHeaderController* header = InGameHeader()) header->PrepareForObjectiveIntroAnimation();
}

void KivoGameLogic::HandleDealFinished() {
    // The end can be reported by the fail-safe timer, by DealGame or by the animation. The first
    // report changes the state, and later ones stop here, so hints, analytics and intros are not
    // started twice.
    if (_gameState != State::Dealing) return;
    SetGameState(State::Normal);
    cardsWaitingToAnimate = false;
    // Puts the cards at their final places, which matters when the fail-safe or a new deal cut the
    // animation short.
    if (KivoPlayfield* playfield = playfieldBase()) playfield->PositionAllCards();
    if (dealAnimationFailSafeTimer) dealAnimationFailSafeTimer->Stop();
    dealAnimationFailSafeTimer.reset();
    // Costly events are sent now that the cards have stopped moving, where a hitch is less visible
    // than during the animation.
    if (Ref<KivoAnalyticsManager> analytics = KivoAnalyticsManager::instance())
        analytics->SendExpensiveEventsImmediate();
    // A ghost match skips this extra work.
    if (!IsPlayingMultiplayerMatch()) {
        CacheWinningAnimation();
        if (Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance()) manager->ScheduleMemoryCleanup(1);
    }
    if (KivoHintManager* hints = hintManagerBase()) hints->ScheduleAutoHints();
    Shared<KivoDealBase> deal = currDealBase();
    // Travel and souvenir deals ask their manager whether the intro is due, while weekly and
    // holiday deals play it on every finished deal. The feature check comes first, so the manager
    // is not used when the event is unavailable.
    const bool travelIntro = KivoTravelEventsManager::IsFeatureAvailable() &&
                             IsDealOfType(deal, KivoDealBase::Type::TravelEvent) &&
                             KivoTravelEventsManager::instance()->ShouldPlayObjectiveIntroAnimation();
    const bool souvenirIntro = KivoTravelSouvenirEventsManager::IsFeatureAvailable() &&
                               IsDealOfType(deal, KivoDealBase::Type::TravelSouvenirEvent) &&
                               KivoTravelSouvenirEventsManager::instance()->ShouldPlayObjectiveIntroAnimation();
    if (IsDealOfType(deal, KivoDealBase::Type::WeeklyEvent) || IsDealOfType(deal, KivoDealBase::Type::HolidayEvent) ||
        travelIntro || souvenirIntro)
        if (KivoHeaderController* header = InGameHeader())
            header->PlayObjectiveIntroAnimation(KivoUIManager::instance()->reduceHeaderIntroAnimSpeedByPercentage());
    if (KivoEventsHubManager::IsFeatureAvailable())
        if (KivoEventsPlayfieldButtonController* button = KivoEventsHubManager::instance()->eventsPlayfieldButton())
            button->SetButtonInteractable(true);
    if (KivoJigsawEventsManager::IsFeatureAvailable())
        if (Ref<KivoJigsawEventsManager> jigsaw = KivoJigsawEventsManager::instance();
            jigsaw && jigsaw->ShouldShowJigsawToast())
            jigsaw->ShowPlayfieldButtonToast();
}

Shared<KivoTweenerBase> KivoGameLogic::AnimateCardIntoPosition(KivoCard& card, float depth, bool showFront,
                                                               float duration, float startDelay) {
    Transform& transform = card.transform();
    Vector3 local = transform.localPosition();
    // The depth is set at once and not tweened, so the card is sorted correctly during its whole
    // flight. Going from (0, 0, 5) to a stack at (3, 2, 0) with depth -1, it starts at (0, 0, -1)
    // and ends at (3, 2, -1).
    local.z = depth;
    transform.setLocalPosition(local);
    Vector3 target = local;
    // A card without a stack keeps its place: the tween starts and ends at the same point, but
    // still runs for its duration and then turns the card if showFront is set.
    if (card.myStack) {
        target = card.myStack->transform().localPosition();
        target.z = depth;
    }
    // The card may be destroyed before the tween ends, so the callback holds a reference that it
    // can test.
    Ref<KivoCard> cardRef(card);
    KivoTweenerBase::OnTweenCompletedCallback onComplete;
    if (showFront)
        onComplete = {this, [cardRef] {
                          if (cardRef) cardRef->FlipToSide(KivoCard::Side::Front, true, 0, 0.23f);
                      }};
    auto tween = KivoPositionTweener::GetPooledTween(local, target, Ref<Transform>(transform), false, duration,
                                                     startDelay, KivoTweenerBase::TweenEasing::QuadOut, onComplete);
    tween->Start();
    return tween;
}

void KivoGameLogic::FlipAllCards(const std::vector<KivoCard*>& cards, KivoCard::Side side, bool animate) {
    for (KivoCard* card : cards)
        if (card) card->FlipToSide(side, animate, 0, 0.23f);
}

// ---- seeds, ads and device facts

int32_t KivoGameLogic::GetRandomSeedFromAdParams() {
    // Without an ad manager the seed is the clock's tick count.
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    // A missing RandomSeedEnabled parameter counts as true, and a missing bound takes the default
    // one. With the parameter set to false, the clock is used as if there were no ad manager.
    if (ads && ads->GetAdParamBool("RandomSeedEnabled", true)) {
        auto [min, max] = GetRandomSeedDefaultRange();
        return GetRandomSeedInRange(ads->GetAdParamInt("RandomSeedMinValue", min),
                                    ads->GetAdParamInt("RandomSeedMaxValue", max));
    }
    // Keeps the low 32 bits of the tick count. A count of 4294967301, which is 2^32 + 5, gives 5,
    // and low bits above 2147483647 come out as a negative seed.
    return static_cast<int32_t>(static_cast<uint32_t>(DateTime::UtcNow().ticks()));
}

int32_t KivoGameLogic::GetRandomSeedInRange(std::optional<int> minValue, std::optional<int> maxValue) {
    auto [min, max] = GetRandomSeedDefaultRange();
    // Either end can be set alone and is then paired with the default for the other. Ends of 100
    // and 50, or 100 and 100, are both dropped for the default pair, not just one of them.
    if (minValue) min = *minValue;
    if (maxValue) max = *maxValue;
    // Configured ends that leave no value to draw would fail every deal: keep the default range.
    if (min >= max) std::tie(min, max) = GetRandomSeedDefaultRange();
    // The engine's one shared generator: generators seeded by the clock within one frame repeat.
    return Random::shared().Range(min, max);
}

bool KivoGameLogic::DoesDeviceMeetMemoryFeatureThreshold() {
    double gigabytes = DEFAULT_LOW_MEMORY_FEATURE_THRESHOLD;
    if (Ref<KivoAdManager> ads = KivoAdManager::instance()) {
        std::string text = ads->GetAdParamString("LowMemoryFeatureThreshold", "");
        // Text that is empty or not a number keeps the default threshold.
        if (std::optional<double> parsed = ParseDouble(text)) gigabytes = *parsed;
    }
    // The threshold is given in gigabytes and compared in megabytes: 2.5 becomes 2560, and a
    // device with exactly 2560 passes.
    int thresholdMb = static_cast<int>(std::nearbyint(gigabytes * 1024.0));
    return Application::systemMemorySize() >= thresholdMb;
}

bool KivoGameLogic::IsPlayfieldBannerAdFeatureSupported() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    return ui && ui->ArePlayfieldBannerAdsEnabledForAnyLayout();
}

// ---- deal entry points

void KivoGameLogic::DealReplay(bool fromShowMeHowToWin) {
    // This is set before any dealing, because DealGame leaves the flag alone for a replay.
    currReplayFromSMHTW = fromShowMeHowToWin;
    if (fromShowMeHowToWin) SetLastKnownEntryPoint(DealEntryPoint::ShowMeHowToWin);
    // For the four event types the replay is left to the event's manager, which may ease the
    // objective instead of repeating it. Each branch returns, so the deal is not dealt a second
    // time below.
    if (KivoHolidayEventsManager::IsFeatureAvailable() &&
        IsDealOfType(currDealBase(), KivoDealBase::Type::HolidayEvent)) {
        KivoHolidayEventsManager::instance()->ReplayOrEaseDealObjective();
        return;
    }
    if (KivoTravelEventsManager::IsFeatureAvailable() &&
        IsDealOfType(currDealBase(), KivoDealBase::Type::TravelEvent)) {
        KivoTravelEventsManager::instance()->ReplayOrEaseDealObjective();
        return;
    }
    if (KivoTravelSouvenirEventsManager::IsFeatureAvailable() &&
        IsDealOfType(currDealBase(), KivoDealBase::Type::TravelSouvenirEvent)) {
        KivoTravelSouvenirEventsManager::instance()->ReplayOrEaseDealObjective();
        return;
    }
    if (KivoWeeklyEventsManager::IsFeatureAvailable() &&
        IsDealOfType(currDealBase(), KivoDealBase::Type::WeeklyEvent)) {
        KivoWeeklyEventsManager::instance()->ReplayOrEaseDealObjective();
        return;
    }
    KivoGameLogicState* state = logicStateBase();
    // Without a logic state this passes null, which DealGame logs and refuses.
    DealGame(state ? state->currDealBase() : nullptr, true);
}

void KivoGameLogic::DealGameForDealDescriptions(const std::vector<KivoDealDescription>& descriptions) {
    DealGameForDealDescription(KivoDealDescription::GetCombinedDealDescription(descriptions));
}

void KivoGameLogic::DealGameForDealDescription(const KivoDealDescription& description) {
    using Type = KivoDealBase::Type;
    // Every type has a way out when its own deal cannot be had: an unreadable number leads to a
    // new winning game, and a holiday, travel or souvenir event that is not running leads to
    // DealNextGame.
    switch (description.dealType) {
        case Type::Random:
            DealNewRandomGame();
            break;
        case Type::Winning: {
            int32_t number = 0;
            // Text such as "1234" asks for that very deal. The loading indicator is then not
            // cancellable, and no callback is told about the outcome.
            if (TryParse(description.dealInfo, number))
                DealWinningGame(number, {}, false);
            else
                DealNewWinningGame();
            break;
        }
        case Type::Daily:
            // With true, a player who has finished all open challenges gets today's again instead
            // of the random deal offer.
            DealDailyChallengeBasedOnDescriptionDate(description, true);
            break;
        case Type::Multi:
            RequestMultiplayerMatch();
            break;
        case Type::SpecialEvent:
            DealGameForSpecialEvent();
            break;
        case Type::WeeklyEvent: {
            // A completed weekly event has no deal left to give, so the ordinary next game is
            // dealt.
            Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance();
            if (weekly && weekly->eventCompleted())
                DealNextGame();
            else
                DealWeeklyEventGame();
            break;
        }
        case Type::HolidayEvent:
            if (KivoHolidayEventsManager::IsFeatureAvailable() &&
                KivoHolidayEventsManager::instance()->IsEventInProgress())
                DealHolidayEventGame();
            else
                DealNextGame();
            break;
        case Type::TravelEvent:
            if (KivoTravelEventsManager::IsFeatureAvailable() &&
                KivoTravelEventsManager::instance()->IsEventInProgress())
                KivoTravelEventsManager::instance()->DealTravelEventDeal();
            else
                DealNextGame();
            break;
        case Type::TravelSouvenirEvent:
            if (KivoTravelSouvenirEventsManager::IsFeatureAvailable() &&
                KivoTravelSouvenirEventsManager::instance()->IsEventInProgress())
                KivoTravelSouvenirEventsManager::instance()->DealTravelSouvenirEventDeal();
            else
                DealNextGame();
            break;
        default:
            DealNextGame();
            break;
    }
}

bool KivoGameLogic::DealMatchesDescription(const Shared<KivoDealBase>& deal, const KivoDealDescription& description) {
    using Type = KivoDealBase::Type;
    // A request for a random game is met by whatever is on the table, even by no deal at all. For
    // the other types the deal must exist and have the same type.
    if (description.dealType == Type::Random) return true;
    if (!deal || deal->type != description.dealType) return false;
    if (description.dealInfo.empty()) return true;
    switch (description.dealType) {
        case Type::Winning:
        case Type::Numbered: {
            int32_t number = 0;
            // Details that cannot be read do not count against the deal; the matching type is then
            // enough. With readable text "42", the deal matches only if its gameId is 42.
            if (!TryParse(description.dealInfo, number)) return true;
            return number == deal->gameId;
        }
        case Type::Daily: {
            if (description.dealInfo == "Today") return deal->date.date() == DateTime::Now().date();
            // Only the calendar day is compared, so the time of day in either value plays no part.
            if (auto date = DateTime::TryParse(description.dealInfo)) return deal->date.date() == date->date();
            return true;
        }
        default:
            return true;
    }
}

void KivoGameLogic::DealDailyChallengeBasedOnDescriptionDate(const KivoDealDescription& description,
                                                             bool replayLatestIfAllComplete) {
    const std::string& info = description.dealInfo;
    std::optional<DateTime> date;
    // "Today" is kept apart from real dates because it needs the server's clock. Empty or
    // unreadable text leaves the date unset and leads to the search for an open challenge below.
    if (!info.empty() && info != "Today") date = DateTime::TryParse(info);
    if (date) {
        DealDailyChallenge(*date, {});
        return;
    }
    Ref<KivoServerTimeManager> serverTime = KivoServerTimeManager::instance();
    if (!serverTime) {
        // No trusted clock can be asked: the network message's random deal.
        OfferRandomDealForDailyChallenge({});
        return;
    }
    // A cancel of the indicator makes the late answer be ignored.
    auto cancelled = std::make_shared<bool>(false);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    uint32_t loading =
        ui ? ui->StartLoading(Delegate<void()>::Unowned([cancelled] { *cancelled = true; }), 0.5f, true, true) : 0;
    // Worked out before the request, since the answer comes later and the description is only a
    // reference owned by the caller.
    bool today = info == "Today";
    serverTime->FetchLatestTime(
        {this, [this, cancelled, loading, today, replayLatestIfAllComplete](const DateTime& time, bool success) {
             // The flag is shared by the cancel and the answer, both of which can run after this
             // method has returned.
             if (*cancelled) return;
             if (Ref<KivoUIManager> indicator = KivoUIManager::instance()) indicator->StopLoading(loading);
             // The outcomes are tried in order: today's challenge if it was asked for, the next
             // open one, today's again if the caller allows it, and last the random deal. A failed
             // clock request skips straight to the random deal.
             if (success && today) {
                 DealDailyChallenge(time.date(), {});
                 return;
             }
             if (Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance(); success && daily) {
                 const DateTime today = time.date();
                 std::vector<DateTime> open =
                     daily->archives().GetNextAvailableDailyChallengeDates(today, today, 1, nullptr);
                 if (!open.empty()) {
                     DealDailyChallenge(open.front(), {});
                     return;
                 }
             }
             if (success && replayLatestIfAllComplete) {
                 DealDailyChallenge(time.date(), {});
                 return;
             }
             OfferRandomDealForDailyChallenge({});
         }});
}

void KivoGameLogic::DealDailyChallenge(const DateTime& challengeDay, DealtCallback callback) {
    LoadChallengeForDay(challengeDay,
                        {this,
                         [this, callback](const Shared<KivoDealBase>& deal) {
                             // A day attempted before counts as a replay: no attempts gives false,
                             // one or more gives true. DealGame uses this to decide how the game
                             // is prepared and counted.
                             bool replay = false;
                             if (Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
                                 daily && deal)
                                 replay = daily->archives().GetNumTimesDealAttempted(deal->date, false) > 0;
                             // The daily screens are closed before dealing, so that the new table
                             // is not hidden behind them.
                             if (Ref<KivoUIManager> screens = KivoUIManager::instance())
                                 screens->DismissDailyChallengesUI();
                             DealGame(deal, replay);
                             DelegateExtensions::InvokeNullCheck(callback, true);
                         }},
                        {this, [this, callback] { OnLoadDailyChallengeFailed(callback); }});
}

void KivoGameLogic::DealDailyChallengeAfterRV(const DateTime& challengeDay, const std::string& rvEntryPoint,
                                              DealtCallback callback) {
    LoadChallengeForDay(
        challengeDay,
        {this,
         [this, callback, rvEntryPoint](const Shared<KivoDealBase>& deal) {
             // The challenge is loaded before the video is offered, so nobody watches a video for
             // a day that then fails to load.
             bool replay = false;
             if (Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance(); daily && deal)
                 replay = daily->archives().GetNumTimesDealAttempted(deal->date, false) > 0;
             Ref<KivoAdManager> ads = KivoAdManager::instance();
             // Without an ad manager the video cannot be shown, so the day stays locked and the
             // caller is told false.
             if (!ads) {
                 DelegateExtensions::InvokeNullCheck(callback, false);
                 return;
             }
             Ref<KivoGameLogic> self(this);
             // Shared by the skipped and the unavailable case. It is handed to the message box, so
             // the caller hears false after the message and not before it.
             auto refuse = [callback] { DelegateExtensions::InvokeNullCheck(callback, false); };
             ads->DisplayRewardedVideo(
                 nullptr,
                 [self, deal, replay, callback] {
                     if (!self) return;
                     // Has to come before DealGame, which decides on its interstitial inside the
                     // call. The player has just watched a video.
                     self->SetDontShowNextInterstitial();
                     if (Ref<KivoUIManager> screens = KivoUIManager::instance()) screens->DismissDailyChallengesUI();
                     self->DealGame(deal, replay);
                     DelegateExtensions::InvokeNullCheck(callback, true);
                 },
                 [refuse] {
                     if (Ref<KivoAdManager> now = KivoAdManager::instance()) now->ShowNoSkippingAdMessage(refuse);
                 },
                 [refuse] {
                     if (Ref<KivoAdManager> now = KivoAdManager::instance()) now->ShowAdNotAvailableMessage(refuse);
                 },
                 std::make_shared<KivoRewardedAdEventParams>(rvEntryPoint, FUTURE_DAILY_CHALLENGE_REWARD, 1));
         }},
        {this, [this, callback] { OnLoadDailyChallengeFailed(callback); }});
}

void KivoGameLogic::LoadChallengeForDay(const DateTime& challengeDay, DealLoadedCallback loaded,
                                        Delegate<void()> failed) {
    Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance();
    // No manager is reported like a failed load, so callers have one failure path to handle.
    if (!daily) {
        DelegateExtensions::InvokeNullCheck(failed);
        return;
    }
    // A cancel of the indicator makes the late answer be ignored.
    auto cancelled = std::make_shared<bool>(false);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    uint32_t loading =
        ui ? ui->StartLoading(Delegate<void()>::Unowned([cancelled] { *cancelled = true; }), 0.5f, true, true) : 0;
    // After a cancel neither loaded nor failed is called. Otherwise exactly one of them is, and a
    // null deal counts as a failure. The caller must therefore not wait for an answer that has to
    // come.
    daily->GetChallengeForDay(challengeDay, KivoDailyChallengesManager::ServerNow(),
                              {this, [cancelled, loading, loaded, failed](const Shared<KivoDealBase>& deal) {
                                   if (*cancelled) return;
                                   if (Ref<KivoUIManager> indicator = KivoUIManager::instance())
                                       indicator->StopLoading(loading);
                                   if (deal)
                                       DelegateExtensions::InvokeNullCheck(loaded, deal);
                                   else
                                       DelegateExtensions::InvokeNullCheck(failed);
                               }});
}

void KivoGameLogic::OnLoadDailyChallengeFailed(DealtCallback callback) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // With no screen to ask on, or no daily challenge, the shared offer method deals the random
    // game directly.
    if (!ui || !KivoDailyChallengesManager::instance()) {
        OfferRandomDealForDailyChallenge(callback);
        return;
    }
    // The day was asked for from its screen: the deal taken in its place must not go out behind it.
    ui->ShowDailyChallengeNetworkNotAvailableMessageBox(
        [callback] { DelegateExtensions::InvokeNullCheck(callback, false); },
        [this, callback, life = lifeToken()] {
            // The message box can outlast the game logic, so the captured token is checked before
            // any member is used.
            if (!life->alive) return;
            if (Ref<KivoUIManager> screens = KivoUIManager::instance()) screens->DismissDailyChallengesUI();
            DealNewRandomGame();
            DelegateExtensions::InvokeNullCheck(callback, true);
        });
}

void KivoGameLogic::OfferRandomDealForDailyChallenge(DealtCallback callback) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Without the daily challenge, or a screen to ask on, the random deal is taken at once.
    if (!ui || !KivoDailyChallengesManager::instance()) {
        DealNewRandomGame();
        DelegateExtensions::InvokeNullCheck(callback, true);
        return;
    }
    ui->ShowDailyChallengeNetworkNotAvailableMessageBox(
        [callback] { DelegateExtensions::InvokeNullCheck(callback, false); },
        [this, callback, life = lifeToken()] {
            // The answer may come after the game logic is gone; the token says whether it still
            // exists.
            if (!life->alive) return;
            DealNewRandomGame();
            DelegateExtensions::InvokeNullCheck(callback, true);
        });
}

void KivoGameLogic::DealNextDailyChallenge(const DateTime& currentChallengeDate, DealtCallback callback) {
    if (Ref<KivoDailyChallengesManager> daily = KivoDailyChallengesManager::instance()) {
        // The server's day is the upper end of the search, so a changed device clock does not open
        // future challenges.
        const DateTime today = KivoDailyChallengesManager::ServerNow().date();
        std::vector<DateTime> open =
            daily->archives().GetNextAvailableDailyChallengeDates(currentChallengeDate, today, 1, nullptr);
        if (!open.empty()) {
            // The callback travels on with the daily deal, which reports the result itself; hence
            // the return before the call at the end.
            DealDailyChallenge(open.front(), callback);
            return;
        }
    }
    Ref<KivoPlayableWinningDealsManager> winning = KivoPlayableWinningDealsManager::instance();
    // A winning game is chosen only if one is already cached. Otherwise a random game is dealt
    // without delay, and the cache is filled for a later request.
    if (winning && winning->HasCachedWinningDeals()) {
        DealNewWinningGame();
    } else {
        if (winning) winning->FillCache();
        DealNewRandomGame();
    }
    // False means that no daily challenge was dealt, although another game has been.
    DelegateExtensions::InvokeNullCheck(callback, false);
}

void KivoGameLogic::DealWinningGame(int gameNumber, DealtCallback finished, bool cancellable) {
    // Without the manager no deal can be fetched.
    Ref<KivoPlayableWinningDealsManager> winning = KivoPlayableWinningDealsManager::instance();
    if (!winning) {
        // The caller is still told, so it does not wait for an answer.
        DelegateExtensions::InvokeNullCheck(finished, false);
        return;
    }
    // A cancel of the indicator makes the late answer be ignored.
    auto cancelled = std::make_shared<bool>(false);
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    uint32_t loading =
        ui ? ui->StartLoading(Delegate<void()>::Unowned([cancelled] { *cancelled = true; }), 0.5f, cancellable, true)
           : 0;
    winning->GetWinningDealForGameID(gameNumber,
                                     {this, [this, cancelled, loading, finished](const Shared<KivoDealBase>& deal) {
                                          // A cancelled request ends without dealing and without
                                          // calling finished.
                                          if (*cancelled) return;
                                          Ref<KivoUIManager> indicator = KivoUIManager::instance();
                                          if (indicator) indicator->StopLoading(loading);
                                          // A missing deal and an invalid one are treated alike:
                                          // the network message is shown and the caller gets
                                          // false. Checking here keeps DealGame from refusing the
                                          // deal with nothing more than a log entry.
                                          if (deal && deal->IsValidDeal()) {
                                              DealGame(deal, false);
                                              DelegateExtensions::InvokeNullCheck(finished, true);
                                              return;
                                          }
                                          if (indicator) indicator->ShowNetworkNotAvailableMessageBox();
                                          DelegateExtensions::InvokeNullCheck(finished, false);
                                      }});
}

void KivoGameLogic::DealHolidayEventGame() {
    // The header is made ready before the dealer runs, so it is in its starting position when
    // HandleDealFinished plays the intro.
    if (KivoHeaderController* header = InGameHeader()) header->PrepareForObjectiveIntroAnimation();
    // As with the weekly deals, a game that plays holiday deals hands the holiday manager its dealer.
    if (KivoHolidayEventsManager::IsFeatureAvailable())
        if (Ref<KivoHolidayEventsManager> holiday = KivoHolidayEventsManager::instance(); holiday->holidayDealDealer) {
            holiday->holidayDealDealer(*holiday, *this);
            // Read after the dealer has run, because only then can currDealBase() be the holiday
            // deal. If the dealer did not start an event deal, the old record is cleared to null.
            holiday->levelDeal = holiday->IsPlayingEventDeal() ? currDealBase() : nullptr;
        }
}

void KivoGameLogic::DealWeeklyEventGame() {
    // As with holiday deals, the header is prepared before the dealer is called, but no deal is
    // recorded on the manager afterwards.
    if (KivoHeaderController* header = InGameHeader()) header->PrepareForObjectiveIntroAnimation();
    // The framework deals nothing here; a game that plays weekly deals hands the weekly manager its dealer.
    if (KivoWeeklyEventsManager::IsFeatureAvailable())
        if (Ref<KivoWeeklyEventsManager> weekly = KivoWeeklyEventsManager::instance(); weekly->weeklyDealDealer)
            weekly->weeklyDealDealer(*weekly, *this);
}

void KivoGameLogic::DealTravelEventGame() {
    // The framework deals nothing here; the travel manager hands the deal to the game's dealer.
    if (KivoTravelEventsManager::IsFeatureAvailable() &&
        KivoTravelEventsManager::instance()->ShouldPrepareForObjectiveIntroAnimation())
        if (KivoHeaderController* header = InGameHeader()) header->PrepareForObjectiveIntroAnimation();
}

void KivoGameLogic::DealTravelSouvenirEventGame() {
    // The framework deals nothing here; the souvenir manager hands the deal to the game's dealer.
    if (KivoTravelSouvenirEventsManager::IsFeatureAvailable() &&
        KivoTravelSouvenirEventsManager::instance()->ShouldPrepareForObjectiveIntroAnimation())
        if (KivoHeaderController* header = InGameHeader()) header->PrepareForObjectiveIntroAnimation();
}

// ---- the dormant ghost-match entry

void KivoGameLogic::RequestMultiplayerMatch() {
    Ref<KivoMultiplayerManager> manager = KivoMultiplayerManager::instance();
    if (!manager) {
        KivoLogger::LogError("Requesting a multiplayer match with a NULL manager");
        return;
    }
    // The answer comes back through a delegate bound to this object and is judged in
    // OnMultiplayerMatchRequestCompleted.
    manager->RequestMultiplayerMatch({this, [this](const Shared<KivoMultiplayerGhostMatches>& matches) {
                                          OnMultiplayerMatchRequestCompleted(matches);
                                      }});
}

void KivoGameLogic::OnMultiplayerMatchRequestCompleted(const Shared<KivoMultiplayerGhostMatches>& matches) {
    // A batch without matches is no batch: nothing could be dealt from it.
    if (matches && matches->numTotalMatches() > 0) {
        DoStartMultiplayerMatch(matches);
        return;
    }
    // A null batch and an empty one both end here, with the current game left as it was.
    if (Ref<KivoUIManager> ui = KivoUIManager::instance()) ui->ShowNetworkNotAvailableMessageBox();
}

void KivoGameLogic::OnMultiplayerMatchEnded() {
    // Ends the game in the logic state and halts auto-complete, but keeps the replayer, which
    // OnMultiplayerEnded drops later.
    if (KivoGameLogicState* state = logicStateBase()) state->gameInProgress = false;
    StopAutoComplete();
}

void KivoGameLogic::OnMultiplayerEnded() {
    multiplayerReplayer.reset();
    if (Ref<KivoMultiplayerManager> manager = KivoMultiplayerManager::instance()) manager->ClearCachedMatches();
    // The ad comes after the match data is cleared. Its callbacks are empty because no deal is
    // waiting for it to finish, unlike the ad in DealGame.
    if (Ref<KivoAdManager> ads = KivoAdManager::instance(); ads && ads->AreAdsEnabled())
        ads->DisplayAd(KivoAdManager::Action(), KivoAdManager::Action(), KivoAdManager::Action());
}

void KivoGameLogic::OnMultiplayerMatchForfeited(bool silent) {
    if (!IsPlayingMultiplayerMatch()) return;
    // The replayer may end ghost play and drop itself: it is held until the forfeit is counted.
    Shared<KivoMultiplayerGhostMatchReplayer> replayer = multiplayerReplayer;
    // The replayer hears of the forfeit first, then the loss is counted, and only then is the
    // member cleared.
    replayer->OnMultiplayerMatchForfeited(silent);
    OnGameLost();
    multiplayerReplayer.reset();
}

Shared<KivoMultiplayerGhostMatch> KivoGameLogic::GetGhostMatchFromCurrentGame() {
    KivoGameLogicState* state = logicStateBase();
    // Null means that there is no game to record, so callers have to check the result.
    if (!state || !state->currDealBase()) return nullptr;
    return state->ToGhostMatch();
}
