/*
 * Runs the jigsaw event during play: it keeps the time, saves its flags, awards pieces after deals
 * and for rewarded videos, and reports totals. DoFirstUpdate reads the parameters, checks the
 * schedule and connects the active event to its board; DoUpdate then takes the time and lets the
 * base check the schedule again. Most queries go through activeEvent() and give zero, false or an
 * empty result when there is none. A finished deal fills piecesPendingNotification, from which the
 * pending count and the preview images are made. Lifetime totals add the archive of past events to
 * the active one.
 */
#include "events/jigsaw/KivoJigsawEventsManager.h"

#include <algorithm>

#include "ads/KivoAdManager.h"
#include "ads/rewarded/KivoIAdEventParams.h"
#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/prompts/KivoUserSettings.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Template.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/definitions/KivoEventPopupSuppression.h"
#include "events/jigsaw/ui/KivoJigsawEventProgressView.h"
#include "events/jigsaw/ui/KivoJigsawPieceEarnedController.h"
#include "services/remote/KivoFirebaseRemoteConfig.h"
#include "ui/manager/KivoUIManager.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(KivoJigsawEventsManager) {
    using T = KivoJigsawEventsManager;
    r.Field("jigsawEventsData", &T::jigsawEventsData);
    r.Field("eventRefreshHour", &T::eventRefreshHour);
    r.Field("defaultEventRefreshDayOfWeek", &T::defaultEventRefreshDayOfWeek);
    r.Field("defaultEventDurationInDays", &T::defaultEventDurationInDays);
    r.Field("defaultNumPuzzles", &T::defaultNumPuzzles);
    r.Field("defaultPuzzleSize", &T::defaultPuzzleSize);
    r.Field("defaultPiecesAwarded", &T::defaultPiecesAwarded);
    r.Field("animationParameters", &T::animationParameters);
    r.Field("puzzleToastPrefab", &T::puzzleToastPrefab);
    r.Field("jigsawProgressView", &T::jigsawProgressView);
    r.Field("defaultAutoPlacementFeatureAvailable", &T::defaultAutoPlacementFeatureAvailable);
    // Content names the concrete collection; the base holds it by its generic type.
    r.Property(
        "eventDefinitionCollection",
        [](const T& m) { return m.eventDefinitionCollection.As<KivoJigsawEventDefinitionCollection>(); },
        [](T& m, const Shared<KivoJigsawEventDefinitionCollection>& c) { m.eventDefinitionCollection = c; });
}

namespace {
// The deals that award pieces: random, winning, daily, tutorial and numbered.
constexpr uint32_t AWARDING_DEAL_TYPES = 47u;

// Each type has the bit at its value minus one. 47 is 101111 in binary, so the values 1, 2, 3, 4
// and 6 pass and 5 does not. The range test comes first because a value of 0 would shift by -1,
// which is undefined.
bool IsAwardingDealType(KivoDealBase::Type type) {
    const int32_t value = int32_t(type);
    return value >= 1 && value <= 6 && ((AWARDING_DEAL_TYPES >> (value - 1)) & 1u) != 0;
}

// Null while there is no game manager, so callers test the result before reading a setting.
const KivoUserSettings* Settings() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->baseSettings() : nullptr;
}
}  // namespace

// Starts at the current time, so the schedule has a valid reading even when no save is loaded.
KivoJigsawEventsManager::KivoJigsawEventsManager() : latestDateTimeEver(KivoDateTime::Now()) {}

KivoJigsawEventsManager::~KivoJigsawEventsManager() = default;

void KivoJigsawEventsManager::OnCreated() { KivoEventManagerBase::OnCreated(); }

// Null when no collection is set or when the base holds one of another type. The icon and theme
// getters below pass that null on.
KivoJigsawEventDefinitionCollection* KivoJigsawEventsManager::jigsawEventDefinitionCollection() const {
    return dynamic_cast<KivoJigsawEventDefinitionCollection*>(eventDefinitionCollection.get());
}

void KivoJigsawEventsManager::SetDefinitions(Shared<KivoJigsawEventDefinitionCollection> collection) {
    eventDefinitionCollection = std::move(collection);
}

Shared<Sprite> KivoJigsawEventsManager::GetPuzzleIconShadow() const {
    const KivoJigsawEventDefinitionCollection* collection = jigsawEventDefinitionCollection();
    return collection ? collection->eventHubIconShadow() : nullptr;
}

