/*
 * Keeps the list of community events with at most one active, and takes the active one through its
 * popups, toolbar messages, counted wins, results panels and end. LoadMyData has to run first,
 * because it fills the list and creates the server manager that wins are posted through.
 * Activation and deactivation set an event's status just before they read it, while the popup
 * queue and the win counter use the status as last set. Flags on the event data record which
 * popups and messages were already given, and several methods share them, so changing one flag can
 * silence a message elsewhere.
 */
#include "liveops/community/KivoCommunityEventManager.h"

#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/deals/KivoGameWonResult.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/scene/Reflect.h"
#include "liveops/community/KivoCommunityEventAudioHooks.h"
#include "liveops/community/KivoCommunityEventLazyLoadingDefinitions.h"
#include "liveops/community/KivoCommunityEventResourceDefinition.h"
#include "liveops/community/screens/KivoICommunityEventController.h"
#include "liveops/timedevents/KivoTimedEventLibraryManager.h"
#include "ui/customise/KivoCustomizePreview.h"
#include "ui/manager/KivoLazyLoadingDefinitions.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/results/KivoResultsController.h"
#include "util/audio/KivoAudioManager.h"
#include "util/audio/KivoCoreAudioHooks.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/puzzles/KivoPuzzleUpdateResult.h"

REFLECT(KivoCommunityEventManager) {
    r.Field("communityEventLibrary", &KivoCommunityEventManager::communityEventLibrary);
    r.Field("communityEventServerConfig", &KivoCommunityEventManager::communityEventServerConfig);
}

// Null while the timed event library manager does not exist, so callers must test the result.
KivoCommunityEventManager* KivoCommunityEventManager::Find() {
    Ref<KivoTimedEventLibraryManager> library = KivoTimedEventLibraryManager::instance();
    return library ? library->GetManager<KivoCommunityEventManager>() : nullptr;
}

// The lookup passes through the UI manager and its lazily loaded definitions, and a gap at either
// step gives null.
const KivoCommunityEventLazyLoadingDefinitions* KivoCommunityEventManager::GetPrefabDefinitions() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoLazyLoadingDefinitions* defs = ui ? ui->prefabDefs() : nullptr;
    return defs ? defs->GetSubDefinition<KivoCommunityEventLazyLoadingDefinitions>() : nullptr;
}

Shared<KivoCommunityEventAudioHooks> KivoCommunityEventManager::GetAudioHooks() {
    Shared<KivoCoreAudioHooks> core = KivoCoreAudioHooks::instance();
    return core ? core->GetSubHooks<KivoCommunityEventAudioHooks>() : Shared<KivoCommunityEventAudioHooks>();
}

// ---------------------------------------------------------------- load and save

Shared<KivoCommunityEventData> KivoCommunityEventManager::BuildEventDataForDefinition(
    const Shared<KivoCommunityEventDefinition>& definition) {
    // The new event joins the list at once, but its callers still have to set its status, and
    // loading also reads its saved fields first.
    auto event = MakeShared<KivoCommunityEventData>();
    event->SetTimedEventDefinition(definition);
    eventList.push_back(event);
    return event;
}

void KivoCommunityEventManager::LoadMyData(KivoIStorageReader& reader) {
    if (!communityEventLibrary) communityEventLibrary = MakeShared<KivoCommunityEventDefinitionLibrary>();
    communityEventLibrary->LoadMyData(reader);
    // Both are reset so that a second load does not add the same events twice or keep an active
    // event from the earlier list.
    eventList.clear();
    activeEvent = {};
    for (auto& [id, definition] : communityEventLibrary->eventDefinitions) {
        if (!definition) continue;
        Shared<KivoCommunityEventData> event = BuildEventDataForDefinition(definition);
        // The definition's prefix keeps the fields of different events apart. SaveMyData must use
        // the same prefix, or the saved fields are not found again.
        reader.LoadMyDataWithPrefix(*event, definition->GetSaveLoadPrefix());
    }
    // A second pass, run once the saved fields of all events are in. The status is set before the
    // event is judged, and the test on activeEvent lets the first event saved as active win over
    // later ones.
    for (const Shared<KivoCommunityEventData>& event : eventList) {
        event->SetTimedEventStatus(-1);
        if (event->ShouldIgnoreEvent()) event->eventDefinition->ClearAdParamsCache();
        if (event->isActiveEvent && !activeEvent) ActivateEvent(event);
    }
    // The callbacks look up the active event and the list at each call, so later changes are seen.
    // They capture this object, which must therefore outlive their use.
    serverManager = std::make_unique<KivoCommunityEventServerManager>(
        communityEventServerConfig, [this] { return activeEvent; }, [this] { return eventList; });
}

