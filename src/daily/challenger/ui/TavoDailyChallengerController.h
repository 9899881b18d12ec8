#pragma once
#include "daily/challenges/ui/screen/KivoDailyChallengesController.h"

class Image;
class Button;

/// The calendar layout of the daily challenger: the selected day's opponent in place of the plain
/// play options, dark until the day's challenge has been seen, named once revealed, stunned once
/// beaten; a tag on a hard day.
class TavoDailyChallengerElements : public KivoDailyChallengesElements {
    CORVANE_OBJECT(TavoDailyChallengerElements, KivoDailyChallengesElements)
  public:
    enum class OpponentChallengerState : int { Invalid = -1, NotRevealed = 0, Revealed = 1, Defeated = 2 };
    static constexpr const char* CHALLENGER_SHADER_BRIGHTNESS_NAME = "_HsvBright";

    Ref<Label> calendarDateCompletionStateText;
    Ref<Node> dailyOpponentContainer;
    Ref<Node> dailyOpponentDiffiultyTagContainer;
    Ref<Image> dailyOpponentDiffiultyTagImage;
    Ref<Label> dailyOpponentDiffiultyTagText;
    Ref<Button> closeButton;
    Ref<Node> challengerConcussionStarContainer;
    Ref<Image> challengerAvatarImage;
    Ref<Label> challengerAvatarStateText;
    /// Over the portrait while the day's opponent is unknown: a darkened round picture alone reads as a blank.
    Ref<Node> challengerMysteryMark;

    void UpdateChallengeDetails(const DateTime& date) override;
    void SetDifficultyTagVisibility(bool visible);
    void SetCloseButtonCallback(Action callback);
    /// Clamped to 0-1; on the avatar's own material, so that other pictures keep theirs.
    void SetAvatarBrightness(float value);
    /// Sets the picture's brightness, clamped to 0-1, on a copy of its material made once.
    static void SetImageBrightness(Image* image, float value);

  private:
    void ApplyState(OpponentChallengerState state, const std::string& name);
    void ShowOpponent(bool hasChallenger);
};
ENUM_NAMES(TavoDailyChallengerElements::OpponentChallengerState, Invalid, NotRevealed, Revealed, Defeated)

/// The month calendar of the daily challenger, with a close button of its own.
class TavoDailyChallengerController : public KivoDailyChallengesController {
    CORVANE_OBJECT(TavoDailyChallengerController, KivoDailyChallengesController)
  public:
    Action delOnCloseButtonPressed;

    void SetOnCloseButtonCallback(Action callback);
    void OnCloseButtonPressed();
    void SetDifficultyTagVisibility(bool visible);
};
