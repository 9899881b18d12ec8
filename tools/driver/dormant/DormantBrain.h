#pragma once
#include "events/braintraining/KivoBrainTrainingEventsManager.h"
#include "events/braintraining/memory/KivoMiniGameMemory.h"

/// The memory game as the event plays it: the event's memory point picture, and the grid on most of
/// the safe area, clear of the top bar and the toolbar.
class DriveMiniGameMemory : public KivoMiniGameMemory {
  public:
    /// Of the width held upright, of the height held sideways.
    static constexpr float PORTRAIT_SHARE = 0.7f;
    static constexpr float LANDSCAPE_SHARE = 0.6f;
    using KivoMiniGameMemory::KivoMiniGameMemory;
    Shared<Sprite> GetMemoryPointBrainImageSprite() override;
    float GetMaxGameRectSizeRatio() override;
};

/// The brain-training event as a game would make it concrete: a won deal earns one card point and
/// each pair found in the memory game one memory point.
class DriveBrainTrainingEventsManager : public KivoBrainTrainingEventsManager {
    CORVANE_OBJECT(DriveBrainTrainingEventsManager, KivoBrainTrainingEventsManager)
  public:
    static constexpr const char* MEMORY_GAME_DATA = "dormant/brain/MemoryGame";
    static constexpr const char* MEMORY_GAME_KEY_PREFIX = "MemoryGame";

    KivoMiniGameBase* GetMiniGame() override;
    /// One card point for a deal the user's side won; false when it did not count.
    bool AwardWonDeal();
    /// The flights' layer over the whole UI, made once the UI exists.
    void EnsurePointsController();
    /// The memory game, made from its data on first use.
    DriveMiniGameMemory* memoryGame();
    /// Closes the page and shows the memory game over the table; false without a mini-game manager.
    bool PlayMemoryGame();
    /// Slides the memory game away and leaves the table; `showPage` opens the event's page after.
    void CloseMemoryGame(bool showPage);

    void OnPlayMiniGameButtonPressed() override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    void DoFirstUpdate() override;
    /// The memory game is laid out again for the new screen, beside the page and the flights.
    void HandleScreenSizeChanged() override;

  private:
    /// The table's own markers (seats, scores, hints) stand aside while the game shows.
    void SetTableMarkersShown(bool shown);
    void OnMemoryMatch(KivoCard& card1, KivoCard& card2);
    void OnMemoryGameComplete();
    /// Saves the game at once, past the game manager's wait between saves.
    static void SaveNow();

    Shared<DriveMiniGameMemory> memoryGame_;
};
