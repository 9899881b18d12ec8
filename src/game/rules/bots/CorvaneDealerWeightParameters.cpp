/*
 * Sets, lists and prints the four dealer weights and the name of their setup. The key and value
 * list feeds both text forms, so an entry added there shows up in the JSON and in the detailed
 * text alike, in list order. The reflection table and the reset name the fields on their own and
 * have to be kept in step with that list.
 */
#include "game/rules/bots/CorvaneDealerWeightParameters.h"

REFLECT_STRUCT(CorvaneDealerWeightParameters) {
    r.Field("dealerWeightSetupName", &CorvaneDealerWeightParameters::dealerWeightSetupName);
    r.Field("userDealerWeight", &CorvaneDealerWeightParameters::userDealerWeight);
    r.Field("aiPartnerDealerWeight", &CorvaneDealerWeightParameters::aiPartnerDealerWeight);
    r.Field("leftOpponentAIDealerWeight", &CorvaneDealerWeightParameters::leftOpponentAIDealerWeight);
    r.Field("rightOpponentAIDealerWeight", &CorvaneDealerWeightParameters::rightOpponentAIDealerWeight);
}

REFLECT(CorvaneDealerWeightParametersObject) {
    r.Field("parameters", &CorvaneDealerWeightParametersObject::parameters);
}

void CorvaneDealerWeightParameters::ResetToDefaultValues() {
    dealerWeightSetupName = "DefaultName";
    userDealerWeight = 25;
    aiPartnerDealerWeight = 25;
    leftOpponentAIDealerWeight = 25;
    rightOpponentAIDealerWeight = 25;
}

std::vector<std::pair<std::string, CorvaneDealerWeightParameters::Value>>
CorvaneDealerWeightParameters::ConvertToKeyValueDict() const {
    return {{"DealerWeightSetupName", dealerWeightSetupName},
            {"UserDealerWeight", userDealerWeight},
            {"AIPartnerDealerWeight", aiPartnerDealerWeight},
            {"LeftOpponentAIDealerWeight", leftOpponentAIDealerWeight},
            {"RightOpponentAIDealerWeight", rightOpponentAIDealerWeight}};
}

namespace {
std::string Text(const CorvaneDealerWeightParameters::Value& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    // The variant holds either a string or an int, so once the string test has failed the int is
    // there.
    return std::to_string(std::get<int>(v));
}

std::string Quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        // The name a"b becomes "a\"b", so the quote inside it does not end the JSON string early.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}
}  // namespace

std::string CorvaneDealerWeightParameters::ToJsonObjectString() const {
    std::string out = "{";
    bool first = true;
    for (auto& [key, value] : ConvertToKeyValueDict()) {
        if (!first) out += ",";
        first = false;
        // Strings go out in quotes and numbers bare, as in "UserDealerWeight":25.
        out += Quoted(key) + ":" + (std::holds_alternative<std::string>(value) ? Quoted(Text(value)) : Text(value));
    }
    return out + "}";
}

std::string CorvaneDealerWeightParameters::ToDetailedString() const {
    std::string out;
    for (auto& [key, value] : ConvertToKeyValueDict()) out += key + ":  \"" + Text(value) + "\"\n";
    return out;
}
