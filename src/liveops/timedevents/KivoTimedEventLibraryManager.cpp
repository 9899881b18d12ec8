/*
 * Runs the timed event managers found under its node and directs game hooks to the one whose event
 * is active. LoadMyData builds the list, so it has to come before the first update, which starts
 * the managers, settles the active event and registers for ad parameters. When those arrive, the
 * managers take them in and the active event is settled again. No active event is stored here: it
 * is looked up through the managers at each request, and the first in list order wins.
 */
#include "liveops/timedevents/KivoTimedEventLibraryManager.h"

#include <cmath>
#include <limits>

#include "ads/KivoAdManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "liveops/timedevents/KivoTimedEventData.h"
#include "ui/manager/KivoUIManager.h"
#include "util/localization/KivoLocalization.h"

REFLECT(KivoTimedEventLibraryManager) {
    r.Field("haveDebugOptionsAtTopOfList", &KivoTimedEventLibraryManager::haveDebugOptionsAtTopOfList);
}

// Keeps one cast result for each slot of eventManagers. If the list goes from A, B to just B, the
// cache shrinks to one entry, slot 0 still holds A, and B is cast afresh.
const std::vector<KivoTimedEventLibraryManager::ManagerCast>& KivoTimedEventLibraryManager::Casts() const {
    // Asked several times a frame: an entry is cast again only when another object stands in it.
    if (casts_.size() != eventManagers.size()) casts_.resize(eventManagers.size());
    for (size_t i = 0; i < eventManagers.size(); ++i) {
        Behaviour* owner = eventManagers[i].get();
        ManagerCast& cast = casts_[i];
        if (cast.owner.get() != owner) {
            cast.owner = Ref<Behaviour>(owner);
            // Null for an empty slot or an object that is not an event manager. The owner is
            // remembered even then, so the failed cast is not repeated on later calls.
            cast.manager = dynamic_cast<KivoITimedEventManagerBase*>(owner);
        }
    }
    // This refers to the shared cache, which a later call may resize, so don't hold on to it.
    return casts_;
}

// Returns a separate list, so the caller can run manager code that changes eventManagers without
// disturbing its own walk.
std::vector<KivoITimedEventManagerBase*> KivoTimedEventLibraryManager::Managers() const {
    std::vector<KivoITimedEventManagerBase*> out;
    for (const ManagerCast& cast : Casts())
        if (cast.owner && cast.manager) out.push_back(cast.manager);
    return out;
}

void KivoTimedEventLibraryManager::LoadMyData(KivoIStorageReader& reader) {
    // Emptied first so that loading again does not list a manager twice.
    eventManagers.clear();
    // The order found here is also the order of priority: AttemptToActivateEvent and
    // GetActiveManager both go through the list from the front.
    for (KivoITimedEventManagerBase* manager : node().GetComponentsInChildren<KivoITimedEventManagerBase>())
        if (auto* behaviour = dynamic_cast<Behaviour*>(manager)) eventManagers.emplace_back(behaviour);
    RunActionOnAllEventManagers([&](KivoITimedEventManagerBase& m) { m.LoadMyData(reader); });
}

void KivoTimedEventLibraryManager::SaveMyData(KivoIStorageWriter& writer) {
    RunActionOnAllEventManagers([&](KivoITimedEventManagerBase& m) { m.SaveMyData(writer); });
}

void KivoTimedEventLibraryManager::DoFirstUpdate() {
    // Managers get their first update before an event is chosen, and the ad callback is registered
    // last, so it cannot reach a manager that has not had that update.
    RunActionOnAllEventManagers([](KivoITimedEventManagerBase& m) { m.DoFirstUpdate(); });
    UpdateActiveEventStatusIfNeeded();
    if (Ref<KivoAdManager> ads = KivoAdManager::instance())
        ads->RegisterOnAdParamsReadyCB({this, &KivoTimedEventLibraryManager::HandleAdParamsReady});
}

void KivoTimedEventLibraryManager::DoUpdate(KivoTimeVals timeVals) {
    // Every frame: the list walked is the last frame's storage filled again, not a new one. It is taken
    // out while walked, so an update reached from inside makes its own.
    std::vector<KivoITimedEventManagerBase*> managers = std::move(updating_);
    // Drops last frame's pointers but keeps the capacity for refilling.
    managers.clear();
    for (const ManagerCast& cast : Casts())
        if (cast.owner && cast.manager) managers.push_back(cast.manager);
    // Walks the gathered pointers rather than the cache, since an update may lead back to Casts. A
    // manager added during the walk waits for the next frame.
    for (KivoITimedEventManagerBase* manager : managers) manager->DoUpdate(timeVals);
    updating_ = std::move(managers);
}

void KivoTimedEventLibraryManager::HandleAdParamsReady() {
    // Managers take in the new parameters first, so the choice of event below works from their
    // updated state.
    RunActionOnAllEventManagers([](KivoITimedEventManagerBase& m) { m.HandleAdParamsReady(); });
    UpdateActiveEventStatusIfNeeded();
}

bool KivoTimedEventLibraryManager::AttemptToDeactivateEvent() {
    if (!HasActiveEvent()) return false;
    // In the lambda the call stands to the left of the ||; the other way round, a true result
    // would short-circuit and leave later managers unasked.
    bool deactivated = false;
    // Every manager is asked, even after one has answered.
    RunActionOnAllEventManagers(
        [&](KivoITimedEventManagerBase& m) { deactivated = m.AttemptToDeactivateEvent() || deactivated; });
    return deactivated;
}

