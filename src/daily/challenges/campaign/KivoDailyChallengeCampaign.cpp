/*
 * Runs a timed campaign that opens more past months of daily challenges and tells the user about
 * it. The ad parameters supply its id, dates, titles and month count; from the dates and the
 * server's day it works out whether the campaign is upcoming, active, ending or inactive. That
 * status then drives the number of months on offer and the text, buttons and analytics events of
 * the message box. A flag for each kind of message is cleared once it has been shown, and the
 * flags are saved with the campaign id, so a new id brings the messages back.
 */
#include "daily/challenges/campaign/KivoDailyChallengeCampaign.h"

#include "ads/KivoAdManager.h"
#include "analytics/KivoAnalyticsManager.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoServerTimeManager.h"
#include "daily/challenges/archives/KivoDailyChallengesArchives.h"
#include "daily/challenges/manager/KivoDailyChallengesManager.h"
#include "engine/base/Parse.h"
#include "engine/base/StringUtil.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"

using Status = KivoDailyChallengeCampaignStatus;

namespace {

constexpr LocKey::Kivo MORE_MONTHS_TEXT = LocKey::KivoKey("DAILY_CHALLENGES_CAMPAIGN_MORE_MONTHS");
constexpr LocKey::Kivo LAST_MONTH_TEXT = LocKey::KivoKey("DAILY_CHALLENGES_CAMPAIGN_LAST_MONTH");
constexpr LocKey::Kivo ACTIVE_TEXT = LocKey::KivoKey("DAILY_CHALLENGES_CAMPAIGN_ACTIVE");
constexpr LocKey::Kivo ENDING_TEXT = LocKey::KivoKey("DAILY_CHALLENGES_CAMPAIGN_ENDING");
constexpr LocKey::Kivo UPCOMING_TEXT = LocKey::KivoKey("DAILY_CHALLENGES_CAMPAIGN_UPCOMING");
constexpr LocKey::Kivo CONFIRM_TEXT = LocKey::KivoKey("OK");
constexpr LocKey::Kivo PLAY_TEXT = LocKey::KivoKey("PLAY");
constexpr int kBothServices = AnalyticsServices::FlurryAndTD;

// Whole days only: the division drops the time of day, so two moments on the same date compare
// equal.
int64_t DayNumber(const DateTime& d) { return d.ticks() / TimeSpan::TicksPerDay; }

}  // namespace

// Turns an empty parameter into a missing one, so ReadAdParameters has one case to handle. Without
// an ad manager every parameter is missing, which makes the campaign inactive.
void KivoDailyChallengeCampaign::DoFirstUpdate() {
    Ref<KivoAdManager> ads = KivoAdManager::instance();
    ReadAdParameters([ads](const std::string& key) -> std::optional<std::string> {
        if (!ads) return std::nullopt;
        std::string value = ads->GetAdParamString(key, "", true);
        if (value.empty()) return std::nullopt;
        return value;
    });
}