Shared<Sprite> KivoJigsawEventsManager::GetPuzzleIconLockedOverlay() const {
    const KivoJigsawEventDefinitionCollection* collection = jigsawEventDefinitionCollection();
    return collection ? collection->eventHubLockedOverlay() : nullptr;
}

Shared<Sprite> KivoJigsawEventsManager::GetSharedEventHubBackground() const {
    const KivoJigsawEventDefinitionCollection* collection = jigsawEventDefinitionCollection();
    return collection ? collection->sharedEventHubBackground() : nullptr;
}

// Hands out an address reached through the collection, not a copy, so it should not be kept across
// SetDefinitions.
const KivoEventHubWidgetThemeDefinition* KivoJigsawEventsManager::GetEventHubTheme() const {
    const KivoJigsawEventDefinitionCollection* collection = jigsawEventDefinitionCollection();
    return collection ? &collection->sharedEventHubTheme() : nullptr;
}

Shared<Sprite> KivoJigsawEventsManager::GetEventHubIconBarIcon() const {
    const KivoJigsawEventDefinitionCollection* collection = jigsawEventDefinitionCollection();
    return collection ? collection->eventHubIconBarIcon : nullptr;
}

Shared<Sprite> KivoJigsawEventsManager::GetEventHubIconBarEmptyIcon() const {
    const KivoJigsawEventDefinitionCollection* collection = jigsawEventDefinitionCollection();
    return collection ? collection->eventHubIconBarEmptyIcon() : nullptr;
}

// Falls back on the game manager because kivoGameLogic is filled only in DoFirstUpdate; queries
// made earlier still find the logic this way.
KivoGameLogic* KivoJigsawEventsManager::GameLogic() const {
    if (kivoGameLogic) return kivoGameLogic.get();
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->gameLogicBase() : nullptr;
}

// ---------------------------------------------------------------- the framework's chains

void KivoJigsawEventsManager::DoFirstUpdate() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    // Registered before the first read below, so values activated later lead to another read
    // through the callback.
    if (game && game->firebaseRemoteConfig)
        game->firebaseRemoteConfig->SetOnRemoteConfigManagerValuesActivated(
            {this, &KivoJigsawEventsManager::OnRemoteConfigManagerValuesActivated});
    // Comes before the status check, because an event started there takes its puzzle count, sizes
    // and pieces per deal from these parameters.
    UpdateDataWithFirebaseRemoteConfigValues();
    KivoEventManagerBase::DoFirstUpdate();
    kivoGameLogic = Ref<KivoGameLogic>(game ? game->gameLogicBase() : nullptr);
    ClearPendingAwardedPiece();
    // The schedule counts from this reading, so it has to be current before CheckEventsStatus.
    UpdateLatestDateTimeEver();
    // Cleared so that a value found after the status check can only come from a board built during
    // it.
    boardBuiltFor_ = nullptr;
    CheckEventsStatus();
    // An event the status check started has its board built already. Built again, it would come out the same,
    // its listener moved to the end: only while no listener came or went since does that change nothing.
    Shared<KivoJigsawEventInstance> active = activeEvent();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    const bool builtAsStarted =
        active && boardBuiltFor_ == active.get() && (!ui || ui->onScreenSizeChanged.count() == screenListenersAtBuild_);
    // The raw pointer serves only for the comparison above and is dropped at once, so it is never
    // compared with a later event at the same address.
    boardBuiltFor_ = nullptr;
    // An event restored from a save was not started in the status check, so it gets its callbacks
    // and board here. With no active event the call does nothing.
    if (!builtAsStarted) ConfigureActiveEvent(active);
    // HandleEventStarted registers the same callback, but a restored event does not pass through
    // it.
    if (Ref<KivoAdManager> ads = KivoAdManager::instance())
        ads->RegisterOnAdParamsReadyCB({this, &KivoJigsawEventsManager::HandleAdParamsReady});
}

void KivoJigsawEventsManager::DoUpdate(KivoTimeVals timeVals) {
    // The status check schedules from the latest reading: taken first, it is this frame's, so a clock
    // moved on past the queued week does not start the week that just ended again.
    UpdateLatestDateTimeEver();
    KivoEventManagerBase::DoUpdate(timeVals);
    // Comes after the status check, so the time shown is that of the event the check left active.
    UpdatePuzzleUITimeLeft();
}