void KivoCommunityEventManager::SaveMyData(KivoIStorageWriter& writer) {
    if (communityEventLibrary) communityEventLibrary->SaveMyData(writer);
    for (const Shared<KivoCommunityEventData>& event : eventList)
        if (event && event->eventDefinition)
            writer.SaveMyDataWithPrefix(*event, event->eventDefinition->GetSaveLoadPrefix());
}

void KivoCommunityEventManager::DoUpdate(KivoTimeVals timeVals) {
    // There is no server manager until LoadMyData has run.
    if (serverManager) serverManager->DoUpdate(timeVals);
}

void KivoCommunityEventManager::HandleAdParamsReady() {
    if (!communityEventLibrary) return;
    for (const Shared<KivoCommunityEventData>& event : eventList) {
        event->HandleAdParamsReady();
        // Puts the event's present definition into the map, so that the library and the event
        // share one object. This comes before the library's own step, which returns only
        // definitions that the map did not yet hold.
        if (event->eventDefinition)
            communityEventLibrary->eventDefinitions.Set(event->eventDefinition->eventId, event->eventDefinition);
    }
    for (const Shared<KivoCommunityEventDefinition>& definition :
         communityEventLibrary->HandleAdParamsAndReturnNewEvents())
        BuildEventDataForDefinition(definition)->SetTimedEventStatus(-1);
}

// ---------------------------------------------------------------- activation

KivoITimedEventData* KivoCommunityEventManager::AttemptToActivateEvent() {
    // A running event is kept: no other is considered and its status is not set again here.
    if (activeEvent) return activeEvent.get();
    // List order decides between candidates. With an elapsed event first and two playable ones
    // after it, the second in the list is activated and the third is not looked at.
    for (const Shared<KivoCommunityEventData>& event : eventList) {
        if (event->ShouldIgnoreEvent() || !event->IsEligibleForCurrentVersion() || !event->IsEligibleForCurrentBucket())
            continue;
        event->SetTimedEventStatus(-1);
        if (event->currentEventStatus == KivoTimedEventStatus::BeforePlayable ||
            event->currentEventStatus == KivoTimedEventStatus::Playable) {
            ActivateEvent(event);
            break;
        }
    }
    // The pointer is borrowed from activeEvent, and is null when no event qualifies.
    return activeEvent.get();
}

bool KivoCommunityEventManager::AttemptToDeactivateEvent() {
    if (!activeEvent) return false;
    KivoCommunityEventData& event = *activeEvent;
    event.SetTimedEventStatus(-1);
    const KivoTimedEventStatus status = event.currentEventStatus;
    // A participant's event stays active after play, and even once elapsed, until the end popup
    // was shown, so the results can still be presented. Someone who never took part has nothing to
    // wait for, and the event ends as soon as its status is AfterPlayable or Elapsed.
    const bool ends =
        (status == KivoTimedEventStatus::Elapsed && (event.hasShownEventEndPopup || !event.hasParticipatedInEvent)) ||
        status == KivoTimedEventStatus::NotStarted ||
        (status == KivoTimedEventStatus::AfterPlayable && !event.hasParticipatedInEvent);
    if (!ends) return false;
    // The event is changed before deactivation because the reference comes from activeEvent and
    // may not outlive it.
    event.hasCompletedEvent = true;
    if (event.eventDefinition) event.eventDefinition->ClearAdParamsCache();
    DeactivateActiveEvent();
    return true;
}

bool KivoCommunityEventManager::ShouldShowToolbar() {
    // Asked every frame for the bottom bar's height: the event is checked once and used bare.
    KivoCommunityEventData* event = activeEvent.get();
    if (!event) return false;
    event->SetTimedEventStatus(-1);
    // Any status but NotStarted keeps the toolbar, so it is still there after play for the end
    // popup to be opened.
    return event->currentEventStatus != KivoTimedEventStatus::NotStarted;
}

std::optional<KivoStringBackedSceneObjectAsset> KivoCommunityEventManager::GetToolbarAsset() {
    const KivoCommunityEventLazyLoadingDefinitions* defs = GetPrefabDefinitions();
    if (!defs) return std::nullopt;
    return defs->playfieldButtonBarPath;
}

