/*
 * Throws the exceptions for OrderedMap's failed lookups and inserts, so that the header's
 * templates only call these functions.
 */
#include "engine/base/OrderedMap.h"

namespace ordered_detail {
void ThrowDuplicateKey() { throw ArgumentException("An item with the same key has already been added."); }
void ThrowIndex() { throw ArgumentOutOfRangeException("Index was out of range."); }
void ThrowMissingKey() { throw KeyNotFoundException("The given key was not present in the dictionary."); }
}  // namespace ordered_detail
