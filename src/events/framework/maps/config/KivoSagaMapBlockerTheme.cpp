/*
 * Registers the blocker theme type with reflection, without fields.
 */
#include "events/framework/maps/config/KivoSagaMapBlockerTheme.h"

REFLECT(KivoSagaMapBlockerTheme) {}
