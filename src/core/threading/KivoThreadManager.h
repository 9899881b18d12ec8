#pragma once
#include <functional>

#include "core/app/KivoSingletonManagerBehaviour.h"

/// Runs work from other threads on the main thread: at once when the caller is the main thread,
/// else at the next drain of one of two queues. The framework queue drains in DoUpdate, the
/// engine queue in the engine's own update of this component. Before a manager was created,
/// everything is queued, also from the main thread.
class KivoThreadManager : public KivoSingletonManagerBehaviour<KivoThreadManager> {
    CORVANE_OBJECT(KivoThreadManager, KivoSingletonManagerBehaviour<KivoThreadManager>)
  public:
    using Action = std::function<void()>;

    /// On the main thread the action runs now and its exception reaches the caller.
    static void ExecuteOnMainThread(Action action);
    static void ExecuteOnNextDoUpdateRegardlessOfCurrentThread(Action action);
    static void ExecuteOnMainThreadThroughEngineUpdateLoop(Action action);
    static bool IsMainThread();

    /// Drains the framework queue; a failing action is logged and the rest still run.
    void DoUpdate(KivoTimeVals timeVals) override;
    void DoFirstUpdate() override {}
    void LoadMyData(KivoIStorageReader&) override {}
    void SaveMyData(KivoIStorageWriter&) override {}

    /// Both drains; for callers that own no instance (tests, shutdown).
    static void DrainKivoUpdateQueue();
    static void DrainEngineUpdateQueue();

  protected:
    void OnCreated() override;
    void OnUpdate() override;
};
