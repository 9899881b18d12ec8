#include "goals/boosts/TavoBoostManager.h"

#include <algorithm>

#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Format.h"
#include "engine/scene/Reflect.h"
#include "goals/boosts/TavoBoostDefinition.h"
#include "goals/boosts/TavoBoostWidgetTrackers.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/menus/KivoPlayMenuController.h"
#include "util/extensions/DelegateExtensions.h"

REFLECT(TavoBoostManager) { r.Field("boostDefinitions", &TavoBoostManager::boostDefinitions); }

namespace {
// Kept inside the calendar: a damaged save may hold a date at either end of it.
DateTime Moved(const DateTime& moment, TimeSpan by, DateTimeKind kind) {
    return DateTime(std::clamp<int64_t>(moment.ticks() + by.ticks(), 0, DateTime::MaxTicks), kind);
}
}  // namespace

TavoBoostManager::~TavoBoostManager() = default;

void TavoBoostManager::OnCreated() { RegisterSingleton(); }

// ---- the framework hooks

void TavoBoostManager::DoFirstUpdate() { SubscribePlayMenuWidgetIfNeeded(); }

// Summer time and a move to another zone change the device's offset from UTC: the boosts' local ends
// move with it, so that each still runs the minutes it was given, and the local clock's jump is no
// rewind.
void TavoBoostManager::FollowDeviceOffset() {
    const TimeSpan offset = KivoDateTime::Now() - KivoDateTime::UtcNow();
    if (deviceOffsetKnown_ && offset != deviceOffset_) {
        const TimeSpan shift = offset - deviceOffset_;
        for (TavoActiveBoost& boost : activeBoosts) boost.expirationTime += shift;
        if (lastFrameDeviceTime_ != DateTime::MinValue) lastFrameDeviceTime_ += shift;
        if (registeredDateTimeBeforeBackground != DateTime::MinValue) registeredDateTimeBeforeBackground += shift;
    }
    deviceOffset_ = offset;
    deviceOffsetKnown_ = true;
}

void TavoBoostManager::DoUpdate(KivoTimeVals) {
    FollowDeviceOffset();
    const DateTime now = KivoDateTime::Now();
    // A clock set back while the app runs would lengthen every boost, and the next save would keep it.
    // While paused the resume takes the rewind off, once.
    if (!paused_ && lastFrameDeviceTime_ != DateTime::MinValue && now < lastFrameDeviceTime_)
        HandlePotentialTimeRewind(lastFrameDeviceTime_);
    lastFrameDeviceTime_ = paused_ ? DateTime::MinValue : now;
    // Ending a boost edits the list, so the walk goes over a copy.
    std::vector<TavoActiveBoost> running = activeBoosts;
    for (const TavoActiveBoost& boost : running) {
        if (now >= boost.expirationTime) {
            DeactivateBoost(boost.boostTypeKey());
            continue;
        }
        const DateTime expiry = boost.expirationTime;
        ForAllTrackersWithGivenBoost(boost.boostTypeKey(),
                                     [expiry](TavoIBoostWidgetTracker& tracker) { tracker.TryUpdateTimer(expiry); });
    }
}

void TavoBoostManager::SaveMyData(KivoIStorageWriter& writer) {
    // Saved as UTC moments: a summer-time change passed while the app is closed then neither adds nor
    // takes an hour, and a local time in the hour a clock goes back, which names two moments, is never
    // read back as the other one. The ends are held at the present offset.
    writer.SetDateTime(LAST_DEVICE_TIME_KEY, KivoDateTime::UtcNow());
    const TimeSpan offset = KivoDateTime::Now() - KivoDateTime::UtcNow();
    for (const TavoActiveBoost& boost : activeBoosts)
        writer.SetDateTime(Format(ACTIVE_BOOST_SAVE_KEY, boost.boostTypeKey()),
                           Moved(boost.expirationTime, -offset, DateTimeKind::Utc));
}

