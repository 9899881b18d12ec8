/*
 * Runs a series of picture puzzles in order, numPuzzlesCompleted being both the count of finished
 * ones and the index of the one in progress. LoadMyData has to run before DoFirstUpdate, which
 * starts a puzzle if the record holds none, locks backgrounds still to be won and registers for
 * reminders. AwardNewPieceIfPossible checks the day and calls AwardNewPiece; a completing piece
 * leads into FinishPuzzleInProgress, which unlocks the background and moves to the next puzzle.
 * Starting pieces and the restore link use AwardNewPiece without the day check, then clear or put
 * back the last award time.
 */
#include "weekly/puzzles/KivoPuzzleManager.h"

#include <charconv>

#include "analytics/KivoAnalyticsManager.h"
#include "analytics/events/KivoAnalyticsTypes.h"
#include "cardtable/cards/KivoCustomizationOptions.h"
#include "cardtable/deals/KivoGameWonResult.h"
#include "cardtable/logic/KivoGameLogic.h"
#include "core/app/KivoGameManagerBase.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "core/time/KivoDateTime.h"
#include "platform/PlatformSettings.h"
#include "services/notifications/KivoNotificationManager.h"
#include "ui/manager/KivoUIManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/core/KivoUtil.h"
#include "util/localization/KivoLocalization.h"
#include "weekly/puzzles/KivoPuzzleGallery.h"
#include "weekly/puzzles/KivoPuzzleProgressView.h"
#include "weekly/puzzles/KivoPuzzleTexts.h"

namespace texts = kivo_puzzle_texts;

namespace {
constexpr const char* PIECE_IMAGE = "Message Box Images/img_Kivo_ui_v5_img_messagebox_puzzle_piece";
constexpr const char* WARNING_IMAGE = "Message Box Images/Img_Popup_Icon_MessageBox_Warning_";

std::string AppTitle() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    return game ? game->GetAppTitle() : std::string();
}

// True only when the whole text is one number that fits: "12" passes, while "", "12a" and an
// overflowing number fail. On "12a" the value has already become 12 when false is returned, so
// callers must not use it after a failure.
bool ParseInt(const std::string& text, int32_t& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}
}  // namespace

// Matched by index with NOTIFICATION_DAYS (1, 2, 3, 7, 30), so both lists must keep the same order
// and length.
const std::array<LocKey::Kivo, 5> KivoPuzzleManager::NOTIFICATION_DAY_BODY_KEYS{
    texts::REMINDER_BODY_1, texts::REMINDER_BODY_2, texts::REMINDER_BODY_3, texts::REMINDER_BODY_7,
    texts::REMINDER_BODY_30};

KivoPuzzleManager::KivoPuzzleManager() = default;

KivoPuzzleManager::~KivoPuzzleManager() {
    if (!registeredForNotifications_) return;
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
        notifications->UnRegisterNotificationProvider(this);
}

// ---- start-up and the saved record

void KivoPuzzleManager::DoFirstUpdate() {
    // A record saved against a larger grid can already hold every piece: no piece is left to
    // choose, so it counts as done rather than waiting for a piece that cannot come.
    if (currPuzzleProgress && currPuzzleProgress->IsCompleted()) FinishPuzzleInProgress();
    // Reached without a puzzle on a new record, or when the collection has grown since the last
    // one was finished: with 5 completed and 7 descriptors now, the puzzle at index 5 starts.
    if (!currPuzzleProgress) {
        if (numPuzzlesCompleted == 0)
            SetupFirstPuzzleInProgress();
        else if (HasIncompletePuzzles())
            SetupNextPuzzleInProgress();
    }
    // Backgrounds of puzzles still to come stay locked, whatever an older save or the options say.
    for (int32_t i = std::max(numPuzzlesCompleted, 0); i < GetNumPuzzles(); ++i) {
        // The loop starts at the puzzle in progress, so its background is locked too until
        // FinishPuzzleInProgress activates it.
        const Shared<KivoPuzzleDescriptor>& descriptor = puzzleDescriptors[size_t(i)];
        Shared<KivoBackgroundDefinition> background = descriptor ? GetBackgroundForDescriptor(*descriptor) : nullptr;
        if (!background) {
            KivoLogger::LogErrorFormat("Could not find background for puzzleDescriptors[{0}]'s customization id: {1}",
                                       i, descriptor ? descriptor->imageCustomizationId : 0);
            continue;
        }
        background->setIsActive(false);
    }
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance()) {
        notifications->RegisterNotificationProvider(this);
        // Remembered so that the destructor unregisters only a provider that was registered;
        // otherwise the notification manager could keep a pointer to a destroyed object.
        registeredForNotifications_ = true;
    }
    VerifyNotificationsEligibility();
}

