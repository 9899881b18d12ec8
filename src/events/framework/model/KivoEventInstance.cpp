/*
 * Holds the state of one scheduled event: its time window, its progress against a level count, its
 * bound definition and its rewards record. An instance built from a definition makes its rewards
 * record on first request, while one built with a lookup stays unbound until LoadMyData reads the
 * saved id and resolves it. Time checks compare ticks with KivoDateTime::Now. Icon getters read
 * the definition's assets and return null when there are none.
 */
#include "events/framework/model/KivoEventInstance.h"

#include <algorithm>

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "events/framework/hub/KivoEventsHubManager.h"
#include "events/framework/hub/definitions/KivoIEventDefinition.h"
#include "util/localization/KivoLocalization.h"

namespace {
// The card's button for an event the user has started and is playing now, and for any other.
constexpr LocKey::Kivo EVENT_CARD_CONTINUE = LocKey::KivoKey("CONTINUE");
constexpr LocKey::Kivo EVENT_CARD_PLAY = LocKey::KivoKey("PLAY_NOW");
// Pins the numeric value of both keys, so an edit to a key's text that changes its value stops the
// build.
static_assert(static_cast<uint32_t>(EVENT_CARD_CONTINUE) == 0xFE3C452Fu &&
              static_cast<uint32_t>(EVENT_CARD_PLAY) == 0xCF16AB95u);

int64_t NowTicks() { return KivoDateTime::Now().ticks(); }
TimeSpan TicksBetween(int64_t from, int64_t to) { return TimeSpan(to - from); }
// An instance whose saved definition is gone shows nothing rather than failing its card.
const KivoIEventAssets* Assets(const Shared<KivoIEventDefinition>& definition) {
    return definition ? definition->assets() : nullptr;
}
}  // namespace

KivoEventInstanceBase::KivoEventInstanceBase(Shared<KivoIEventDefinition> definition)
    : eventDefinition_(std::move(definition)), makeRewardsStatusOnFirstUse_(true) {
    // The id is kept apart from the definition so that it can still be saved when no definition is
    // bound; 0 stands for none.
    eventDefinitionId_ = eventDefinition_ ? eventDefinition_->definitionId() : 0;
}

// The first-use flag keeps its default of false here, so GetRewardsStatus returns null until
// LoadMyData has made a record.
KivoEventInstanceBase::KivoEventInstanceBase(DefinitionLookup lookup) : GetEventDefinitionByID(std::move(lookup)) {}

Shared<KivoIEventRewardsStatus> KivoEventInstanceBase::GetRewardsStatus() const {
    // A virtual call cannot come from the constructor, so the new record is made here.
    if (makeRewardsStatusOnFirstUse_) {
        // Cleared before the factory runs, so a nested call from inside it returns the still empty
        // pointer instead of recursing. A factory that returns null is not asked again either.
        makeRewardsStatusOnFirstUse_ = false;
        rewardsStatus_ = const_cast<KivoEventInstanceBase*>(this)->MakeRewardsStatus();
    }
    return rewardsStatus_;
}

bool KivoEventInstanceBase::IsValid() const {
    // Zero ticks marks a time that was never set.
    return eventDefinition_ && startTime.ticks() != 0 && endTime.ticks() != 0;
}

Shared<Sprite> KivoEventInstanceBase::GetEventHubIcon() const {
    const KivoIEventAssets* assets = Assets(eventDefinition_);
    if (!assets) return nullptr;
    // Completion alone is not enough: the event type must also override
    // ShouldShowCompletedIconInEventsHub, which answers false by default.
    return IsEventCompleted() && ShouldShowCompletedIconInEventsHub() ? assets->eventHubIconCompleted()
                                                                      : assets->eventHubIcon();
}

Shared<Sprite> KivoEventInstanceBase::GetEventHubIconShadow() const {
    const KivoIEventAssets* assets = Assets(eventDefinition_);
    return assets ? assets->eventHubIconShadow() : nullptr;
}

Shared<Sprite> KivoEventInstanceBase::GetEventHubIconLockedOverlay() const {
    const KivoIEventAssets* assets = Assets(eventDefinition_);
    return assets ? assets->eventHubLockedOverlay() : nullptr;
}

Shared<Sprite> KivoEventInstanceBase::GetEventHubBackground() const {
    const KivoIEventAssets* assets = Assets(eventDefinition_);
    return assets ? assets->eventHubBackground() : nullptr;
}

Shared<Sprite> KivoEventInstanceBase::GetPlayfieldButtonIcon() const {
    const KivoIEventAssets* assets = Assets(eventDefinition_);
    return assets ? assets->playfieldButtonIcon() : nullptr;
}

Shared<Sprite> KivoEventInstanceBase::GetEventPromptIcon() const {
    const KivoIEventAssets* assets = Assets(eventDefinition_);
    return assets ? assets->eventPromptIcon() : nullptr;
}

const KivoEventHubWidgetThemeDefinition* KivoEventInstanceBase::GetEventHubTheme() const {
    return eventDefinition_ ? eventDefinition_->GetEventHubTheme() : nullptr;
}

Shared<Sprite> KivoEventInstanceBase::GetEventHubBarIcon(int index) const {
    const KivoIEventAssets* assets = Assets(eventDefinition_);
    return assets ? assets->GetEventHubBarIcon(index) : nullptr;
}

