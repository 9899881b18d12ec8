// MessagePack as the room server's frames carry it.
#include "Fuzz.h"
#include "engine/base/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    auto value = JsonValue::TryParseMsgPack(fuzz::Text(data, size));
    if (!value) return 0;
    // What it writes it reads back the same, and writes again byte for byte.
    std::string once = value->ToMsgPack();
    auto again = JsonValue::TryParseMsgPack(once);
    if (!again || again->ToMsgPack() != once) __builtin_trap();
    (void)value->Dump();
    return 0;
}
