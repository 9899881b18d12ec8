#pragma once
#include <cstdint>
#include <string>

#include "core/app/KivoSingletonManagerBehaviour.h"
#include "engine/base/Delegate.h"
#include "engine/base/Shared.h"
#include "util/core/KivoUtil.h"

class KivoMultiplayerGhostMatch;
class KivoMultiplayerGhostMatches;
class KivoPlatformStrings;
class KivoRESTRequest;
struct KivoRESTResponse;

/// Ghost matches: makes sure the user has a nickname and a player id, asks the server for a batch
/// of recorded games, keeps it, and reports a won match so that it becomes a recording for others.
/// Abstract: a game supplies the parameters of a batch request.
class KivoMultiplayerManager : public KivoSingletonManagerBehaviour<KivoMultiplayerManager> {
    CORVANE_OBJECT(KivoMultiplayerManager, KivoSingletonManagerBehaviour<KivoMultiplayerManager>)
  public:
    using OnMultiplayerMatchRequestComplete = Delegate<void(const Shared<KivoMultiplayerGhostMatches>&)>;
    using ParamsDict = KivoUtil::RequestParameters;

    static constexpr const char* GAME_IN_PROGRESS_LAST_SESSION_KEY = "MPGameInProgressLastSession";
    static constexpr const char* MP_SUBMIT_VALUE_KEY = "submit_mp";
    static constexpr const char* SESSION_END_REASON_EXIT = "Exit";
    static constexpr const char* SESSION_END_REASON_FORFEIT = "Forfeit";
    static constexpr const char* SESSION_END_REASON_APP_KILLED = "AppKilled";
    /// The popup name of the nickname question in the analytics events.
    static constexpr const char* NICKNAME_POPUP_NAME = "MultiPlayerUserName";
    static constexpr int REQUEST_TIMEOUT_SECS = 60;

    Shared<KivoPlatformStrings> baseURL;
    Shared<KivoPlatformStrings> multiplayerRequestURL;
    Shared<KivoPlatformStrings> multiplayerReportURL;

    Shared<KivoMultiplayerGhostMatches> multiplayerMatches;
    bool handlingMultiplayerPrerequisites = false;
    bool shouldShowNextInterstitialAd = false;
    OnMultiplayerMatchRequestComplete onRequestCompleted;
    uint32_t loadingScreenRequestID = 0;
    /// The batch the previous run left; nothing here reads it further.
    Shared<KivoMultiplayerGhostMatches> unfinishedMPMatch;
    bool shouldSubmitMPMatches = true;

    void DoUpdate(KivoTimeVals) override {}
    void DoFirstUpdate() override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

    virtual void OnAdParamsReady();
    /// The callback later gets the batch, or none; it is not called when the request ends early
    /// (no nickname, no player id, no network).
    virtual void RequestMultiplayerMatch(OnMultiplayerMatchRequestComplete argOnRequestCompleted);
    virtual bool ShowAllAnimations();
    virtual bool CanEasilyPlayMultiplayer() { return true; }
    virtual bool AreMultiplayerPrerequisitesMet();
    virtual bool HasValidMultiplayerNickname();
    virtual bool HasValidPlayerID();
    virtual void HandleMultiplayerPrerequisites();
    virtual void PromptForMultiplayerNickname();
    virtual void OnMultiplayerNicknameSet(const std::string& nickname);
    virtual void FetchPlayerID();
    virtual void OnPlayerIDSet(bool fetched);
    virtual void OnMultiplayerPrerequisitesMet();
    /// Builds the request's parameters and sends them with RequestMultiplayerMatch(ParamsDict).
    virtual void DoRequestMultiplayerMatch() = 0;
    virtual ParamsDict GetParamsDictForMatchToSubmit(KivoMultiplayerGhostMatch& match);
    virtual void OnReportMultiplayerResultsResponse(const KivoRESTResponse& response) { (void)response; }

    /// A POST to the base address and the request path, the parameters in the query; no signature.
    Shared<KivoRESTRequest> RequestMultiplayerMatch(const ParamsDict& params);
    void OnMultiplayerMatchRequestCompleted(const KivoRESTResponse& response);
    /// Sent only for a match the user may submit (see the conditions in the body).
    void ReportMultiplayerResults(KivoMultiplayerGhostMatch& match);
    Shared<KivoRESTRequest> ReportMultiplayerResults(const ParamsDict& params);
    void ClearCachedMatches();
    void HandleMultiplayerMatchDealt();
    void OnMultiplayerPrerequisitesFailed() { handlingMultiplayerPrerequisites = false; }

  protected:
    /// The server's address: the editor's per-platform value unless a subclass configures another.
    virtual std::string serverBaseAddress() const;
};
