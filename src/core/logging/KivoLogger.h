#pragma once
#include <exception>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/base/Delegate.h"
#include "engine/base/Exception.h"
#include "engine/base/Format.h"

/// The app's one logging facade. Errors reach the engine log and leave a breadcrumb at the crash
/// reporter; exceptions also become non-fatal reports there, wrapped so that the report says where
/// and why they were caught. Warnings only leave a breadcrumb. Plain logs, assertions and the log
/// history are accepted and dropped in this build. Callable from any thread.
class KivoLogger {
  public:
    enum class LogType { Log = 2, Warning = 4, Error = 8, All = 255 };

    struct LogHistoryItem {
        LogType type;
        std::string message;
        std::string richMessage;
        LogHistoryItem(LogType type, std::string message, std::string richMessage)
            : type(type), message(std::move(message)), richMessage(std::move(richMessage)) {}
    };

    /// Wraps a caught error for the crash reporter: the message names the error, where it was
    /// caught and why; stack trace and inner error are the wrapped error's.
    class QNException : public Exception {
      public:
        QNException(std::string_view name, std::string_view reason, const std::exception& wrapped);
        const char* typeName() const override { return "QNException"; }
        const std::string& Message() const { return message(); }
        /// The wrapped error.
        const std::exception_ptr& originalException() const { return original_; }
        void setOriginalException(std::exception_ptr e) { original_ = std::move(e); }

      private:
        std::exception_ptr original_;
    };

    static constexpr int HISTORY_COUNT = 50;

    using TextListener = Delegate<void(const std::string&)>;
    using ExceptionListener = Delegate<void(const std::exception&)>;

    static void LogError(std::string_view message) { LogErrorText(message); }
    template <class... A>
    static void LogErrorFormat(std::string_view format, const A&... args) {
        LogErrorText(Compose(format, args...));
    }
    /// LogErrorFormat, and the "[QNError] " text also as a non-fatal crash report.
    template <class... A>
    static void LogErrorFormatAsException(std::string_view format, const A&... args) {
        LogErrorTextAsException(Compose(format, args...), false);
    }
    template <class... A>
    static void LogErrorFormatAsExceptionWithCurrentStackTrace(std::string_view format, const A&... args) {
        LogErrorTextAsException(Compose(format, args...), true);
    }
    template <class... A>
    static void FailFormat(std::string_view format, const A&... args) {
        LogErrorText(Compose(format, args...));
    }
    static void LogWarning(std::string_view message);
    static void LogToCrashReporter(std::string_view text);
    static void LogToCrashReporterCustomException(std::string_view text);

    static void LogException(const std::exception& error);
    static void LogException(std::string_view name, std::string_view reason, std::string_view message,
                             bool logInnerExceptions);
    /// `error` may be null: an empty Exception stands in.
    static void LogException(std::string_view name, std::string_view reason, const std::exception* error,
                             bool logInnerExceptions);
    static void ReportException(std::string_view name, std::string_view reason, const std::exception& error);

    // Dropped in this build; kept so that callers compile unchanged.
    template <class... A>
    static void Log(const A&...) {}
    template <class... A>
    static void LogRich(const A&...) {}
    template <class... A>
    static void LogFormat(const A&...) {}
    template <class... A>
    static void LogToDeviceOnly(const A&...) {}
    template <class... A>
    static void LogWarningFormat(const A&...) {}
    template <class... A>
    static void LogWarningFormatAsException(const A&...) {}
    template <class... A>
    static void AssertFormat(const A&...) {}
    template <class... A>
    static void AssertNotNull(const A&...) {}
    template <class... A>
    static void AddToLogHistory(const A&...) {}
    template <class... A>
    static void FillListWithHistory(const A&...) {}
    static void ClearLog() {}

    /// Listeners of logged texts or errors; safe to edit and raise from any thread.
    template <class Signature>
    class LoggedEvent;
    template <class... A>
    class LoggedEvent<void(A...)> {
      public:
        void Add(Delegate<void(A...)> listener) {
            std::lock_guard lock(mutex_);
            list_.Add(std::move(listener));
        }
        void Remove(const Delegate<void(A...)>& listener) {
            std::lock_guard lock(mutex_);
            list_.Remove(listener);
        }
        void RemoveAll() {
            std::lock_guard lock(mutex_);
            list_.RemoveAll();
        }
        /// Calls a snapshot, outside the lock, so listeners may log and edit the list.
        void Raise(A... args) {
            Multicast<void(A...)> copy;
            {
                std::lock_guard lock(mutex_);
                if (list_.empty()) return;
                copy = list_;
            }
            copy(args...);
        }

      private:
        std::mutex mutex_;
        Multicast<void(A...)> list_;
    };

    static LoggedEvent<void(const std::string&)> onErrorLogged;
    static LoggedEvent<void(const std::string&)> onWarningLogged;
    static LoggedEvent<void(const std::exception&)> onExceptionLogged;

    /// "Type", as logs print an error's type (ours name themselves).
    static std::string TypeNameOf(const std::exception& e);

  private:
    template <class... A>
    static std::string Compose(std::string_view format, const A&... args) {
        if constexpr (sizeof...(A) == 0) {
            return std::string(format);
        } else {
            // Logging must never fail its caller: a format that does not fit its arguments is
            // logged as it stands.
            try {
                return Format(format, args...);
            } catch (const FormatException&) {
                return std::string(format);
            }
        }
    }
    static void LogErrorText(std::string_view text);
    static void LogErrorTextAsException(std::string text, bool withStackTrace);
};
