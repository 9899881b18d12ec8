#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/DateTime.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "services/notifications/KivoINotificationProvider.h"
#include "util/localization/LocKey.h"
#include "weekly/puzzles/KivoPuzzleDescriptor.h"
#include "weekly/puzzles/KivoPuzzleProgress.h"
#include "weekly/puzzles/KivoPuzzleUpdateResult.h"

class KivoBackgroundDefinition;
class KivoGameWonResult;
class KivoInternalBannerAdDefinition;
class KivoPuzzleProgressView;

/// A fixed series of picture puzzles: the first won game of each calendar day places one piece of
/// the puzzle in progress, and a finished puzzle unlocks its picture as a table background.
///
/// Off in this game (the game manager's `PuzzleFeaturesEnabled`), and no chain starts, loads or
/// saves it: a game that runs it drives those hooks itself.
class KivoPuzzleManager : public KivoSingletonManagerBehaviour<KivoPuzzleManager>, public KivoINotificationProvider {
    CORVANE_OBJECT(KivoPuzzleManager, KivoSingletonManagerBehaviour<KivoPuzzleManager>)
  public:
    using NotificationsCallback = std::function<void(bool)>;

    static constexpr const char* NUM_PIECES_EARNED_KEY = "numPiecesEarned";
    static constexpr const char* NUM_PUZZLES_COMPLETED = "numPuzzlesCompleted";
    static constexpr const char* PUZZLE_PIECE_NOTIFICATIONS_ENABLED = "puzzlePieceNotificationsEnabled";
    static constexpr const char* PUZZLE_PIECE_VISUALS_ENABLED = "puzzlePieceVisualsEnabled";
    static constexpr const char* HAS_PUZZLE_IN_PROGRESS_KEY = "hasPuzzleInProgress";
    static constexpr const char* CURR_PUZZLE_PROGRESS_KEY_PREFIX = "currPuzzleProgress";
    static constexpr const char* LAST_PIECE_AWARDED_DATETIME_KEY = "lastPieceAwardedDateTime";
    static constexpr const char* HAS_SEEN_FIRST_PIECE_EARNED_EXPLANATION = "hasSeenFirstPieceEarnedExplanation";
    static constexpr const char* HAS_SEEN_END_OF_CONTENT_POPUP_KEY = "hasSeenEndOfPuzzleContentPopup";
    static constexpr const char* NOTIFICATION_FLAG = "isPuzzlePieceReminder";
    static constexpr const char* NOTIFICATION_CHANNEL = "PuzzlePieceNotificationChannelID";
    static constexpr std::array<int32_t, 5> NOTIFICATION_DAYS{1, 2, 3, 7, 30};
    static const std::array<LocKey::Kivo, 5> NOTIFICATION_DAY_BODY_KEYS;
    /// The restore link's salt, the setting `salts.puzzleRestore`; links are issued with the same value.
    static std::string PUZZLE_RESTORE_MD5_SALT();

    // ---- set on the component
    /// The collection in play order; it holds at least one descriptor.
    std::vector<Shared<KivoPuzzleDescriptor>> puzzleDescriptors;
    Ref<KivoPuzzleProgressView> puzzleProgressView;
    bool canObtainPuzzleDayOne = true;
    /// Pieces of the first puzzle left to earn when it starts; the others are placed at once.
    int32_t firstPuzzleStartNumPiecesLeft = 4;
    int32_t notificationHour = 20;
    Shared<KivoInternalBannerAdDefinition> puzzleGalleryBannerAdDefinition;

    // ---- saved
    /// Over all puzzles, without the pieces the first puzzle starts with.
    int32_t numPiecesEarned = 0;
    /// Also the index of the puzzle in progress.
    int32_t numPuzzlesCompleted = 0;
    /// Local device time.
    std::optional<DateTime> lastPieceAwardedDateTime;
    /// None before the first puzzle starts and after the last is done.
    Shared<KivoPuzzleProgress> currPuzzleProgress;
    bool puzzlePieceNotificationsEnabled = false;
    bool puzzlePieceVisualsEnabled = false;
    bool hasSeenFirstPieceEarnedExplanation = false;
    bool hasSeenEndOfContentPopup = false;

