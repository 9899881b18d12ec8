/*
 * Passes the model's error messages unchanged to the engine's log.
 */
#include "cardtable/model/TavoIModel.h"
#include "engine/base/Log.h"

void TavoModelLog::LogError(const std::string& message) { Log::Error(message); }
