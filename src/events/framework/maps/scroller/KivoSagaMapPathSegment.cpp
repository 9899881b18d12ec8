/*
 * Registers the weekly path segment for reflection, with no fields of its own.
 */
#include "events/framework/maps/scroller/KivoSagaMapPathSegment.h"

REFLECT(KivoSagaMapPathSegment) {}
