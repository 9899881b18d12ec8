#pragma once
#include <memory>
#include <string_view>

class KivoWinDealParserResult;

/// Reads the deal server's reply to a deal request, in either of its two forms: a property list
/// ("plist" or "dict": keys followed by typed values) or plain elements under "deal". A document
/// type declaration is read, but nothing outside the document is ever fetched.
class KivoWinDealParser {
  public:
    static constexpr const char* GAME_ID_KEY = "id";
    static constexpr const char* DECK_KEY = "deck";
    static constexpr const char* LAYOUT_KEY = "layout";
    static constexpr const char* SOLUTION_KEY = "solution";
    static constexpr const char* BEST_SCORES_KEY = "scores";
    static constexpr const char* BEST_MOVES_KEY = "bestmoves";
    static constexpr const char* BEST_FIRST_PLAYS_KEY = "firstplayscores";

    virtual ~KivoWinDealParser() = default;

    /// None for malformed XML (not logged) and for a reply without a game id of 0 or more, a deck
    /// or a solution.
    std::unique_ptr<KivoWinDealParserResult> ParseXml(std::string_view xml);

  protected:
    /// The result to fill; a subclass may hand out a richer one.
    virtual std::unique_ptr<KivoWinDealParserResult> CreateWinDealParserResult();
};