// Stores the manager's own clock and flags after the base's data. The pieces still to be announced
// are not among them, and DoFirstUpdate clears those in any case.
void KivoJigsawEventsManager::SaveMyData(KivoIStorageWriter& writer) {
    KivoEventManagerBase::SaveMyData(writer);
    writer.SetDateTime(LATEST_DATE_TIME_EVER_KEY, latestDateTimeEver);
    writer.SetBool(HAS_VIEWED_ACTIVE_EVENT_MENU_KEY, hasViewedActiveEventPuzzleMenu);
    writer.SetBool(HAS_VIEWED_PUZZLE_MENU_KEY, hasViewedPuzzleMenu);
    writer.SetBool(HAS_JIGSAW_POINTER_DISMISSED_KEY, hasJigsawPointerDismissed);
    writer.SetBool(IS_AUTO_PLACEMENT_TOGGLED_ON_KEY, isAutoPlacementToggledOn);
    writer.SetBool(HAS_SEEN_EARNED_PIECE_ANIMATION_KEY, hasSeenEarnedPieceAnimation);
}

void KivoJigsawEventsManager::LoadMyData(KivoIStorageReader& reader) {
    KivoEventManagerBase::LoadMyData(reader);
    // Without a saved reading the clock starts now. A saved one is kept even if it lies ahead of
    // the device clock.
    latestDateTimeEver = reader.GetDateTime(LATEST_DATE_TIME_EVER_KEY, KivoDateTime::Now());
    hasViewedActiveEventPuzzleMenu = reader.GetBool(HAS_VIEWED_ACTIVE_EVENT_MENU_KEY, false);
    hasViewedPuzzleMenu = reader.GetBool(HAS_VIEWED_PUZZLE_MENU_KEY, false);
    hasJigsawPointerDismissed = reader.GetBool(HAS_JIGSAW_POINTER_DISMISSED_KEY, false);
    isAutoPlacementToggledOn = reader.GetBool(IS_AUTO_PLACEMENT_TOGGLED_ON_KEY, false);
    hasSeenEarnedPieceAnimation = reader.GetBool(HAS_SEEN_EARNED_PIECE_ANIMATION_KEY, false);
    // Raises the saved reading to the present if time has moved on since the save.
    UpdateLatestDateTimeEver();
}

// The reading only moves forward: after 10:00 was seen, a clock set back to 09:00 leaves it at
// 10:00. This keeps the calendar from going back to a week already passed.
void KivoJigsawEventsManager::UpdateLatestDateTimeEver() {
    const DateTime now = KivoDateTime::Now();
    if (now > latestDateTimeEver) latestDateTimeEver = now;
}

// Connects the event's callbacks, builds its board and notes which event the board is for. Needed
// once per event, whether it was just started or came from a save.
void KivoJigsawEventsManager::ConfigureActiveEvent(const Shared<KivoJigsawEventInstance>& instance) {
    if (!instance) return;
    instance->Configure({this, &KivoJigsawEventsManager::HandleTransferPiecesToHoldingAnimation},
                        {this, &KivoJigsawEventsManager::HandleTransferPiecesToHoldingReadyToStart},
                        {this, &KivoJigsawEventsManager::HandleAwardedPieceCountChanged});
    if (jigsawProgressView) jigsawProgressView->InitializePuzzle(instance);
    boardBuiltFor_ = instance.get();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Counted after the board is built, so the board's own listener is included; DoFirstUpdate
    // compares the later count with this one.
    screenListenersAtBuild_ = ui ? ui->onScreenSizeChanged.count() : 0;
}

// ---------------------------------------------------------------- deals and pieces

bool KivoJigsawEventsManager::IsPlayingEventDeal() const {
    // True while the current deal can bring pieces: an event is active, the deal's type awards
    // pieces and some puzzle is unfinished.
    Shared<KivoJigsawEventInstance> active = activeEvent();
    if (!active) return false;
    KivoGameLogic* logic = GameLogic();
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    // The walk over the puzzles last.
    return deal && IsAwardingDealType(deal->type) && !active->IsEventCompleted();
}

Shared<KivoIEventInstance> KivoJigsawEventsManager::GetEventForCurrentDeal() const {
    return IsPlayingEventDeal() ? Shared<KivoIEventInstance>(activeEvent()) : nullptr;
}

