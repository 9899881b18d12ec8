/*
 * Offers a seasonal theme when today falls in a configured period, and follows an offer up with a
 * reminder. Setting the specs builds a lookup by title and a list of periods;
 * AttemptToShowThemeEventMessageBox then finds the period for today, shows the offer unless that
 * theme is already in use, and marks the period as handled. Closing the offer schedules a reminder
 * for a day later. The specs must be set before LoadMyData, which fills in the handled years of
 * the periods that exist at that moment.
 */
#include "core/prompts/KivoThemeEvents.h"

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "core/time/KivoEventPeriod.h"
#include "engine/base/Format.h"
#include "engine/ui/controls/Toggle.h"
#include "ui/customise/KivoCustomizePreview.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "ui/views/KivoUIManagerBase.h"
#include "util/localization/KivoLocalization.h"

REFLECT_STRUCT(KivoThemeEventSpecification) {
    r.Field("title", &KivoThemeEventSpecification::title);
    r.Field("startMonth", &KivoThemeEventSpecification::startMonth);
    r.Field("startDay", &KivoThemeEventSpecification::startDay);
    r.Field("endMonth", &KivoThemeEventSpecification::endMonth);
    r.Field("endDay", &KivoThemeEventSpecification::endDay);
    r.Field("backgroundCustomizationId", &KivoThemeEventSpecification::backgroundCustomizationId);
    r.Field("cardBackCustomizationId", &KivoThemeEventSpecification::cardBackCustomizationId);
    r.Field("messageBoxImage", &KivoThemeEventSpecification::messageBoxImage);
    r.Field("messageBoxTextKey", &KivoThemeEventSpecification::messageBoxTextKey);
    r.Field("messageBoxShowEventName", &KivoThemeEventSpecification::messageBoxShowEventName);
}

REFLECT(KivoThemeEventSpecifications) {
    r.Field("themeEventSpecifications", &KivoThemeEventSpecifications::themeEventSpecifications);
}

namespace {

std::string Text(std::string_view name) { return KivoLocalization::Get(LocKey::KivoKey(name)); }

// An event without a name is not logged, so a spec that leaves messageBoxShowEventName empty opts
// out of these analytics.
void LogThemeEvent(const std::string& event, const std::string& name) {
    if (!name.empty()) KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, event, "iambackground", name);
}

// Hands the manager back through ui because the caller needs it again for ShowView. A non-null
// result implies that ui is set, so callers test the box alone.
KivoMessageBoxController* NewMessageBox(Ref<KivoUIManagerBase>& ui) {
    ui = KivoUIManagerBase::instance();
    return ui ? ui->InstantiateMultiLayoutUI<KivoMessageBoxController>("ui/views/MessageBox") : nullptr;
}

}  // namespace

KivoThemeEvents::KivoThemeEvents() = default;
KivoThemeEvents::~KivoThemeEvents() = default;

// The periods are built anew, so handled years loaded into the previous ones are not carried over.
void KivoThemeEvents::setThemeEventSpecs(Shared<KivoThemeEventSpecifications> specs) {
    themeEventSpecs_ = std::move(specs);
    ProcessThemeEventSpecifications();
}

// All or nothing: one bad title empties both containers, so the lookup and the period list never
// disagree about which events exist.
void KivoThemeEvents::ProcessThemeEventSpecifications() {
    themeEventSpecsDict.clear();
    eventPeriods.clear();
    if (!themeEventSpecs_) return;
    for (const KivoThemeEventSpecification& spec : themeEventSpecs_->GetThemeEventSpecifications()) {
        if (spec.title.empty()) {
            themeEventSpecsDict.clear();
            eventPeriods.clear();
            KivoLogger::LogErrorFormat("Theme Event from {0}/{1} to {2}/{3} does not have a title", spec.startMonth,
                                       spec.startDay, spec.endMonth, spec.endDay);
            return;
        }
        // The title is the key of the lookup and also part of the save key, so two events sharing
        // one would overwrite each other's handled year.
        if (themeEventSpecsDict.contains(spec.title)) {
            themeEventSpecsDict.clear();
            eventPeriods.clear();
            KivoLogger::LogErrorFormat("Multiple Theme Events with title {0}. Theme event titles must be unique",
                                       spec.title);
            return;
        }
        themeEventSpecsDict.emplace(spec.title, spec);
        // Month counts from 1, so the cast gives the calendar month: December becomes 12.
        auto period =
            std::make_shared<KivoEventPeriod>(int(spec.startMonth), spec.startDay, int(spec.endMonth), spec.endDay);
        period->title = spec.title;
        // The periods keep the order of the specs, which GetThemeEventForDate relies on for
        // priority.
        eventPeriods.push_back(Shared<KivoEventPeriod>(period));
    }
    // Two periods of the same days contain each other; the period refuses the second embedding, so
    // no period ever embeds one that embeds it.
    for (const auto& outer : eventPeriods)
        for (const auto& inner : eventPeriods)
            if (outer.get() != inner.get() && outer->ContainsEventPeriod(*inner)) outer->AddEmbeddedPeriod(inner);
}

