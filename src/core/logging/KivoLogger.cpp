/*
 * Funnels errors through LogErrorText, which writes to the engine log, leaves a breadcrumb and
 * then tells the listeners. Exceptions pass through LogException, which logs the chain of inner
 * errors, wraps the outermost one in a QNException and hands it to ReportException. That logs it
 * as an error text too, so error listeners also hear of exceptions. The listener lists are static
 * and shared by all callers.
 */
#include "core/logging/KivoLogger.h"

#include "services/remote/KivoFirebaseCrashlyticsHandler.h"

#include <execinfo.h>

#include "engine/base/Log.h"
#include "engine/base/StaticReset.h"

KivoLogger::LoggedEvent<void(const std::string&)> KivoLogger::onErrorLogged;
KivoLogger::LoggedEvent<void(const std::string&)> KivoLogger::onWarningLogged;
KivoLogger::LoggedEvent<void(const std::exception&)> KivoLogger::onExceptionLogged;

namespace {

StaticReset::Registration resetListeners{[] {
    KivoLogger::onErrorLogged.RemoveAll();
    KivoLogger::onWarningLogged.RemoveAll();
    KivoLogger::onExceptionLogged.RemoveAll();
}};

// Only the engine's own Exception carries a trace; any other type gives an empty string.
std::string StackTraceOf(const std::exception& e) {
    if (auto* ours = dynamic_cast<const Exception*>(&e)) return ours->stackTrace();
    return {};
}

// The inner error of one of ours, kept alive by the exception_ptr that holds it.
const std::exception* InnerOf(const std::exception& e) {
    auto* ours = dynamic_cast<const Exception*>(&e);
    if (!ours || !ours->inner()) return nullptr;
    try {
        // An exception_ptr cannot be inspected directly, so it is rethrown to reach the object. An
        // inner error not derived from std::exception ends the chain.
        std::rethrow_exception(ours->inner());
    } catch (const std::exception& inner) {
        return &inner;
    } catch (...) {
        return nullptr;
    }
}

std::string CurrentStackTrace() {
    void* frames[64];
    int n = backtrace(frames, 64);
    char** names = backtrace_symbols(frames, n);
    std::string text;
    // Starts at 1 to leave out this function's own frame.
    for (int i = 1; i < n; ++i) {
        if (!text.empty()) text += '\n';
        text += names ? names[i] : "?";
    }
    // backtrace_symbols returns one allocated block, or null on failure, so a single free covers
    // the strings as well.
    free(names);
    return text;
}

}  // namespace

// Takes over the wrapped error's inner error, not the wrapped error itself. A std::runtime_error
// "boom" with name "Load" and reason "bad file" reads "std::exception : boom : Load : bad file".
KivoLogger::QNException::QNException(std::string_view name, std::string_view reason, const std::exception& wrapped)
    : Exception(Format("{0} : {1} : {2} : {3}", TypeNameOf(wrapped), std::string_view(wrapped.what()), name, reason),
                dynamic_cast<const Exception*>(&wrapped) ? dynamic_cast<const Exception&>(wrapped).inner()
                                                         : std::exception_ptr()) {
    setStackTrace(StackTraceOf(wrapped));
}

std::string KivoLogger::TypeNameOf(const std::exception& e) {
    if (auto* ours = dynamic_cast<const Exception*>(&e)) return ours->typeName();
    return "std::exception";
}

void KivoLogger::LogErrorText(std::string_view text) {
    Log::Error(text);
    // The engine log gets the bare text; only the breadcrumb and the listeners see the prefix.
    std::string crumb = "[QNError] " + std::string(text);
    LogToCrashReporter(crumb);
    onErrorLogged.Raise(crumb);
}

void KivoLogger::LogErrorTextAsException(std::string text, bool withStackTrace) {
    // Appended before anything is logged, so the log, breadcrumb, listeners and report all carry
    // the trace.
    if (withStackTrace) text += "\n" + CurrentStackTrace();
    LogErrorText(text);
    LogToCrashReporterCustomException("[QNError] " + text);
}

void KivoLogger::LogWarning(std::string_view message) {
    LogToCrashReporter("[Warning] " + std::string(message));
    onWarningLogged.Raise(std::string(message));
}

void KivoLogger::LogToCrashReporter(std::string_view text) { KivoFirebaseCrashlyticsHandler::Log(text); }

void KivoLogger::LogToCrashReporterCustomException(std::string_view text) {
    Exception error{std::string(text)};
    KivoFirebaseCrashlyticsHandler::LogException(error);
}

void KivoLogger::LogException(const std::exception& error) {
    LogException(TypeNameOf(error), error.what(), &error, true);
}

void KivoLogger::LogException(std::string_view name, std::string_view reason, std::string_view message,
                              bool logInnerExceptions) {
    // Lives on this stack frame, which is enough because the pointer is used only during the call
    // below.
    Exception error{std::string(message)};
    LogException(name, reason, &error, logInnerExceptions);
}

void KivoLogger::LogException(std::string_view name, std::string_view reason, const std::exception* error,
                              bool logInnerExceptions) {
    Exception empty{""};
    const std::exception& err = error ? *error : empty;
    if (logInnerExceptions) {
        const std::exception* current = &err;
        // Each step logs one outer and inner pair: a chain A, B, C gives A with B, then B with C.
        // The limit of ten bounds the output for very long chains.
        for (int step = 0; step < 10 && current; ++step) {
            const std::exception* inner = InnerOf(*current);
            if (!inner) break;
            std::string text =
                Format("[QNException] {0} : {1}\n{2} : {3}\n{4}\n----------\nInnerException of: {2}:\n{5} : {6}\n{7}",
                       name, reason, TypeNameOf(*current), std::string_view(current->what()), StackTraceOf(*current),
                       TypeNameOf(*inner), std::string_view(inner->what()), StackTraceOf(*inner));
            LogToCrashReporter(text);
            LogError(text);
            current = inner;
        }
    }
    // Built after the chain is logged, so the inner errors precede the report that they explain.
    QNException wrapper(name, reason, err);
    ReportException(Format("{0} : {1}", name, reason),
                    Format("{0} : {1}", TypeNameOf(err), std::string_view(err.what())), wrapper);
}

void KivoLogger::ReportException(std::string_view name, std::string_view reason, const std::exception& error) {
    LogErrorFormat("[QNException] {0}:\n{1}\n{2}", name, reason, StackTraceOf(error));
    KivoFirebaseCrashlyticsHandler::LogException(error);
    // On the path from LogException this refers to a local wrapper, so a listener must copy what
    // it wants to keep.
    onExceptionLogged.Raise(error);
}
