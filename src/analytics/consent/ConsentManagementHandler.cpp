#include "analytics/consent/ConsentManagementHandler.h"

#include <deque>
#include <mutex>

#include "analytics/consent/ConsentManagementConfig.h"
#include "engine/base/StaticReset.h"
#include "engine/scene/Time.h"
#include "util/core/KivoUtil.h"

REFLECT(ConsentManagementHandler) {}

namespace {
struct Queue {
    // Recursive: an action run while the queue empties may queue another.
    std::recursive_mutex lock;
    std::deque<ConsentManagementHandler::Action> actions;
};
Queue& TheQueue() {
    static Queue queue;
    return queue;
}
const StaticReset::Registration reset([] { ConsentManagementHandler::ClearQueue(); });
}  // namespace

bool ConsentManagementHandler::HasNetworkConnection() const { return KivoUtil::IsInternetAvailable(); }

void ConsentManagementHandler::ClearQueue() {
    auto& q = TheQueue();
    std::lock_guard guard(q.lock);
    q.actions.clear();
}

void ConsentManagementHandler::ExecuteOnMainThread(Action action) {
    auto& q = TheQueue();
    std::lock_guard guard(q.lock);
    q.actions.push_back([action = std::move(action)] {
        if (action) action();
    });
}

void ConsentManagementHandler::CheckConsentManagement(Delegate<void()> onComplete) {
    Shared<ConsentManagementConfig> config = GetConfig();
    if (!config || !HasNetworkConnection()) {
        onComplete();
        return;
    }
    timeSinceConsentCheckStarted = 0.0f;
    checkForTimeout_ = true;
    timedOut_ = false;
    onConsentCheckComplete = std::move(onComplete);
    auto life = lifeToken();
    // Both may come from the platform's own thread: they only touch the flags and the queue.
    Initialize(
        config,
        [this, life] {
            if (life->alive && !timedOut_) checkForTimeout_ = false;
        },
        [this, life] {
            if (!life->alive) return;
            checkForTimeout_ = false;
            ExecuteOnMainThread([this, life] {
                if (life->alive) OnConsentCheckComplete();
            });
        });
}

void ConsentManagementHandler::OnConsentCheckComplete() {
    auto callback = std::move(onConsentCheckComplete);
    onConsentCheckComplete = {};
    if (callback.isSet()) callback();
}

void ConsentManagementHandler::RunQueued() {
    auto& q = TheQueue();
    std::lock_guard guard(q.lock);
    while (!q.actions.empty()) {
        Action action = std::move(q.actions.front());
        q.actions.pop_front();
        try {
            action();
        } catch (const std::exception& e) {
            Log("Error when executing Engine.Update callback. Reason:\n{0}", {e.what()});
        }
    }
}

void ConsentManagementHandler::OnUpdate() {
    RunQueued();
    if (!checkForTimeout_ || timedOut_) return;
    if (timeSinceConsentCheckStarted >= CONSENT_CHECK_TIMEOUT) {
        checkForTimeout_ = false;
        timedOut_ = true;
        OnConsentCheckComplete();
    } else {
        timeSinceConsentCheckStarted += Time::deltaTime();
    }
}
