/*
 * Answers a community event request inside the process: it verifies the signature, parses the
 * fields, reads the saved totals, adds the sent value, writes the totals back and builds a JSON
 * answer. The signature and the fields are checked before the totals file is opened, so a refused
 * request leaves it untouched. A changed total is written before success is reported.
 */
#include "liveops/community/KivoCommunityEventLocalService.h"

#include "engine/base/Format.h"
#include "engine/base/Json.h"
#include "engine/base/Parse.h"
#include "engine/host/Files.h"
#include "liveops/community/KivoCommunityEventServer.h"
#include "platform/PlatformSettings.h"
#include "util/core/KivoUtil.h"

namespace {
using M = KivoCommunityEventServerManager;

// A parameter that is absent and one sent empty both come back as an empty string, so later checks
// handle a single case.
std::string Param(const std::map<std::string, std::string>& query, const std::string& name) {
    auto it = query.find(name);
    return it == query.end() ? std::string() : it->second;
}

// The payload is a text here but an object on success, so a reader must look at the success field
// first. The status alone does not tell, as bad signatures and bad parameters are answered with
// 200.
JsonValue Refusal(std::string_view reason) {
    JsonValue body = JsonValue::MakeObject();
    body.Set("success", false);
    body.Set("payload", std::string(reason));
    return body;
}
}  // namespace

KivoCommunityEventLocalService::Answer KivoCommunityEventLocalService::Reply(
    const std::map<std::string, std::string>& query) {
    const std::string salt = PlatformSettings::current().salt(KivoCommunityEventServerConfiguration::SALT_SETTING);
    const std::string signature = Param(query, M::REQUEST_PARAM_SIGNATURE);
    // The signature covers every other parameter, known or not, and is left out because it cannot
    // be part of its own input.
    KivoUtil::RequestParameters signedPart;
    for (const auto& [key, value] : query)
        if (key != M::REQUEST_PARAM_SIGNATURE) signedPart.Set(key, value);
    // Without a salt no request can be told from a forged one.
    if (salt.empty() || signature.empty() ||
        KivoUtil::CalcServerSignatureFromDictionary(signedPart, false, salt) != signature)
        return {200, Refusal("bad signature").Dump()};

    const std::string game = Param(query, M::REQUEST_PARAM_GAME), event = Param(query, M::REQUEST_PARAM_EVENT_ID),
                      platform = Param(query, M::REQUEST_PARAM_PLATFORM),
                      start = Param(query, M::REQUEST_PARAM_START_DATE), end = Param(query, M::REQUEST_PARAM_END_DATE);
    const std::string statName = M::FormatStat(M::REQUEST_PARAM_STAT_ID, 0);
    const std::string valueName = M::FormatStat(M::REQUEST_PARAM_STAT_VALUE, 0);
    std::optional<int> statId = ParseInt(Param(query, statName));
    std::optional<int> added = ParseInt(Param(query, valueName));
    // Zero is accepted and works as a plain query: the total is answered and the file is not
    // written.
    if (!statId || !added || *added < 0 || event.empty()) return {200, Refusal("bad parameters").Dump()};

    Files* files = Files::current();
    // Stays an empty object unless the file can be read, parses and holds an object; counting then
    // starts from zero.
    JsonValue totals = JsonValue::MakeObject();
    if (files)
        if (std::optional<std::string> text = files->Read(TOTALS_FILE))
            if (std::optional<JsonValue> read = JsonValue::TryParse(*text); read && read->isObject()) totals = *read;
    // The dates are part of the key, so the same event with other dates counts from zero again.
    const std::string key = Format("{0}|{1}|{2}|{3}|{4}|{5}", game, event, platform, start, end, *statId);
    const JsonValue* before = totals.Find(key);
    // An absent or non-integer entry counts as 0; a stored 40 with 2 sent gives 42. The sum is
    // made in 64 bits.
    const int64_t total = (before && before->isInteger() ? before->AsLong() : 0) + *added;
    if (*added > 0) {
        totals.Set(key, total);
        // A total that could not be kept is not answered: the next answer would fall back below it.
        if (files && !files->Write(TOTALS_FILE, totals.Dump()))
            return {500, Refusal("the total could not be kept").Dump()};
    }

    JsonValue stat = JsonValue::MakeObject();
    stat.Set("id", 1);
    stat.Set("stat_id", *statId);
    stat.Set("value", total);
    JsonValue eventObject = JsonValue::MakeObject();
    eventObject.Set("id", event);
    eventObject.Set("platform", platform);
    eventObject.Set("description", "");
    eventObject.Set("start_date", start);
    eventObject.Set("end_date", end);
    eventObject.Set("created_date", start);
    eventObject.Set("stats", JsonValue(JsonValue::Array{stat}));
    JsonValue payload = JsonValue::MakeObject();
    payload.Set("event_obj", eventObject);
    payload.Set("game_id", ParseInt(game).value_or(0));
    // The id goes out as a number here and as the sent text inside event_obj. A text that is no
    // number becomes 0.
    payload.Set("event_id", ParseInt(event).value_or(0));
    payload.Set("platform", platform);
    JsonValue body = JsonValue::MakeObject();
    body.Set("success", true);
    body.Set("payload", payload);
    return {200, body.Dump()};
}
