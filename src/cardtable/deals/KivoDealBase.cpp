/*
 * Turns a deal's card order into text and back, shuffles it, and saves and restores the whole
 * record. An order comes either from the deck plus a seed or from encoded text, and ends up in
 * cardOrderList, which GetCard resolves against the deck. Parsed server results pass through
 * LoadParsedWinDeal, which needs the deal type to be set first. The type also decides which fields
 * SaveMyData writes, and LoadMyData repeats the same tests to read them back.
 */
#include "cardtable/deals/KivoDealBase.h"

#include "cardtable/deals/KivoDeck.h"
#include "cardtable/deals/KivoGameWonResult.h"
#include "cardtable/deals/KivoWinDealLeaderboard.h"
#include "core/logging/KivoLogger.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Format.h"
#include "engine/base/Parse.h"
#include "engine/base/Utf8.h"
#include "util/extensions/ListExtensions.h"

using Rank = KivoCard::Rank;
using Suit = KivoCard::Suit;

// ---- one card code

KivoDealBase::CardRankSuit::CardRankSuit(char16_t rankChar, char16_t suitChar)
    : rank(GetRankForEncodedCharacter(rankChar)) {
    std::string s;
    Utf8::Append(s, suitChar);
    suit = GetSuitForEncodedCharacter(s);
}

// Code "T4" gives rank Ten and suit value 4; with "T" alone the suit keeps its default, None.
KivoDealBase::CardRankSuit::CardRankSuit(std::string_view code) {
    const std::u32string chars = Utf8::Decode(code);
    if (!chars.empty()) rank = GetRankForEncodedCharacter(char16_t(chars[0]));
    if (chars.size() > 1) suit = GetSuitForEncodedCharacter(Utf8::Encode(chars.substr(1, 1)));
}

std::string KivoDealBase::CardRankSuit::ToEncodedString() const {
    return std::string(1, GetEncodedCharacterForRank(rank)) + GetEncodedCharacterForSuit(suit);
}

std::string KivoDealBase::CardRankSuit::ToString() const { return Format("Rank: {0}, Suit: {1}", rank, suit); }

// '7' gives 7 by subtracting '0'. 'A' is accepted when reading, though GetEncodedCharacterForRank
// writes 'A' for no rank.
Rank KivoDealBase::CardRankSuit::GetRankForEncodedCharacter(char16_t c) {
    if (c >= u'1' && c <= u'9') return Rank(c - u'0');
    switch (c) {
        case u'A':
            return Rank::Ace;
        case u'T':
            return Rank::Ten;
        case u'J':
            return Rank::Jack;
        case u'Q':
            return Rank::Queen;
        case u'K':
            return Rank::King;
        default:
            return Rank::None;
    }
}

// Text that is no number becomes suit 0. The range is not checked, so "7" gives suit value 7,
// which is reported later when the order is encoded.
Suit KivoDealBase::CardRankSuit::GetSuitForEncodedCharacter(std::string_view text) {
    return Suit(ParseInt(text).value_or(0));
}

char KivoDealBase::CardRankSuit::GetEncodedCharacterForRank(Rank r) {
    switch (r) {
        case Rank::Ten:
            return 'T';
        case Rank::Jack:
            return 'J';
        case Rank::Queen:
            return 'Q';
        case Rank::King:
            return 'K';
        default:
            // Values outside 2 to 9 that have no letter above become '1', so a rank takes exactly
            // one character, which the pairwise reader relies on.
            return int(r) >= 2 && int(r) <= 9 ? char('0' + int(r)) : '1';
    }
}

std::string KivoDealBase::CardRankSuit::GetEncodedCharacterForSuit(Suit s) { return std::to_string(int(s)); }

// ---- the record

KivoDealBase::KivoDealBase(Type dealType, const DateTime& dealDate) : type(dealType), date(dealDate.date()) {
    cardOrderList.reserve(52);
    // The qualified call runs this class's version; virtual dispatch would not reach an override
    // during construction anyway, so a subclass with its own boards has to create them itself.
    KivoDealBase::CreateLeaderboardsForDeal();
}

KivoDealBase::~KivoDealBase() = default;

void KivoDealBase::CreateLeaderboardsForDeal() {
    numLeaderboardSlotsDefinedByServer = false;
    using LT = KivoWinDealLeaderboard::LeaderboardType;
    scoreLeaderboard = MakeShared<KivoWinDealLeaderboard>(LT::BestScore);
    movesLeaderboard = MakeShared<KivoWinDealLeaderboard>(LT::BestMoves);
    firstPlayLeaderboard = MakeShared<KivoWinDealLeaderboard>(LT::FirstPlay);
}

