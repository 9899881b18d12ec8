#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/base/Delegate.h"
#include "engine/base/Lifetime.h"
#include "engine/base/Shared.h"
#include "services/net/KivoRESTTypes.h"

class KivoPlatformStrings;
class KivoRESTRequest;
class PlatformSettings;

enum class KivoIdentityServiceEnvironment { DefaultForBuildEnvironment = 0, ProductionEnvironment = 1 };

/// The app's identity with the identity service. The secret comes from the run-time settings,
/// never from the build, and is never logged.
class KivoNetworkAppTokenAppIdentityIDs {
  public:
    struct KivoIdentityIDs {
        std::string gameID;
        std::string appID;
        std::string appName;
        std::string appVersionID;
        std::string appSharedKey;
        std::string semanticVersion;
        /// The secret's text in UTF-16LE.
        std::string secretKeyArray;
    };

    KivoIdentityIDs freeIdentifiers;

    const KivoIdentityIDs& GetIdentityForApp() const { return freeIdentifiers; }
    const std::string& appID() const { return GetIdentityForApp().appID; }
    const std::string& semanticVersion() const { return GetIdentityForApp().semanticVersion; }
    const std::string& appSharedKey() const { return GetIdentityForApp().appSharedKey; }
    const std::string& gameID() const { return GetIdentityForApp().gameID; }
    const std::string& secretKeyBytes() const { return GetIdentityForApp().secretKeyArray; }
    /// The secret decoded and lower-cased.
    std::string secretKey() const;
    bool hasSecret() const { return !secretKeyArray().empty(); }

    /// Lower-cases the ids the service compares without case.
    void Normalise();
    /// Stores `text` (UTF-8) as the UTF-16LE secret.
    void SetSecretText(std::string_view text);

  private:
    const std::string& secretKeyArray() const { return GetIdentityForApp().secretKeyArray; }
};

/// The application token's settings and its cached token.
class KivoNetworkAppToken {
  public:
    class AppTokenContext : public Lifetime {
      public:
        struct AppTokenJsonObject {
            std::string token;
            std::string expiresAt;
        };

        Shared<KivoNetworkAppTokenAppIdentityIDs> identityIDs;
        Shared<KivoPlatformStrings> appIdentityBaseUrl;
        Shared<KivoPlatformStrings> appIdentityAppTokenRequest;
        std::string currentToken;
        DateTime tokenExpiration;
        /// The waiters of the refresh in flight, in the order they asked.
        std::vector<Delegate<void(std::string)>> pendingRefreshCallbacks;
        Shared<KivoRESTRequest> pendingRefreshRequest;

        bool IsTokenValid(const DateTime& currentTime) const;
        void GetTokenAsync(const DateTime& currentTime, Delegate<void(std::string)> callback);
        void HandleTokenRefreshResponse(const KivoRESTResponse& response);
        void InitializeFromJson(std::string_view text);

        /// Base64 of HMAC-SHA256 over the UTF-16LE texts, the contents joined by ",".
        static std::string GenerateIdentitySignature(std::string_view hashKey,
                                                     const std::vector<std::string>& contents);
        /// A fresh nonce: a random GUID, lower-case, with hyphens.
        static std::string NewNonce();
    };

    Shared<KivoNetworkAppTokenAppIdentityIDs> identityIDs;
    Shared<KivoPlatformStrings> appIdentityBaseUrl;
    Shared<KivoPlatformStrings> appIdentityAppTokenRequest;
    Shared<AppTokenContext> defaultAppTokenContext;

    void GetTokenAsync(const DateTime& currentTime, KivoIdentityServiceEnvironment environment,
                       Delegate<void(std::string)> callback);
    void ClearToken(KivoIdentityServiceEnvironment environment);
    bool IsIdentityEnvironmentConfigured(KivoIdentityServiceEnvironment environment) const;

    /// Settings from the run-time configuration: `identity` and the `token` service address.
    /// None when no identity secret can be had: the shipped settings carry none, and only the
    /// in-process identity service is given a secret made for this run.
    static Shared<KivoNetworkAppToken> FromSettings(const PlatformSettings& settings);

  private:
    AppTokenContext& Context();
};