void KivoPuzzleManager::OnAppResume() { VerifyNotificationsEligibility(); }

void KivoPuzzleManager::LoadMyData(KivoIStorageReader& reader) {
    // The two counters keep their current values when the record lacks them; the switches below
    // take fixed defaults. Visuals default to on here although the member starts as false, so they
    // are off until a load has run.
    numPiecesEarned = reader.GetInt(NUM_PIECES_EARNED_KEY, numPiecesEarned);
    numPuzzlesCompleted = reader.GetInt(NUM_PUZZLES_COMPLETED, numPuzzlesCompleted);
    puzzlePieceNotificationsEnabled = reader.GetBool(PUZZLE_PIECE_NOTIFICATIONS_ENABLED, false);
    puzzlePieceVisualsEnabled = reader.GetBool(PUZZLE_PIECE_VISUALS_ENABLED, true);
    hasSeenFirstPieceEarnedExplanation = reader.GetBool(HAS_SEEN_FIRST_PIECE_EARNED_EXPLANATION, false);
    hasSeenEndOfContentPopup = reader.GetBool(HAS_SEEN_END_OF_CONTENT_POPUP_KEY, false);
    currPuzzleProgress.reset();
    if (reader.GetBool(HAS_PUZZLE_IN_PROGRESS_KEY, false)) {
        // Built through the virtual factory, so a subclass gets its own progress type, and before
        // the prefixed load, which fills an existing object.
        currPuzzleProgress = CreatePuzzleProgress();
        reader.LoadMyDataWithPrefix(*currPuzzleProgress, CURR_PUZZLE_PROGRESS_KEY_PREFIX);
    }
    if (reader.HasKey(LAST_PIECE_AWARDED_DATETIME_KEY))
        lastPieceAwardedDateTime = reader.GetDateTime(LAST_PIECE_AWARDED_DATETIME_KEY, DateTime::MinValue);
    // Content added since the end was reached earns its prompt again.
    if (hasSeenEndOfContentPopup && HasIncompletePuzzles()) hasSeenEndOfContentPopup = false;
}

void KivoPuzzleManager::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(NUM_PIECES_EARNED_KEY, numPiecesEarned);
    writer.SetInt(NUM_PUZZLES_COMPLETED, numPuzzlesCompleted);
    writer.SetBool(PUZZLE_PIECE_NOTIFICATIONS_ENABLED, puzzlePieceNotificationsEnabled);
    writer.SetBool(PUZZLE_PIECE_VISUALS_ENABLED, puzzlePieceVisualsEnabled);
    writer.SetBool(HAS_SEEN_FIRST_PIECE_EARNED_EXPLANATION, hasSeenFirstPieceEarnedExplanation);
    writer.SetBool(HAS_SEEN_END_OF_CONTENT_POPUP_KEY, hasSeenEndOfContentPopup);
    if (currPuzzleProgress) {
        writer.SetBool(HAS_PUZZLE_IN_PROGRESS_KEY, true);
        writer.SaveMyDataWithPrefix(*currPuzzleProgress, CURR_PUZZLE_PROGRESS_KEY_PREFIX);
    }
    // Left out until a piece has been awarded. With the key absent, a new manager loads no time,
    // and CanAwardNewPieceNow then treats the record as having no earlier award.
    if (lastPieceAwardedDateTime) writer.SetDateTime(LAST_PIECE_AWARDED_DATETIME_KEY, *lastPieceAwardedDateTime);
}

