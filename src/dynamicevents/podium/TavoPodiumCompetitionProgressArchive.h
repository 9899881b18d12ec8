#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "dynamicevents/TavoDynamicEventProgressArchiveBase.h"
#include "engine/base/Shared.h"

class TavoPodiumCompetitionEventInstance;
class TavoPodiumCompetitionParticipant;
class TavoPodiumCompetitionParticipantHuman;

/// The saved state of one podium competition: the user's crowns and the field of fifteen.
class TavoPodiumCompetitionProgressArchive : public TavoDynamicEventProgressArchiveBase {
  public:
    /// Bots' final crowns for users whose recent games average below `avgMax`.
    struct TargetScoreRange {
        float avgMax = 0.0f;
        int32_t rangeMin = 0;
        int32_t rangeMax = 0;
    };
    static const std::array<TargetScoreRange, 5> defaultScoreRanges;
    static constexpr int kParticipantCount = 15;

    bool hasShownStartPopup = false;
    int32_t collectionAmount = 0;
    int32_t botRangeMaximum = 0;
    /// Index = participant id; entry 0 is the user.
    std::vector<Shared<TavoPodiumCompetitionParticipant>> participants;
    Shared<TavoPodiumCompetitionParticipantHuman> humanParticipant;
    std::vector<Shared<TavoPodiumCompetitionParticipant>> lastSortedParticipants;
    /// Counts the fields drawn or read in, so that what was worked out from an earlier one is known stale.
    uint32_t fieldGeneration = 0;

    void LoadMyData(KivoIStorageReader& reader) override;
    void SaveMyData(KivoIStorageWriter& writer) override;
    /// The user's place.
    int GetEventHistoryChartProgress() override;

    /// A new field of one user and fourteen bots; the user's crowns are kept.
    void GenerateParticipants(DateTime now);
    /// The last ranking unless `alwaysSort`; sorting renumbers every rank.
    const std::vector<Shared<TavoPodiumCompetitionParticipant>>& GetSortedParticipants(bool alwaysSort);
    int32_t GetHighestBotScore() const;
    std::vector<TargetScoreRange> GetScoreRanges() const;
    /// The remote override's ranges; none when it is empty or malformed (logged).
    std::optional<std::vector<TargetScoreRange>> CalculateOverrideTargetScoreRanges() const;
    static std::optional<std::vector<TargetScoreRange>> ParseOverrideTargetScoreRanges(std::string_view text);
    TavoPodiumCompetitionParticipantHuman* GetHumanParticipant() const { return humanParticipant.get(); }
    /// The user and the two around them, in rank order; empty without the user.
    std::vector<Shared<TavoPodiumCompetitionParticipant>> GetParticipantsAdjacentToHuman();
    bool ShouldShowNotificationOnEventWidget();

    TavoPodiumCompetitionEventInstance* GetPodiumInstance() const;
};
