/*
 * Carries a bot's name and tuning values between memory, saved storage, remote configuration,
 * content reflection and text. One template walks the tuning fields with their keys, and loading,
 * saving and exporting each pass it a callback that picks the right call from the field's type at
 * compile time. Floating-point values coming from storage or remote configuration go through a
 * shared range check, which keeps the value already held when the new one is unusable. Both text
 * forms are built from the same ordered key and value list.
 */
#include "game/rules/bots/CorvaneBotParameters.h"

#include <charconv>
#include <cmath>

#include "services/remote/KivoFirebaseRemoteConfig.h"

#include "core/app/KivoGameManagerBase.h"
#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"

namespace {
// The tuning values in their fixed order, with their keys.
template <class P, class F>
void ForEachTuning(P& p, F&& f) {
    // P is deduced as const or non-const, so this one list serves both the readers and the writers
    // of the fields. The strings are the storage and remote names: changing one detaches the field
    // from values already kept under it. A new tuning field needs a line here and another in the
    // reflection list below.
    f("right_bower_hand_score", p.RightBowerHandScore);
    f("left_bower_hand_score", p.LeftBowerHandScore);
    f("any_non_bower_trump_hand_score", p.AnyNonBowerTrumpHandScore);
    f("three_or_more_trumps_hand_score", p.ThreeOrMoreTrumpsHandScore);
    f("any_non_trump_ace_hand_score", p.AnyNonTrumpAceHandScore);
    f("only_two_suits_in_hand_score", p.OnlyTwoSuitsInHandScore);
    f("only_three_suits_in_hand_score", p.OnlyThreeSuitsInHandScore);
    f("four_suits_in_hand_score", p.FourSuitsInHandScore);
    f("seat_1_round_1_bid_bonus", p.Seat1Round1BidBonus);
    f("seat_2_round_1_bid_bonus", p.Seat2Round1BidBonus);
    f("seat_3_round_1_bid_bonus", p.Seat3Round1BidBonus);
    f("seat_4_round_1_bid_bonus", p.Seat4Round1BidBonus);
    f("seat_1_round_2_bid_bonus", p.Seat1Round2BidBonus);
    f("seat_1_round_2_bid_bonus_if_next", p.Seat1Round2BidBonusIfNext);
    f("seat_2_round_2_bid_bonus", p.Seat2Round2BidBonus);
    f("seat_3_round_2_bid_bonus", p.Seat3Round2BidBonus);
    f("seat_4_round_2_bid_bonus", p.Seat4Round2BidBonus);
    f("seat_1_bid_threshold_partner", p.Seat1BidThresholdPartner);
    f("seat_2_bid_threshold_partner", p.Seat2BidThresholdPartner);
    f("seat_3_bid_threshold_partner", p.Seat3BidThresholdPartner);
    f("seat_4_bid_threshold_partner", p.Seat4BidThresholdPartner);
    f("seat_1_bid_threshold_opponent", p.Seat1BidThresholdOpponent);
    f("seat_2_bid_threshold_opponent", p.Seat2BidThresholdOpponent);
    f("seat_3_bid_threshold_opponent", p.Seat3BidThresholdOpponent);
    f("seat_4_bid_threshold_opponent", p.Seat4BidThresholdOpponent);
    f("opponent_going_alone_threshold_low_score", p.OpponentGoingAloneThresholdLowScore);
    f("partner_going_alone_threshold_low_score", p.PartnerGoingAloneThresholdLowScore);
    f("opponent_going_alone_threshold_high_score", p.OpponentGoingAloneThresholdHighScore);
    f("partner_going_alone_threshold_high_score", p.PartnerGoingAloneThresholdHighScore);
    // From here to the chance values' end the fields are ints, so callbacks take their integer
    // branch and InRangeOr is not applied.
    f("always_lead_highest_card_percentage_chance_partner", p.AlwaysLeadHighestCardPercentageChancePartner);
    f("should_follow_with_winner_percentage_chance_partner", p.ShouldFollowWithWinnerPercentageChancePartner);
    f("should_bid_second_best_suit_percentage_chance_partner", p.ShouldBidSecondBestSuitPercentageChancePartner);
    f("no_next_strategy_percentage_chance_partner", p.NoNextStrategyPercentageChancePartner);
    f("always_lead_highest_card_percentage_chance_opponent", p.AlwaysLeadHighestCardPercentageChanceOpponent);
    f("should_follow_with_winner_percentage_chance_opponent", p.ShouldFollowWithWinnerPercentageChanceOpponent);
    f("should_bid_second_best_suit_percentage_chance_opponent", p.ShouldBidSecondBestSuitPercentageChanceOpponent);
    f("no_next_strategy_percentage_chance_opponent", p.NoNextStrategyPercentageChanceOpponent);
    f("bots_can_go_alone", p.BotsCanGoAlone);
    f("deal_filter_hand_score_threshold", p.DealFilterHandScoreThreshold);
    // The field name ends in Key but the stored key does not; content uses the field name, storage
    // and remote configuration use this string.
    f("deal_filter_streak_trigger", p.DealFilterStreakTriggerKey);
}

std::string ValueText(const CorvaneBotParameters::Value& v) {
    // One overload for each alternative of Value. The exact bool overload matters: without it a
    // bool would convert to a number and print as 1 or 0.
    struct {
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(double d) const {
            char buf[32];
            // Without a precision argument, to_chars writes the shortest text that reads back as
            // the same double, whatever the locale: 0.75 gives "0.75" and 1.0 gives "1". It adds
            // no terminator, so the string is built up to r.ptr. The shortest form of any double
            // fits in 32 characters.
            auto r = std::to_chars(buf, buf + sizeof buf, d);
            return std::string(buf, r.ptr);
        }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
    } visitor;
    return std::visit(visitor, v);
}

// Returns the text already wrapped in quotes, so callers must not add their own. Quotes and
// backslashes are escaped because they would otherwise end or alter the JSON string.
std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}
// Scores, bonuses and thresholds are a few points either way. A value outside that (NaN from a
// damaged save made every bot pass every bid) keeps the one it replaces.
constexpr double kMostHandScore = 1000.0;

