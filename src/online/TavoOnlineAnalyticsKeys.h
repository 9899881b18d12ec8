/*
 * Holds the strings as static members of a class that cannot be constructed, so callers name a
 * constant instead of typing the text. The text is what gets reported: renaming a constant is
 * harmless, while changing its string starts a new event or parameter in the reports. Event names,
 * parameter keys and parameter values share the class, and only the constant's name and its group
 * tell them apart.
 */
#pragma once
// The names of online play's analytics events, their parameters, the player-data keys and the
// places online play is entered from.

class TavoOnlineAnalyticsKeys {
  public:
    // Deleted so that the class serves purely as a scope for its constants.
    TavoOnlineAnalyticsKeys() = delete;

    // The pointers in this first group are inline variables, not `constexpr`: the characters are
    // const, but the pointer itself is not, and it can't be used in a constant expression.
    static inline const char* ONLINE_PLAY_BUTTON = "MultiplayerPlayButton";
    static inline const char* ONLINE_MATCHMAKING_STARTED = "MultiplayerMatchmakingStarted";
    static inline const char* ONLINE_MATCHMAKING_ENDED = "MultiplayerMatchmakingEnded";
    // Sent with the cancel flag, the error code and the error text when a search for a game ends
    // without one.
    static inline const char* ONLINE_TRY_AGAIN = "MultiplayerTryAgain";
    // Sent with the error text, and only when that text is not empty.
    static inline const char* ONLINE_CRASHED = "MultiplayerCrashed";
    // Sent without parameters when the reconnect popup is asked for.
    static inline const char* ONLINE_DISCONNECTED = "MultiplayerDisconnected";
    // Sent for the app user's own seat when a move is made automatically. `ONLINE_MOVE_MADE`
    // follows it for the same move, so the two counts overlap.
    static inline const char* ONLINE_MOVE_TIMEOUT = "MultiplayerMoveTimeout";
    // Sent for the app user's own moves, with the time taken, the status and the move type.
    static inline const char* ONLINE_MOVE_MADE = "MultiplayerMoveMade";
    // Sent with the waiting time and the number of rounds.
    static inline const char* ONLINE_ROUND_STARTED = "MultiplayerRoundStarted";

    // From here on the pointers are `constexpr`, so they are fixed at compile time.
    static constexpr const char* REWARDED_AD_FREE_TICKET = "RVMultiplayerFreeTicket";
    static constexpr const char* REWARDED_AD_PREVENTED_PLAY = "RVMultiplayerBlockedByAd";
    static constexpr const char* MP_POPUP_SHOWN = "Multiplayer_PopUp_Shown";
    static constexpr const char* MP_POPUP_CLICKED = "Multiplayer_PopUp_Clicked";
    static constexpr const char* MP_AD_PROMPT = "MultiplayerAdPrompt";
    static constexpr const char* MP_AD_CLICK = "MultiplayerAdClick";
    static constexpr const char* MATCH_FAIL_POPUP = "MatchmakingFailedPopup";
    static constexpr const char* MATCH_FAIL_CLICK = "MatchmakingFailedClicked";
    static constexpr const char* MP_SESSION_END_POPUP = "MultiplayerSessionEndPopup";
    static constexpr const char* MP_SESSION_END_CLICK = "MultiplayerSessionEndClicked";
    static constexpr const char* MP_RECONNECT_POPUP = "MultiplayerReconnectPopup";
    static constexpr const char* MP_RECONNECT_CLICK = "MultiplayerReconnectClicked";
    static constexpr const char* MP_FORFEIT_POPUP = "MultiplayerForfeitPopup";
    static constexpr const char* MP_FORFEIT_CLICK = "MultiplayerForfeitClicked";
    static constexpr const char* MP_GAME_CLICK = "MultiplayerGameClick";
    // The text says "Selector" where the next two say "Selection"; filters on the reported names
    // must follow the strings exactly.
    static constexpr const char* AVATAR_SELECTION_SCREEN_SHOWN = "AvatarSelectorPopupShown";
    static constexpr const char* AVATAR_SELECTION_SCREEN_POPUP_CLICKED = "AvatarSelectionPopupClicked";
    static constexpr const char* AVATAR_SELECTION_SCREEN_CLOSED = "AvatarSelectionPopupClosed";
    // A parameter key, although it stands among the event names.
    static constexpr const char* PARAMETER_AVATAR_SELECTION_SCREEN_POPUP_CLICKED = "AvatarPopupClicked";

    // Parameters.
    /// Seconds, "N2".
    static constexpr const char* PARAMETER_TIME = "parameter_online_time";
    /// "1" when the user cancelled, else "0".
    static constexpr const char* PARAMETER_CANCEL = "parameter_online_cancel";
    // Free error text, shared by the crash and try-again events.
    static constexpr const char* PARAMETER_ERROR = "parameter_online_error";
    // The error code written as a decimal number.
    static constexpr const char* PARAMETER_CODE = "parameter_online_code";
    static constexpr const char* PARAMETER_PLAYERS_FOUND = "parameter_online_players_found";
    // A parameter key despite its prefix; carries the number of rounds as decimal text.
    static constexpr const char* MP_ROUND = "parameter_online_round";
    /// Seconds, "N2".
    static constexpr const char* PARAMETER_MOVE_TIME = "parameter_move_time";
    /// "Auto" or "Manual".
    static constexpr const char* PARAMETER_MOVE_STATUS = "parameter_move_status";
    // The move's readable input code, or an empty string when there was no input.
    static constexpr const char* PARAMETER_MOVE_TYPE = "parameter_move_type";
    static constexpr const char* PARAM_MP_POPUP_OPTION = "popup_option";

    // Player data.
    static constexpr const char* PARAMETER_ENTITY_ID = "parameter_entity_id";
    // Keys are matched as text, so the capitals here and in the next few keys are part of the
    // name.
    static constexpr const char* MP_TICKET = "parameter_MP_ticket";
    static constexpr const char* MP_NUM_GAMES = "stat_num_mp_games";
    static constexpr const char* MP_FREE_GAMES = "stat_free_MP";
    static constexpr const char* MP_AD_GAMES = "stat_ad_MP";
    static constexpr const char* PARAMETER_MATCH_ID = "parameter_match_id";
    static constexpr const char* PARAMETER_MOVE_TIMEOUT = "parameter_move_timeout";
    static constexpr const char* CUSTOM_DEF_INITIAL_INSTALL_VERSION = "initial_install_version";

    // Where online play was entered from.
    static constexpr const char* REWARDED_AD_LOCATION_UNKNOWN = "MPUnknown";
    // These are values, not keys: each names one entry point.
    static constexpr const char* REWARDED_AD_LOCATION_PLAY_MENU = "MPPlayMenu";
    static constexpr const char* REWARDED_AD_LOCATION_SESSION_ENDED = "MPSessionEnded";
    static constexpr const char* REWARDED_AD_LOCATION_RETRY_INTERNET = "MPRetryInternet";
    static constexpr const char* REWARDED_AD_LOCATION_RETRY_UNAVAILABLE = "MPRetryUnavailable";
    static constexpr const char* REWARDED_AD_LOCATION_GOAL = "MPGoal";
    static constexpr const char* REWARDED_AD_LOCATION_RESULTS = "MPGameResults";
    static constexpr const char* REWARDED_AD_LOCATION_FTUE = "MPFTUE";
    // A reward type rather than a place, though it shares the prefix of the locations above.
    static constexpr const char* REWARDED_AD_REWARD_TYPE_TICKET = "MPTicket";
};
