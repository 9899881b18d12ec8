// The deal service's reply to a winning-deal or daily-challenge request (XML, in either of its
// forms), read as the requesters read it and then dealt: its deck decoded into a deal, whose order
// is written again, with its leaderboards.
#include "Fuzz.h"
#include "cardtable/deals/KivoWinDealLeaderboard.h"
#include "cardtable/deals/KivoWinDealParser.h"
#include "game/logic/CorvaneDeal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    KivoWinDealParser parser;
    std::unique_ptr<KivoWinDealParserResult> result = parser.ParseXml(fuzz::Text(data, size));
    if (!result) return 0;
    (void)result->ToString();
    for (auto type : {KivoDealBase::Type::Winning, KivoDealBase::Type::Daily}) {
        CorvaneDeal deal(type, DateTime(2025, 6, 10, 0, 0, 0), false);
        deal.LoadParsedWinDeal(result.get());
        (void)deal.GetEncodedDealOrder();
        (void)deal.IsValidDeal();
    }
    return 0;
}
