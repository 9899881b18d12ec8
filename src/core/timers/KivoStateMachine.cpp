/*
 * Forwards ticks to the current state and orders a switch: the old state's exit, the swap, then
 * the new state's entry. A null state leaves the machine idle.
 */
#include "core/timers/KivoStateMachine.h"

void KivoStateMachine::DoUpdate(KivoTimeVals timeVals) {
    if (currentState_) currentState_->DoUpdate(timeVals);
}

bool KivoStateMachine::SwitchToState(Shared<KivoState> state) {
    if (currentState_ && !currentState_->CanExit()) return false;
    ForceSwitchToState(std::move(state));
    return true;
}

void KivoStateMachine::ForceSwitchToState(Shared<KivoState> state) {
    // The current state is neither left nor entered again.
    if (state == currentState_) return;
    if (currentState_) currentState_->DoExit();
    currentState_ = std::move(state);
    if (currentState_) currentState_->DoFirstUpdate();
}
