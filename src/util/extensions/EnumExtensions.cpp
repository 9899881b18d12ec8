/*
 * Reports a missing flag here, so the header needs no logger.
 */
#include "util/extensions/EnumExtensions.h"

#include "core/logging/KivoLogger.h"

void EnumExtensions::LogIncompatible() {
    KivoLogger::LogError("EnumExtensions.HasFlag() flag is null or an incompatible type");
}
