#pragma once
#include <functional>
#include <memory>

#include "engine/base/Shared.h"
#include "platform/JavaBridge.h"

/// A Java proxy of "android.window.OnBackInvokedCallback": its "onBackInvoked" runs `callback`.
class KivoAndroidOnBackInvokedCallbackProxy : public JavaObject {
  public:
    static constexpr const char* INTERFACE_NAME = "android.window.OnBackInvokedCallback";
    explicit KivoAndroidOnBackInvokedCallbackProxy(std::function<void()> onBack);
    std::function<void()> callback;
};

/// Registers the app for the system back gesture from SDK level 33 on. Dormant in this app:
/// nothing obtains the handler, its public registration does nothing and the gesture handler is
/// empty; the back key reaches the view stack through the engine's input.
class KivoAndroidCallbackProxyHandler {
  public:
    static constexpr int MIN_ANDROID_SDK_VERSION_PREDICTIVE_BACK = 33;
    /// Priority of the registration (the system's "overlay" level).
    static constexpr int32_t CALLBACK_PRIORITY = 2;

    static KivoAndroidCallbackProxyHandler& GetInstance();

    KivoAndroidCallbackProxyHandler();
    ~KivoAndroidCallbackProxyHandler();

    void RegisterCallbacks();
    void UnregisterCallbacks();

    // The registration a build that enables the handler runs.
    void RegisterOnBackInvokedCallback();
    void UnregisterOnBackInvokedCallback();
    void OnBackGestureInvoked() {}

    Shared<JavaObject> activity;
    Shared<JavaObject> onBackInvokedDispatcher;
    Shared<KivoAndroidOnBackInvokedCallbackProxy> onBackInvokedCallbackProxy;
};
