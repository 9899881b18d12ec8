#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/app/KivoSingletonManagerBehaviour.h"
#include "services/net/KivoNetworkAppToken.h"
#include "services/net/KivoRESTRequest.h"
#include "services/net/KivoRESTTypes.h"

class HttpCall;
class PlatformSettings;
class Texture;

/// The framework's one HTTP client. Every request is sent once, with a time-out, and answered
/// exactly once on the main thread; nothing is retried, queued or cached. Addresses under
/// "local://" are answered by the in-process services, so the app needs no network.
class KivoNetworkingManager : public KivoSingletonManagerBehaviour<KivoNetworkingManager> {
    CORVANE_OBJECT(KivoNetworkingManager, KivoSingletonManagerBehaviour<KivoNetworkingManager>)
  public:
    using RESTResponseHandler = KivoRESTRequest::Handler;
    /// Name and value pairs in the order they were added.
    using ParameterDictionary = std::vector<std::pair<std::string, KivoRESTValue>>;

    static constexpr int DEFAULT_TIME_OUT_SECONDS = 60;
    static constexpr int INIFINITE_TIME_OUT = -1;

    /// The token settings; none until configured (see `Configure`).
    Shared<KivoNetworkAppToken> quenbyNetworkAppToken;

    static Shared<KivoRESTRequest> ExecuteAsyncRESTRequest(KivoRESTMethod method, std::string_view baseURL,
                                                           std::string_view request, RESTResponseHandler onResponse,
                                                           const std::vector<KivoRESTParameter>& parameters,
                                                           int timeOutSeconds);
    static Shared<KivoRESTRequest> ExecuteAsyncRESTRequest(KivoRESTMethod method, std::string_view baseURL,
                                                           std::string_view request, RESTResponseHandler onResponse,
                                                           const ParameterDictionary& parameters, int timeOutSeconds);
    static Shared<KivoRESTRequest> ExecuteRESTRequest(KivoRESTMethod method, std::string_view baseURL,
                                                      std::string_view request, RESTResponseHandler onResponse,
                                                      const ParameterDictionary& parameters, int timeOutSeconds);
    /// None when the URL is refused (the handler has then been answered already).
    static Shared<KivoRESTRequest> ExecuteRESTRequest(KivoRESTMethod method, std::string_view baseURL,
                                                      std::string_view request, RESTResponseHandler onResponse,
                                                      const std::vector<KivoRESTParameter>& parameters,
                                                      int timeOutSeconds);
    /// The same with the application token first in the headers.
    static void ExecuteAsyncQuenbyRESTRequest(KivoRESTMethod method, std::string_view baseURL, std::string_view request,
                                              RESTResponseHandler onResponse,
                                              const std::vector<KivoRESTParameter>& parameters, int timeOutSeconds,
                                              KivoIdentityServiceEnvironment identityServiceEnvironment =
                                                  KivoIdentityServiceEnvironment::DefaultForBuildEnvironment);

    static std::vector<KivoRESTParameter> DictionaryToRestParameters(const ParameterDictionary& dictionary);
    /// RFC 3986 data escaping; very long texts are escaped piecewise.
    static std::string UrlEncode(std::string_view text);
    /// Empty text (logged) for a verb that has none.
    static std::string ConvertKivoVerbToEngine(KivoRESTMethod method);

    /// GET into a texture, no time-out; the callback gets none on any failure.
    static void DownloadImageUrlToTexture(std::string_view url, bool readable,
                                          Delegate<void(Shared<Texture>)> callback);
    static Shared<HttpCall> GetFileSize(std::string_view url, int timeOutSeconds,
                                        Delegate<void(bool, int64_t)> callback);
    static Shared<HttpCall> DownloadImageUrlToFile(std::string_view url, std::string_view filePath, int timeOutSeconds,
                                                   Delegate<void(bool)> callback);

    bool IsIdentityEnvironmentConfigured(KivoIdentityServiceEnvironment environment) const;

    /// Takes the token settings from the run-time configuration.
    void Configure(const PlatformSettings& settings);

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    void LoadMyData(KivoIStorageReader&) override {}
    void SaveMyData(KivoIStorageWriter&) override {}

    /// Tests: the user-agent source (the native plug-in by default).
    static void SetUserAgentSource(std::function<std::string()> source);

  protected:
    void OnCreated() override;
};