// ---- pieces

bool KivoPuzzleManager::CanAwardNewPieceNow() {
    // Once the last puzzle is done there is nothing to place a piece in, whatever the day.
    if (numPuzzlesCompleted >= GetNumPuzzles()) return false;
    const DateTime today = KivoDateTime::Now().date();
    // When day-one awards are off, the calendar day of the installation gives no piece; the first
    // can come after the next midnight.
    if (!ShouldAwardPuzzleDayOne()) {
        Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
        if (game && game->freshInstallDateTime.date() == today) return false;
    }
    if (!lastPieceAwardedDateTime) return true;
    // Compares calendar days, not elapsed hours: after an award at 23:50, another is possible at
    // 00:10, while one at 00:10 blocks the rest of that day.
    return lastPieceAwardedDateTime->date() != today;
}

Shared<KivoPuzzleUpdateResult> KivoPuzzleManager::AwardNewPieceIfPossible() {
    auto result = MakeShared<KivoPuzzleUpdateResult>();
    if (!CanAwardNewPieceNow()) return result;
    // Taken before the award, because a completing piece makes AwardNewPiece replace or clear
    // currPuzzleProgress. The result must keep the puzzle that received the piece, not the one
    // after it.
    result->puzzleProgress = currPuzzleProgress;
    result->pieceAddedIndex = AwardNewPiece();
    result->pieceAdded = true;
    // The device keeps the reminders of the last refresh: made on an earlier day (the game left
    // running overnight), they would still say tonight that the next piece is ready, though today's
    // is already earned. The last puzzle's end refreshes on its own.
    if (registeredForNotifications_ && puzzlePieceNotificationsEnabled && HasIncompletePuzzles())
        RefreshNotifications();
    return result;
}

// Does the bookkeeping for a single piece without looking at the day. Callers that place pieces
// outside the daily award have to correct lastPieceAwardedDateTime themselves, as
// SetupFirstPuzzleInProgress and AttemptPuzzleRestoreFromUrl do.
int32_t KivoPuzzleManager::AwardNewPiece() {
    if (!currPuzzleProgress) return 0;
    const int32_t piece = currPuzzleProgress->AwardNewPiece();
    lastPieceAwardedDateTime = KivoDateTime::Now();
    ++numPiecesEarned;
    // Comes last, since finishing may swap in the next puzzle; the returned piece still belongs to
    // the one just finished.
    if (currPuzzleProgress->IsCompleted()) FinishPuzzleInProgress();
    return piece;
}

// Needs a puzzle in progress. A missing descriptor or background only skips the unlocking; the
// puzzle still counts as completed.
void KivoPuzzleManager::FinishPuzzleInProgress() {
    if (currPuzzleProgress->puzzleDescriptor)
        if (Shared<KivoBackgroundDefinition> background =
                GetBackgroundForDescriptor(*currPuzzleProgress->puzzleDescriptor))
            background->setIsActive(true);
    // Raised after the old descriptor was used and before the next setup, which reads the count as
    // its index. Finishing the third of five puzzles takes it from 2 to 3, and the descriptor at
    // index 3 starts.
    ++numPuzzlesCompleted;
    if (!HasIncompletePuzzles()) {
        currPuzzleProgress.reset();
        // With no puzzle left, GetLocalNotificationsToSchedule returns an empty list, so this
        // refresh is what lets reminders of a further piece lapse.
        if (puzzlePieceNotificationsEnabled) RefreshNotifications();
    } else {
        SetupNextPuzzleInProgress();
    }
}

