/*
 * Saves and reloads the deal number and goal id, then lets the backing goal handle its own data
 * through the same writer or reader.
 */
#include "events/framework/hub/definitions/KivoDealObjectiveBase.h"

#include "core/storage/KivoIStorageReader.h"
#include "core/storage/KivoIStorageWriter.h"
#include "goals/objective/KivoObjectiveGoal.h"

void KivoDealObjectiveBase::SaveMyData(KivoIStorageWriter& writer) {
    writer.SetInt(DEAL_NUMBER, dealNumber);
    writer.SetInt(GOAL_ID, goalId);
    // The goal's own keys sit beside ours, under the same prefix.
    if (backingGoal) backingGoal->SaveMyData(writer);
}

void KivoDealObjectiveBase::LoadMyData(KivoIStorageReader& reader) {
    dealNumber = reader.GetInt(DEAL_NUMBER, 0);
    goalId = reader.GetInt(GOAL_ID, 0);
    // The goal is found by goalId, so this must follow its read and precede the goal's own load.
    RetrieveBackingGoal(false);
    if (backingGoal) backingGoal->LoadMyData(reader);
}
