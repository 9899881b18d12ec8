#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/DateTime.h"
#include "engine/scene/DataAsset.h"

/// A deal kept for playing offline: its id, and its deck and solution texts as one byte a character.
struct KivoTesselSavedDeal {
    CORVANE_STRUCT(KivoTesselSavedDeal)
  public:
    int32_t i = 0;
    std::vector<uint8_t> d;
    std::vector<uint8_t> s;

    KivoTesselSavedDeal() = default;
    KivoTesselSavedDeal(int32_t id, const std::string& deckString, const std::string& solutionString);

    int32_t id() const { return i; }
    /// Decoded on first use and kept.
    const std::string& deckString() const;
    const std::string& solutionString() const;

    bool operator==(const KivoTesselSavedDeal& o) const { return i == o.i && d == o.d && s == o.s; }

  private:
    static std::vector<uint8_t> ToBytes(const std::string& text);
    mutable std::optional<std::string> deck_;
    mutable std::optional<std::string> solution_;
};

/// Daily-challenge deals kept for playing offline, from a start date on.
class KivoTesselDailyChallengesManifest : public DataAsset {
    CORVANE_OBJECT(KivoTesselDailyChallengesManifest, DataAsset)
  public:
    int32_t dailyChallengeStartYear = 2020;
    int32_t dailyChallengeStartMonth = 1;
    int32_t dailyChallengeStartDay = 1;
    std::vector<KivoTesselSavedDeal> dailyChallenges;

    DateTime GetDailyChallengeStartDate() const;
    void SetDailyChallengeStartDate(const DateTime& argStartDate);
};

/// Winning deals kept for playing offline.
class KivoTesselWinningDealsManifest : public DataAsset {
    CORVANE_OBJECT(KivoTesselWinningDealsManifest, DataAsset)
  public:
    std::vector<KivoTesselSavedDeal> winningDeals;
};