void KivoPuzzleManager::SetupFirstPuzzleInProgress() {
    if (puzzleDescriptors.empty()) return;
    currPuzzleProgress = CreatePuzzleProgress();
    currPuzzleProgress->InitWithPuzzleDescriptor(puzzleDescriptors.front(), false);
    // Places its pieces through AwardNewPiece, which stamps the time and counts each one, so the
    // two resets below must come after it.
    AwardInitialPuzzlePieces();
    // The pieces a first puzzle starts with neither count nor use up the first day's award.
    lastPieceAwardedDateTime.reset();
    numPiecesEarned = 0;
}

void KivoPuzzleManager::SetupNextPuzzleInProgress() {
    if (numPuzzlesCompleted < 0 || numPuzzlesCompleted >= GetNumPuzzles()) return;
    currPuzzleProgress = CreatePuzzleProgress();
    currPuzzleProgress->InitWithPuzzleDescriptor(puzzleDescriptors[size_t(numPuzzlesCompleted)], false);
    AwardInitialPuzzlePieces();
}

// Applies to the first puzzle alone; later ones start empty, because the count is no longer 0 when
// SetupNextPuzzleInProgress calls this.
void KivoPuzzleManager::AwardInitialPuzzlePieces() {
    if (numPuzzlesCompleted != 0 || !currPuzzleProgress) return;
    Shared<KivoPuzzleShape> shape = currPuzzleProgress->puzzleShape();
    // A 16-piece shape with 4 left to earn gets 12 pieces at once. A shape with 4 pieces or fewer
    // gives zero or less, and the loop places none.
    const int32_t toPlace = (shape ? shape->numPieces() : 0) - firstPuzzleStartNumPiecesLeft;
    for (int32_t i = 0; i < toPlace; ++i) AwardNewPiece();
}

// Null entries are skipped. As the first descriptor stands in for a missing id, a caller that must
// know whether the id exists has to compare uniqueId itself.
Shared<KivoPuzzleDescriptor> KivoPuzzleManager::GetPuzzleDescriptorFromPuzzleId(int32_t id) const {
    for (const Shared<KivoPuzzleDescriptor>& d : puzzleDescriptors)
        if (d && d->uniqueId == id) return d;
    return puzzleDescriptors.empty() ? nullptr : puzzleDescriptors.front();
}

Shared<KivoPuzzleDescriptor> KivoPuzzleManager::GetPuzzleDescriptorFromResourceId(int32_t customizationId) const {
    for (const Shared<KivoPuzzleDescriptor>& d : puzzleDescriptors)
        if (d && d->imageCustomizationId == customizationId) return d;
    return puzzleDescriptors.empty() ? nullptr : puzzleDescriptors.front();
}

int32_t KivoPuzzleManager::GetCustomizationIDForInProgressPuzzle() const {
    if (!currPuzzleProgress || !currPuzzleProgress->puzzleDescriptor) return -1;
    return currPuzzleProgress->puzzleDescriptor->imageCustomizationId;
}

int32_t KivoPuzzleManager::GetCustomizationIDForNextPuzzle() const {
    // The puzzle in progress sits at numPuzzlesCompleted, so the one after it is one further. With
    // 2 of 5 completed this is index 3; with 4 completed it is 5, past the end, and the answer is
    // −1.
    const int32_t next = numPuzzlesCompleted + 1;
    if (next < 0 || next >= GetNumPuzzles() || !puzzleDescriptors[size_t(next)]) return -1;
    return puzzleDescriptors[size_t(next)]->imageCustomizationId;
}

float KivoPuzzleManager::GetCropSizeForInProgressPuzzle() const {
    return currPuzzleProgress->puzzleDescriptor->cropSize;
}

Vector2 KivoPuzzleManager::GetCropCenterPositionForInProgressPuzzle() const {
    return currPuzzleProgress->puzzleDescriptor->cropCenterPosition();
}

// Also null when the game manager, its logic or the customization options do not exist yet, so
// callers have to check the result.
Shared<KivoBackgroundDefinition> KivoPuzzleManager::GetBackgroundForDescriptor(const KivoPuzzleDescriptor& descriptor) {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    KivoGameLogic* logic = game ? game->gameLogicBase() : nullptr;
    if (!logic || !logic->playCustomizationOptions) return nullptr;
    return logic->playCustomizationOptions->GetBackgroundForId(descriptor.imageCustomizationId);
}

