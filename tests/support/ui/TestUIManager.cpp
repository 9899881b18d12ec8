/*
 * Supplies the reflection definitions of the two classes declared in the header.
 */
#include "support/ui/TestUIManager.h"

REFLECT(TestLazyLoadingDefinitions) {}
REFLECT(TestUIManager) {}
