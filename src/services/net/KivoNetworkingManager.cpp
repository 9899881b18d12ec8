#include "services/net/KivoNetworkingManager.h"

#include <fstream>
#include <memory>

#include "core/time/KivoDateTime.h"
#include "core/time/KivoServerTimeManager.h"
#include "engine/base/Format.h"
#include "engine/base/StaticReset.h"
#include "engine/base/StringUtil.h"
#include "engine/base/Url.h"
#include "engine/net/Http.h"
#include "engine/net/MainThread.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflect.h"
#include "platform/PlatformSettings.h"
#include "services/local/KivoLocalServices.h"
#include "util/core/KivoUtil.h"

REFLECT(KivoNetworkingManager) {}

CORVANE_EXCEPTION(UriFormatException, FormatException)

namespace {

// A REST answer is a short text; anything far larger is a fault of the server, not data.
constexpr uint64_t MAX_RESPONSE_BYTES = 8u << 20;

std::function<std::string()>& UserAgentSource() {
    static std::function<std::string()> source;
    static const bool resets = (StaticReset::Register([] { source = nullptr; }), true);
    (void)resets;
    return source;
}

std::string UserAgent() {
    if (UserAgentSource()) return UserAgentSource()();
    try {
        return KivoUtil::GetUserAgentString();
    } catch (const std::exception&) {
        return {};  // no native plug-in: the header stays unset
    }
}

// An address the transfer can be given: a known scheme, a host, and nothing that would change
// what the request line says.
bool IsWellFormedUrl(std::string_view url) {
    size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return false;
    std::string scheme = Str::ToLowerInvariant(url.substr(0, schemeEnd));
    if (scheme != "http" && scheme != "https" && scheme != "local") return false;
    std::string_view rest = url.substr(schemeEnd + 3);
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

std::string JoinUrl(std::string_view baseURL, std::string_view request) {
    std::string url(baseURL);
    if (request.empty()) return url;
    bool baseSlash = url.ends_with('/'), pathSlash = request.starts_with('/');
    if (baseSlash && pathSlash)
        request.remove_prefix(1);
    else if (!baseSlash && !pathSlash)
        url += '/';
    url += request;
    return url;
}

void SetHeader(HttpRequest& request, std::string_view name, std::string value) {
    for (auto& [key, existing] : request.headers)
        if (Str::EqualsIgnoreCase(key, name)) {
            existing = std::move(value);
            return;
        }
    request.headers.emplace_back(std::string(name), std::move(value));
}

double EngineTimeout(int timeOutSeconds) { return timeOutSeconds <= 0 ? 0.0 : static_cast<double>(timeOutSeconds); }

KivoRESTResponse ResponseFrom(const HttpResponse* response, const std::string& url, bool tooLarge) {
    KivoRESTResponse out;
    if (!response) {
        out.errorMessage = "Web request was null";
        out.responseStatus = KivoResponseStatus::Error;
        out.statusCode = KivoHttpStatusCode::BadRequest;
        return out;
    }
    out.targetUrl = url;
    bool success = response->error == HttpError::None && response->status < 400 && !tooLarge;
    if (success) {
        out.responseStatus = KivoResponseStatus::Completed;
    } else {
        out.responseStatus = KivoResponseStatus::Error;
        if (tooLarge)
            out.errorMessage = "Response body too large";
        else if (!response->errorText.empty())
            out.errorMessage = response->errorText;
        else if (response->error == HttpError::None)
            out.errorMessage = Format("HTTP/1.1 {0} {1}", response->status,
                                      EnumName(static_cast<KivoHttpStatusCode>(response->status)));
        else
            out.errorMessage = "Request failed";
    }
    if (!tooLarge) out.content = response->body;
    out.statusCode = static_cast<KivoHttpStatusCode>(response->status);
    return out;
}

bool EngineSuccess(const HttpResponse& response) { return response.error == HttpError::None && response.status < 400; }

// Sends through the transfer, or to the in-process service for a "local://" address; either way
// `done` runs later on the main thread.
Shared<HttpCall> Dispatch(HttpRequest request, Http::Done done, Http::Progress progress = nullptr) {
    if (!KivoLocalServices::IsLocalUrl(request.url)) return Http::Send(std::move(request), done, progress);
    KivoLocalServices::Send(request, [done](const HttpResponse& answer) { done(answer); });
    return nullptr;
}

}  // namespace

void KivoNetworkingManager::SetUserAgentSource(std::function<std::string()> source) {
    UserAgentSource() = std::move(source);
}

void KivoNetworkingManager::OnCreated() {
    RegisterSingleton();
    Configure(PlatformSettings::current());
}

void KivoNetworkingManager::Configure(const PlatformSettings& settings) {
    quenbyNetworkAppToken = KivoNetworkAppToken::FromSettings(settings);
}

bool KivoNetworkingManager::IsIdentityEnvironmentConfigured(KivoIdentityServiceEnvironment environment) const {
    return quenbyNetworkAppToken && quenbyNetworkAppToken->IsIdentityEnvironmentConfigured(environment);
}

Shared<KivoRESTRequest> KivoNetworkingManager::ExecuteAsyncRESTRequest(KivoRESTMethod method, std::string_view baseURL,
                                                                       std::string_view request,
                                                                       RESTResponseHandler onResponse,
                                                                       const std::vector<KivoRESTParameter>& parameters,
                                                                       int timeOutSeconds) {
    return ExecuteRESTRequest(method, baseURL, request, std::move(onResponse), parameters, timeOutSeconds);
}

Shared<KivoRESTRequest> KivoNetworkingManager::ExecuteAsyncRESTRequest(KivoRESTMethod method, std::string_view baseURL,
                                                                       std::string_view request,
                                                                       RESTResponseHandler onResponse,
                                                                       const ParameterDictionary& parameters,
                                                                       int timeOutSeconds) {
    return ExecuteRESTRequest(method, baseURL, request, std::move(onResponse), parameters, timeOutSeconds);
}

Shared<KivoRESTRequest> KivoNetworkingManager::ExecuteRESTRequest(KivoRESTMethod method, std::string_view baseURL,
                                                                  std::string_view request,
                                                                  RESTResponseHandler onResponse,
                                                                  const ParameterDictionary& parameters,
                                                                  int timeOutSeconds) {
    return ExecuteRESTRequest(method, baseURL, request, std::move(onResponse), DictionaryToRestParameters(parameters),
                              timeOutSeconds);
}

Shared<KivoRESTRequest> KivoNetworkingManager::ExecuteRESTRequest(KivoRESTMethod method, std::string_view baseURL,
                                                                  std::string_view request,
                                                                  RESTResponseHandler onResponse,
                                                                  const std::vector<KivoRESTParameter>& parameters,
                                                                  int timeOutSeconds) {
    using Type = KivoRESTParameter::KivoParameterType;
    HttpRequest http;
    std::string userAgent = UserAgent();
    if (!userAgent.empty()) SetHeader(http, "user-agent", userAgent);

    std::string url = JoinUrl(baseURL, request);
    bool firstQuery = true;
    std::string contentType, body;
    for (const auto& parameter : parameters) {
        std::string value = parameter.ValueText();
        switch (parameter.type) {
            case Type::HttpHeader:
                SetHeader(http, parameter.name, std::move(value));
                break;
            case Type::QueryString:
                url += firstQuery ? '?' : '&';
                firstQuery = false;
                url += Format("{0}={1}", UrlEncode(parameter.name), UrlEncode(value));
                break;
            case Type::UploadData:
                if (method == KivoRESTMethod::POST) {
                    contentType = parameter.name;
                    body = std::move(value);
                }
                break;
        }
    }

    if (!IsWellFormedUrl(url)) {
        std::string reason = "There was an exception requesting " + std::string(request);
        // The query may hold signatures and ids: the message names only the address.
        UriFormatException error(Format("Invalid URI: {0}", url.substr(0, url.find('?'))));
        KivoLogger::LogException("ExecuteRESTRequestFailed", reason, &error, true);
        if (onResponse) onResponse(KivoRESTResponse::LocalError(reason, parameters));
        return nullptr;
    }

    std::string verb = ConvertKivoVerbToEngine(method);
    if (verb.empty()) {
        // Nothing can be sent without a verb; the caller still hears back once.
        if (onResponse)
            onResponse(KivoRESTResponse::LocalError(
                Format("KivoNetworkingManager - Unable to convert verb: {0}", EnumName(method)), parameters));
        return nullptr;
    }

    http.url = url;
    http.method = verb;
    http.timeoutSeconds = EngineTimeout(timeOutSeconds);
    if (!contentType.empty()) {
        SetHeader(http, "Content-Type", contentType);
        http.body = std::move(body);
    }

    auto restRequest = Shared<KivoRESTRequest>(std::make_shared<KivoRESTRequest>(std::move(onResponse)));
    auto tooLarge = std::make_shared<bool>(false);
    auto call = std::make_shared<Shared<HttpCall>>();
    Http::Done done = Http::Done::Unowned([restRequest, url, parameters, tooLarge](const HttpResponse& response) {
        if (!restRequest->IsPending()) return;  // cancelled
        KivoRESTResponse answer = ResponseFrom(&response, url, *tooLarge);
        answer.requestedParameters = parameters;
        restRequest->OnRequestComplete(answer);
    });
    Http::Progress progress = Http::Progress::Unowned([tooLarge, call](uint64_t received, uint64_t) {
        if (received > MAX_RESPONSE_BYTES && !*tooLarge && *call) {
            *tooLarge = true;
            (*call)->Abort();
        }
    });
    *call = Dispatch(std::move(http), done, progress);
    restRequest->restRequest_ = *call;
    return restRequest;
}

void KivoNetworkingManager::ExecuteAsyncQuenbyRESTRequest(KivoRESTMethod method, std::string_view baseURL,
                                                          std::string_view request, RESTResponseHandler onResponse,
                                                          const std::vector<KivoRESTParameter>& parameters,
                                                          int timeOutSeconds,
                                                          KivoIdentityServiceEnvironment identityServiceEnvironment) {
    auto manager = instance();
    if (!manager || !manager->quenbyNetworkAppToken) {
        if (onResponse) onResponse(KivoRESTResponse::LocalError("KivoNetworkingManager is not initialized"));
        return;
    }
    DateTime now = KivoDateTime::UtcNow();
    if (auto serverTime = KivoServerTimeManager::instance()) now = serverTime->currentTimeUtc();

    std::string base(baseURL), path(request);
    manager->quenbyNetworkAppToken->GetTokenAsync(
        now, identityServiceEnvironment,
        Delegate<void(std::string)>::Unowned(
            [method, base, path, onResponse, parameters, timeOutSeconds](std::string token) {
                if (token.empty()) {
                    if (onResponse)
                        onResponse(KivoRESTResponse::LocalError("Quenby AppToken is invalid and cannot be refreshed"));
                    return;
                }
                std::vector<KivoRESTParameter> withToken;
                withToken.reserve(parameters.size() + 1);
                withToken.emplace_back("ApplicationToken", KivoRESTValue(std::move(token)),
                                       KivoRESTParameter::KivoParameterType::HttpHeader);
                withToken.insert(withToken.end(), parameters.begin(), parameters.end());
                ExecuteRESTRequest(method, base, path, onResponse, withToken, timeOutSeconds);
            }));
}

std::vector<KivoRESTParameter> KivoNetworkingManager::DictionaryToRestParameters(
    const ParameterDictionary& dictionary) {
    std::vector<KivoRESTParameter> parameters;
    parameters.reserve(dictionary.size());
    for (const auto& [name, value] : dictionary)
        parameters.emplace_back(name, value, KivoRESTParameter::KivoParameterType::QueryString);
    return parameters;
}

std::string KivoNetworkingManager::UrlEncode(std::string_view text) {
    // Escaping works byte by byte on whole characters, so one pass gives what escaping the text
    // in pieces and joining them would.
    return text.empty() ? std::string() : Url::EscapeDataString(text);
}

std::string KivoNetworkingManager::ConvertKivoVerbToEngine(KivoRESTMethod method) {
    switch (method) {
        case KivoRESTMethod::GET:
            return "GET";
        case KivoRESTMethod::POST:
            return "POST";
        case KivoRESTMethod::PUT:
            return "PUT";
        case KivoRESTMethod::DELETE:
            return "DELETE";
        case KivoRESTMethod::HEAD:
            return "HEAD";
        default:
            break;
    }
    KivoLogger::LogErrorFormat("KivoNetworkingManager - Unable to convert verb: {0}", EnumName(method));
    return {};
}

void KivoNetworkingManager::DownloadImageUrlToTexture(std::string_view url, bool readable,
                                                      Delegate<void(Shared<Texture>)> callback) {
    HttpRequest http;
    http.url = std::string(url);
    http.timeoutSeconds = 0;
    Dispatch(std::move(http), Http::Done::Unowned([readable, callback](const HttpResponse& response) {
                 if (!EngineSuccess(response)) {
                     callback(nullptr);
                     return;
                 }
                 auto bytes = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(response.body.data()),
                                                       response.body.size());
                 Shared<Texture> texture = Texture::Decode(bytes);
                 if (texture && !readable) texture->Apply(false, true);
                 callback(texture);
             }));
}