// ---------------------------------------------------------------- popups

bool KivoCommunityEventManager::ShowPopup(KivoCommunityEventPopupType type) {
    const KivoCommunityEventLazyLoadingDefinitions* defs = GetPrefabDefinitions();
    if (!defs) {
        KivoLogger::LogError("Community Event | prefab definitions are not defined.");
        return false;
    }
    KivoICommunityEventController* controller = defs->InstantiatePopup(type);
    if (!controller) return false;
    // A controller with a sound of its own has it played here, and the default sound is switched
    // off in the ShowPopup call; None leaves the default on. This way the two are not both
    // requested.
    const KivoCommunityEventAudioType sound = controller->GetAlternativeWindowInAudioHook();
    if (sound != KivoCommunityEventAudioType::None) PlayAudio(sound);
    defs->ShowPopup(controller, {}, {}, true, sound == KivoCommunityEventAudioType::None);
    // Reached only when a controller was built, so a failed popup is not counted as shown.
    analytics.DidShowPopup(type);
    return true;
}

// Tries the popups in a fixed order (choice, starting soon, time to play, end, unlocked reward)
// and shows at most one per call. When the starting soon or time to play popup cannot be built,
// the chain stops with its flag still unset, so the next call tries it again.
bool KivoCommunityEventManager::AttemptToShowNextPopupInQueue(bool argEnableUnlockPopup) {
    if (!activeEvent) return false;
    // Hold the event: a popup's set-up may end it.
    Shared<KivoCommunityEventData> event = activeEvent;
    // A flag is set, and the chain stopped, only for a popup that was really shown.
    if (event->ShouldShowChoicePopup()) return ShowPopup(KivoCommunityEventPopupType::Choice);
    if (!event->hasShownEventStartingSoonPopup && event->currentEventStatus == KivoTimedEventStatus::BeforePlayable) {
        if (!ShowPopup(KivoCommunityEventPopupType::StartingSoon)) return false;
        event->hasShownEventStartingSoonPopup = true;
        return true;
    }
    if (!event->hasShownEventStartPopup && event->currentEventStatus == KivoTimedEventStatus::Playable) {
        if (!ShowPopup(KivoCommunityEventPopupType::TimeToPlay)) return false;
        event->hasShownEventStartPopup = true;
        return true;
    }
    if (event->ShouldShowEndPopup()) return ShowPopup(KivoCommunityEventPopupType::End);
    // A negative tier means that no unlock is waiting to be announced.
    if (argEnableUnlockPopup && event->GetTierForNextUnlockPopup() >= 0)
        return ShowPopup(KivoCommunityEventPopupType::RewardUnlocked);
    return false;
}

bool KivoCommunityEventManager::HandleToolbarButtonClicked() {
    analytics.DidClickToolbarButton();
    if (!activeEvent) return false;
    if (!AttemptToShowNextPopupInQueue(true)) {
        // The active event is tested again because the queue may have ended it. Before play, the
        // starting soon popup opens again even if its flag is set, since the hub belongs to later
        // statuses.
        if (activeEvent && activeEvent->currentEventStatus == KivoTimedEventStatus::BeforePlayable)
            ShowPopup(KivoCommunityEventPopupType::StartingSoon);
        else
            ShowHub();
    }
    return true;
}

void KivoCommunityEventManager::ShowHub() {
    if (!activeEvent) return;
    // Once the end popup was seen, the button leads back to it instead of the hub.
    ShowPopup(activeEvent->hasShownEventEndPopup ? KivoCommunityEventPopupType::End : KivoCommunityEventPopupType::Hub);
}

void KivoCommunityEventManager::ShowNextUnlockedPopupIfNeeded() {
    // Goes around the queue, so a tier can be announced without the choice, start and end checks
    // coming first.
    if (activeEvent && activeEvent->GetTierForNextUnlockPopup() >= 0)
        ShowPopup(KivoCommunityEventPopupType::RewardUnlocked);
}

