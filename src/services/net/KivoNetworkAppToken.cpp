/*
 * Fetches the application token that identifies the app, caches it until a minute before it
 * expires and hands it to callers. FromSettings builds the identity and the addresses, Context
 * makes the token context from them at first use, and GetTokenAsync either answers from the cache
 * or joins the one refresh in flight. HandleTokenRefreshResponse ends that refresh and calls the
 * waiters. The local token service checks requests with the same GenerateIdentitySignature that
 * signs them here, so a change to the signed text reaches both ends.
 */
#include "services/net/KivoNetworkAppToken.h"

#include "core/env/KivoPlatformStrings.h"
#include "core/time/KivoDateTime.h"
#include "engine/base/Base64.h"
#include "engine/base/Digest.h"
#include "engine/base/Guid.h"
#include "engine/base/Json.h"
#include "engine/base/Random.h"
#include "engine/base/StringUtil.h"
#include "engine/base/Utf8.h"
#include "platform/PlatformSettings.h"
#include "services/local/KivoLocalServices.h"
#include "services/net/KivoNetworkingManager.h"

namespace {

// Writes the low byte first whatever the machine's own order: "A" becomes 0x41 0x00. A character
// outside the basic plane takes two units and so four bytes.
std::string Utf16LeBytes(std::string_view text) {
    std::u16string wide = Utf8::ToUtf16(text);
    std::string bytes;
    bytes.reserve(wide.size() * 2);
    for (char16_t unit : wide) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// The reverse of Utf16LeBytes. A single byte left at the end is ignored, and the casts keep a byte
// of 0x80 or more from spreading its sign into the other half of the unit.
std::string FromUtf16LeBytes(std::string_view bytes) {
    std::u16string wide;
    wide.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                             (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return Utf8::FromUtf16(wide);
}

Shared<KivoPlatformStrings> PlatformString(std::string value) {
    auto strings = Shared<KivoPlatformStrings>(std::make_shared<KivoPlatformStrings>());
    KivoEnvironmentStrings entry;
    entry.platform = RuntimePlatform::Android;
    entry.productionValue = std::move(value);
    strings->values.push_back(std::move(entry));
    return strings;
}

}  // namespace

// ---- identity ----

std::string KivoNetworkAppTokenAppIdentityIDs::secretKey() const {
    // Lower-cased at each read, so the signing key does not depend on the case the secret was
    // configured in.
    return Str::ToLowerInvariant(FromUtf16LeBytes(secretKeyArray()));
}

// The secret is left alone, since secretKey lower-cases it on reading. The semantic version keeps
// its case and is signed that way.
void KivoNetworkAppTokenAppIdentityIDs::Normalise() {
    for (std::string* id : {&freeIdentifiers.gameID, &freeIdentifiers.appID, &freeIdentifiers.appVersionID,
                            &freeIdentifiers.appSharedKey})
        *id = Str::ToLowerInvariant(*id);
}

void KivoNetworkAppTokenAppIdentityIDs::SetSecretText(std::string_view text) {
    freeIdentifiers.secretKeyArray = Utf16LeBytes(text);
}

// ---- token context ----

bool KivoNetworkAppToken::AppTokenContext::IsTokenValid(const DateTime& currentTime) const {
    // As moments: the expiry is kept in UTC, and a local time in the hour a clock goes back names two.
    return !currentToken.empty() && KivoDateTime::RealTimeBetween(currentTime, tokenExpiration) > TimeSpan::Zero;
}

// With a valid token the callback runs inside this call; otherwise it runs when the refresh ends.
// An unset callback returns at once and starts no refresh.
void KivoNetworkAppToken::AppTokenContext::GetTokenAsync(const DateTime& currentTime,
                                                         Delegate<void(std::string)> callback) {
    if (!callback.isSet()) return;
    if (IsTokenValid(currentTime)) {
        callback(currentToken);
        return;
    }
    // A callback that asks again while the refresh runs is queued once, and so called once.
    bool waiting = false;
    for (const auto& waiter : pendingRefreshCallbacks) waiting = waiting || waiter == callback;
    if (!waiting) pendingRefreshCallbacks.push_back(callback);
    // Comes after the queueing, so that a late caller shares the request already under way instead
    // of sending a second one.
    if (pendingRefreshRequest) return;

    const auto& ids = *identityIDs;
    // The same nonce must be signed and sent, because the service works the signature out again
    // from the query. A new one for each refresh gives each request its own signature.
    std::string nonce = NewNonce();
    std::string signature =
        GenerateIdentitySignature(ids.secretKey(), {ids.appID(), ids.semanticVersion(), ids.appSharedKey(), nonce});
    using Type = KivoRESTParameter::KivoParameterType;
    // The names are the ones the local token service looks up, and the values must be exactly
    // those signed above.
    std::vector<KivoRESTParameter> parameters{
        {"applicationId", KivoRESTValue(ids.appID()), Type::QueryString},
        {"semanticVersion", KivoRESTValue(ids.semanticVersion()), Type::QueryString},
        {"sharedKey", KivoRESTValue(ids.appSharedKey()), Type::QueryString},
        {"nonce", KivoRESTValue(nonce), Type::QueryString},
        {"signature", KivoRESTValue(signature), Type::QueryString},
    };
    std::string base = appIdentityBaseUrl ? appIdentityBaseUrl->platformValue() : std::string();
    std::string path = appIdentityAppTokenRequest ? appIdentityAppTokenRequest->platformValue() : std::string();
    // Marks the refresh as in flight before sending, so that an answer that comes at once finds it.
    auto placeholder = Shared<KivoRESTRequest>(std::make_shared<KivoRESTRequest>(nullptr));
    pendingRefreshRequest = placeholder;
    auto request = KivoNetworkingManager::ExecuteRESTRequest(
        KivoRESTMethod::GET, base, path, {this, &AppTokenContext::HandleTokenRefreshResponse}, parameters,
        KivoNetworkingManager::DEFAULT_TIME_OUT_SECONDS);
    // When the answer came during the call, the handler has already cleared the mark, and a waiter
    // may even have started the next refresh. Storing the finished request then would make every
    // later call wait for an answer that has already been handled.
    if (pendingRefreshRequest == placeholder) pendingRefreshRequest = request;
}

void KivoNetworkAppToken::AppTokenContext::HandleTokenRefreshResponse(const KivoRESTResponse& response) {
    // Only an OK answer is parsed, but the waiters are called after any outcome, so none is left
    // waiting.
    if (response.statusCode == KivoHttpStatusCode::OK) InitializeFromJson(response.content);
    // The list is taken and the mark dropped before any waiter runs, since a waiter may ask for a
    // token again. It then starts a refresh of its own and does not alter the list being walked.
    auto waiters = std::move(pendingRefreshCallbacks);
    pendingRefreshCallbacks.clear();
    pendingRefreshRequest.reset();
    // A copy, so that each waiter gets the same text even if an earlier one clears the cached
    // token.
    std::string token = currentToken;
    for (const auto& waiter : waiters) waiter(token);
}

// Needs an object whose token and expiresAt are both strings. Anything else empties the cached
// token, which IsTokenValid reads as having none, whatever expiry is still stored.
void KivoNetworkAppToken::AppTokenContext::InitializeFromJson(std::string_view text) {
    auto json = JsonValue::TryParse(text);
    if (!json || !json->isObject() || !(*json)["token"].isString() || !(*json)["expiresAt"].isString()) {
        currentToken.clear();
        return;
    }
    // RoundtripKind keeps the UTC mark of the text, which the conversion below depends on. An
    // expiry of 12:00:00 UTC is then stored as 11:59:00.
    auto expires = DateTime::TryParse((*json)["expiresAt"].StringView(), DateTimeStyles::RoundtripKind);
    if (!expires) {
        currentToken.clear();
        return;
    }
    try {
        // Kept in UTC, with a minute of margin for the trip.
        tokenExpiration = expires->ToUniversalTime().AddMinutes(-1);
    } catch (const std::exception&) {
        // Too early to take the margin off: as unreadable as a malformed date.
        currentToken.clear();
        return;
    }
    // Set last, once the expiry has been read and stored, so a new token is never paired with an
    // old expiry.
    currentToken = (*json)["token"].AsString();
}

// The order of the contents matters: a, b and c are signed as the one text a,b,c. The 32 bytes of
// the hash come out as 44 Base64 characters.
std::string KivoNetworkAppToken::AppTokenContext::GenerateIdentitySignature(std::string_view hashKey,
                                                                            const std::vector<std::string>& contents) {
    auto mac = HmacSha256(Utf16LeBytes(hashKey), Utf16LeBytes(Str::Join(",", contents)));
    return Base64::Encode(std::string_view(reinterpret_cast<const char*>(mac.data()), mac.size()));
}

std::string KivoNetworkAppToken::AppTokenContext::NewNonce() {
    return Str::ToLowerInvariant(Guid::NewGuid().ToString());
}

// ---- settings ----

KivoNetworkAppToken::AppTokenContext& KivoNetworkAppToken::Context() {
    // The context takes its identity and addresses once, when it is made; pointers replaced on
    // this object afterwards do not reach it.
    if (!defaultAppTokenContext) {
        defaultAppTokenContext = Shared<AppTokenContext>(std::make_shared<AppTokenContext>());
        defaultAppTokenContext->identityIDs = identityIDs;
        defaultAppTokenContext->appIdentityBaseUrl = appIdentityBaseUrl;
        defaultAppTokenContext->appIdentityAppTokenRequest = appIdentityAppTokenRequest;
    }
    return *defaultAppTokenContext;
}

void KivoNetworkAppToken::GetTokenAsync(const DateTime& currentTime, KivoIdentityServiceEnvironment,
                                        Delegate<void(std::string)> callback) {
    Context().GetTokenAsync(currentTime, std::move(callback));
}

// Empties the cached text only. A refresh in flight goes on and may store a new token, and the
// next request without one starts a refresh.
void KivoNetworkAppToken::ClearToken(KivoIdentityServiceEnvironment) { Context().currentToken.clear(); }

bool KivoNetworkAppToken::IsIdentityEnvironmentConfigured(KivoIdentityServiceEnvironment) const {
    return static_cast<bool>(appIdentityBaseUrl);
}

Shared<KivoNetworkAppToken> KivoNetworkAppToken::FromSettings(const PlatformSettings& settings) {
    const JsonValue& identity = settings.root()["identity"];
    std::string base = settings.service("token");
    // Without a token service address there is no app token at all, so callers must expect null.
    if (base.empty()) return nullptr;

    auto ids = Shared<KivoNetworkAppTokenAppIdentityIDs>(std::make_shared<KivoNetworkAppTokenAppIdentityIDs>());
    auto& set = ids->freeIdentifiers;
    set.gameID = identity["gameID"].AsString("corvane");
    set.appID = identity["appID"].AsString("corvane-desktop");
    set.appName = identity["appName"].AsString("Corvane");
    set.appVersionID = identity["appVersionID"].AsString();
    set.appSharedKey = identity["appSharedKey"].AsString();
    set.semanticVersion = identity["semanticVersion"].AsString("0.1.0");
    std::string secret = identity["secretKey"].AsString();
    if (secret.empty()) {
        // The in-process identity service needs no shared secret from outside: it gets one made
        // for this run. A real service without a configured secret cannot be used.
        if (!KivoLocalServices::IsLocalUrl(base)) return nullptr;
        secret = Guid::NewGuid().ToString("N");
    }
    ids->SetSecretText(secret);
    ids->Normalise();
    // Runs after SetSecretText and passes the lower-cased form that signing uses, or the two
    // signatures would differ. A configured secret is handed over in the same way when the address
    // is local.
    if (KivoLocalServices::IsLocalUrl(base)) KivoLocalServices::SetIdentitySecret(ids->secretKey());

    auto token = Shared<KivoNetworkAppToken>(std::make_shared<KivoNetworkAppToken>());
    token->identityIDs = ids;
    token->appIdentityBaseUrl = PlatformString(base);
    // For a local address the path does not matter to the token service, which is chosen by its
    // name and reads only the query.
    token->appIdentityAppTokenRequest = PlatformString(identity["tokenRequest"].AsString("/apptoken"));
    return token;
}
