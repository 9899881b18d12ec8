#pragma once
#include <string_view>

#include "cardtable/deals/KivoDealBase.h"

/// A deal record that knows whether it is a league deal.
class TavoDealBase : public KivoDealBase {
  public:
    static constexpr std::string_view IS_LEAGUES_DEAL_KEY = "isLeaguesDeal";

    bool isLeaguesDeal = false;

    TavoDealBase(Type dealType, const DateTime& dealDate) : KivoDealBase(dealType, dealDate) {}

    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;

    bool SupportsLeaguesPoints() const;
    bool SupportsGameResultsToLeaguesPanelFlow() const;
};
