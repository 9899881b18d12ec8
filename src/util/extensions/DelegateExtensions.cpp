/*
 * Logs what Guard caught; the error is null for anything not derived from std::exception.
 */
#include "util/extensions/DelegateExtensions.h"

#include "core/logging/KivoLogger.h"

void DelegateExtensions::LogFailure(const std::exception* error) {
    KivoLogger::LogException("InvokeNullCheck", "Exception thrown by the delegate of the invocation.", error, true);
}
