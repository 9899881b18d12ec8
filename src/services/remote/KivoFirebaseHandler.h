#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"

/// The remote-service platform's default app, once its client is available.
struct KivoRemoteServiceApp {
    std::string name = "[DEFAULT]";
};

/// Starts the remote-service platform's core client once per run and runs, on the main thread,
/// what waits for it. Callers test `isFirebaseInitialized` before adding a listener: a listener
/// added later is not run.
class KivoFirebaseHandler {
  public:
    using Listener = Delegate<void()>;
    /// What the dependency check reports.
    enum class DependencyStatus {
        Available,
        UnavailableDisabled,
        UnavailableInvalid,
        UnavailableMissing,
        UnavailableOther
    };

    static const KivoRemoteServiceApp* firebaseApp();
    static bool isFirebaseInitialized();

    static void Initialize();
    static void AddOnFirebaseInitializedListener(Listener listener);

    /// Tests: the outcome the desktop client's check reports (available by default); an empty
    /// function means the client type itself cannot start.
    static void SetDependencyCheck(std::function<DependencyStatus()> check);
};
