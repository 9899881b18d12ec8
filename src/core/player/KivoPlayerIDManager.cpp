/*
 * Asks a web service for the numeric id that belongs to a user name and keeps the result as a
 * number plus a flag. A request is signed and sent asynchronously, and its answer goes through one
 * handler that either stores a parsed id or clears both members; the caller's callback then
 * receives the flag. Saving and loading move the same pair through the storage interfaces, so an
 * id from an earlier run can be used without a new request.
 */
#include "core/player/KivoPlayerIDManager.h"

#include <cctype>
#include <charconv>

#include "core/env/KivoPlatformStrings.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "platform/PlatformSettings.h"
#include "services/net/KivoNetworkingManager.h"
#include "util/core/KivoUtil.h"

REFLECT(KivoPlayerIDManager) {
    r.Field("baseURL", &KivoPlayerIDManager::baseURL);
    r.Field("playerIDRequestURL", &KivoPlayerIDManager::playerIDRequestURL);
}

namespace {

// Parses the whole text as a 32-bit number; std::from_chars itself skips no white space and takes
// no plus sign. " +42\n" gives 42, while "42a" stops before the end and "3000000000" is out of
// range, so both give nullopt.
std::optional<int32_t> ReadInt32(std::string_view text) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool MentionsError(std::string_view content) {
    std::string lower(content);
    // The cast is needed because std::tolower is undefined for negative char values, which UTF-8
    // bytes can be.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("err") != std::string::npos;
}

}  // namespace

void KivoPlayerIDManager::GetPlayerIDForUsername(std::string_view userName, Delegate<void(bool)> onCompleted) {
    // hashSalt is set from the settings by the game manager's start.
    KivoUtil::RequestParameters signedValues;
    // These three values must stay equal to the ones in the parameters below, or the signature
    // would cover something other than what is sent.
    signedValues.Set("u", KivoUtil::RequestValue(std::string(userName)));
    signedValues.Set("pf", KivoUtil::RequestValue(std::string("android")));
    signedValues.Set("v", KivoUtil::RequestValue(int64_t{0}));
    std::string signature = KivoUtil::CalcServerSignatureFromDictionary(signedValues, false, hashSalt);
    KivoNetworkingManager::ParameterDictionary parameters{
        {"u", std::string(userName)}, {"pf", std::string("android")}, {"v", int64_t{0}}, {"signature", signature}};
    // Without an address asset, the service named in the settings answers (by default in-process).
    std::string base = baseURL ? baseURL->platformValue() : PlatformSettings::current().service("playerId");
    std::string path = playerIDRequestURL ? playerIDRequestURL->platformValue() : std::string();
    if (base.empty()) {
        // No service configured: the request fails at once, so the caller still hears back.
        HandlePlayerIDResponse(false, 0, {});
        onCompleted(playerIDSet);
        return;
    }
    KivoNetworkingManager::ExecuteAsyncRESTRequest(
        KivoRESTMethod::GET, base, path,
        {this,
         [this, onCompleted](const KivoRESTResponse& response) {
             HandlePlayerIDResponse(response.succeeded(), response.statusNumber(), response.content);
             onCompleted(playerIDSet);
         }},
        parameters, KivoNetworkingManager::DEFAULT_TIME_OUT_SECONDS);
}

void KivoPlayerIDManager::HandlePlayerIDResponse(bool completed, long statusCode, std::string_view content) {
    std::optional<int32_t> id;
    // A body that mentions an error counts as a failure even with status 200.
    if (completed && statusCode == 200 && !content.empty() && !MentionsError(content)) id = ReadInt32(content);
    if (!id) {
        // An id from an earlier answer is dropped too, so a failed request leaves no old number
        // behind the cleared flag.
        playerIDSet = false;
        playerID = 0;
        KivoLogger::LogErrorFormat("Failed the fetch the player's ID. Reason: {0}", content);
        return;
    }
    playerID = *id;
    playerIDSet = true;
}

void KivoPlayerIDManager::LoadMyData(KivoIStorageReader& reader) {
    playerID = reader.GetInt(PLAYER_ID_KEY, 0);
    playerIDSet = reader.GetBool(PLAYER_ID_SET_KEY, false);
}

void KivoPlayerIDManager::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(PLAYER_ID_KEY, playerID);
    writer.SetBool(PLAYER_ID_SET_KEY, playerIDSet);
}