// Does not look at the clock or the deal: an event past its end still counts until
// CheckForExpiredEvents takes it off the active list.
bool KivoJigsawEventsManager::IsEventInProgress() const {
    Shared<KivoJigsawEventInstance> active = activeEvent();
    return active && !active->IsEventCompleted();
}

// Counts pieces not yet awarded, whether or not the awarded ones are placed. Puzzles of 9 and 16
// pieces with 9 and 4 awarded leave 0 + 12 = 12.
int32_t KivoJigsawEventsManager::GetTotalNumPiecesLeft() const {
    Shared<KivoJigsawEventInstance> active = activeEvent();
    if (!active) return 0;
    int32_t left = 0;
    for (int32_t i = 0; i < active->numPuzzles(); ++i)
        left += active->GetNumberOfPiecesForPuzzleIndex(i) - active->GetNumPiecesAwardedForPuzzleIndex(i);
    return left;
}

int32_t KivoJigsawEventsManager::GetNumPiecesLeftForCurrentPuzzle() const {
    Shared<KivoJigsawEventInstance> active = activeEvent();
    if (!active) return 0;
    return active->GetNumberOfPiecesForCurrentPuzzle() - active->GetNumPiecesAwardedForCurrentPuzzle();
}

// Offers no more than the event still has: with 2 pieces left and 3 per deal, the answer is 2.
int32_t KivoJigsawEventsManager::GetNumExtraPiecesToAward() const {
    Shared<KivoJigsawEventInstance> active = activeEvent();
    if (!active) return 0;
    return std::min(GetTotalNumPiecesLeft(), active->numPiecesToAward);
}

int32_t KivoJigsawEventsManager::GetNumberOfTotalPiecesForEventInstance(const KivoJigsawEventInstance& instance) const {
    return instance.GetTotalNumberOfPieces();
}

bool KivoJigsawEventsManager::ShouldShowExtraPiecesPopup() const { return GetNumExtraPiecesToAward() >= 1; }

// The pending pieces are held in one list per puzzle, as an award can run over into the next one:
// lists of 2 and 1 give 3.
int32_t KivoJigsawEventsManager::NumberOfAwardedPuzzlePiecePending() const {
    int32_t count = 0;
    for (const std::vector<int32_t>& pieces : piecesPendingNotification) count += int32_t(pieces.size());
    return count;
}

// List k belongs to puzzle current + k: with current puzzle 1, the second list is drawn from
// puzzle 2. No images come back without an active event or a progress view.
std::vector<Shared<Texture>> KivoJigsawEventsManager::GetAllPendingAwardedPieceImages() const {
    std::vector<Shared<Texture>> images;
    if (!activeEvent()) return images;
    if (!jigsawProgressView) return images;
    const int32_t current = activeEvent()->currentPuzzleIndex();
    for (size_t k = 0; k < piecesPendingNotification.size(); ++k) {
        const std::vector<int32_t>& pieces = piecesPendingNotification[k];
        // Walks each list backwards, so its last piece gives the first image of that puzzle.
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
            images.push_back(jigsawProgressView->RenderPuzzlePiecePreviewImage(current + int32_t(k), *it));
    }
    return images;
}

// The offset is set before the refresh so that the redrawn badge can show it. The refresh also
// happens without an active event.
void KivoJigsawEventsManager::SetBadgeNumberOffset(int32_t offset) {
    if (Shared<KivoJigsawEventInstance> active = activeEvent()) active->SetBadgeNumberOffset(offset);
    if (Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance()) hub->RefreshPlayfieldButtonBadge();
}

void KivoJigsawEventsManager::OnDealComplete() {
    Shared<KivoJigsawEventInstance> active = activeEvent();
    if (!active || GetTotalNumPiecesLeft() <= 0) return;
    // Replaces the pending lists instead of adding to them, so afterwards they hold only the
    // pieces of this deal.
    piecesPendingNotification = active->AwardNewPieces(active->numPiecesToAward);
}

