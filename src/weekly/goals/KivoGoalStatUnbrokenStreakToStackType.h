#pragma once
#include "cardtable/cards/KivoCard.h"
#include "cardtable/cards/KivoCardStack.h"
#include "goals/model/KivoGoalStatInt.h"

/// A run of consecutive moves each putting a card of one suit onto a stack of one type (three
/// spades in a row to a foundation). An undo, another suit or another destination ends the run; the
/// longest run of the deal is what counts. The suit is drawn when the goal is made.
class KivoGoalStatUnbrokenStreakToStackType : public KivoGoalStatInt {
    CORVANE_OBJECT(KivoGoalStatUnbrokenStreakToStackType, KivoGoalStatInt)
  public:
    static constexpr const char* SUIT_TO_MATCH_KEY = "Suit";
    static constexpr const char* CURRENT_STREAK_KEY = "CurrentStreak";

    KivoCardStack::StackType cardStackType = KivoCardStack::StackType::DEFAULT;
    KivoCard::Suit suitToMatch = KivoCard::Suit::None;
    int currentStreak = 0;

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    // Measured in the evaluations a move triggers: a run has no meaning between moves.
    bool canEvaluateAtAnyPoint() const override { return false; }
    void ResetGoalStatProgress() override;
    /// Runs before the move is performed, so the origin's top card is the card being moved.
    bool Evaluate(KivoGameLogic* gameLogic) override;
    bool EvaluateGameWin(KivoGameLogic*) override { return IsAchieved(); }
    bool EvaluateGameLoss(KivoGameLogic*) override { return IsAchieved(); }
    using KivoGoalStatInt::EvaluateGameLoss;
    std::string GetBackingLogicalOpName() const override { return "Streak Length"; }
    void DetermineDynamicGoalInfo() override;
    void GetStringEditorDisplayParameters(std::vector<std::string>& parameters) override;
    void GetDescriptionFormatParams(std::vector<std::string>& parameters) override;
};