std::string KivoEventInstanceBase::GetEventCardButtonText() const {
    // The hub compares shared instances; one that no manager shares is being played by nobody.
    bool playingThis = false;
    if (auto hub = KivoEventsHubManager::instance())
        if (auto self = std::const_pointer_cast<KivoEventInstanceBase>(weak_from_this().lock()))
            playingThis = hub->IsPlayingEvent(Shared<KivoIEventInstance>(std::shared_ptr<KivoIEventInstance>(self)));
    // Both conditions are needed: an attempted event that is not the one being played now still
    // shows the play text.
    return KivoLocalization::GetTranslatedValue(playingThis && HasEventBeenAttempted() ? EVENT_CARD_CONTINUE
                                                                                       : EVENT_CARD_PLAY);
}

void KivoEventInstanceBase::MarkEventAttempted() {
    hasEventBeenAttempted = true;
    if (KivoEventsHubManager::IsFeatureAvailable()) {
        auto hub = KivoEventsHubManager::instance();
        // The hub's own flag is checked first, so later attempts, of this or another event, do not
        // mark it again.
        if (!hub->hasEventEverBeenAttempted()) hub->MarkFirstEventEverHasBeenAttempted();
    }
}

float KivoEventInstanceBase::GetEventProgressPercentage() const {
    int levels = GetNumberOfLevelsInEvent();
    // An occurrence without levels counts as completed: show it full, never divide by 0.
    if (levels <= 0) return 1.0f;
    // The casts avoid integer division, which would turn 3 of 4 levels into 0 instead of 0.75.
    float p = static_cast<float>(eventProgress) / static_cast<float>(levels);
    // The clamp matters after loading, since stored progress is not limited there: a saved 7
    // against 5 levels shows as 1.
    return std::clamp(p, 0.0f, 1.0f);
}

bool KivoEventInstanceBase::IncrementEventProgress() {
    // With 5 levels, a call at progress 4 moves to 5 and returns true; the next call finds the
    // event completed and returns false.
    if (IsEventCompleted()) return false;
    SetEventProgress(eventProgress + 1);
    return true;
}

void KivoEventInstanceBase::SetEventProgress(int progress) {
    int levels = GetNumberOfLevelsInEvent();
    // With 5 levels, -2 becomes 0 and 9 becomes 5.
    eventProgress = progress < 0 ? 0 : (progress > levels ? levels : progress);
}

// Independent of the clock; an end before the start gives a negative span.
TimeSpan KivoEventInstanceBase::GetEventDuration() const { return TicksBetween(startTime.ticks(), endTime.ticks()); }
TimeSpan KivoEventInstanceBase::GetTimeUntilEventStarts() const { return KivoDateTime::RealTimeUntil(startTime); }
TimeSpan KivoEventInstanceBase::GetTimeRemainingInEvent() const { return KivoDateTime::RealTimeUntil(endTime); }
bool KivoEventInstanceBase::IsEventUpcoming() const { return NowTicks() < startTime.ticks(); }

bool KivoEventInstanceBase::IsEventInProgress() const {
    int64_t now = NowTicks();
    // Both comparisons are strict: with start 100 and end 200, ticks 101 to 199 are in progress.
    return now > startTime.ticks() && now < endTime.ticks();
}

// At exactly the end tick the event is neither in progress nor expired, so one check is not the
// negation of the other.
bool KivoEventInstanceBase::IsEventExpired() const { return NowTicks() > endTime.ticks(); }

const KivoEventRewards* KivoEventInstanceBase::GetDefinitionRewards() const {
    return eventDefinition_ ? eventDefinition_->rewards() : nullptr;
}

void KivoEventInstanceBase::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetDateTime(START_TIME_KEY, startTime);
    writer.SetDateTime(END_TIME_KEY, endTime);
    writer.SetInt(EVENT_PROGRESS_KEY, eventProgress);
    writer.SetInt(EVENT_DEFINITION_KEY, eventDefinitionId_);
    writer.SetBool(HAS_EVENT_BEEN_ATTEMPTED_KEY, hasEventBeenAttempted);
    // Going through the getter makes the record if nobody has asked for it yet, so a newly
    // scheduled event is saved with an empty one.
    if (Shared<KivoIEventRewardsStatus> rewards = GetRewardsStatus())
        writer.SaveMyDataWithPrefix(*rewards, REWARD_STATUS_PREFIX);
}

void KivoEventInstanceBase::LoadMyData(KivoIStorageReader& reader) {
    startTime = reader.GetDateTime(START_TIME_KEY, DateTime::MinValue);
    endTime = reader.GetDateTime(END_TIME_KEY, DateTime::MinValue);
    eventProgress = reader.GetInt(EVENT_PROGRESS_KEY, 0);
    eventDefinitionId_ = reader.GetInt(EVENT_DEFINITION_KEY, 0);
    // The id must be read before this line, as it is what the lookup resolves. Without a lookup,
    // the definition bound at construction stays.
    if (GetEventDefinitionByID.isSet()) eventDefinition_ = GetEventDefinitionByID(eventDefinitionId_);
    hasEventBeenAttempted = reader.GetBool(HAS_EVENT_BEEN_ATTEMPTED_KEY, false);
    // Turns off creation on first use; otherwise a later GetRewardsStatus could replace the loaded
    // record with an empty one.
    makeRewardsStatusOnFirstUse_ = false;
    rewardsStatus_ = MakeRewardsStatus();
    if (rewardsStatus_) reader.LoadMyDataWithPrefix(*rewardsStatus_, REWARD_STATUS_PREFIX);
}