void KivoDailyChallengeCampaign::ReadAdParameters(const ParameterSource& parameter) {
    const std::string id = parameter(EVENT_ID_KEY).value_or("");
    // Without an id there is no campaign. The return leaves the saved id and show flags alone, so
    // the same campaign does not repeat its messages when its id turns up again.
    if (id.empty()) {
        currentCampaignStatus = Status::Inactive;
        return;
    }
    // Compares with the id restored by LoadMyData, so the saved state has to be loaded first. A
    // known id keeps its cleared flags; a new one turns all three messages on again.
    if (id != campaignID) {
        campaignID = id;
        showUpcomingMessage = showActiveMessage = showEndingMessage = true;
    }
    // A missing or unreadable number keeps the value already held, here and for startDateWarning.
    // The month count is then raised to at least MINIMUM_MONTHS.
    if (auto text = parameter(NUMBER_OF_MONTHS_KEY))
        if (auto v = ParseInt(Str::Trim(*text))) _availableMonths = *v;
    _availableMonths = std::max(_availableMonths, MINIMUM_MONTHS);
    if (auto text = parameter(PRIOR_DAYS_KEY))
        if (auto v = ParseInt(Str::Trim(*text))) startDateWarning = *v;
    // Unlike the numbers above, the image is reset first, so an earlier campaign's picture does
    // not carry over.
    imageID = 1;
    if (auto text = parameter(IMAGE_ID_KEY))
        if (auto v = ParseInt(Str::Trim(*text))) imageID = *v;
    titleUpcoming = parameter(TITLE_PRIOR_KEY).value_or("");
    titleActive = parameter(TITLE_DURING_KEY).value_or("");
    titleEnding = parameter(TITLE_ENDING_KEY).value_or("");
    startDate = KivoUtil::DateFromMonthDayYearString(parameter(START_DATE_KEY).value_or(""));
    endDate = KivoUtil::DateFromMonthDayYearString(parameter(END_DATE_KEY).value_or(""));
    // The status comes last because it is worked out from the two dates just read. Remembering the
    // day lets availableMonths notice when a new one begins.
    lastUpdatedDate = currentDate();
    SetCurrentCampaignStatus(lastUpdatedDate);
}

// Uses the server's clock. Without a time manager it returns the default date, which
// SetCurrentCampaignStatus treats as unknown.
DateTime KivoDailyChallengeCampaign::currentDate() {
    Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance();
    return time ? time->currentTime().date() : DateTime();
}

// With a start on June 10, an end on June 20 and a warning of 3 days, June 7 to 9 is Upcoming,
// June 10 to 19 Active and June 20 Ending; June 6 and June 21 are Inactive. The end date belongs
// to the campaign, as its last day.
void KivoDailyChallengeCampaign::SetCurrentCampaignStatus(const DateTime& date) {
    const DateTime zero;
    // A default date stands for one that is not known, and a single unknown date is enough to
    // switch the campaign off.
    if (date.date() == zero || startDate.date() == zero || endDate.date() == zero) {
        currentCampaignStatus = Status::Inactive;
        return;
    }
    const int64_t day = DayNumber(date), start = DayNumber(startDate), end = DayNumber(endDate);
    // Counted in days, so that a huge warning never leaves the calendar.
    if (day < start && start - day <= int64_t(startDateWarning))
        currentCampaignStatus = Status::Upcoming;
    else if (day >= start && day < end)
        currentCampaignStatus = Status::Active;
    else if (day >= start && day == end)
        currentCampaignStatus = Status::Ending;
    else
        currentCampaignStatus = Status::Inactive;
}

// Works out the status again when the server's day has changed, so a campaign can start or end
// while the app stays open. The extra months are offered only while it runs.
int32_t KivoDailyChallengeCampaign::availableMonths() {
    if (const DateTime today = currentDate(); lastUpdatedDate.date() != today.date()) {
        lastUpdatedDate = today;
        SetCurrentCampaignStatus(today);
    }
    return CampaignIsRunning() ? _availableMonths : MINIMUM_MONTHS;
}

// The status alone is not enough: the last time request must have succeeded too, so no extra
// months open on an unconfirmed date. Upcoming does not count as running.
bool KivoDailyChallengeCampaign::CampaignIsRunning() const {
    Ref<KivoServerTimeManager> time = KivoServerTimeManager::instance();
    return time && time->lastRequestSucceeded() &&
           (currentCampaignStatus == Status::Active || currentCampaignStatus == Status::Ending);
}

bool KivoDailyChallengeCampaign::CanShowCampaignMessage(Status status) const {
    switch (status) {
        case Status::Upcoming:
            return showUpcomingMessage;
        case Status::Active:
            return showActiveMessage;
        case Status::Ending:
            return showEndingMessage;
        default:
            return false;
    }
}