// Refills the list from the deck first, so the result depends on the deck's order and the seed,
// not on an earlier shuffle. Without a deck the list stays empty.
void KivoDealBase::CreateRandomShuffle(int seed) {
    cardOrderList.clear();
    if (KivoDeck* deck = GetDeck())
        for (auto& card : deck->myCards)
            if (card) cardOrderList.emplace_back(*card);
    randomSeed = seed;
    Shuffle(seed);
}

void KivoDealBase::CreateRandomShuffle() { CreateRandomShuffle(ListExtensions::TickSeed()); }

void KivoDealBase::Shuffle(int seed) { ListExtensions::Shuffle(cardOrderList, seed); }

// Reorders with a fresh seed that is not stored in randomSeed, unlike CreateRandomShuffle.
void KivoDealBase::Shuffle() { Shuffle(ListExtensions::TickSeed()); }

void KivoDealBase::LoadEncodedDealOrder(std::string_view text) {
    cardOrderList.clear();
    LoadEncodedDealOrderIntoList(text, cardOrderList);
}

// "1 1T4" loses its space and reads as the pairs "11" and "T4". Only the space character is
// removed; a line break would count as a character and shift the pairs after it.
void KivoDealBase::LoadEncodedDealOrderIntoList(std::string_view text, std::vector<CardRankSuit>& list) {
    std::u32string chars;
    for (char32_t c : Utf8::Decode(text))
        if (c != U' ') chars.push_back(c);
    // A trailing odd character is no card and is dropped.
    for (size_t i = 0; i + 1 < chars.size(); i += 2) {
        CardRankSuit pair;
        // A code point above 0xFFFF becomes 0 and so rank None; a plain cast would keep the low 16
        // bits, turning U+10041 into 'A'.
        pair.rank = CardRankSuit::GetRankForEncodedCharacter(chars[i] <= 0xFFFF ? char16_t(chars[i]) : u'\0');
        pair.suit = CardRankSuit::GetSuitForEncodedCharacter(Utf8::Encode(chars.substr(i + 1, 1)));
        list.push_back(pair);
    }
}

std::string KivoDealBase::GetEncodedDealOrder() const {
    std::string text;
    text.reserve(cardOrderList.size() * 2);
    for (auto& pair : cardOrderList) {
        // An invalid pair is logged but still written, so no entry drops out of the order.
        if (int(pair.rank) < 1 || int(pair.rank) > 13 || int(pair.suit) < 1 || int(pair.suit) > 4)
            KivoLogger::LogError(
                Format("Attempting to encoded a CardRankSuit without valid suit and/or rank. Rank= {0}, Suit= {1}",
                       pair.rank, pair.suit));
        text += pair.ToEncodedString();
    }
    return text;
}

KivoCard* KivoDealBase::GetCard(int index) {
    if (index < 0 || index >= int(cardOrderList.size())) return nullptr;
    KivoDeck* deck = GetDeck();
    return deck ? deck->GetCard(cardOrderList[index].rank, cardOrderList[index].suit) : nullptr;
}

void KivoDealBase::SetNumLeaderboardSlots(int numSlots) {
    for (auto* board : {scoreLeaderboard.get(), movesLeaderboard.get(), firstPlayLeaderboard.get()})
        if (board) board->numSlots = numSlots;
}

bool KivoDealBase::CanViewShowMeHowToWin() const {
    return type == Type::Winning || type == Type::Daily || type == Type::Numbered;
}

void KivoDealBase::LoadParsedWinDeal(const KivoWinDealParserResult* result) {
    // The type has to be known here because it picks the default slot count below: 25 for Daily,
    // 10 otherwise.
    if (type == Type::Invalid) {
        KivoLogger::LogError(
            "KivoDealBase.LoadParsedWinDeal : Error - you must set the deal type prior to calling this method");
        return;
    }
    if (!result) return;
    LoadEncodedDealOrder(result->deck);
    gameId = result->gameId;
    solution = result->solution;
    // The boards are replaced before the slot count is set, since SetNumLeaderboardSlots writes
    // into the boards held at that moment.
    AssignLeaderboardsFromWinDealParseResults(result);
    auto it = result->extraKeyValues.find("maxNumberOfScores");
    if (it != result->extraKeyValues.end()) {
        SetNumLeaderboardSlots(ParseInt(it->second).value_or(0));
        numLeaderboardSlotsDefinedByServer = true;
    } else {
        SetNumLeaderboardSlots(type == Type::Daily ? 25 : 10);
        numLeaderboardSlotsDefinedByServer = false;
    }
}

void KivoDealBase::AssignLeaderboardsFromWinDealParseResults(const KivoWinDealParserResult* result) {
    if (!result) return;
    scoreLeaderboard = result->scoreLeaderboard;
    movesLeaderboard = result->movesLeaderboard;
    firstPlayLeaderboard = result->firstPlayLeaderboard;
}