// The first match in list order wins. With periods of 1 to 20 December and 15 to 31 December, the
// 17th belongs to whichever is listed first. Returns an empty pointer when no period matches.
Shared<KivoEventPeriod> KivoThemeEvents::GetThemeEventForDate(const DateTime& date) const {
    for (const auto& period : eventPeriods)
        if (period->ContainsDate(date)) return period;
    return {};
}

// An occurrence is identified by the year it starts in, so one that runs over New Year is not
// offered again in January. A period never handled loads as 0, which is below any real year. Only
// the period that wins the date is considered, not others that overlap it.
Shared<KivoEventPeriod> KivoThemeEvents::GetUnhandledThemeEventForDate(const DateTime& date) const {
    Shared<KivoEventPeriod> period = GetThemeEventForDate(date);
    if (period && period->yearLastHandled < period->GetStartYearForDate(date)) return period;
    return {};
}

// Both the background and the card back must match; the card face plays no part. If the spec, the
// game logic or either current item is missing, the theme counts as not set.
bool KivoThemeEvents::IsThemeCurrentlySet(const KivoEventPeriod& period) const {
    auto spec = themeEventSpecsDict.find(period.title);
    if (spec == themeEventSpecsDict.end()) return false;
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr;
    if (!logic || !logic->CurrentBackground() || !logic->CurrentCardBack()) return false;
    return logic->CurrentBackground()->UniqueId() == spec->second.backgroundCustomizationId &&
           logic->CurrentCardBack()->UniqueId() == spec->second.cardBackCustomizationId;
}

void KivoThemeEvents::MarkEventAsHandledForDate(KivoEventPeriod& period, const DateTime& date) {
    // Stores the start year, not the year of the date, because GetUnhandledThemeEventForDate
    // compares against the start year.
    period.yearLastHandled = period.GetStartYearForDate(date);
}

bool KivoThemeEvents::AttemptToShowThemeEventMessageBox() {
    Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
    // Leaves the event unhandled, so it can still be offered once the install no longer counts as
    // fresh.
    if (manager && manager->isFreshInstall) return false;
    // Read once, so the period that is looked up and the year that is marked belong to the same
    // moment even around midnight.
    const DateTime now = KivoDateTime::Now();
    if (Shared<KivoEventPeriod> period = GetUnhandledThemeEventForDate(now)) {
        // Returns without marking the event, so it can still be offered if notifications are
        // enabled again during the period.
        if (!inGameNotificationsEnabled) return false;
        if (!IsThemeCurrentlySet(*period)) {
            ShowThemeEventMessageboxForEventPeriod(*period, nullptr);
            MarkEventAsHandledForDate(*period, now);
            return true;
        }
        // The player already uses this theme, so the occurrence is used up without a box; changing
        // the theme later in the same period brings no offer.
        MarkEventAsHandledForDate(*period, now);
        if (auto it = themeEventSpecsDict.find(period->title); it != themeEventSpecsDict.end())
            LogThemeEvent("IAMBackgroundAlreadySet", it->second.messageBoxShowEventName);
        return false;
    }
    // Reached only when no unhandled theme event covers today, so a fresh offer goes before a
    // reminder.
    if (ShouldShowCustomizationReminder()) {
        ShowCustomizationReminderMessagebox();
        return true;
    }
    return false;
}

// onClose may be empty, and it runs from the close button only, not when the player picks the
// preview.
void KivoThemeEvents::ShowThemeEventMessageboxForEventPeriod(const KivoEventPeriod& period,
                                                             std::function<void()> onClose) {
    auto it = themeEventSpecsDict.find(period.title);
    if (it == themeEventSpecsDict.end()) {
        KivoLogger::LogErrorFormat("Unable to locate Theme Event specification for event \"{0}\"", period.title);
        return;
    }
    // The button handlers run later and carry their own copies, so rebuilding themeEventSpecsDict
    // while the box is open does not affect them.
    const KivoThemeEventSpecification spec = it->second;
    Ref<KivoUIManagerBase> ui;
    KivoMessageBoxController* box = NewMessageBox(ui);
    if (!box) return;
    // A spec without a valid text key falls back to the general message; a valid one receives the
    // app title as its format argument.
    std::string body = spec.messageBoxTextKey.IsValid()
                           ? spec.messageBoxTextKey.Get(KivoFormatArgs{KivoLocalization::Get(LocKey::Game::APPTITLE)})
                           : Text("NEW_THEME_MESSAGE");
    Ref<KivoMessageBoxController> boxRef(box);
    box->SetTitle(Text("NEW_THEME_TITLE"))
        .SetMainText(body)
        .SetImage(spec.messageBoxImage)
        .SetCheckBox(Text("DONT_SHOW_AGAIN"), false)
        .SetButton1(
            Text("CLOSE"),
            [this, boxRef, name = spec.messageBoxShowEventName, onClose] {
                LogThemeEvent("IAMLater", name);
                bool ticked = false;
                if (boxRef)
                    boxRef->ForEachLayout([&](KivoMessageBoxElements& e) {
                        // Each layout of the box can have its own toggle, so a tick in any one of
                        // them counts.
                        if (e.checkBoxToggle && e.checkBoxToggle->isOn()) ticked = true;
                    });
                if (ticked) {
                    // Stops later theme offers; the choice lasts across sessions through
                    // SaveMyData.
                    inGameNotificationsEnabled = false;
                    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "SeasonalOff");
                }
                if (onClose) onClose();
                // Scheduled whether or not the toggle was ticked, since
                // ShouldShowCustomizationReminder looks at the time alone.
                ScheduleCustomizationReminder();
            },
            KivoMessageBoxController::ButtonColor::Grey)
        .SetButton2(
            Text("PREVIEW"), [this, spec] { MessageboxPreviewThemeFromSpec(spec); },
            KivoMessageBoxController::ButtonColor::Blue);
    ui->ShowView(box);
    LogThemeEvent("IAMBackground", spec.messageBoxShowEventName);
}

