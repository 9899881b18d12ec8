#include "core/time/KivoDateTime.h"

#include "engine/base/DateTime.h"

DateTime KivoDateTime::Now() { return DateTime::Now(); }
DateTime KivoDateTime::UtcNow() { return DateTime::UtcNow(); }
DateTime KivoDateTime::Today() { return DateTime::Today(); }
DateTime KivoDateTime::ApplyDebugSystemTimeOffset(const DateTime& date) { return date; }