Shared<HttpCall> KivoNetworkingManager::GetFileSize(std::string_view url, int timeOutSeconds,
                                                    Delegate<void(bool, int64_t)> callback) {
    HttpRequest http;
    http.method = "HEAD";
    http.url = std::string(url);
    http.timeoutSeconds = EngineTimeout(timeOutSeconds);
    return Dispatch(std::move(http), Http::Done::Unowned([callback](const HttpResponse& response) {
                        if (!EngineSuccess(response)) {
                            callback(false, -1);
                            return;
                        }
                        std::string length = response.Header("Content-Length");
                        int64_t size = 0;
                        if (!length.empty()) {
                            try {
                                size = std::stoll(length);
                            } catch (const std::exception&) {
                                size = 0;
                            }
                        }
                        callback(true, size);
                    }));
}

Shared<HttpCall> KivoNetworkingManager::DownloadImageUrlToFile(std::string_view url, std::string_view filePath,
                                                               int timeOutSeconds, Delegate<void(bool)> callback) {
    HttpRequest http;
    http.url = std::string(url);
    http.timeoutSeconds = EngineTimeout(timeOutSeconds);
    return Dispatch(std::move(http),
                    Http::Done::Unowned([path = std::string(filePath), callback](const HttpResponse& response) {
                        if (!EngineSuccess(response)) {
                            callback(false);
                            return;
                        }
                        std::ofstream out(path, std::ios::binary | std::ios::trunc);
                        out.write(response.body.data(), static_cast<std::streamsize>(response.body.size()));
                        out.close();
                        callback(static_cast<bool>(out));
                    }));
}
