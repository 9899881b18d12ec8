/*
 * Registers the fields of the offline deal manifests with the reflection system and converts
 * between their stored form and the values callers use. Deal texts are held as bytes and turned
 * into strings on demand, and the start date is held as three integers.
 */
#include "daily/challenges/service/KivoTesselManifests.h"

#include "engine/scene/Reflect.h"

// The decoded strings deck_ and solution_ are left out, since they can be rebuilt from d and s.
REFLECT_STRUCT(KivoTesselSavedDeal) {
    r.Field("i", &KivoTesselSavedDeal::i);
    r.Field("d", &KivoTesselSavedDeal::d);
    r.Field("s", &KivoTesselSavedDeal::s);
}

REFLECT(KivoTesselDailyChallengesManifest) {
    using M = KivoTesselDailyChallengesManifest;
    r.Field("dailyChallengeStartYear", &M::dailyChallengeStartYear);
    r.Field("dailyChallengeStartMonth", &M::dailyChallengeStartMonth);
    r.Field("dailyChallengeStartDay", &M::dailyChallengeStartDay);
    r.Field("dailyChallenges", &M::dailyChallenges);
}

REFLECT(KivoTesselWinningDealsManifest) { r.Field("winningDeals", &KivoTesselWinningDealsManifest::winningDeals); }

KivoTesselSavedDeal::KivoTesselSavedDeal(int32_t id, const std::string& deckString, const std::string& solutionString)
    : i(id), d(ToBytes(deckString)), s(ToBytes(solutionString)) {}

std::vector<uint8_t> KivoTesselSavedDeal::ToBytes(const std::string& text) {
    // One byte a character: the deck and solution codes are plain ASCII.
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Writes deck_ on the first call although the method is const. Later changes to d do not reach the
// kept string, so d has to be final before this is called; solutionString follows the same rule
// with s.
const std::string& KivoTesselSavedDeal::deckString() const {
    if (!deck_) deck_ = std::string(d.begin(), d.end());
    return *deck_;
}

const std::string& KivoTesselSavedDeal::solutionString() const {
    if (!solution_) solution_ = std::string(s.begin(), s.end());
    return *solution_;
}

DateTime KivoTesselDailyChallengesManifest::GetDailyChallengeStartDate() const {
    return DateTime(dailyChallengeStartYear, dailyChallengeStartMonth, dailyChallengeStartDay);
}

// Stores the calendar date only, so a time of day in the argument is dropped.
void KivoTesselDailyChallengesManifest::SetDailyChallengeStartDate(const DateTime& argStartDate) {
    dailyChallengeStartYear = argStartDate.year();
    dailyChallengeStartMonth = argStartDate.month();
    dailyChallengeStartDay = argStartDate.day();
}