// ---- reminders

std::vector<KivoNotification> KivoPuzzleManager::GetLocalNotificationsToSchedule() {
    if (!puzzlePieceNotificationsEnabled || !HasIncompletePuzzles()) return {};
    Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance();
    const std::string smallIcon = notifications ? notifications->GetDefaultSmallNotificationIconName() : std::string();
    const std::string largeIcon = notifications ? notifications->DefaultIconName() : std::string();
    // Counts from today's midnight, not from now. With hour 20, a refresh at 15:00 on the 3rd sets
    // the one-day reminder for 20:00 on the 4th and the seven-day one for 20:00 on the 10th.
    const DateTime firstFire = KivoDateTime::Now().date().AddHours(notificationHour);
    const std::string appTitle = AppTitle();
    std::vector<KivoNotification> out;
    for (size_t i = 0; i < NOTIFICATION_DAYS.size(); ++i) {
        // The same index picks the request code, the day offset and the body text, so a new
        // reminder day needs an entry in all three lists.
        const int32_t code = KivoNotificationManager::newPuzzlePieceRequestCodes[i];
        KivoNotificationUserInfo info;
        info[NOTIFICATION_FLAG] = true;
        info["parameter_notification_id"] = code;
        info["parameter_notification_time_interval"] = NOTIFICATION_DAYS[i];
        out.emplace_back(code, -1, NOTIFICATION_CHANNEL, KivoLocalization::Get(texts::REMINDER_TITLE),
                         KivoLocalization::Get(NOTIFICATION_DAY_BODY_KEYS[i], appTitle),
                         firstFire.AddDays(NOTIFICATION_DAYS[i]), smallIcon, largeIcon,
                         KivoLocalization::Get(texts::REMINDER_ACTION), 1, KivoNotification::RepeatInterval::NoRepeat,
                         info);
    }
    return out;
}

// Turning reminders on while the visuals are off turns them off instead, since they depend on the
// visuals switch.
void KivoPuzzleManager::SetPuzzlePieceNotificationsEnabled(bool on) {
    if (on && puzzlePieceVisualsEnabled)
        EnablePuzzlePieceNotifications(nullptr, true);
    else
        DoSetPuzzlePieceNotificationsEnabled(false);
}

void KivoPuzzleManager::EnablePuzzlePieceNotifications(NotificationsCallback callback, bool onlyIfGranted) {
    // The answer may arrive after this manager is gone, so the life token is tested before a
    // member is touched. If reminders are already on, only the callback runs.
    auto handler = [this, life = lifeToken(), callback](bool granted) {
        if (life && !life->alive) return;
        if (!puzzlePieceNotificationsEnabled) {
            if (granted)
                DoSetPuzzlePieceNotificationsEnabled(true);
            else
                ShowOpenOSNotificationPagePrompt();
        }
        if (callback) callback(granted);
    };
    Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance();
    // With onlyIfGranted the system's answer decides. Without it the handler runs at once as
    // granted; if it is asked for but no notification manager exists, it runs as refused and shows
    // the settings prompt.
    if (onlyIfGranted && notifications)
        notifications->RegisterForLocalNotifications(handler);
    else
        handler(!onlyIfGranted);
}

void KivoPuzzleManager::DoSetPuzzlePieceNotificationsEnabled(bool value) {
    // Set before the refresh, because GetLocalNotificationsToSchedule reads this flag and returns
    // nothing while it is false.
    puzzlePieceNotificationsEnabled = value;
    RefreshNotifications();
    if (value) KivoAnalyticsManager::LogEvent(AnalyticsServices::TreasureData, "TurnedOnPuzzleNotifications");
}

void KivoPuzzleManager::SetPuzzlePieceVisualsEnabled(bool value) {
    puzzlePieceVisualsEnabled = value;
    // Hiding the visuals takes the reminders with it; showing them again does not bring the
    // reminders back.
    if (!value) DoSetPuzzlePieceNotificationsEnabled(false);
}

