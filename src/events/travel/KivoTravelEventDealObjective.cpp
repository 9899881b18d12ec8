/*
 * Holds a travel level's deal, goal and solution text, and moves them between content, saves and
 * play. The text can be packed and unpacked in place, with a flag that tells which form it is in,
 * and copying an objective always yields the plain form. The live goal is made on demand from the
 * goal id through the travel manager, and loading a save triggers this before the goal reads its
 * own state.
 */
#include "events/travel/KivoTravelEventDealObjective.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "engine/base/Base64.h"
#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/base/GZip.h"
#include "events/travel/KivoTravelEventsManager.h"
#include "goals/model/KivoGoalLibrary.h"
#include "goals/objective/KivoObjectiveGoal.h"

REFLECT_STRUCT(KivoTravelEventDealObjective) {
    using T = KivoTravelEventDealObjective;
    r.Field("name", &T::name);
    r.Field("dealNumber", &T::dealNumber);
    r.Field("goalId", &T::goalId);
    r.Field("solutionStringValue", &T::solutionStringValue);
    r.Field("isSolutionStringCompressed", &T::isSolutionStringCompressed);
}

REFLECT(KivoTravelEventsObjectives) { r.Field("objectives", &KivoTravelEventsObjectives::objectives); }

KivoTravelEventDealObjective::KivoTravelEventDealObjective(const KivoTravelEventDealObjective& other)
    : KivoISaveable(),
      name(other.name),
      dealNumber(other.dealNumber),
      goalId(other.goalId),
      solutionStringValue(other.solutionStringValue),
      isSolutionStringCompressed(other.isSolutionStringCompressed) {
    // The flag was copied along with the text, so it correctly describes the new object's text
    // here. Unpacking changes only this copy; the source stays packed. Text that cannot be
    // unpacked makes the copy throw.
    if (isSolutionStringCompressed) DecompressSolutionString();
}

KivoTravelEventDealObjective& KivoTravelEventDealObjective::operator=(const KivoTravelEventDealObjective& other) {
    if (this == &other) return *this;
    // The copy constructor does the unpacking, which may throw, before any member of this object
    // is changed.
    KivoTravelEventDealObjective copy(other);
    name = std::move(copy.name);
    dealNumber = copy.dealNumber;
    goalId = copy.goalId;
    solutionStringValue = std::move(copy.solutionStringValue);
    isSolutionStringCompressed = copy.isSolutionStringCompressed;
    // The old goal was made for the previous goal id, so it is dropped; RetrieveBackingGoal can
    // then make one for the new id.
    backingGoal = {};
    return *this;
}

KivoTravelEventDealObjective::KivoTravelEventDealObjective(int32_t deal, int32_t goal, std::string solution)
    : dealNumber(deal), goalId(goal), solutionStringValue(std::move(solution)) {
    // Runs after the numbers are set, since the name is built from them: goal 7 and deal 1234 give
    // "Goal ID: 7, Deal #1234".
    name = ToString();
}

KivoTravelEventDealObjective::~KivoTravelEventDealObjective() = default;

void KivoTravelEventDealObjective::RetrieveBackingGoal() {
    if (!KivoTravelEventsManager::IsFeatureAvailable() || backingGoal) return;
    Shared<KivoObjectiveGoal> goalTemplate = KivoTravelEventsManager::instance()->GetObjectiveGoalFromGoalID(goalId);
    if (!goalTemplate) return;
    // The template belongs to the library, so play works on a runtime goal made from it. A goal of
    // another class leaves the member empty.
    backingGoal =
        KivoGoalLibrary::CreateRuntimeGoalFromTemplate(Shared<KivoGoal>(goalTemplate)).As<KivoObjectiveGoal>();
}

bool KivoTravelEventDealObjective::CompressSolutionString() {
    if (isSolutionStringCompressed) return false;
    // GZip output is binary while the field holds text, hence Base64, which writes 4 characters
    // for every 3 bytes: 300 packed bytes become 400 characters.
    std::string packed = Base64::Encode(GZip::Compress(solutionStringValue));
    solutionStringValue = std::move(packed);
    isSolutionStringCompressed = true;
    return true;
}

bool KivoTravelEventDealObjective::DecompressSolutionString() {
    if (!isSolutionStringCompressed) return false;
    std::optional<std::string> bytes = Base64::Decode(solutionStringValue);
    if (!bytes) throw FormatException("The solution text is not Base64");
    std::string plain = GZip::Decompress(*bytes);
    // Both steps that can fail worked on locals, so text and flag change together only after
    // success.
    solutionStringValue = std::move(plain);
    isSolutionStringCompressed = false;
    return true;
}

bool KivoTravelEventDealObjective::Equals(const KivoTravelEventDealObjective& other) const {
    return goalId == other.goalId && dealNumber == other.dealNumber && solutionStringValue == other.solutionStringValue;
}

std::string KivoTravelEventDealObjective::ToString() const {
    return Format("Goal ID: {0}, Deal #{1}", goalId, dealNumber);
}

void KivoTravelEventDealObjective::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(DEAL_NUMBER_KEY, dealNumber);
    writer.SetInt(GOAL_ID_KEY, goalId);
    writer.SetString(SOLUTION_KEY, solutionStringValue);
    if (backingGoal) backingGoal->SaveMyData(writer);
}

void KivoTravelEventDealObjective::LoadMyData(KivoIStorageReader& reader) {
    dealNumber = reader.GetInt(DEAL_NUMBER_KEY, 0);
    goalId = reader.GetInt(GOAL_ID_KEY, 0);
    solutionStringValue = reader.GetString(SOLUTION_KEY, "");
    // Needs the goal id read above. The goal must exist before the next line, as it reads its own
    // state from the same reader.
    RetrieveBackingGoal();
    if (backingGoal) backingGoal->LoadMyData(reader);
}

void KivoTravelEventsObjectives::CompressSolutionStrings() {
    // The loop must go by reference: a copied element would be unpacked by its copy constructor,
    // and the stored one would stay unchanged.
    for (KivoTravelEventDealObjective& objective : objectives) objective.CompressSolutionString();
}

void KivoTravelEventsObjectives::DecompressSolutionStrings() {
    for (KivoTravelEventDealObjective& objective : objectives) objective.DecompressSolutionString();
}
