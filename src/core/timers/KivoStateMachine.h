#pragma once
#include <memory>

#include "core/app/KivoIUpdatable.h"
#include "engine/base/Shared.h"

/// A state of a KivoStateMachine: entered with DoFirstUpdate, ticked while current, asked
/// before a guarded switch leaves it.
class KivoState : public KivoIUpdatable {
  public:
    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals) override {}
    virtual bool CanExit() { return true; }
    virtual void DoExit() {}
};

class KivoIStateMachine {
  public:
    virtual ~KivoIStateMachine() = default;
    virtual bool SwitchToState(Shared<KivoState> state) = 0;
    template <class S>
    bool SwitchToState() {
        return SwitchToState(Shared<KivoState>(MakeShared<S>()));
    }
    virtual void ForceSwitchToState(Shared<KivoState> state) = 0;
    template <class S>
    void ForceSwitchToState() {
        ForceSwitchToState(Shared<KivoState>(MakeShared<S>()));
    }
};

/// One current state, ticked every frame; a guarded switch asks it first, a forced one does not.
class KivoStateMachine : public KivoIStateMachine, public KivoIUpdatable {
  public:
    using KivoIStateMachine::ForceSwitchToState;
    using KivoIStateMachine::SwitchToState;

    void DoFirstUpdate() override {}
    void DoUpdate(KivoTimeVals timeVals) override;
    /// False when the current state may not be left; true also when it is already current.
    bool SwitchToState(Shared<KivoState> state) override;
    void ForceSwitchToState(Shared<KivoState> state) override;

    const Shared<KivoState>& currentState() const { return currentState_; }
    void setCurrentState(Shared<KivoState> state) { currentState_ = std::move(state); }

  private:
    Shared<KivoState> currentState_;
};
