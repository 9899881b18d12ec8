/*
 * Sends a nickname to the alias service as a GET request and turns the response into one of three
 * events: confirmed, duplicate or error. UpdateCreateNickname starts the request and
 * NicknameResponseHandler receives the response, both raising events through Raise.
 */
#include "core/prompts/KivoNicknameCustomServer.h"

#include <array>

#include "core/env/KivoPlatformStrings.h"
#include "core/logging/KivoLogger.h"
#include "services/net/KivoNetworkingManager.h"
#include "services/net/KivoRESTRequest.h"

namespace {
// "ERR D" is left out because the handler tests it first and reports it as a duplicate. Bodies are
// compared whole.
constexpr std::array<std::string_view, 6> kErrorBodies = {"ERR B", "ERR M", "ERR 6", "ERR 1", "ERR 3", "ERR 8"};
}

Shared<KivoRESTRequest> KivoNicknameCustomServer::UpdateCreateNickname(const std::string& name, const std::string& uuid,
                                                                       const KivoPlatformStrings* baseUrlStrings,
                                                                       const KivoPlatformStrings* commandStrings) {
    // A null asset and an empty platform value are treated alike.
    const std::string base = baseUrlStrings ? baseUrlStrings->platformValue() : std::string();
    const std::string command = commandStrings ? commandStrings->platformValue() : std::string();
    if (base.empty() || command.empty()) {
        // Listeners run before this function returns, and the caller gets an empty request handle.
        Raise(errorMessageReceived);
        return {};
    }
    const KivoNetworkingManager::ParameterDictionary parameters = {
        {"a", name}, {"u", uuid}, {"p", std::string("android")}};
    return KivoNetworkingManager::ExecuteAsyncRESTRequest(KivoRESTMethod::GET, base, command,
                                                          {this, &KivoNicknameCustomServer::NicknameResponseHandler},
                                                          parameters, TIME_OUT_SECONDS);
}

void KivoNicknameCustomServer::NicknameResponseHandler(const KivoRESTResponse& response) {
    if (response.statusNumber() != 200) return Raise(errorMessageReceived);
    if (response.content == "ERR D") return Raise(duplicateResponseReceived);
    for (std::string_view body : kErrorBodies)
        if (response.content == body) return Raise(errorMessageReceived);
    // A status 200 body that matches no listed code counts as confirmation.
    Raise(confirmationMessageReceived);
}

// A standard exception thrown by a listener is logged here and does not reach the response
// handler's caller.
void KivoNicknameCustomServer::Raise(KivoEvent<>& event) {
    try {
        event.Trigger();
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
    }
}
