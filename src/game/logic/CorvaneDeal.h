#pragma once
#include <optional>
#include <string>
#include <vector>

#include "cardtable/deals/KivoDealBase.h"
#include "engine/base/Shared.h"
#include "game/app/CorvaneUserSettings.h"

/// A Corvane deal: 24 cards (the ace and nine to king of each suit), the bots' difficulty it was
/// dealt with, whether it belongs to the leagues, who deals and whether the deal filter passed it.
class CorvaneDeal : public KivoDealBase {
  public:
    using BotsDifficulty = CorvaneUserSettings::BotsDifficulty;

    static constexpr const char* BOTS_DIFFICULTY_KEY = "botsDifficulty";
    static constexpr const char* HAS_WON_THIS_DEAL_KEY = "hasWonThisDeal";
    static constexpr const char* IS_LEAGUES_DEAL_KEY = "isLeaguesDeal";
    static constexpr const char* IS_LEAGUES_FTUE_DEAL_KEY = "isLeaguesFTUEDeal";
    static constexpr const char* DEALER_INDEX_KEY = "dealerIndex";
    static constexpr const char* WAS_FILTERED_KEY = "wasFiltered";
    static constexpr const char* DEBUG_SCRIPTED_DEAL_INDEX_KEY = "debugScriptedDealIndex";
    static constexpr const char* ALL_CARDS_STRING =
        "KS QS JS TS 9S 8S 7S 6S 5S 4S 3S 2S AS KD QD JD TD 9D 8D 7D 6D 5D 4D 3D 2D AD KC QC JC TC 9C 8C 7C 6C "
        "5C 4C 3C 2C AC KH QH JH TH 9H 8H 7H 6H 5H 4H 3H 2H AH";
    static constexpr int LAYOUT_ID = 1;
    /// The table's deck before a shuffle, Hearts, Clubs, Diamonds, Spades, each ace and nine to king.
    static constexpr const char* STARTING_ORDER = "1494T4J4Q4K41393T3J3Q3K31292T2J2Q2K21191T1J1Q1K1";

    BotsDifficulty botsDifficulty = BotsDifficulty::Normal;
    bool hasWonThisDeal = false;
    bool isLeaguesDeal = false;
    bool isLeaguesFTUEDeal = false;
    int dealerIndex = 0;
    bool wasFiltered = false;

    CorvaneDeal();
    CorvaneDeal(Type dealType, const DateTime& dealDate, bool leagues);
    CorvaneDeal(Type dealType, const DateTime& dealDate, int layout, bool leagues);

    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    /// Keeps the deck's Corvane cards (hiding the rest) and shuffles them with the seed.
    void CreateRandomShuffle(int seed) override;
    std::string GetAnalyticsNameForLayout() override { return "Corvane"; }
    KivoDeck* GetDeck() override;
    std::optional<std::vector<KivoMoveData>> GetSolutionMoves() override { return std::nullopt; }
    int GetNumSolutionMoves() override { return 0; }

    bool SupportsLeaguesPoints() const { return isLeaguesDeal || type == Type::OnlineGame; }

    static Shared<CorvaneDeal> CreateTutorialDeal(const std::string& encodedOrder);
    static Shared<CorvaneDeal> CreateRandomDeal(int seed, BotsDifficulty difficulty);
    static Shared<CorvaneDeal> CreateLeaguesDeal(int seed, BotsDifficulty difficulty);
    static Shared<CorvaneDeal> CreateLeaguesFTUEDeal(const std::string& encodedOrder, BotsDifficulty difficulty);
    static Shared<CorvaneDeal> CreateOnlineDeal(int seed, BotsDifficulty difficulty);
    static Shared<CorvaneDeal> CreateSeedDeal(Type dealType, int seed, BotsDifficulty difficulty, bool leagues);

    /// The authoring-form order ("AS KS ...") in which the round deals four hands and the kitty.
    static std::string CreateDealOrderStringFromSpecifiedCards(std::vector<std::vector<std::string>> hands,
                                                               const std::vector<std::string>& kitty);
    static std::vector<std::string> GetRemainingCardsNotAlreadyUsed(const std::vector<std::vector<std::string>>& hands);
};
