// JSON as the services answer it, the saves hold it and the settings are written in.
#include "Fuzz.h"
#include "engine/base/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    auto value = JsonValue::TryParse(fuzz::Text(data, size));
    if (!value) return 0;
    // What it writes it reads back the same.
    std::string once = value->Dump();
    auto again = JsonValue::TryParse(once);
    if (!again || again->Dump() != once) __builtin_trap();
    return 0;
}
