#pragma once
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/OrderedMap.h"

/// The crash reporter's side of the logger: breadcrumbs, non-fatal exceptions and custom keys go
/// straight to the crash-reporting client once the remote-service client is up, and are held in
/// memory until then.
class KivoFirebaseCrashlyticsHandler {
  public:
    /// What is kept of an exception: a thrown object cannot be kept past its handler.
    struct PendingException {
        std::string type;
        std::string message;
        std::string stackTrace;
        bool operator==(const PendingException&) const = default;
    };

    static void OnFirebaseInitialized();
    static void Log(std::string_view text);
    static void LogException(const std::exception& error);
    static void LogException(const PendingException& error);
    static void SetCustomKey(std::string_view key, std::string_view value);
    static void SendAnyPendingData();

    static const std::vector<std::string>& pendingLogMessages();
    static const std::vector<PendingException>& pendingExceptions();
    static const OrderedMap<std::string, std::string>& pendingCustomKVPs();
    static bool isCollectionEnabled();
    /// The user withdrew consent: nothing more is reported in this run, and nothing waiting is.
    static void StopCollection();
};