void KivoPuzzleManager::RefreshNotifications() {
    if (Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance())
        notifications->RefreshLocalNotifications();
}

// Brings the switch in line with the system permission, which the player can withdraw while the
// app is in the background. It only ever clears the flag.
void KivoPuzzleManager::VerifyNotificationsEligibility() {
    Ref<KivoNotificationManager> notifications = KivoNotificationManager::instance();
    if (!notifications || notifications->localNotificationsEnabled() || !puzzlePieceNotificationsEnabled) return;
    puzzlePieceNotificationsEnabled = false;
    if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance()) game->UpdateSettingsMenu();
}

void KivoPuzzleManager::ShowOpenOSNotificationPagePrompt() {
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return;
    box->SetTitle(KivoLocalization::Get(texts::OS_PROMPT_TITLE))
        .SetMainText(KivoLocalization::Get(texts::OS_PROMPT_BODY))
        .SetImage(WARNING_IMAGE)
        .SetButton1(
            KivoLocalization::Get(texts::OS_PROMPT_NOT_NOW),
            [] {
                // Declining leaves the flag off, so the settings menu and an open detail view are
                // redrawn to show their toggles as off again.
                if (Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance()) game->UpdateSettingsMenu();
                if (Ref<KivoUIManager> ui = KivoUIManager::instance())
                    if (auto* detail = ui->GetShowingUI<KivoPuzzleDetailController>())
                        detail->RefreshNotificationToggle();
            },
            KivoMessageBoxController::ButtonColor::Red)
        .SetButton2(
            KivoLocalization::Get(texts::OS_PROMPT_SETTINGS),
            [this, life = lifeToken()] {
                if (life && !life->alive) return;
                // Turned on before the system page opens, in expectation of the permission. If
                // notifications are still disabled on return, OnAppResume clears the flag through
                // VerifyNotificationsEligibility.
                DoSetPuzzlePieceNotificationsEnabled(true);
                KivoUtil::OpenAppNotificationsPage();
            },
            KivoMessageBoxController::ButtonColor::Green);
    ui->ShowMessageBox(box);
}

// ---- prompts

bool KivoPuzzleManager::AttemptToShowFirstPieceEarnedExplanationPopup() {
    if (hasSeenFirstPieceEarnedExplanation) return false;
    // Marked as seen before the box is made, so the explanation counts as shown, and true is
    // returned, even when there is no UI to show it.
    hasSeenFirstPieceEarnedExplanation = true;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (!box) return true;
    box->SetTitle(KivoLocalization::Get(texts::FIRST_PIECE_TITLE))
        .SetMainText(KivoLocalization::Get(texts::FIRST_PIECE_BODY))
        .SetImage(PIECE_IMAGE)
        .SetButton1(
            KivoLocalization::Get(texts::FIRST_PIECE_OK), [] {}, KivoMessageBoxController::ButtonColor::Blue);
    box->SetButton2Active(false);
    ui->ShowMessageBox(box);
    return true;
}

bool KivoPuzzleManager::AttemptToShowEndOfContentPrompt() {
    // Waits for the last puzzle to be done and shows once; LoadMyData clears the seen flag when
    // new puzzles have been added.
    if (HasIncompletePuzzles() || hasSeenEndOfContentPopup) return false;
    Ref<KivoUIManager> ui = KivoUIManager::instance();
    KivoMessageBoxController* box = ui ? ui->CreateMessageBox() : nullptr;
    if (box) {
        box->SetTitle(KivoLocalization::Get(texts::END_OF_CONTENT_TITLE))
            .SetMainText(KivoLocalization::Get(texts::END_OF_CONTENT_BODY, AppTitle()))
            .SetImage(PIECE_IMAGE)
            .SetButton1(
                KivoLocalization::Get(texts::END_OF_CONTENT_OK), [] {}, KivoMessageBoxController::ButtonColor::Grey);
        box->SetButton2Active(false);
        ui->ShowMessageBox(box);
    }
    hasSeenEndOfContentPopup = true;
    return true;
}

