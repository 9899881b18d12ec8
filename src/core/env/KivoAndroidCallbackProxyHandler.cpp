/*
 * Keeps one lazily created handler that can link Android's back gesture to a C++ callback. The
 * constructor looks up the current activity, registration asks it for the dispatcher and hands
 * over a proxy, and the proxy's Java method runs the callback. Dispatcher and proxy stay in
 * members because unregistering needs the same pair again.
 */
#include "core/env/KivoAndroidCallbackProxyHandler.h"

#include "core/logging/KivoLogger.h"
#include "engine/base/StaticReset.h"
#include "util/core/KivoUtil.h"

namespace {
std::unique_ptr<KivoAndroidCallbackProxyHandler>& Slot() {
    static std::unique_ptr<KivoAndroidCallbackProxyHandler> handler;
    return handler;
}
// Resetting destroys the handler; the next GetInstance builds a new one, which looks the activity
// up afresh.
StaticReset::Registration reset{[] { Slot().reset(); }};
}  // namespace

KivoAndroidOnBackInvokedCallbackProxy::KivoAndroidOnBackInvokedCallbackProxy(std::function<void()> onBack)
    : JavaObject(INTERFACE_NAME), callback(std::move(onBack)) {
    Define("onBackInvoked", [this](const JavaArgs&) -> JavaValue {
        // Works on a copy, so the function being run stays alive even if it clears or replaces the
        // member; an empty callback is skipped.
        if (auto c = callback) c();
        return {};
    });
}

KivoAndroidCallbackProxyHandler& KivoAndroidCallbackProxyHandler::GetInstance() {
    if (!Slot()) Slot() = std::make_unique<KivoAndroidCallbackProxyHandler>();
    return *Slot();
}

KivoAndroidCallbackProxyHandler::KivoAndroidCallbackProxyHandler() {
    try {
        activity = JavaBridge::GetStatic(JavaBridge::PLAYER_CLASS, "currentActivity").AsObject();
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
        // A failed lookup leaves the activity empty, which RegisterOnBackInvokedCallback takes as
        // a reason to do nothing.
        activity = {};
    }
}

KivoAndroidCallbackProxyHandler::~KivoAndroidCallbackProxyHandler() {
    UnregisterCallbacks();
    // The dispatcher may keep the proxy: it must not call back into a handler that is gone.
    if (onBackInvokedCallbackProxy) onBackInvokedCallbackProxy->callback = nullptr;
}

void KivoAndroidCallbackProxyHandler::RegisterCallbacks() {
    try {
        // This build leaves the gesture to the back key.
    } catch (const std::exception& e) {
        KivoLogger::LogException(e);
    }
}

void KivoAndroidCallbackProxyHandler::UnregisterCallbacks() {}

void KivoAndroidCallbackProxyHandler::RegisterOnBackInvokedCallback() {
    // The dispatcher exists from level 33 on, so level 32 returns here before any Java call is
    // made.
    if (!activity || KivoUtil::GetAndroidSDKVersionInt() < MIN_ANDROID_SDK_VERSION_PREDICTIVE_BACK) return;
    onBackInvokedDispatcher = activity->Call("getOnBackInvokedDispatcher").AsObject();
    // The lambda holds a bare pointer to this handler, which is why the destructor clears the
    // proxy's callback.
    onBackInvokedCallbackProxy = MakeShared<KivoAndroidOnBackInvokedCallbackProxy>([this] { OnBackGestureInvoked(); });
    onBackInvokedDispatcher->Call("registerOnBackInvokedCallback",
                                  {JavaValue(CALLBACK_PRIORITY), Shared<JavaObject>(onBackInvokedCallbackProxy)});
}

void KivoAndroidCallbackProxyHandler::UnregisterOnBackInvokedCallback() {
    if (!onBackInvokedCallbackProxy) return;
    if (onBackInvokedDispatcher)
        onBackInvokedDispatcher->Call("unregisterOnBackInvokedCallback",
                                      {Shared<JavaObject>(onBackInvokedCallbackProxy)});
    // Emptying both members makes a second call return at the first test.
    onBackInvokedDispatcher = {};
    onBackInvokedCallbackProxy = {};
}
