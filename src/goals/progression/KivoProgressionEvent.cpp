/*
 * Turns the ad parameters into the state of an experience event and announces each of its phases
 * in a message box. The first update reads the parameters, and the dates among them are compared
 * with the server's day to set the status: upcoming, active, ending or inactive. The status
 * decides whether the event runs and which message is due. One flag for each phase keeps a message
 * from being offered again; the flags are saved with the event id and raised again when a
 * different id arrives.
 */
#include "goals/progression/KivoProgressionEvent.h"

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoServerTimeManager.h"
#include "engine/base/Parse.h"
#include "engine/base/StringUtil.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"

namespace {
constexpr LocKey::Kivo MULTIPLIER_TEXT = LocKey::KivoKey("PROGRESSION_EVENT_MULTIPLIER");
constexpr LocKey::Kivo UPCOMING_TEXT = LocKey::KivoKey("PROGRESSION_EVENT_UPCOMING");
constexpr LocKey::Kivo ACTIVE_TEXT = LocKey::KivoKey("PROGRESSION_EVENT_ACTIVE");
constexpr LocKey::Kivo ENDING_TEXT = LocKey::KivoKey("PROGRESSION_EVENT_ENDING");
constexpr LocKey::Kivo CONFIRM_TEXT = LocKey::KivoKey("PROGRESSION_EVENT_CONFIRM");

// Whole days since the start of the tick count; the time of day is dropped, so dates compare by
// calendar day.
int64_t DayNumber(const DateTime& d) { return d.ticks() / TimeSpan::TicksPerDay; }
}  // namespace

void KivoProgressionEvent::DoFirstUpdate() {
    // An event is announced only through the ad parameters.
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    if (!ads) {
        Log::Warning("No instance of KivoAdManager. Skipping progression events.");
        return;
    }
    // The lambda always returns a set optional, so the checks for a missing parameter pass for
    // each key on this path.
    ReadAdParameters(
        [ads](const std::string& key) { return std::optional<std::string>(ads->GetAdParamString(key, "")); });
}

void KivoProgressionEvent::ReadAdParameters(
    const std::function<std::optional<std::string>(const std::string&)>& parameter) {
    const std::string id = parameter(AD_PARAMS_KEY_EVENT_ID).value_or("");
    // Without an id there is no event. The stored id and flags are kept, so the same event coming
    // back later does not repeat messages already shown.
    if (id.empty()) {
        currentEventStatus = KivoProgressionEventStatus::Inactive;
        return;
    }
    // Compared with the id from the save, so LoadMyData has to run first; otherwise a known event
    // counts as new and its messages return.
    if (id != eventID) {
        // Every new event announces itself again.
        eventID = id;
        showUpcomingMessage = showActiveMessage = showEndingMessage = true;
    }
    if (auto text = parameter(AD_PARAMS_KEY_XP_MULTIPLIER)) {
        const Culture* culture = KivoLocalization::currentCulture();
        if (auto v = ParseFloat(Str::Trim(*text), culture ? *culture : Culture::Invariant())) currentXPMultiplier = *v;
    }
    // Text that is no number leaves the earlier warning period in place.
    if (auto text = parameter(AD_PARAMS_KEY_PRIOR_DAYS_WARNING))
        if (auto v = ParseInt(*text)) startDateWarning = *v;
    // Set back to 1 first, so a picture chosen by an earlier read does not stay when the parameter
    // is missing or unreadable.
    imageID = 1;
    if (auto text = parameter(AD_PARAMS_KEY_IMAGE_ID))
        if (auto v = ParseInt(*text)) imageID = *v;
    titleUpcoming = parameter(AD_PARAMS_KEY_TITLE_UPCOMING).value_or("");
    titleActive = parameter(AD_PARAMS_KEY_TITLE_ACTIVE).value_or("");
    titleEnding = parameter(AD_PARAMS_KEY_TITLE_ENDING).value_or("");
    startDate = KivoUtil::DateFromMonthDayYearString(parameter(AD_PARAMS_KEY_START_DATE).value_or(""));
    endDate = KivoUtil::DateFromMonthDayYearString(parameter(AD_PARAMS_KEY_END_DATE).value_or(""));
    // Comes last because it needs both dates and the warning period read above.
    SetCurrentEventStatus(currentDate());
}