// Awards up to count pieces, after a rewarded video where one is required. The return value tells
// whether the request was taken up, not whether pieces were won; that comes through onComplete.
// Without an ad manager it returns false and onComplete is not called.
bool KivoJigsawEventsManager::AwardExtraPieces(int32_t count, ExtraPiecesCallback onComplete,
                                               const std::string& gameLocation,
                                               std::function<void()> onRequestStarted) {
    Shared<KivoJigsawEventInstance> active = activeEvent();
    // Capped when the request is made, and this same number goes into the ad's parameters.
    const int32_t toAward = active ? std::min(count, active->GetTotalAvailableToAwardPieces()) : 0;
    // Shared by the callbacks: rewarded fills it and finish reads it afterwards. A copy captured
    // by value would still be empty when finish runs.
    auto awarded = std::make_shared<AwardedPieces>();
    auto finish = [onComplete, awarded](bool success) {
        DelegateExtensions::InvokeNullCheck(onComplete, success, *awarded);
    };
    // Nothing to award is a finished request, not a refused one: onComplete gets false, while the
    // caller gets true.
    if (!active || toAward <= 0) {
        finish(false);
        return true;
    }
    // No video is needed on this path, so the pieces arrive before the method returns and
    // onRequestStarted is not called.
    if (!ShouldShowRVForExtraPieces()) {
        *awarded = active->AwardNewPieces(toAward);
        finish(true);
        return true;
    }
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    if (!ads) return false;
    Ref<KivoJigsawEventsManager> self(this);
    auto started = [onRequestStarted] { DelegateExtensions::InvokeNullCheck(onRequestStarted); };
    auto rewarded = [self, toAward, awarded, finish] {
        // The event may have ended while the video played: nothing is awarded then.
        if (self)
            if (Shared<KivoJigsawEventInstance> now = self->activeEvent()) *awarded = now->AwardNewPieces(toAward);
        // Reports success because the video was watched, even if the event has ended; onComplete
        // then gets an empty list.
        finish(true);
    };
    // Passes finish on to the message and calls it directly only when there is no ad manager, so
    // the caller still hears of the failure. The noAd callback works the same way.
    auto skipped = [finish] {
        if (Ref<KivoAdManager> manager = KivoAdManager::instance())
            manager->ShowNoSkippingAdMessage([finish] { finish(false); });
        else
            finish(false);
    };
    auto noAd = [finish] {
        if (Ref<KivoAdManager> manager = KivoAdManager::instance())
            manager->ShowAdNotAvailableMessage([finish] { finish(false); });
        else
            finish(false);
    };
    return ads->DisplayRewardedVideo(
        started, rewarded, skipped, noAd,
        std::make_shared<KivoRewardedAdEventParams>(gameLocation, "puzzle_pieces", toAward));
}

// Awards pieces and places them at once, without the holding step. Stops early when the event is
// complete, no puzzle is left or no piece can be given.
void KivoJigsawEventsManager::ForceAddPiecesToPuzzle(int32_t count) {
    Shared<KivoJigsawEventInstance> active = activeEvent();
    if (!active) return;
    for (int32_t i = 0; i < count && !active->IsEventCompleted(); ++i) {
        // Fetched anew on each pass, since the piece before may have completed its puzzle and
        // moved the event to the next.
        Shared<KivoJigsawPuzzleData> puzzle = active->GetCurrentPuzzleData();
        if (!puzzle) return;
        const int32_t piece = active->AwardNewPiece(active->currentPuzzleIndex());
        if (piece < 0) return;
        // A placed piece must leave the pending list, or sums of placed and pending pieces would
        // count it twice.
        std::erase(puzzle->pendingAwardedPieces(), piece);
        puzzle->completedPieceList().insert(piece);
        // Updated after each piece, so that the loop's completion test and the current puzzle are
        // right for the next one.
        active->UpdateEventProgress();
    }
}

// An existing user passes at once. A new user passes from the hub's suppression date on, that
// instant included, and without a hub does not pass.
bool KivoJigsawEventsManager::PassesNewUserSuppression() const {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    if (game && game->isExistingUser) return true;
    Ref<KivoEventsHubManager> hub = KivoEventsHubManager::instance();
    return hub && !(KivoDateTime::Now() < hub->suppressFeaturesDate());
}

