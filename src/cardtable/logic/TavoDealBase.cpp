/*
 * Saves and loads a deal's league flag after the base's data, and answers two questions from that
 * flag and the deal type.
 */
#include "cardtable/logic/TavoDealBase.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "leagues/ladder/TavoLeaguesManager.h"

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

// Narrower than points: a TimedTourneyGame deal supports league points but stays out of this flow,
// flagged or not.
bool TavoDealBase::SupportsGameResultsToLeaguesPanelFlow() const {
    if (!TavoLeaguesManager::IsLeaguesEnabled()) return false;
    return type == Type::OnlineGame || (isLeaguesDeal && type != Type::TimedTourneyGame);
}