double InRangeOr(const char* key, double value, double current) {
    // The limit is inclusive and applies to both signs: -1000.0 is accepted, while 1000.5, NaN and
    // infinity fall through to the warning. The current value is returned as it is, without being
    // checked itself.
    if (std::isfinite(value) && std::fabs(value) <= kMostHandScore) return value;
    KivoLogger::LogWarning(Format("The bot value {0} of {1} is out of range; {2} is kept", key, value, current));
    return current;
}

}  // namespace

REFLECT_STRUCT(CorvaneBotParameters) {
    r.Field("botName", &CorvaneBotParameters::botName);
    // Content names the fields as the code does; the keys are for storage and remote values.
#define CORVANE_BOT_FIELD(name) r.Field(#name, &CorvaneBotParameters::name)
    // The macro turns the field's identifier into its content name, so renaming a field here also
    // renames it for content, while its storage key in ForEachTuning stays the same.
    CORVANE_BOT_FIELD(RightBowerHandScore);
    CORVANE_BOT_FIELD(LeftBowerHandScore);
    CORVANE_BOT_FIELD(AnyNonBowerTrumpHandScore);
    CORVANE_BOT_FIELD(ThreeOrMoreTrumpsHandScore);
    CORVANE_BOT_FIELD(AnyNonTrumpAceHandScore);
    CORVANE_BOT_FIELD(OnlyTwoSuitsInHandScore);
    CORVANE_BOT_FIELD(OnlyThreeSuitsInHandScore);
    CORVANE_BOT_FIELD(FourSuitsInHandScore);
    CORVANE_BOT_FIELD(Seat1Round1BidBonus);
    CORVANE_BOT_FIELD(Seat2Round1BidBonus);
    CORVANE_BOT_FIELD(Seat3Round1BidBonus);
    CORVANE_BOT_FIELD(Seat4Round1BidBonus);
    CORVANE_BOT_FIELD(Seat1Round2BidBonus);
    CORVANE_BOT_FIELD(Seat1Round2BidBonusIfNext);
    CORVANE_BOT_FIELD(Seat2Round2BidBonus);
    CORVANE_BOT_FIELD(Seat3Round2BidBonus);
    CORVANE_BOT_FIELD(Seat4Round2BidBonus);
    CORVANE_BOT_FIELD(Seat1BidThresholdPartner);
    CORVANE_BOT_FIELD(Seat2BidThresholdPartner);
    CORVANE_BOT_FIELD(Seat3BidThresholdPartner);
    CORVANE_BOT_FIELD(Seat4BidThresholdPartner);
    CORVANE_BOT_FIELD(Seat1BidThresholdOpponent);
    CORVANE_BOT_FIELD(Seat2BidThresholdOpponent);
    CORVANE_BOT_FIELD(Seat3BidThresholdOpponent);
    CORVANE_BOT_FIELD(Seat4BidThresholdOpponent);
    CORVANE_BOT_FIELD(OpponentGoingAloneThresholdLowScore);
    CORVANE_BOT_FIELD(PartnerGoingAloneThresholdLowScore);
    CORVANE_BOT_FIELD(OpponentGoingAloneThresholdHighScore);
    CORVANE_BOT_FIELD(PartnerGoingAloneThresholdHighScore);
    CORVANE_BOT_FIELD(AlwaysLeadHighestCardPercentageChancePartner);
    CORVANE_BOT_FIELD(ShouldFollowWithWinnerPercentageChancePartner);
    CORVANE_BOT_FIELD(ShouldBidSecondBestSuitPercentageChancePartner);
    CORVANE_BOT_FIELD(NoNextStrategyPercentageChancePartner);
    CORVANE_BOT_FIELD(AlwaysLeadHighestCardPercentageChanceOpponent);
    CORVANE_BOT_FIELD(ShouldFollowWithWinnerPercentageChanceOpponent);
    CORVANE_BOT_FIELD(ShouldBidSecondBestSuitPercentageChanceOpponent);
    CORVANE_BOT_FIELD(NoNextStrategyPercentageChanceOpponent);
    CORVANE_BOT_FIELD(BotsCanGoAlone);
    CORVANE_BOT_FIELD(DealFilterHandScoreThreshold);
    CORVANE_BOT_FIELD(DealFilterStreakTriggerKey);
#undef CORVANE_BOT_FIELD
}

