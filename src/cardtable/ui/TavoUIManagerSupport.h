/*
 * Gives the UI manager's sources short questions about the state of the game and the loc keys for
 * its texts. The helpers ask the managers at the time of the call and keep no state, so an answer
 * can change between two calls. The functions are inline, which lets several sources include the
 * header without clashing definitions.
 */
#pragma once
#include <cstdint>
#include <string>

#include "cardtable/deals/KivoDealBase.h"
#include "cardtable/logic/TavoLocStringConfiguration.h"
#include "cardtable/manager/TavoGameManager.h"
#include "dynamicevents/tourney/TavoTimedTourneyManager.h"
#include "leagues/ladder/TavoLeaguesManager.h"
#include "leagues/ui/TavoLeaguesUIManager.h"
#include "online/TavoOnlineGameManager.h"
#include "ui/views/KivoMessageBoxController.h"
#include "util/localization/KivoLocalization.h"

/// Texts and lookups that the UI manager's sources share.
namespace tavo_ui {
using DealType = KivoDealBase::Type;
using ButtonColor = KivoMessageBoxController::ButtonColor;

// The leagues' screens, while the leagues are on.
inline TavoLeaguesUIManager* LeaguesUI() {
    // Callers must expect null: it comes back with the leagues off, without a leagues manager, or
    // when that manager holds no screens. The pointer is borrowed, not owned.
    if (!TavoLeaguesManager::IsLeaguesEnabled()) return nullptr;
    TavoLeaguesManager* leagues = TavoLeaguesManager::Instance();
    return leagues ? leagues->uiManager.get() : nullptr;
}

// Keys are written as unsigned hex because some exceed the range of int32_t. The cast keeps the 32
// bits, so 0xfd14344f becomes -49007537.
constexpr LocKey::Kivo Key(uint32_t value) { return LocKey::Kivo(static_cast<int32_t>(value)); }
constexpr LocKey::Kivo FORFEIT_TITLE_FORMAT = Key(0x695901e0);
constexpr LocKey::Kivo FORFEIT_MESSAGE_FORMAT = Key(0x70766b09);
constexpr LocKey::Kivo FORFEIT_ONLINE_GAME = Key(0xfd14344f);
constexpr LocKey::Kivo FORFEIT_RANDOM_GAME = Key(0x0b7774e2);
constexpr LocKey::Kivo TOOLBAR_UNDO = Key(0xbc409926);
constexpr LocKey::Kivo STATISTICS_TITLE = LocKey::KivoKey("STATISTICS");
constexpr LocKey::Kivo RESET_STATISTICS = LocKey::KivoKey("RESET");
constexpr LocKey::Kivo RESET_STATISTICS_MESSAGE = LocKey::KivoKey("RESET_WARNING");
constexpr LocKey::Kivo YES = Key(0x86a26974);
constexpr LocKey::Kivo CANCEL = Key(0x89f4f3c2);
constexpr LocKey::Kivo NO_INTERNET_TITLE = Key(0x9f5ad74b);
constexpr LocKey::Kivo NO_INTERNET_MESSAGE = LocKey::KivoKey("NO_INTERNET_ERROR_MESSAGE");
constexpr LocKey::Kivo OK = LocKey::KivoKey("OK");
constexpr LocKey::Kivo DAILY_TOAST_DEALING = Key(0xce924fe5);
constexpr LocKey::Kivo DAILY_TOAST_PLAYING = Key(0x2bc19a2e);
constexpr LocKey::Kivo TROPHY_ROOM_SOLVED = Key(0x0f509899);

/// The card-game manager's loc-string configuration.
inline const TavoLocStringConfiguration* LocStrings() {
    TavoGameManager* gm = TavoGameManager::tavoInstance();
    return gm ? gm->GetLocStrings() : nullptr;
}

// Takes a pointer to member, so one helper reads whichever text the caller names. Without a
// configuration the result is an empty string, which a caller cannot tell from an empty text.
inline std::string Text(LocString TavoLocStringConfiguration::*member) {
    const TavoLocStringConfiguration* config = LocStrings();
    return config ? (config->*member).Get() : std::string();
}

inline bool LeaguesEnabled() { return TavoLeaguesManager::IsLeaguesEnabled(); }

inline bool OnlinePlayEnabled() { return TavoOnlineGameManager::IsOnlineEnabled(); }

inline bool OnlineGameWaitingOrPlaying() { return TavoOnlineGameManager::IsWaitingForOrPlayingAnOnlineGame(); }

inline bool TournamentGameActive() {
    TavoTimedTourneyManager* tourney = TavoTimedTourneyManager::instance();
    return tourney && tourney->IsTournamentGameActive();
}

inline bool LeaguesGameActive() { return LeaguesEnabled() && TavoLeaguesManager::Instance()->IsLeaguesGameActive(); }
}  // namespace tavo_ui