bool KivoTimedEventLibraryManager::AttemptToActivateEvent() {
    if (HasActiveEvent()) return false;
    bool activated = false;
    RunActionOnAllEventManagers([&](KivoITimedEventManagerBase& m) {
        // Checked again before each manager to keep to one active event: if the second of three
        // activates, the third is not asked. It looks at the managers' own state, so it does not
        // depend on what the earlier call returned.
        if (HasActiveEvent()) return;
        if (m.AttemptToActivateEvent()) activated = true;
    });
    return activated;
}

void KivoTimedEventLibraryManager::UpdateActiveEventStatusIfNeeded() {
    // Activation is tried when nothing is active or when the active event has just been let go, so
    // one event can follow another in the same call. An event that stays active skips it.
    if (!HasActiveEvent() || AttemptToDeactivateEvent()) AttemptToActivateEvent();
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    // Without a UI the choice of event above still stands; just the toolbar work is skipped.
    if (!ui) return;
    if (KivoITimedEventManagerBase* active = GetActiveManager(); active && active->ShouldShowToolbar())
        if (std::optional<KivoStringBackedSceneObjectAsset> asset = active->GetToolbarAsset())
            ui->SetupTimedEventToolbar(*asset);
    // Runs with no active event too, so the toolbar is also refreshed after an event has ended.
    ui->UpdateTimedEventToolbar(false);
}

KivoITimedEventManagerBase* KivoTimedEventLibraryManager::GetActiveManager() const {
    // Asks the managers one by one and stops at the first with an active event; null means that
    // none has one, and the forwarding methods below then do nothing or return false.
    for (const ManagerCast& cast : Casts())
        if (cast.owner && cast.manager && cast.manager->GetActiveEvent()) return cast.manager;
    return nullptr;
}

bool KivoTimedEventLibraryManager::HasActiveEvent() const { return GetActiveEvent() != nullptr; }

KivoITimedEventData* KivoTimedEventLibraryManager::GetActiveEvent() const {
    KivoITimedEventManagerBase* manager = GetActiveManager();
    return manager ? manager->GetActiveEvent() : nullptr;
}

bool KivoTimedEventLibraryManager::ShouldShowToolbar() const {
    KivoITimedEventManagerBase* manager = GetActiveManager();
    return manager && manager->ShouldShowToolbar();
}

void KivoTimedEventLibraryManager::HandleToolbarButtonClicked() {
    if (KivoITimedEventManagerBase* manager = GetActiveManager()) manager->HandleToolbarButtonClicked();
}

void KivoTimedEventLibraryManager::OnGameWon() {
    if (KivoITimedEventManagerBase* manager = GetActiveManager()) manager->OnGameWon();
}

// False both when no event is active and when the active manager showed nothing; callers can't
// tell the two apart.
bool KivoTimedEventLibraryManager::ShowStartupPrompts() {
    KivoITimedEventManagerBase* manager = GetActiveManager();
    return manager && manager->ShowStartupPrompts();
}

bool KivoTimedEventLibraryManager::ShowPromptForDeal() {
    KivoITimedEventManagerBase* manager = GetActiveManager();
    return manager && manager->ShowPromptForDeal();
}

bool KivoTimedEventLibraryManager::ShowAfterGamePrompts() {
    KivoITimedEventManagerBase* manager = GetActiveManager();
    return manager && manager->ShowAfterGamePrompts();
}

bool KivoTimedEventLibraryManager::WillOverrideUpcomingResultsScreenWindowInAudio() {
    KivoITimedEventManagerBase* manager = GetActiveManager();
    return manager && manager->WillOverrideUpcomingResultsScreenWindowInAudio();
}

void KivoTimedEventLibraryManager::ConfigureResultsScreen(KivoGameWonResult* result,
                                                          KivoResultsController* resultsScreen) {
    if (KivoITimedEventManagerBase* manager = GetActiveManager())
        manager->ConfigureResultsScreen(result, resultsScreen);
}

// Unlike the game hooks above, this goes to the managers in general, so those without an active
// event can add their data too.
void KivoTimedEventLibraryManager::PopulatePlayerData(AnalyticsEvent& playerData) {
    RunActionOnAllEventManagers([&](KivoITimedEventManagerBase& m) { m.PopulatePlayerData(playerData); });
}

void KivoTimedEventLibraryManager::SetTimeLeftText(std::string_view prefixText, std::string& builder,
                                                   double approxSecondsLeft) {
    // The old text goes first, so prefixText must not be a view into builder.
    builder.clear();
    builder.append(prefixText);
    // An unbounded countdown becomes the smallest integer, which then reads as zero.
    int seconds = std::numeric_limits<int>::min();
    // The range is tested before the cast because converting a double that does not fit in an int
    // is undefined behaviour. NaN fails the isfinite test and takes the same path as infinity.
    if (std::isfinite(approxSecondsLeft) && approxSecondsLeft > std::numeric_limits<int>::min() &&
        approxSecondsLeft < std::numeric_limits<int>::max())
        seconds = static_cast<int>(approxSecondsLeft);
    // Exactly one day still uses the hours form. A countdown that has run out, say -5 seconds, is
    // shown as 0.
    if (seconds <= SECONDS_PER_DAY) {
        KivoLocalization::AppendTimeStringHours(seconds < 0 ? 0 : seconds, builder);
        return;
    }
    const int days = static_cast<int>(std::ceil(seconds / SECONDS_PER_DAY));
    builder.append(KivoLocalization::Get(LocKey::Kivo(DAYS_LEFT_TEXT), days));
}
