#include "cardtable/logic/TavoDealBase.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"

void TavoDealBase::LoadMyData(KivoIStorageReader& reader) {
    KivoDealBase::LoadMyData(reader);
    isLeaguesDeal = reader.GetBool(IS_LEAGUES_DEAL_KEY, false);
}

void TavoDealBase::SaveMyData(KivoIStorageWriter& writer) {
    KivoDealBase::SaveMyData(writer);
    writer.SetBool(IS_LEAGUES_DEAL_KEY, isLeaguesDeal);
}

bool TavoDealBase::SupportsLeaguesPoints() const {
    return isLeaguesDeal || type == Type::OnlineGame || type == Type::TimedTourneyGame;
}

bool TavoDealBase::SupportsGameResultsToLeaguesPanelFlow() const {
    // TODO(leagues): false unless leagues are enabled; without the leagues manager they are not.
    bool leaguesEnabled = false;
    if (!leaguesEnabled) return false;
    return type == Type::OnlineGame || (isLeaguesDeal && type != Type::TimedTourneyGame);
}