bool KivoJigsawEventsManager::ShouldShowJigsawWinningSequence(bool isResultsScreen) const {
    if (!KivoEventsHubManager::IsFeatureAvailable() || !IsFeatureAvailable()) return false;
    Shared<KivoJigsawEventInstance> active = activeEvent();
    if (!active) return false;
    const bool passed = PassesNewUserSuppression();
    // The results screen skips the settings and engagement tests; the conditions below hold for
    // both places.
    if (!isResultsScreen) {
        const KivoUserSettings* settings = Settings();
        if (!settings || !settings->eventsEnabled) return false;
        if (!IsUserEngagedInEvent() && CanDisableWinningSequenceByEngagement()) return false;
    }
    // A new user still inside the suppression period is let through after opening the puzzle menu.
    if (!passed && !hasViewedPuzzleMenu) return false;
    if (!IsPlayingEventDeal()) return false;
    KivoGameLogic* logic = GameLogic();
    Shared<KivoDealBase> deal = logic ? logic->currDealBase() : nullptr;
    // On the tutorial deal, the sequence waits until the event allows its playfield button to be
    // shown.
    if (deal && deal->type == KivoDealBase::Type::Tutorial && !active->ShouldShowPlayfieldButtonDuringFTUE())
        return false;
    return IsAwardedPuzzlePiecePending();
}

bool KivoJigsawEventsManager::IsJigsawPieceEarnedSequencePlaying() const {
    if (!IsFeatureAvailable() || !IsPlayingEventDeal() || !IsAwardedPuzzlePiecePending()) return false;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    return ui && ui->pieceEarnedController && !ui->pieceEarnedController->isTransitioning();
}

// Engaged means being past the first puzzle, having placed at least 3 pieces in the current one,
// or having taken up the start prompt. The choice not to see event prompts overrides all three.
bool KivoJigsawEventsManager::IsUserEngagedInEvent() const {
    Shared<KivoJigsawEventInstance> active = activeEvent();
    if (!active || eventPopupSuppression().doNotShowEventPromptsChecked()) return false;
    return active->currentPuzzleIndex() > 0 || active->GetNumPiecesCompletedForCurrentPuzzle() > 2 ||
           active->engagedWithEventStartedPrompt();
}

// Looks up the event when the call comes, not when it was registered, and activates ads only while
// pieces can still be awarded.
void KivoJigsawEventsManager::HandleAdParamsReady() {
    Shared<KivoJigsawEventInstance> active = activeEvent();
    if (!active || active->GetTotalAvailableToAwardPieces() <= 0) return;
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    if (ads && ads->AreRewardedVideoAdsEnabled()) ads->ActivateRewardedAds();
}

// ---------------------------------------------------------------- statistics and analytics

int32_t KivoJigsawEventsManager::GetTotalNumPiecesEarned() const {
    int32_t total = jigsawEventArchiveCollection().GetNumPiecesCollected();
    if (Shared<KivoJigsawEventInstance> active = activeEvent()) total += active->GetTotalNumPiecesAwarded();
    return total;
}

int32_t KivoJigsawEventsManager::GetTotalNumPiecesCollected() const {
    int32_t total = jigsawEventArchiveCollection().GetNumPiecesCollected();
    if (Shared<KivoJigsawEventInstance> active = activeEvent()) total += active->GetTotalCompletedPieces();
    return total;
}

// Counts events, not puzzles: an active event at SecondPuzzle adds 1 here and 2 in
// GetNumPuzzlesCompleted.
int32_t KivoJigsawEventsManager::GetNumRewardsEarned() const {
    int32_t earned = jigsawEventArchiveCollection().GetNumRewardsEarned();
    if (Shared<KivoJigsawEventInstance> active = activeEvent())
        if (Shared<KivoJigsawEventRewardsStatus> rewards = active->rewardsStatus();
            rewards && rewards->puzzleStatus() != KivoJigsawEventPuzzleStatus::NONE)
            ++earned;
    return earned;
}

int32_t KivoJigsawEventsManager::GetNumPuzzlesCompleted() const {
    int32_t completed = jigsawEventArchiveCollection().GetNumPuzzlesCompleted();
    // The status value is itself the number of puzzles rewarded, so it can be added as it stands.
    if (Shared<KivoJigsawEventInstance> active = activeEvent())
        if (Shared<KivoJigsawEventRewardsStatus> rewards = active->rewardsStatus())
            completed += int32_t(rewards->puzzleStatus());
    return completed;
}

