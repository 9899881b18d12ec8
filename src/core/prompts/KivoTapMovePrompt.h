#pragma once
#include <cstdint>

#include "core/app/KivoISaveable.h"
#include "engine/base/EnumNames.h"

/// A one-time tip that cards move by tapping: after more than three dealt games with fewer than ten
/// taps on draggable cards, shown once when the game offers prompts for a new deal.
class KivoTapMovePrompt : public KivoISaveable {
  public:
    enum class PromptState : int32_t { Start = 0, Tracking = 1, Done = 2 };

    static constexpr int DEFAULT_MINIMUM_GAMES_DEALT = 3;
    static constexpr int DEFAULT_MAXIMUM_TAP_MOVES = 10;
    static constexpr const char* STATE_KEY = "TapMovePrompt_State";
    static constexpr const char* GAMES_DEALT_KEY = "TapMovePrompt_GamesDealt";
    static constexpr const char* TAPS_KEY = "TapMovePrompt_DraggableCardsTapped";
    static constexpr const char* IMAGE = "Message Box Images/Img_Popup_Icon_MessageBox_Weird_Jack_";

    PromptState promptStatus = PromptState::Start;
    int gamesDealt = 0;
    int draggableCardsTapped = 0;

    bool isTrackingStats() const { return promptStatus == PromptState::Tracking; }
    void StartTrackingIfNeeded();
    void TrackGameDealt();
    void TrackTapMove();
    bool AreStatsPastThresholds() const { return draggableCardsTapped >= DEFAULT_MAXIMUM_TAP_MOVES; }
    bool ShouldShowPrompt() const;
    bool AttemptToShow();
    void Complete() { promptStatus = PromptState::Done; }
    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
};
ENUM_NAMES(KivoTapMovePrompt::PromptState, Start, Tracking, Done)