void TavoBoostManager::LoadMyData(KivoIStorageReader& reader) {
    // A load may run again (a retried start); what it read before must not extend the boosts.
    while (!activeBoosts.empty()) DeactivateBoostAt(activeBoosts.size() - 1);
    const TimeSpan offset = KivoDateTime::Now() - KivoDateTime::UtcNow();
    for (const Shared<TavoBoostDefinition>& definition : boostDefinitions) {
        if (!definition) continue;
        DateTime saved =
            reader.GetDateTime(Format(ACTIVE_BOOST_SAVE_KEY, definition->boostTypeKey), DateTime::MinValue);
        if (saved == DateTime::MinValue) continue;
        ActivateBoost(definition->boostTypeKey, Moved(saved.ToUniversalTime(), offset, DateTimeKind::Local));
    }
    // The clock set back while the app was closed, as real time: the faces going back when summer time
    // ends are no rewind. (Older saves hold a local time; it is measured as its moment.)
    const DateTime lastSaved = reader.GetDateTime(LAST_DEVICE_TIME_KEY, DateTime::MinValue);
    if (lastSaved != DateTime::MinValue) TakeOffRewind(KivoDateTime::RealTimeUntil(lastSaved));
    lastFrameDeviceTime_ = DateTime::MinValue;
    // The saved times read back in the zone of this run.
    deviceOffsetKnown_ = false;
}

void TavoBoostManager::OnPause(bool paused) {
    paused_ = paused;
    if (paused) {
        FollowDeviceOffset();
        registeredDateTimeBeforeBackground = KivoDateTime::Now();
        return;
    }
    FollowDeviceOffset();
    HandlePotentialTimeRewind(registeredDateTimeBeforeBackground);
    // The rewind across the pause is taken off; the frames measure from here.
    lastFrameDeviceTime_ = DateTime::MinValue;
}

void TavoBoostManager::HandlePotentialTimeRewind(const DateTime& lastRecorded) {
    if (lastRecorded == DateTime::MinValue) return;
    TakeOffRewind(lastRecorded - KivoDateTime::Now());
}

void TavoBoostManager::TakeOffRewind(TimeSpan rewind) {
    if (rewind <= TimeSpan::Zero) return;
    for (TavoActiveBoost& boost : activeBoosts) boost.expirationTime -= rewind;
}

// ---- granting and ending

void TavoBoostManager::ActivateBoost(std::string_view boostTypeKey, const DateTime& overrideExpirationTime) {
    if (overrideExpirationTime != DateTime::MinValue && overrideExpirationTime < KivoDateTime::Now()) return;
    Shared<TavoBoostDefinition> definition = TryGetDefinitionForKey(boostTypeKey);
    if (!definition) {
        KivoLogger::LogError(std::string("Boost config not found with key: ") + std::string(boostTypeKey));
        return;
    }
    if (TavoActiveBoost* running = TryGetBoostForKey(boostTypeKey)) {
        running->expirationTime += definition->duration();
        return;
    }
    activeBoosts.emplace_back(definition, overrideExpirationTime);
    const TavoActiveBoost boost = activeBoosts.back();
    std::vector<TavoIBoostWidgetTracker*> trackers = activeWidgetTrackers;
    for (TavoIBoostWidgetTracker* tracker : trackers)
        if (std::find(activeWidgetTrackers.begin(), activeWidgetTrackers.end(), tracker) != activeWidgetTrackers.end())
            tracker->TryAssignBoost(boost);
}

void TavoBoostManager::DeactivateBoost(std::string_view boostTypeKey) {
    for (size_t i = 0; i < activeBoosts.size(); ++i)
        if (activeBoosts[i].boostTypeKey() == boostTypeKey) {
            DeactivateBoostAt(i);
            return;
        }
}

void TavoBoostManager::DeactivateBoostAt(size_t index) {
    std::string key = activeBoosts.at(index).boostTypeKey();
    activeBoosts.erase(activeBoosts.begin() + static_cast<ptrdiff_t>(index));
    ForAllTrackersWithGivenBoost(key, [](TavoIBoostWidgetTracker& tracker) { tracker.Clear(); });
}

