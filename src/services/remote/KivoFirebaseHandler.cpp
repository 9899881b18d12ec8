/*
 * Brings up the remote-service client and tells listeners once it is ready. Initialize runs the
 * dependency check, then posts the outcome to the main thread, where success creates the app, sets
 * the flag and calls the listeners. On failure the listeners stay registered for a later attempt.
 */
#include "services/remote/KivoFirebaseHandler.h"

#include <optional>

#include "core/logging/KivoLogger.h"
#include "engine/base/EnumNames.h"
#include "engine/base/StaticReset.h"
#include "engine/net/MainThread.h"

ENUM_NAMES(KivoFirebaseHandler::DependencyStatus, Available, UnavailableDisabled, UnavailableInvalid,
           UnavailableMissing, UnavailableOther)

namespace {

struct State {
    std::optional<KivoRemoteServiceApp> app;
    bool initialized = false;
    std::vector<KivoFirebaseHandler::Listener> onFirebaseInitialized;
    // The desktop client is always complete: its check has nothing to repair.
    std::function<KivoFirebaseHandler::DependencyStatus()> check = [] {
        return KivoFirebaseHandler::DependencyStatus::Available;
    };
};

State& state() {
    static State s;
    static const bool resets = (StaticReset::Register([] { s = State(); }), true);
    (void)resets;
    return s;
}

}  // namespace

// Points into the shared state, so the pointer must not be kept across a static reset.
const KivoRemoteServiceApp* KivoFirebaseHandler::firebaseApp() { return state().app ? &*state().app : nullptr; }

bool KivoFirebaseHandler::isFirebaseInitialized() { return state().initialized; }

void KivoFirebaseHandler::SetDependencyCheck(std::function<DependencyStatus()> check) {
    state().check = std::move(check);
}

void KivoFirebaseHandler::AddOnFirebaseInitializedListener(Listener listener) {
    state().onFirebaseInitialized.push_back(std::move(listener));
}

void KivoFirebaseHandler::Initialize() {
    // An empty check means the client cannot start here; calling it would throw
    // std::bad_function_call.
    if (!state().check) {
        state().initialized = false;
        KivoLogger::LogError(
            "[FirebaseApp] Could not initialize. This is most likely because your Mac OS version is outdated. Mac OS "
            "12.3+ is required for this to function in editor.");
        return;
    }
    DependencyStatus status = state().check();
    // The check reports from its own thread; everything after it happens on the main thread.
    MainThread::Post([status] {
        if (status != DependencyStatus::Available) {
            KivoLogger::LogErrorFormat("Could not resolve all Firebase dependencies: {0}", EnumName(status));
            return;
        }
        state().app = KivoRemoteServiceApp{};
        // Set before the listeners run, because work they start may test it: the crash handler's
        // replay would otherwise just queue its entries again.
        state().initialized = true;
        // Moving the list out means each listener is called for one successful start only, and one
        // that registers another does not disturb the loop; the newcomer waits for the next
        // Initialize.
        auto listeners = std::move(state().onFirebaseInitialized);
        state().onFirebaseInitialized.clear();
        for (const auto& listener : listeners) {
            // Caught per listener, so one that throws does not keep the rest from being called.
            try {
                listener();
            } catch (const std::exception& error) {
                KivoLogger::LogException(error);
            }
        }
    });
}