// With start day 100, end day 103 and a warning of 2, days 98 and 99 are Upcoming, 100 to 102
// Active, 103 Ending, and 97 or 104 Inactive. An event that starts and ends on the same day is
// Ending at once and never Active. A warning of 0 gives no Upcoming phase.
void KivoProgressionEvent::SetCurrentEventStatus(const DateTime& date) {
    const DateTime zero = DateTime::MinValue;
    // The minimum date stands for an unknown one; if any of the three is unknown, the event is
    // off.
    if (date.date() == zero || startDate.date() == zero || endDate.date() == zero) {
        currentEventStatus = KivoProgressionEventStatus::Inactive;
        return;
    }
    const int64_t day = DayNumber(date), start = DayNumber(startDate), end = DayNumber(endDate);
    // Days before the start are compared as a count, so a huge warning never leaves the date range.
    if (day < start && start - day <= int64_t(startDateWarning))
        currentEventStatus = KivoProgressionEventStatus::Upcoming;
    else if (day >= start && day < end)
        currentEventStatus = KivoProgressionEventStatus::Active;
    else if (day == end && day >= start)
        currentEventStatus = KivoProgressionEventStatus::Ending;
    else
        currentEventStatus = KivoProgressionEventStatus::Inactive;
}

// Falls back to the minimum date without a time manager, which SetCurrentEventStatus and
// ShouldShowEventMessage both take as no date.
DateTime KivoProgressionEvent::currentDate() const {
    Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance();
    return time ? time->currentTime().date() : DateTime::MinValue;
}

// Reads the stored status and does not work it out from the date. It also demands that the last
// server time request succeeded, so the event pauses while the time is not confirmed. The end day
// still counts as running.
bool KivoProgressionEvent::EventIsRunning() const {
    Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance();
    return progressionEventsEnabled && time && time->lastRequestSucceeded() &&
           (currentEventStatus == KivoProgressionEventStatus::Active ||
            currentEventStatus == KivoProgressionEventStatus::Ending);
}

bool KivoProgressionEvent::CanShowEventMessage(KivoProgressionEventStatus status) const {
    switch (status) {
        case KivoProgressionEventStatus::Upcoming:
            return showUpcomingMessage;
        case KivoProgressionEventStatus::Active:
            return showActiveMessage;
        case KivoProgressionEventStatus::Ending:
            return showEndingMessage;
        default:
            return false;
    }
}

// Needs a known date, an enabled feature and a phase whose flag is still raised.
bool KivoProgressionEvent::ShouldShowEventMessage() const {
    if (currentDate() == DateTime::MinValue || currentEventStatus == KivoProgressionEventStatus::Inactive ||
        !progressionEventsEnabled)
        return false;
    return CanShowEventMessage(currentEventStatus);
}

// Lowers only the flag of the given phase, so the later phases can still be announced.
void KivoProgressionEvent::ClearShowFlag(KivoProgressionEventStatus status) {
    if (status == KivoProgressionEventStatus::Upcoming) showUpcomingMessage = false;
    if (status == KivoProgressionEventStatus::Active) showActiveMessage = false;
    if (status == KivoProgressionEventStatus::Ending) showEndingMessage = false;
}

void KivoProgressionEvent::ShowEventMessage() {
    ShowEventMessage(currentEventStatus, GetEventMessageTitle(currentEventStatus));
}