bool TavoBoostManager::IsBoostActive(std::string_view boostTypeKey) const {
    return std::any_of(activeBoosts.begin(), activeBoosts.end(),
                       [&](const TavoActiveBoost& b) { return b.boostTypeKey() == boostTypeKey; });
}

TavoActiveBoost* TavoBoostManager::TryGetBoostForKey(std::string_view boostTypeKey) {
    for (TavoActiveBoost& boost : activeBoosts)
        if (boost.boostTypeKey() == boostTypeKey) return &boost;
    return nullptr;
}

Shared<TavoBoostDefinition> TavoBoostManager::TryGetDefinitionForKey(std::string_view boostTypeKey) const {
    for (const Shared<TavoBoostDefinition>& definition : boostDefinitions)
        if (definition && definition->boostTypeKey == boostTypeKey) return definition;
    return nullptr;
}

// ---- trackers

void TavoBoostManager::SubscribeTracker(TavoIBoostWidgetTracker* tracker) {
    if (!tracker || TryGetTrackerForKey(tracker->GetLocationStringKey())) return;
    activeWidgetTrackers.push_back(tracker);
    if (tracker->GetBoostType()) return;
    std::vector<TavoActiveBoost> running = activeBoosts;
    for (const TavoActiveBoost& boost : running)
        if (tracker->TryAssignBoost(boost)) return;
}

void TavoBoostManager::UnsubscribeTracker(TavoIBoostWidgetTracker* tracker) {
    auto found = std::find(activeWidgetTrackers.begin(), activeWidgetTrackers.end(), tracker);
    if (found == activeWidgetTrackers.end()) return;
    activeWidgetTrackers.erase(found);
    tracker->Clear();
}

TavoIBoostWidgetTracker* TavoBoostManager::TryGetTrackerForKey(std::string_view locationKey) const {
    for (TavoIBoostWidgetTracker* tracker : activeWidgetTrackers)
        if (tracker->GetLocationStringKey() == locationKey) return tracker;
    return nullptr;
}

TavoBoostWidgetTrackerPlayMenu* TavoBoostManager::GetPlayMenuTracker() const {
    return dynamic_cast<TavoBoostWidgetTrackerPlayMenu*>(TryGetTrackerForKey(PLAY_MENU_WIDGET_TRACKER_KEY));
}

void TavoBoostManager::ForAllTrackersWithGivenBoost(std::string_view boostKey,
                                                    const std::function<void(TavoIBoostWidgetTracker&)>& action) {
    const bool all = boostKey == BOOST_KEY_ALL;
    std::vector<TavoIBoostWidgetTracker*> trackers = activeWidgetTrackers;
    for (TavoIBoostWidgetTracker* tracker : trackers) {
        // A tracker that an earlier action unsubscribed is gone.
        if (std::find(activeWidgetTrackers.begin(), activeWidgetTrackers.end(), tracker) == activeWidgetTrackers.end())
            continue;
        if (!all && tracker->GetBoostType() != std::string(boostKey)) continue;
        DelegateExtensions::InvokeNullCheck(std::function<void()>([&] { action(*tracker); }));
    }
}

void TavoBoostManager::HandleScreenSizeChanged(const KivoLayout& layout) {
    ForAllTrackersWithGivenBoost(
        BOOST_KEY_ALL, [&layout](TavoIBoostWidgetTracker& tracker) { tracker.HandleScreenSizeChanged(layout); });
}

void TavoBoostManager::SubscribePlayMenuWidgetIfNeeded() {
    if (GetPlayMenuTracker()) return;
    if (!playMenuTracker_) playMenuTracker_ = std::make_unique<TavoBoostWidgetTrackerPlayMenu>();
    SubscribeTracker(playMenuTracker_.get());
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui && ui->playMenu) ui->playMenu->AttachPlayMenuWidget(playMenuTracker_.get());
}