// Looks for a past month within reach that still lacks a gold trophy, since there is nothing to
// catch up on without one. It reads _availableMonths directly, because availableMonths would give
// the minimum during Upcoming. It does not refresh the status.
bool KivoDailyChallengeCampaign::ShouldShowCampaignMessage() {
    const DateTime today = currentDate();
    if (today == DateTime() || currentCampaignStatus == Status::Inactive) return false;
    Ref<KivoDailyChallengesManager> manager = KivoDailyChallengesManager::instance();
    // Walks back from last month; the current month is not looked at. With 4 months, back runs
    // from 1 to 3: a gold month moves the search one further back, and the first month without
    // gold hands the decision to the show flag. If all three are gold, no message is shown.
    for (int32_t back = 1; back < _availableMonths; ++back) {
        const DateTime month = KivoUtil::GetFirstDayOfMonth(today.AddMonths(-back));
        if (manager && manager->archives().GetCurrentTrophyForMonth(month) == KivoDailyChallengeTrophyType::Gold)
            continue;
        return CanShowCampaignMessage(currentCampaignStatus);
    }
    return false;
}

void KivoDailyChallengeCampaign::ShowCampaignMessage() {
    ShowCampaignMessage(currentCampaignStatus, GetCampaignMessageTitle(currentCampaignStatus));
}

void KivoDailyChallengeCampaign::ShowCampaignMessage(Status campaignStatus, const std::string& title) {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    // Leaves before any flag is cleared, so a message that could not be built is still due later.
    if (!box) return;
    box->SetTitle(title)
        .SetMainText(GetCampaignMessageMainText(campaignStatus))
        .SetImage(GetCampaignMessageImage(imageID));
    box->SetButton1(KivoLocalization::Get(CONFIRM_TEXT), nullptr, KivoMessageBoxController::ButtonColor::Blue);
    // Play is offered only once the campaign has begun; an upcoming one gets the OK button alone.
    if (campaignStatus == Status::Active || campaignStatus == Status::Ending) {
        // Copied into the button's callback, which runs when the user taps, after this method has
        // returned.
        const std::string playEvent =
            campaignStatus == Status::Active ? "DCCampaignPromptActive_Play" : "DCCampaignPromptEnding_Play";
        box->SetButton2(
            KivoLocalization::Get(PLAY_TEXT),
            [playEvent] {
                // The manager is looked up again at the tap, so the callback holds no reference to
                // the one that created the box.
                if (Ref<KivoUIManager> manager = KivoUIManager::instance()) manager->ShowCalendarOrDealDailyChallenge();
                KivoAnalyticsManager::LogEvent(kBothServices, playEvent);
            },
            KivoMessageBoxController::ButtonColor::Green);
    } else {
        box->SetButton2Active(false);
    }
    // Inactive has no event, so it neither clears a flag nor logs anything;
    // DebugForceShowCampaignMessage can reach this case.
    const char* event = campaignStatus == Status::Ending     ? "DCCampaignPromptEnding"
                        : campaignStatus == Status::Active   ? "DCCampaignPromptActive"
                        : campaignStatus == Status::Upcoming ? "DCCampaignPromptIntro"
                                                             : nullptr;
    if (event) {
        // Cleared when the box is put up, not when it is answered, so each kind of message comes
        // at most once per campaign id through ShouldShowCampaignMessage.
        ClearShowFlag(campaignStatus);
        KivoAnalyticsManager::LogEvent(kBothServices, event);
    }
    ui->ShowMessageBox(box);
}

void KivoDailyChallengeCampaign::ClearShowFlag(Status status) {
    if (status == Status::Upcoming) showUpcomingMessage = false;
    if (status == Status::Active) showActiveMessage = false;
    if (status == Status::Ending) showEndingMessage = false;
}

std::string KivoDailyChallengeCampaign::GetCampaignMessageTitle(Status campaignStatus) const {
    switch (campaignStatus) {
        case Status::Ending:
            return titleEnding;
        case Status::Active:
            return titleActive;
        case Status::Upcoming:
            return titleUpcoming;
        default:
            return {};
    }
}