void KivoProgressionEvent::ShowEventMessage(KivoProgressionEventStatus status, const std::string& title) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    // Leaves before the flag is cleared, so a message that could not be created stays due.
    if (!box) return;
    box->SetTitle(title);
    box->SetMainText(GetEventMessageMainText(status));
    box->SetImage(GetEventMessageImage(imageID));
    box->SetButton1(KivoLocalization::Get(CONFIRM_TEXT), nullptr);
    box->SetButton2Active(false);
    const char* event = status == KivoProgressionEventStatus::Ending     ? "XpEventPromptEnding"
                        : status == KivoProgressionEventStatus::Active   ? "XpEventPromptActive"
                        : status == KivoProgressionEventStatus::Upcoming ? "XpEventPromptIntro"
                                                                         : nullptr;
    // Inactive has no event name: its box is shown without a log entry and without touching a
    // flag.
    if (event) {
        ClearShowFlag(status);
        KivoAnalyticsManager::LogEvent(AnalyticsServices::FlurryAndTD, event);
    }
    ui->ShowMessageBox(box);
}

std::string KivoProgressionEvent::GetEventMessageTitle(KivoProgressionEventStatus status) const {
    switch (status) {
        case KivoProgressionEventStatus::Ending:
            return titleEnding;
        case KivoProgressionEventStatus::Active:
            return titleActive;
        case KivoProgressionEventStatus::Upcoming:
            return titleUpcoming;
        default:
            return {};
    }
}

// Joins the multiplier text and the text of the phase. No separator is added between them, so the
// localized texts have to bring their own spacing. Only the upcoming text takes the start date.
std::string KivoProgressionEvent::GetEventMessageMainText(KivoProgressionEventStatus status) const {
    if (status == KivoProgressionEventStatus::Inactive) return {};
    std::string text = KivoLocalization::Get(MULTIPLIER_TEXT, currentXPMultiplier);
    if (status == KivoProgressionEventStatus::Ending) text += KivoLocalization::Get(ENDING_TEXT);
    if (status == KivoProgressionEventStatus::Active) text += KivoLocalization::Get(ACTIVE_TEXT);
    if (status == KivoProgressionEventStatus::Upcoming)
        text += KivoLocalization::Get(UPCOMING_TEXT, GetEventDateStartString());
    return text;
}

// Ids 1 and 2 have their own pictures; any other number, such as 0 or 3, gets the last one.
std::string KivoProgressionEvent::GetEventMessageImage(int32_t imageId) {
    if (imageId == 2) return "Message Box Images/Img_Popup_Icon_MessageBox_Feature_Progression";
    if (imageId == 1) return "Message Box Images/Img_Popup_Icon_MessageBox_DCC_2x_xp_Royal";
    return "Message Box Images/Img_Popup_Icon_MessageBox_DCC_2x_xp_Catch_Up";
}

std::string KivoProgressionEvent::GetEventDateStartString() const {
    return startDate.ToString("M", KivoLocalization::cultureOrInvariant());
}

// Dates, titles and multiplier are not saved, as they come from the ad parameters again.
void KivoProgressionEvent::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetString(CURRENT_PROGRESSION_EVENT_ID, eventID);
    writer.SetBool("ShowEventMessage_Upcoming", showUpcomingMessage);
    writer.SetBool("ShowEventMessage_Active", showActiveMessage);
    writer.SetBool("ShowEventMessage_Ending", showEndingMessage);
}

// Flags missing from the save load as false, which means already shown. ReadAdParameters raises
// all three as soon as the announced id differs from the loaded one.
void KivoProgressionEvent::LoadMyData(KivoIStorageReader& reader) {
    eventID = reader.GetString(CURRENT_PROGRESSION_EVENT_ID, "");
    showUpcomingMessage = reader.GetBool("ShowEventMessage_Upcoming", false);
    showActiveMessage = reader.GetBool("ShowEventMessage_Active", false);
    showEndingMessage = reader.GetBool("ShowEventMessage_Ending", false);
}