void KivoCommunityEventManager::OnVariantChosen(std::string_view variantId) {
    if (!activeEvent) return;
    KivoCommunityEventData& event = *activeEvent;
    // The view is copied because the text behind it may not outlive this call.
    event.variantSelected = std::string(variantId);
    event.hasParticipatedInEvent = true;
    // Tiers reached before joining are not announced.
    if (const auto* requirements = event.GetTierRequirements())
        for (size_t i = 0; i < requirements->size(); ++i) {
            // Stopping at the first unreached tier relies on requirements in ascending order. With
            // progress 250 and requirements 100, 200 and 300, tiers 0 and 1 are marked and tier 2
            // can still be announced. Progress equal to a requirement counts as reached.
            if (event.serverData.cachedCommunityProgress < (*requirements)[i].requirementCount) break;
            event.SetFlagAt(event.hasShownPlayfieldMessage_TierUnlocked, static_cast<int>(i));
            event.SetFlagAt(event.hasShownUnlockedPopupForTier, static_cast<int>(i));
        }
}

void KivoCommunityEventManager::MarkDidSeeEventEndPopupForEvent(KivoCommunityEventData& event) {
    // Set before the library is told below, because AttemptToDeactivateEvent reads this flag to
    // decide whether an elapsed event may end.
    event.hasShownEventEndPopup = true;
    event.ForceAllRewardsUnlocked();
    // Moves the status forward only: an event already past Playable keeps its status. The
    // comparison relies on the numeric order of the enum.
    if (event.currentEventStatus <= KivoTimedEventStatus::Playable)
        event.SetTimedEventStatus(static_cast<int>(KivoTimedEventStatus::AfterPlayable));
    if (Ref<KivoTimedEventLibraryManager> library = KivoTimedEventLibraryManager::instance())
        library->UpdateActiveEventStatusIfNeeded();
}

void KivoCommunityEventManager::PlayAudio(KivoCommunityEventAudioType type) {
    Shared<KivoCommunityEventAudioHooks> hooks = GetAudioHooks();
    if (!hooks) {
        KivoLogger::LogError("Community Event | audio hooks are not defined.");
        return;
    }
    KivoAudioHook* hook = hooks->GetHook(type);
    if (!hook) {
        KivoLogger::LogError("Community Event | Audio hook undefined.");
        return;
    }
    // Missing hooks are logged above, but a missing audio manager is passed over in silence.
    if (Ref<KivoAudioManager> audio = KivoAudioManager::instance()) audio->PlayAudioHook(hook);
}

// ---------------------------------------------------------------- toolbar message

std::optional<std::string> KivoCommunityEventManager::GetToolbarMessageText() {
    // Asking has side effects: a message is marked as shown when its text is returned, so call
    // this only when the text will be displayed. The intro comes first, then a newly reached tier,
    // then the expiry reminder, with at most one text per call.
    if (!activeEvent) return std::nullopt;
    KivoCommunityEventData& event = *activeEvent;
    if (!event.hasShownPlayfieldMessage_Intro) {
        event.hasShownPlayfieldMessage_Intro = true;
        return KivoLocalization::Get(LocKey::Kivo(INTRO_MESSAGE_TEXT));
    }
    const int tiers = event.GetMaximumNumberOfTiers();
    int reached = -1;
    bool lastWasShown = false;
    if (const auto* requirements = event.GetTierRequirements())
        for (size_t i = 0; i < requirements->size(); ++i) {
            if (event.serverData.cachedCommunityProgress < (*requirements)[i].requirementCount) break;
            // The old flag must be read before the next statement sets it. After the loop it tells
            // whether the highest reached tier was already announced. If two tiers are passed
            // between calls, both are marked but only the higher one gives a message.
            lastWasShown =
                KivoCommunityEventData::FlagAt(event.hasShownPlayfieldMessage_TierUnlocked, static_cast<int>(i));
            event.SetFlagAt(event.hasShownPlayfieldMessage_TierUnlocked, static_cast<int>(i));
            reached = static_cast<int>(i);
        }
    // With four tiers, reaching index 0 or 1 gives the ordinary message and index 2 the one for
    // the final tier still ahead. Index 3 gives none, because nothing is left to reach.
    if (reached >= 0 && reached != tiers - 1 && !lastWasShown) {
        const int32_t key = reached == tiers - 2 ? FINAL_TIER_MESSAGE_TEXT : TIER_MESSAGE_TEXT;
        return KivoLocalization::Get(LocKey::Kivo(key), event.GetSelectedVariantName());
    }
    if (event.hasShownPlayfieldMessage_Expiring) return std::nullopt;
    // With the last tier reached a reminder has no use, so it is marked as done without a text. An
    // event with no tiers comes here too, since -1 equals tiers - 1.
    if (reached >= tiers - 1) {
        event.hasShownPlayfieldMessage_Expiring = true;
        return std::nullopt;
    }
    const double hoursLeft = KivoDateTime::RealTimeUntil(event.GetEndDate()).totalHours();
    // Both bounds are exclusive: 23.5 hours left gives the reminder, while exactly 24 does not.
    // Outside this window the flag stays unset, so a later call can still give it.
    if (hoursLeft > 0 && hoursLeft < 24) {
        event.hasShownPlayfieldMessage_Expiring = true;
        return KivoLocalization::Get(LocKey::Kivo(EXPIRING_MESSAGE_TEXT));
    }
    return std::nullopt;
}