// Builds the text from two sentences: the first depends on the month count, the second on the
// status.
std::string KivoDailyChallengeCampaign::GetCampaignMessageMainText(Status campaignStatus) const {
    if (campaignStatus == Status::Inactive) return {};
    // The number put into the text is two below the month count: 4 months give 2 and 12 give 10.
    // Below 4 months the fixed text is used, which takes no number.
    std::string text = _availableMonths >= 4 ? KivoLocalization::Get(MORE_MONTHS_TEXT, _availableMonths - 2)
                                             : KivoLocalization::Get(LAST_MONTH_TEXT);
    if (campaignStatus == Status::Ending) text += KivoLocalization::Get(ENDING_TEXT);
    if (campaignStatus == Status::Active) text += KivoLocalization::Get(ACTIVE_TEXT);
    if (campaignStatus == Status::Upcoming) text += KivoLocalization::Get(UPCOMING_TEXT, GetCampaignDateStartString());
    return text;
}

// Any id other than 1 and 2 falls back to the last image, so an unexpected parameter still yields
// a picture.
std::string KivoDailyChallengeCampaign::GetCampaignMessageImage(int32_t id) {
    if (id == 2) return "Message Box Images/Img_Popup_Icon_MessageBox_DCC_Winter";
    if (id == 1) return "Message Box Images/Img_Popup_Icon_MessageBox_DCC_Royal";
    return "Message Box Images/Img_Popup_Icon_MessageBox_DCC_Catch_Up";
}

std::string KivoDailyChallengeCampaign::GetCampaignDateStartString() const {
    return startDate.ToString("M", KivoLocalization::cultureOrInvariant());
}

std::string KivoDailyChallengeCampaign::GetOrdinalNumberSuffix(int32_t number) {
    // The last two digits are enough, and 11 to 13 must be caught before the last digit is looked
    // at: 111 leaves 11 and gets "th", while 121 leaves 21, then 1, and gets "st".
    const int32_t lastTwo = std::abs(number) % 100;
    if (lastTwo >= 11 && lastTwo <= 13) return "th";
    switch (lastTwo % 10) {
        case 1:
            return "st";
        case 2:
            return "nd";
        case 3:
            return "rd";
        default:
            return "th";
    }
}

// Lends the campaign a month count and an image, because the message code reads them from the
// fields, and puts the real ones back afterwards. The number picks both status and image: 1 gives
// the active message with image 1. The usual path is taken, so the status's show flag is cleared
// and its event logged.
void KivoDailyChallengeCampaign::DebugForceShowCampaignMessage(int32_t promptNum) {
    const int32_t months = _availableMonths, image = imageID;
    _availableMonths = 12;
    imageID = promptNum;
    switch (promptNum) {
        case 0:
            ShowCampaignMessage(Status::Upcoming, "Test Upcoming");
            break;
        case 1:
            ShowCampaignMessage(Status::Active, "Test Active");
            break;
        case 2:
            ShowCampaignMessage(Status::Ending, "Test Ending");
            break;
        default:
            ShowCampaignMessage(Status::Inactive, "Test Inactive");
            break;
    }
    _availableMonths = months;
    imageID = image;
}

// Only the id and the flags are stored; dates, titles and month count are read from the ad
// parameters again. The id must go with the flags, as it tells which campaign they belong to.
void KivoDailyChallengeCampaign::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetString(CAMPAIGN_ID_SAVE_KEY, campaignID);
    writer.SetBool("ShowCampaignMessage_Upcoming", showUpcomingMessage);
    writer.SetBool("ShowCampaignMessage_Active", showActiveMessage);
    writer.SetBool("ShowCampaignMessage_Ending", showEndingMessage);
}

// Flags that were never saved load as false; they turn on in ReadAdParameters when the campaign's
// id differs from the one loaded here.
void KivoDailyChallengeCampaign::LoadMyData(KivoIStorageReader& reader) {
    campaignID = reader.GetString(CAMPAIGN_ID_SAVE_KEY, "");
    showUpcomingMessage = reader.GetBool("ShowCampaignMessage_Upcoming", false);
    showActiveMessage = reader.GetBool("ShowCampaignMessage_Active", false);
    showEndingMessage = reader.GetBool("ShowCampaignMessage_Ending", false);
}