void KivoThemeEvents::MessageboxPreviewThemeFromSpec(const KivoThemeEventSpecification& spec) {
    // The spec was captured when the box was built; if the specs have been replaced since and the
    // title is gone, nothing is previewed or logged.
    if (!themeEventSpecsDict.contains(spec.title)) return;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    if (ui) {
        Ref<KivoGameManagerBase> manager = KivoGameManagerBase::instance();
        KivoGameLogic* logic = manager ? manager->gameLogicBase() : nullptr;
        // A theme does not define a card face, so the preview gets the player's current one, or 0
        // when there is none.
        const int32_t face = logic && logic->CurrentCardFace() ? logic->CurrentCardFace()->UniqueId() : 0;
        // Copied because the callback can run after the spec reference has ended.
        const std::string name = spec.messageBoxShowEventName;
        // The first callback only logs; the second shows the reminder at once, without waiting for
        // reminderScheduledTime.
        ui->ShowCustomizePreviewer(
            static_cast<int32_t>(KivoCustomizePreviewController::PreviewType::HolidayTheme),
            spec.backgroundCustomizationId, face, spec.cardBackCustomizationId, {},
            [name] { LogThemeEvent("IAMSet", name); }, [this] { ShowCustomizationReminderMessagebox(); });
    }
    LogThemeEvent("IAMPreview", spec.messageBoxShowEventName);
}

// MaxValue stands for no reminder. Once the time has passed this stays true until the reminder is
// unscheduled.
bool KivoThemeEvents::ShouldShowCustomizationReminder() const {
    return reminderScheduledTime != DateTime::MaxValue && reminderScheduledTime <= KivoDateTime::Now();
}

// Showing the box does not clear the schedule, only its button does, so a reminder that was not
// confirmed is due again at the next attempt.
void KivoThemeEvents::ShowCustomizationReminderMessagebox() {
    Ref<KivoUIManagerBase> ui;
    KivoMessageBoxController* box = NewMessageBox(ui);
    if (!box) return;
    box->SetTitle(Text("REMINDER_THEME_TITLE"))
        .SetImage("Message Box Images/Img_Popup_Icon_MessageBox_ChangeBackground_")
        .SetMainText(Text("REMINDER_THEME_MESSAGE"))
        .SetButton1(
            Text("AWESOME"), [this] { UnscheduleCustomizationReminder(); },
            KivoMessageBoxController::ButtonColor::Blue);
    box->SetButton2Active(false);
    ui->ShowView(box);
    // Shares its event name with the theme offer, but carries no iambackground parameter.
    KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, "IAMBackground");
}

// Replaces any earlier time, so closing a second offer restarts the wait of one day.
void KivoThemeEvents::ScheduleCustomizationReminder() { reminderScheduledTime = KivoDateTime::Now().AddDays(1); }

void KivoThemeEvents::UnscheduleCustomizationReminder() { reminderScheduledTime = DateTime::MaxValue; }

// The title is part of the save key: renaming an event makes it look unhandled, and it is offered
// again.
std::string KivoThemeEvents::EventHandledKeyForEventPeriod(const KivoEventPeriod& period) {
    return HANDLED_KEY_PREFIX + period.title;
}

void KivoThemeEvents::SaveMyData(KivoIStorageWriter& writer) {
    if (!themeEventSpecs_) return;
    // Years below 1 mean never handled and are not written; loading supplies 0 for the missing
    // key.
    for (const auto& period : eventPeriods)
        if (period->yearLastHandled >= 1)
            writer.SetInt(EventHandledKeyForEventPeriod(*period), period->yearLastHandled);
    writer.SetDateTime(REMINDER_KEY, reminderScheduledTime);
    writer.SetBool(ENABLE_NOTIFICATIONS_KEY, inGameNotificationsEnabled);
}

void KivoThemeEvents::LoadMyData(KivoIStorageReader& reader) {
    // Covers the periods built so far, so with no specs set no handled year is read.
    for (const auto& period : eventPeriods)
        period->yearLastHandled = reader.GetInt(EventHandledKeyForEventPeriod(*period), 0);
    reminderScheduledTime = reader.GetDateTime(REMINDER_KEY, DateTime::MaxValue);
    inGameNotificationsEnabled = reader.GetBool(ENABLE_NOTIFICATIONS_KEY, true);
}
