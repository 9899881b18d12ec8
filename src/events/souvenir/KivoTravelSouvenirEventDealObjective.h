#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/scene/Reflect.h"
#include "events/framework/hub/definitions/KivoDealObjectiveBase.h"
#include "events/framework/model/KivoEventObjectiveScheduledCollection.h"
#include "goals/model/KivoGoalStatBase.h"
#include "goals/objective/KivoObjectiveGoal.h"

class KivoCard;

/// Finding a deal's souvenir tokens: a token is found while its card lies face up. The found set
/// is saved; the cards are looked up again in the dealt deck on first use.
class KivoDealObjectiveStatFindTravelTokens : public KivoGoalStatBase {
    CORVANE_OBJECT(KivoDealObjectiveStatFindTravelTokens, KivoGoalStatBase)
  public:
    /// Card id, tokens found and token cards, counted after the change.
    using OnTokenCardFlipped = Delegate<void(int32_t, int32_t, int32_t)>;

    static constexpr const char* TOKEN_CARDS_KEY = "TokenCards";
    static constexpr const char* TOKEN_CARDS_FOUND_KEY = "TokenCardsFound";
    static constexpr const char* TOKEN_CARD_SEPARATOR = ",";

    std::optional<std::set<int32_t>> tokenCards;
    std::optional<std::set<int32_t>> tokenCardsFound;
    /// Built on first use from the game's deck; never saved.
    std::optional<std::map<int32_t, Ref<KivoCard>>> tokenCardInstances;
    OnTokenCardFlipped onTokenCardRevealed;
    OnTokenCardFlipped onTokenCardHidden;

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    int progressMaxVal() const override;
    /// Coins still flying are not counted yet, so the header rises as each one lands.
    int progressCurVal() const override;
    bool requiresPostMoveEvaluation() const override { return true; }
    bool canEvaluateAtAnyPoint() const override { return false; }
    void ResetGoalStatProgress() override;
    bool Evaluate(KivoGameLogic* gameLogic) override;
    bool EvaluateGameWin(KivoGameLogic* gameLogic) override { return Evaluate(gameLogic); }
    bool EvaluateGameLoss(KivoGameLogic*) override { return false; }
    bool IsAchieved() override;
    bool CanBeAchievedThisDeal(KivoGameLogic*) override { return true; }

    /// Marks the stat as saving and starts an empty found set.
    void SetTokenCards(std::set<int32_t> cards);
    void SetTokenListeners(OnTokenCardFlipped revealed, OnTokenCardFlipped hidden);
    const std::map<int32_t, Ref<KivoCard>>& GetTokenCards();
    std::set<int32_t> GetFoundTokens() const { return tokenCardsFound.value_or(std::set<int32_t>{}); }

    static std::string JoinIds(const std::optional<std::set<int32_t>>& ids);
    /// Parts that are not whole numbers are skipped and logged.
    static std::set<int32_t> ParseIds(std::string_view text);
};

/// The goal template of souvenir objectives; it holds a find-token stat.
class KivoDealObjectiveFindTravelTokenGoal : public KivoObjectiveGoal {
    CORVANE_OBJECT(KivoDealObjectiveFindTravelTokenGoal, KivoObjectiveGoal)
  public:
    /// The first find-token stat of the goal, found once; none without one.
    KivoDealObjectiveStatFindTravelTokens* tokenStat();
    void SetTokenCards(std::set<int32_t> cards);
    void SetTokenListeners(KivoDealObjectiveStatFindTravelTokens::OnTokenCardFlipped revealed,
                           KivoDealObjectiveStatFindTravelTokens::OnTokenCardFlipped hidden);
    std::map<int32_t, Ref<KivoCard>> GetTokenCards();
    std::set<int32_t> GetFoundTokens();

  private:
    KivoDealObjectiveStatFindTravelTokens* _tokenStat = nullptr;
};

/// One souvenir level: the deal to play, the goal and the cards that carry its tokens, as card
/// ids (rank + 13 x (suit - 1)) separated by commas.
class KivoTravelSouvenirEventDealObjective : public KivoDealObjectiveBase {
    CORVANE_STRUCT(KivoTravelSouvenirEventDealObjective)
  public:
    static constexpr const char* TOKEN_CARDS_KEY = "TokenCards";
    static constexpr const char* TOKEN_CARD_SEPARATOR = ",";

    std::string tokenCardsValue;

    KivoTravelSouvenirEventDealObjective() = default;
    /// The goal is not copied.
    KivoTravelSouvenirEventDealObjective(const KivoTravelSouvenirEventDealObjective& other);
    KivoTravelSouvenirEventDealObjective& operator=(const KivoTravelSouvenirEventDealObjective& other);
    KivoTravelSouvenirEventDealObjective(int32_t deal, int32_t goal, std::string tokenCards);
    ~KivoTravelSouvenirEventDealObjective() override;

    /// Same goal and deal; the name and the token cards are not compared.
    bool Equals(const KivoDealObjectiveBase& other) const override;
    std::string ToString() const override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    /// The token cards first, so the goal's stat reads its sets over freshly parsed ones.
    void LoadMyData(KivoIStorageReader& reader) override;
    std::unique_ptr<KivoDealObjectiveBase> Clone() const override;
    /// None, logged, for text that is not the record's JSON form.
    std::unique_ptr<KivoDealObjectiveBase> Parse(std::string_view json) const override;
    /// Makes the goal from the souvenir manager's library, once, while the event is available,
    /// and gives its stat the token cards.
    void RetrieveBackingGoal(bool updateStatValue) override;

    /// None unless the goal is a find-token goal.
    KivoDealObjectiveFindTravelTokenGoal* tokenGoal() const;
    std::set<int32_t> ParseTokenCards() const;
    void SetTokenListeners(KivoDealObjectiveStatFindTravelTokens::OnTokenCardFlipped revealed,
                           KivoDealObjectiveStatFindTravelTokens::OnTokenCardFlipped hidden);
};

/// A week of the schedule. Content lists its objectives by value; loading makes them the shared
/// objectives the schedule hands out.
struct KivoTravelSouvenirWeeksEventObjectives : KivoWeeksEventObjectives<KivoTravelSouvenirEventDealObjective> {
    CORVANE_STRUCT(KivoTravelSouvenirWeeksEventObjectives)
  public:
    std::vector<KivoTravelSouvenirEventDealObjective> listedObjectives;
};
struct KivoTravelSouvenirYearsEventObjectives
    : KivoYearsEventObjectives<KivoTravelSouvenirEventDealObjective, KivoTravelSouvenirWeeksEventObjectives> {
    CORVANE_STRUCT(KivoTravelSouvenirYearsEventObjectives)
};

/// The souvenir objectives by year, week and deal.
class KivoTravelSouvenirEventObjectives
    : public KivoEventObjectiveScheduledCollection<KivoTravelSouvenirEventDealObjective,
                                                   KivoTravelSouvenirYearsEventObjectives> {
    CORVANE_OBJECT(KivoTravelSouvenirEventObjectives, KivoEventObjectiveScheduledCollectionBase)
  public:
    void OnLoaded() override;
};
