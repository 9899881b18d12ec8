#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/deals/KivoMoveData.h"
#include "core/app/KivoISaveable.h"
#include "engine/base/DateTime.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Shared.h"

class KivoDeck;
class KivoGameWonResult;
class KivoWinDealLeaderboard;
class KivoWinDealParserResult;
class KivoWinningDealLeaderboardResults;

/// One deal: the starting order of the cards, where it came from (its type and seed), its layout
/// and, for server deals, the game id, solution and boards. The order travels and is saved as two
/// characters per card: the rank (1-9, T, J, Q, K) and the suit digit.
class KivoDealBase : public KivoISaveable {
  public:
    enum class Type : int32_t {
        Invalid = 0,
        Random = 1,
        Winning = 2,
        Daily = 3,
        Tutorial = 4,
        Multi = 5,
        Numbered = 6,
        SpecialEvent = 7,
        WeeklyEvent = 8,
        HolidayEvent = 9,
        TravelEvent = 10,
        TravelSouvenirEvent = 11,
        OnlineGame = 101,
        TimedTourneyGame = 102
    };

    /// One entry of the card order. Rank and suit may hold any value read from a text; a value
    /// outside the card ranges matches no card of the deck.
    class CardRankSuit {
      public:
        KivoCard::Rank rank = KivoCard::Rank::None;
        KivoCard::Suit suit = KivoCard::Suit::None;

        CardRankSuit() = default;
        explicit CardRankSuit(const KivoCard& card) : rank(card.rank), suit(card.suit) {}
        CardRankSuit(KivoCard::Rank r, KivoCard::Suit s) : rank(r), suit(s) {}
        CardRankSuit(char16_t rankChar, char16_t suitChar);
        /// From the first two characters of a code; a shorter text gives None parts.
        explicit CardRankSuit(std::string_view code);

        std::string ToEncodedString() const;
        std::string ToString() const;
        bool operator==(const CardRankSuit& o) const { return rank == o.rank && suit == o.suit; }
        int GetHashCode() const { return int(rank) + int(suit) * 100; }

        static KivoCard::Rank GetRankForEncodedCharacter(char16_t c);
        static KivoCard::Suit GetSuitForEncodedCharacter(std::string_view text);
        static char GetEncodedCharacterForRank(KivoCard::Rank r);
        static std::string GetEncodedCharacterForSuit(KivoCard::Suit s);
    };

    bool isDebugDeal = false;
    bool isDealReplay = false;
    bool isFromCache = false;
    Type type = Type::Invalid;
    std::vector<CardRankSuit> cardOrderList;
    int gameId = 0;
    int layoutId = 0;
    int randomSeed = 0;
    DateTime date;
    std::string solution;
    bool numLeaderboardSlotsDefinedByServer = false;
    Shared<KivoWinDealLeaderboard> scoreLeaderboard;
    Shared<KivoWinDealLeaderboard> movesLeaderboard;
    Shared<KivoWinDealLeaderboard> firstPlayLeaderboard;
    std::string dealEntryPoint;

    /// Keeps the date's calendar day and makes the three boards (this class's own version).
    KivoDealBase(Type dealType, const DateTime& dealDate);
    ~KivoDealBase() override;

    virtual std::string layoutIdKey() const { return "LayoutId"; }
    virtual std::string typeIdKey() const { return "Type"; }
    virtual std::string cardOrderListIdKey() const { return "CardOrderList"; }
    virtual void CreateLeaderboardsForDeal();
    virtual void CreateRandomShuffle(int seed);
    virtual std::string GetAnalyticsNameForLayout() = 0;
    virtual void LoadEncodedDealOrder(std::string_view text);
    virtual bool IsValidDeal() const { return type != Type::Invalid && !cardOrderList.empty(); }
    virtual void LoadParsedWinDeal(const KivoWinDealParserResult* result);
    virtual void AssignLeaderboardsFromWinDealParseResults(const KivoWinDealParserResult* result);
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;
    virtual void Shuffle(int seed);
    virtual KivoDeck* GetDeck() = 0;
    virtual KivoWinningDealLeaderboardResults UpdateLeaderboards(const KivoGameWonResult* result,
                                                                 const std::vector<std::string>& playerAliases);
    /// None when the deal carries no solution.
    virtual std::optional<std::vector<KivoMoveData>> GetSolutionMoves() = 0;
    virtual int GetNumSolutionMoves() = 0;
    virtual void PrepareForNewDeal(bool isReplay) { isDealReplay = isReplay; }
    virtual void ChangeDealType(Type newType) { type = newType; }
    virtual bool CanViewShowMeHowToWin() const;
    virtual bool CanViewLeaderboard() const { return CanViewShowMeHowToWin(); }
    virtual bool ShouldShowLeaderboardButton() const { return true; }
    virtual bool IsOutOfSyncWithSettings() const { return false; }

    /// Seeded from the low 32 bits of the UTC tick count.
    void CreateRandomShuffle();
    void Shuffle();
    void SetDealEntryPoint(const std::string& entryPoint) { dealEntryPoint = entryPoint; }
    std::string GetEncodedDealOrder() const;
    /// Appends, without clearing, the pairs read from a text (blanks removed, two characters a card).
    static void LoadEncodedDealOrderIntoList(std::string_view text, std::vector<CardRankSuit>& list);
    /// The deck's card for entry `index`; null when the deck has none (or the index is outside).
    KivoCard* GetCard(int index);
    void SetNumLeaderboardSlots(int numSlots);
};

ENUM_NAMES(KivoDealBase::Type, Invalid, Random, Winning, Daily, Tutorial, Multi, Numbered, SpecialEvent, WeeklyEvent,
           HolidayEvent, TravelEvent, TravelSouvenirEvent, OnlineGame, TimedTourneyGame)