// ---- the restore link

std::string KivoPuzzleManager::PUZZLE_RESTORE_MD5_SALT() { return PlatformSettings::current().salt("puzzleRestore"); }

void KivoPuzzleManager::AttemptPuzzleRestoreFromUrl(const std::string& countText, const std::string& hashText) {
    const std::string salt = PUZZLE_RESTORE_MD5_SALT();
    // Without a salt any link could be forged, so none is taken.
    if (salt.empty()) {
        KivoLogger::LogError("Puzzle restore refused: no puzzle restore salt is set");
        return;
    }
    // The hash covers the count exactly as written, followed by the salt, so "3" and "03" need
    // different hashes although both parse to 3.
    if (KivoUtil::CalcMD5(countText + salt) != hashText) {
        KivoLogger::LogErrorFormat(
            "Puzzle restore hash code does not match. Puzzle restore puzzles = {0}, restore hash = {1}.", countText,
            hashText);
        return;
    }
    int32_t count = -1;
    // ParseInt can leave a partial number behind when it fails; −1 makes the range check below
    // refuse it.
    if (!ParseInt(countText, count)) count = -1;
    if (count < 1 || count > GetNumPuzzles()) {
        KivoLogger::LogErrorFormat(
            "Skipping Puzzle Restore: Number of puzzles to restore is out of range. Restore puzzles = {0}.", countText);
        return;
    }
    // The count is a total, not an amount to add, so opening the same link twice changes nothing
    // the second time.
    if (numPuzzlesCompleted >= count) return;
    if (!currPuzzleProgress) {
        KivoLogger::LogError("Skipping Puzzle Restore: There is no puzzles in progress.");
        return;
    }
    // Kept because each AwardNewPiece below stamps the current time, which would use up today's
    // regular award.
    const std::optional<DateTime> lastAward = lastPieceAwardedDateTime;
    // Each round fills one puzzle, and its last piece raises numPuzzlesCompleted and swaps in the
    // next. With 1 completed, a count of 3 and 5 of 16 pieces placed, the rounds place 11 and then
    // 16 pieces, and the puzzle at index 3 is left in progress if there is one.
    while (numPuzzlesCompleted < count && currPuzzleProgress) {
        Shared<KivoPuzzleShape> shape = currPuzzleProgress->puzzleShape();
        const int32_t missing = (shape ? shape->numPieces() : 0) - currPuzzleProgress->GetNumPiecesCompleted();
        // A puzzle without pieces cannot be completed by placing them.
        if (missing <= 0) break;
        for (int32_t i = 0; i < missing; ++i) AwardNewPiece();
    }
    lastPieceAwardedDateTime = lastAward;
}

// ---- analytics

void KivoPuzzleManager::AddPuzzleDealParameters(std::map<std::string, std::string>& parameters,
                                                const KivoGameWonResult* result) {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    if (!game || !game->PuzzleFeaturesEnabled()) return;
    // After a win the result must be asked, since the award has already stamped today and
    // CanAwardNewPieceNow would answer false. Without a result, the check tells whether a win now
    // could earn a piece.
    const bool puzzleDeal = result ? (result->puzzleResult && result->puzzleResult->pieceAdded) : CanAwardNewPieceNow();
    if (puzzleDeal) parameters["parameter_puzzledeal"] = "Yes";
}

// Lists values configured on the component; the player's progress goes through LoadMyData and
// SaveMyData instead.
REFLECT(KivoPuzzleManager) {
    using T = KivoPuzzleManager;
    r.Field("puzzleDescriptors", &T::puzzleDescriptors);
    r.Field("canObtainPuzzleDayOne", &T::canObtainPuzzleDayOne);
    r.Field("firstPuzzleStartNumPiecesLeft", &T::firstPuzzleStartNumPiecesLeft);
    r.Field("notificationHour", &T::notificationHour);
    r.Field("puzzleProgressView", &T::puzzleProgressView);
}
