/*
 * Holds the single reflection definition for RecordingAudio, with an empty body.
 */
#include "support/ui/RecordingAudio.h"

#include "engine/scene/Reflect.h"

REFLECT(RecordingAudio) {}
