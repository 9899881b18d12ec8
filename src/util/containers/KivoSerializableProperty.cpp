/*
 * Registers the text property's key and value with the reflection system.
 */
#include "util/containers/KivoSerializableProperty.h"

REFLECT_STRUCT(KivoSerializablePropertyString) {
    r.Field("key", &KivoSerializablePropertyString::key);
    r.Field("value", &KivoSerializablePropertyString::value);
}
