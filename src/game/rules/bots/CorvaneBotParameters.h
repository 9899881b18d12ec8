#pragma once
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/app/KivoISaveable.h"
#include "engine/scene/Reflect.h"

/// A bot's name and its forty tuning values. Partner values apply to the user's partner (seat
/// index 2), Opponent values to every other bot, the user's hint bot included. The controller
/// reads the bidding values; the rules bot reads the percentage chances.
class CorvaneBotParameters : public KivoISaveable {
    CORVANE_STRUCT(CorvaneBotParameters)

  public:
    using Value = std::variant<std::string, double, int, bool>;

    std::string botName;
    double RightBowerHandScore = 1.0;
    double LeftBowerHandScore = 1.0;
    double AnyNonBowerTrumpHandScore = 0.5;
    double ThreeOrMoreTrumpsHandScore = 0.75;
    double AnyNonTrumpAceHandScore = 0.5;
    double OnlyTwoSuitsInHandScore = 0.75;
    double OnlyThreeSuitsInHandScore = 0.25;
    double FourSuitsInHandScore = 0.0;
    double Seat1Round1BidBonus = 0.25;
    double Seat2Round1BidBonus = 0.5;
    double Seat3Round1BidBonus = 0.0;
    double Seat4Round1BidBonus = 0.5;
    double Seat1Round2BidBonus = 0.75;
    double Seat1Round2BidBonusIfNext = 1.25;
    double Seat2Round2BidBonus = 0.75;
    double Seat3Round2BidBonus = 0.5;
    double Seat4Round2BidBonus = 0.75;
    double Seat1BidThresholdPartner = 2.75;
    double Seat2BidThresholdPartner = 2.5;
    double Seat3BidThresholdPartner = 3.25;
    double Seat4BidThresholdPartner = 2.5;
    double Seat1BidThresholdOpponent = 2.75;
    double Seat2BidThresholdOpponent = 2.5;
    double Seat3BidThresholdOpponent = 3.25;
    double Seat4BidThresholdOpponent = 2.5;
    double OpponentGoingAloneThresholdLowScore = 3.75;
    double PartnerGoingAloneThresholdLowScore = 4.0;
    double OpponentGoingAloneThresholdHighScore = 4.0;
    double PartnerGoingAloneThresholdHighScore = 5.0;
    int AlwaysLeadHighestCardPercentageChancePartner = 0;
    int ShouldFollowWithWinnerPercentageChancePartner = 0;
    int ShouldBidSecondBestSuitPercentageChancePartner = 0;
    int NoNextStrategyPercentageChancePartner = 0;
    int AlwaysLeadHighestCardPercentageChanceOpponent = 0;
    int ShouldFollowWithWinnerPercentageChanceOpponent = 0;
    int ShouldBidSecondBestSuitPercentageChanceOpponent = 0;
    int NoNextStrategyPercentageChanceOpponent = 0;
    bool BotsCanGoAlone = false;
    double DealFilterHandScoreThreshold = 2.5;
    int DealFilterStreakTriggerKey = 2;

    // The field initialisers are the defaults.
    CorvaneBotParameters() = default;

    void ResetToDefaultValues();
    void CopyFrom(const CorvaneBotParameters& other) { *this = other; }
    /// Each tuning value from the remote configuration, the current value as the default.
    void LoadDataFromRemoteConfig();
    void SaveMyData(KivoIStorageWriter& writer) override;
    void LoadMyData(KivoIStorageReader& reader) override;

    /// "BotName" first, then the tuning values in their fixed order.
    std::vector<std::pair<std::string, Value>> ConvertToKeyValueDict() const;
    std::string ToJsonObjectString() const;
    std::string ToDetailedString() const;
};