// Assigning a fresh object clears botName too, so a caller that wants to keep the name must save
// it first.
void CorvaneBotParameters::ResetToDefaultValues() { *this = CorvaneBotParameters(); }

void CorvaneBotParameters::LoadDataFromRemoteConfig() {
    Ref<KivoGameManagerBase> game = KivoGameManagerBase::instance();
    // Without a game manager or a remote configuration, the fields keep what they hold.
    if (!game || !game->firebaseRemoteConfig) return;
    FirebaseRemoteConfig& remote = *game->firebaseRemoteConfig;
    // The keys are the same for every bot: a remote value replaces that field in all of them.
    ForEachTuning(*this, [&](const char* key, auto& field) {
        using T = std::decay_t<decltype(field)>;
        // The type is chosen at compile time for each field. Each call passes the present value as
        // the default, and doubles pass through InRangeOr as well, so a remote NaN leaves the
        // field unchanged.
        if constexpr (std::is_same_v<T, double>)
            field = InRangeOr(key, remote.GetRemoteConfigValueDouble(key, field), field);
        else if constexpr (std::is_same_v<T, bool>)
            field = remote.GetRemoteConfigValueBool(key, field);
        else
            field = remote.GetRemoteConfigValueInt(key, field);
    });
}

void CorvaneBotParameters::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetString("BotName", botName);
    ForEachTuning(*this, [&](const char* key, auto& field) {
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, double>) {
            // Storage holds floats, so precision is lost here. The quarter-step defaults such as
            // 2.75 survive exactly, but 0.1 would come back as roughly 0.100000001.
            writer.SetFloat(key, static_cast<float>(field));
        } else if constexpr (std::is_same_v<T, bool>) {
            writer.SetBool(key, field);
        } else {
            writer.SetInt(key, field);
        }
    });
}

void CorvaneBotParameters::LoadMyData(KivoIStorageReader& reader) {
    // The present name is the fallback, so the outcome can depend on what the object held before
    // loading. Reset first if leftovers from earlier use must not remain.
    botName = reader.GetString("BotName", botName);
    ForEachTuning(*this, [&](const char* key, auto& field) {
        using T = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<T, double>) {
            // The stored float is widened and then checked. The last argument is the field's old
            // double, read before the assignment, so a rejected value leaves the field at full
            // precision. The fallback given to the reader is narrowed to float, so it can differ
            // slightly from the old double.
            field = InRangeOr(key, static_cast<double>(reader.GetFloat(key, static_cast<float>(field))), field);
        } else if constexpr (std::is_same_v<T, bool>) {
            field = reader.GetBool(key, field);
        } else {
            field = reader.GetInt(key, field);
        }
    });
}

std::vector<std::pair<std::string, CorvaneBotParameters::Value>> CorvaneBotParameters::ConvertToKeyValueDict() const {
    std::vector<std::pair<std::string, Value>> dict;
    dict.emplace_back("BotName", botName);
    // Value(field) keeps the field's own type as the active alternative, which the JSON writer
    // later depends on to tell a bool from a number. With the name in front, the list has 41
    // entries.
    ForEachTuning(*this, [&](const char* key, const auto& field) { dict.emplace_back(key, Value(field)); });
    return dict;
}

std::string CorvaneBotParameters::ToJsonObjectString() const {
    std::string out = "{";
    bool first = true;
    // The loop keeps the returned temporary vector alive until it ends, so the references to key
    // and value stay valid.
    for (auto& [key, value] : ConvertToKeyValueDict()) {
        // The comma goes before every entry but the first, so none trails at the end. The result
        // starts like {"BotName":"Ann","right_bower_hand_score":1, with no spaces.
        if (!first) out += ",";
        first = false;
        out += JsonString(key) + ":";
        if (auto* s = std::get_if<std::string>(&value)) {
            out += JsonString(*s);
        } else if (auto* b = std::get_if<bool>(&value)) {
            // Written here and not through ValueText, whose "True" and "False" are not valid JSON
            // literals.
            out += *b ? "true" : "false";
        } else {
            // Doubles and ints reach this branch and go out unquoted, as JSON numbers.
            out += ValueText(value);
        }
    }
    return out + "}";
}

std::string CorvaneBotParameters::ToDetailedString() const {
    std::string out;
    // Puts each value in quotes, numbers included, as in right_bower_hand_score:  "1". Nothing is
    // escaped, so a name containing a quote or a line break appears raw; use ToJsonObjectString
    // for text that has to be parsed.
    for (auto& [key, value] : ConvertToKeyValueDict()) out += key + ":  \"" + ValueText(value) + "\"\n";
    return out;
}