// A rank of -1 means no placing. The time rank is read from the score board, and only after this
// result earned a score rank there; with 10 slots a time rank of 10 is kept and 11 becomes -1.
// Replays leave the first-play board untouched.
KivoWinningDealLeaderboardResults KivoDealBase::UpdateLeaderboards(const KivoGameWonResult* result,
                                                                   const std::vector<std::string>& playerAliases) {
    const int scoreRank = scoreLeaderboard ? scoreLeaderboard->UpdateWithResults(result, playerAliases) : -1;
    int timeRank = -1;
    if (scoreRank != -1) {
        timeRank = scoreLeaderboard->GetTimeRank(playerAliases);
        if (timeRank > scoreLeaderboard->numSlots) timeRank = -1;
    }
    const int movesRank = movesLeaderboard ? movesLeaderboard->UpdateWithResults(result, playerAliases) : -1;
    int firstRank = -1;
    if (result && !result->wasReplay() && firstPlayLeaderboard)
        firstRank = firstPlayLeaderboard->UpdateWithResults(result, playerAliases);
    return KivoWinningDealLeaderboardResults(scoreRank, timeRank, movesRank, firstRank);
}

namespace {
bool HasServerData(KivoDealBase::Type t) {
    using T = KivoDealBase::Type;
    return t == T::Winning || t == T::Daily || t == T::Numbered;
}
// Numbered is also in HasServerData, so such a deal saves both its server data and its seed.
bool HasSeed(KivoDealBase::Type t) {
    using T = KivoDealBase::Type;
    return t == T::Random || t == T::Numbered || t == T::SpecialEvent;
}
// Covers WeeklyEvent (8) to TravelSouvenirEvent (11) by number, so a new event type outside that
// range would save no game id through this test.
bool IsEventDeal(KivoDealBase::Type t) { return int(t) >= 8 && int(t) <= 11; }
}  // namespace

// Each key and type test here has a counterpart in LoadMyData; changing one side alone loses the
// value on reload. An Invalid deal writes nothing, not even its type.
void KivoDealBase::SaveMyData(KivoIStorageWriter& writer) {
    if (type == Type::Invalid) return;
    writer.SetInt(typeIdKey(), int(type));
    writer.SetInt(layoutIdKey(), layoutId);
    writer.SetBool("IsDebugDeal", isDebugDeal);
    writer.SetBool("IsReplayDeal", isDealReplay);
    writer.SetBool("IsFromCache", isFromCache);
    writer.SetString(cardOrderListIdKey(), GetEncodedDealOrder());
    if (HasServerData(type)) {
        writer.SetInt("GameId", gameId);
        writer.SetString("Solution", solution);
        writer.SetBool("NumSlotsServerDefined", numLeaderboardSlotsDefinedByServer);
        writer.SaveMyDataWithPrefix(*scoreLeaderboard, "ScoreTable");
        writer.SaveMyDataWithPrefix(*movesLeaderboard, "MovesTable");
        writer.SaveMyDataWithPrefix(*firstPlayLeaderboard, "FirstPlayTable");
        if (type == Type::Daily) writer.SetDateTime("Date", date);
    }
    if (HasSeed(type)) writer.SetInt("RandomSeed", randomSeed);
    if (IsEventDeal(type)) writer.SetInt("GameId", gameId);
    writer.SetString("dealEntryPoint", dealEntryPoint);
}

void KivoDealBase::LoadMyData(KivoIStorageReader& reader) {
    // The type is read first because it decides which other fields are expected. A missing type
    // reads as Invalid and leaves the rest of the deal as it was.
    type = Type(reader.GetInt(typeIdKey(), 0));
    if (type == Type::Invalid) return;
    layoutId = reader.GetInt(layoutIdKey(), layoutId);
    LoadEncodedDealOrder(reader.GetString(cardOrderListIdKey(), ""));
    isDebugDeal = reader.GetBool("IsDebugDeal", false);
    isDealReplay = reader.GetBool("IsReplayDeal", false);
    isFromCache = reader.GetBool("IsFromCache", false);
    if (HasServerData(type)) {
        gameId = reader.GetInt("GameId", 0);
        solution = reader.GetString("Solution", "");
        numLeaderboardSlotsDefinedByServer = reader.GetBool("NumSlotsServerDefined", false);
        // The saved data goes into the boards that already exist, so they must have been created
        // before loading; the constructor does that.
        reader.LoadMyDataWithPrefix(*scoreLeaderboard, "ScoreTable");
        reader.LoadMyDataWithPrefix(*movesLeaderboard, "MovesTable");
        reader.LoadMyDataWithPrefix(*firstPlayLeaderboard, "FirstPlayTable");
        if (type == Type::Daily) date = reader.GetDateTime("Date", date);
    }
    if (HasSeed(type)) randomSeed = reader.GetInt("RandomSeed", randomSeed);
    if (IsEventDeal(type)) gameId = reader.GetInt("GameId", 0);
    dealEntryPoint = reader.GetString("dealEntryPoint", "");
}