// The lifetime figures are added with or without an event; the tier, start date and current counts
// need an active one.
void KivoJigsawEventsManager::PopulatePlayerData(AnalyticsEvent& playerData) const {
    playerData.TryAdd("stat_total_jigsaw_events_completed",
                      jigsawEventArchiveCollection().GetTotalNumCompletedEvents());
    playerData.TryAdd("stat_total_jigsaw_puzzle_pieces_earned", GetTotalNumPiecesEarned());
    playerData.TryAdd("stat_total_jigsaw_puzzle_pieces_placed", GetTotalNumPiecesCollected());
    playerData.TryAdd("isAutoPlacementToggledOn", IsAutoPlacementEnabled());
    Shared<KivoJigsawEventInstance> active = activeEvent();
    if (!active) return;
    Shared<KivoJigsawEventRewardsStatus> rewards = active->rewardsStatus();
    playerData.TryAdd("parameter_jigsaw_event_tier", rewards ? int32_t(rewards->puzzleStatus()) : 0);
    playerData.Set("parameter_jigsaw_event_start_date", active->GetEventStartTime().ToShortDateString());
    playerData.Set("stat_jigsaw_event_currency_used", active->GetTotalCompletedPieces());
    playerData.Set("stat_jigsaw_event_currency_earned", active->GetTotalNumPiecesAwarded());
    const KivoUserSettings* settings = Settings();
    std::string popup = eventPopupSuppression().doNotShowEventPromptsChecked() ? "Off" : "On";
    // Comes after the On or Off choice because it overrides it: with events switched off in the
    // settings, the popup choice has no effect to report.
    if (settings && !settings->eventsEnabled) popup = "Null";
    playerData.Set("setting_jigsaw_event_popup", popup);
}

// Describes the active event, with the numbers written out as strings. The result is empty when
// there is none.
AnalyticsParams KivoJigsawEventsManager::CreateJigsawAnalyticsParams() const {
    AnalyticsParams params;
    Shared<KivoJigsawEventInstance> active = activeEvent();
    if (!active) return params;
    Shared<KivoJigsawEventDefinition> definition = active->eventDefinition();
    const int32_t placed = active->GetTotalCompletedPieces();
    params.Set("parameter_puzzle_id", std::to_string(active->eventDefinitionId()));
    params.Set("parameter_puzzle_pieces_required", std::to_string(active->GetTotalNumberOfPieces()));
    // Earned here means placed plus awarded and still waiting: 4 placed and 2 pending give 6.
    params.Set("parameter_puzzle_pieces_earned_in_event",
               std::to_string(placed + active->GetTotalPendingAwardedPieces()));
    params.Set("parameter_current_jigsaw_event",
               definition && definition->eventName.IsValid() ? definition->eventName.GetEnglish() : std::string());
    // Sent as at least 1: when nothing is placed yet, 0 goes out as 1, while the earned count
    // above keeps its own value.
    params.Set("parameter_puzzle_pieces_placed", std::to_string(placed == 0 ? 1 : placed));
    return params;
}

// ---------------------------------------------------------------- factories and comparisons

Shared<KivoJigsawEventInstance> KivoJigsawEventsManager::CreateEventInstance(
    const Shared<KivoJigsawEventDefinition>& definition) {
    return MakeShared<KivoJigsawEventInstance>(definition);
}

Shared<KivoJigsawEventInstance> KivoJigsawEventsManager::CreateEventInstance(DefinitionLookup lookup) {
    return MakeShared<KivoJigsawEventInstance>(std::move(lookup));
}

// Goes by the definition alone, so two instances with different times or progress still count as
// the same event.
bool KivoJigsawEventsManager::IsSameEvent(const KivoJigsawEventInstance& a, const KivoJigsawEventInstance& b) const {
    return a.eventDefinitionId() == b.eventDefinitionId();
}

// Returns -1, 0 or 1 from the pieces awarded in each event's current puzzle: 5 against 8 gives -1.
int KivoJigsawEventsManager::CompareProgress(const KivoJigsawEventInstance& a, const KivoJigsawEventInstance& b) const {
    const int32_t pa = a.GetNumPiecesAwardedForCurrentPuzzle(), pb = b.GetNumPiecesAwardedForCurrentPuzzle();
    return pa < pb ? -1 : (pa > pb ? 1 : 0);
}

Shared<KivoJigsawEventsManager::ArchiveCollection> KivoJigsawEventsManager::CreateEventArchives(
    const std::string& prefix) {
    return MakeShared<KivoJigsawEventArchiveCollection>(prefix);
}