    KivoPuzzleManager();
    ~KivoPuzzleManager() override;

    // ---- the framework's hooks
    void DoFirstUpdate() override;
    void DoUpdate(KivoTimeVals) override {}
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void OnAppResume();

    // ---- pieces
    bool CanAwardNewPieceNow();
    /// Always a new result; `pieceAdded` false when nothing was placed.
    Shared<KivoPuzzleUpdateResult> AwardNewPieceIfPossible();
    /// Places one piece whatever the day and answers it; 0 with no puzzle in progress.
    int32_t AwardNewPiece();
    bool HasIncompletePuzzles() const { return numPuzzlesCompleted < GetNumPuzzles(); }
    int32_t GetNumPuzzles() const { return int32_t(puzzleDescriptors.size()); }
    int32_t GetNumPiecesEarned() const { return numPiecesEarned; }
    int32_t GetNumPuzzlesCompleted() const { return numPuzzlesCompleted; }
    /// The first descriptor when none matches.
    Shared<KivoPuzzleDescriptor> GetPuzzleDescriptorFromPuzzleId(int32_t id) const;
    Shared<KivoPuzzleDescriptor> GetPuzzleDescriptorFromResourceId(int32_t customizationId) const;
    /// −1 with no puzzle in progress.
    int32_t GetCustomizationIDForInProgressPuzzle() const;
    /// −1 past the end of the collection.
    int32_t GetCustomizationIDForNextPuzzle() const;
    // A puzzle must be in progress.
    float GetCropSizeForInProgressPuzzle() const;
    Vector2 GetCropCenterPositionForInProgressPuzzle() const;
    /// The table background a descriptor shows; none when the options lack it.
    static Shared<KivoBackgroundDefinition> GetBackgroundForDescriptor(const KivoPuzzleDescriptor& descriptor);

    // ---- reminders
    void SetPuzzlePieceNotificationsEnabled(bool on);
    void EnablePuzzlePieceNotifications(NotificationsCallback callback, bool onlyIfGranted);
    void DoSetPuzzlePieceNotificationsEnabled(bool value);
    void SetPuzzlePieceVisualsEnabled(bool value);
    void RefreshNotifications();
    void VerifyNotificationsEligibility();
    void ShowOpenOSNotificationPagePrompt();
    std::vector<KivoNotification> GetLocalNotificationsToSchedule() override;

    // ---- prompts, links, analytics
    bool AttemptToShowFirstPieceEarnedExplanationPopup();
    bool AttemptToShowEndOfContentPrompt();
    /// Completes puzzles up to the link's count; a link whose hash does not match changes nothing.
    void AttemptPuzzleRestoreFromUrl(const std::string& countText, const std::string& hashText);
    void AddPuzzleDealParameters(std::map<std::string, std::string>& parameters, const KivoGameWonResult* result);

    // ---- virtual operations, in slot order
    virtual Shared<KivoPuzzleProgress> CreatePuzzleProgress() { return MakeShared<KivoPuzzleProgress>(); }
    virtual bool ShouldAwardPuzzleDayOne() { return canObtainPuzzleDayOne; }
    virtual void AwardInitialPuzzlePieces();
    virtual bool ShouldShowPuzzlePieceVisuals() { return puzzlePieceVisualsEnabled; }
    virtual bool ShouldSuppressPuzzlePiecePrompt() { return false; }

  private:
    void SetupFirstPuzzleInProgress();
    void SetupNextPuzzleInProgress();
    /// Unlocks the finished puzzle's background and moves on to the next puzzle, or to none.
    void FinishPuzzleInProgress();
    bool registeredForNotifications_ = false;
};