// ---------------------------------------------------------------- games and results

void KivoCommunityEventManager::WinXGames(int count) {
    if (!activeEvent || activeEvent->currentEventStatus != KivoTimedEventStatus::Playable) return;
    activeEvent->playerWins += count;
    // Sends the new wins and not the running playerWins, because the receiving side adds each
    // value to its total. Sending the sum would count earlier wins again.
    if (serverManager) serverManager->PostStatsToCommunity(activeEvent, count, nullptr);
}

// Stricter than the test in WinXGames, which asks for a playable event but not for participation.
bool KivoCommunityEventManager::IsCurrentlyParticipatingInPlayableEvent() const {
    return activeEvent && activeEvent->currentEventStatus == KivoTimedEventStatus::Playable &&
           activeEvent->hasParticipatedInEvent;
}

void KivoCommunityEventManager::ConfigureResultsScreen(KivoGameWonResult* result,
                                                       KivoResultsController* resultsScreen) {
    if (!IsCurrentlyParticipatingInPlayableEvent()) return;
    const KivoCommunityEventLazyLoadingDefinitions* defs = GetPrefabDefinitions();
    // A puzzle piece won with the game keeps the results screen's own header.
    const bool noPuzzlePiece = !result || !result->puzzleResult || !result->puzzleResult->pieceAdded;
    // Without the definitions or a results screen the custom panels cannot be attached either, and
    // the core window sound below is played instead.
    if (noPuzzlePiece && defs && resultsScreen) {
        using Section = KivoResultsController::Section;
        using Placement = KivoResultsController::Placement;
        resultsScreen->AttachCustomContent<Behaviour>(Section::Header, Placement::Replacement,
                                                      defs->LoadResultsScreenHeaderComponentOptions());
        resultsScreen->AttachCustomContent<Behaviour>(Section::Stats, Placement::Before,
                                                      defs->LoadResultsScreenDetailsComponentOptions());
        // Takes the place of the core window sound, and the return keeps the two from playing
        // together.
        PlayAudio(KivoCommunityEventAudioType::HubPopupWindowIn);
        return;
    }
    if (Shared<KivoCoreAudioHooks> core = KivoCoreAudioHooks::instance())
        if (Ref<KivoAudioManager> audio = KivoAudioManager::instance()) audio->PlayAudioHook(&core->windowInSound);
}

void KivoCommunityEventManager::PreviewRewards(KivoCommunityEventTierRewards* rewards, std::function<void()> onSet,
                                               std::function<void()> onCancel) {
    if (!rewards || rewards->tierRewards.empty()) return;
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Neither callback is run on the early returns, so a caller must not wait for one of them.
    if (!logic || !ui) return;
    // The preview starts from the current look, so a kind that the tier does not reward keeps what
    // the user has now.
    const KivoBackgroundDefinition* background = logic->CurrentBackground().get();
    const KivoCardBackDefinition* back = logic->CurrentCardBack().get();
    const KivoCardFaceDefinition* face = logic->CurrentCardFace().get();
    // Each reward replaces the part whose kind its resource has. When two rewards are of one kind,
    // such as two card backs, the later one is previewed.
    for (const auto& reward : rewards->GetAllDefinitionsForRewards()) {
        if (!reward || !reward->resource) continue;
        if (auto* b = dynamic_cast<const KivoBackgroundDefinition*>(reward->resource.get())) background = b;
        if (auto* c = dynamic_cast<const KivoCardBackDefinition*>(reward->resource.get())) back = c;
        if (auto* f = dynamic_cast<const KivoCardFaceDefinition*>(reward->resource.get())) face = f;
    }
    ui->ShowCustomizePreviewer(static_cast<int32_t>(KivoCustomizePreviewController::PreviewType::CommunityEvent),
                               background, face, back, "CommunityEvent", std::move(onSet), std::move(onCancel));
}
