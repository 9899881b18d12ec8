/*
 * These tests turn JsonValue trees into MessagePack bytes and back, and feed hand-written bytes
 * straight to the parser. The round trip covers values the writer produces itself, while the byte
 * strings cover encodings another writer may choose and input that must be refused. The tests
 * share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/base/Exception.h"
#include "engine/base/Json.h"
#include "support/Testing.h"

namespace {
// Takes ints so that bytes above 0x7f and zeros can be listed plainly; each is cast to the char
// with the same bits, and an embedded zero does not end the string.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string out;
    for (int b : bytes) out += char(b);
    return out;
}
}  // namespace

TEST(MessagePack, ValuesReadBackAsTheyWereWritten) {
    auto object = JsonValue::MakeObject();
    object["zeta"] = 1;
    object["alpha"] = "two";
    object["mid"] = JsonValue::Array{JsonValue(), true, 2.5};
    const JsonValue cases[] = {
        JsonValue(),
        JsonValue(false),
        JsonValue(0),
        JsonValue(-1),
        JsonValue(127),
        JsonValue(-33),
        JsonValue(int64_t(1) << 40),
        JsonValue(std::numeric_limits<int64_t>::min()),
        JsonValue(std::numeric_limits<int64_t>::max()),
        JsonValue(std::numeric_limits<uint64_t>::max()),
        JsonValue(0.1),
        JsonValue(-1e300),
        JsonValue(""),
        JsonValue("ünïcødé ♠"),
        JsonValue(std::string(70000, 'x')),
        JsonValue::MakeArray(),
        JsonValue::MakeObject(),
        JsonValue::Array{"$joined", object},
    };
    for (const auto& v : cases) {
        std::string bytes = v.ToMsgPack();
        std::string error;
        auto back = JsonValue::TryParseMsgPack(bytes, &error);
        ASSERT_TRUE(back) << v.Dump() << ": " << error;
        EXPECT_EQ(*back, v) << v.Dump();
        EXPECT_EQ(back->Dump(), v.Dump());
        // Checked apart from equality, so that a number coming back as another type is caught even
        // if the two would compare equal.
        EXPECT_EQ(back->type(), v.type()) << v.Dump();
    }
}

TEST(MessagePack, LongsKeepSixtyFourBits) {
    // 0xd3: int 64, 0xcf: uint 64, as another writer may send small values.
    auto big = JsonValue::ParseMsgPack(Bytes({0xd3, 0x80, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(big.type(), JsonValue::Type::Int);
    EXPECT_EQ(big.AsLong(), std::numeric_limits<int64_t>::min() + 1);
    // The tag says unsigned, but 7 fits a signed 64-bit integer, so the value must come back as
    // Int.
    auto small = JsonValue::ParseMsgPack(Bytes({0xcf, 0, 0, 0, 0, 0, 0, 0, 7}));
    EXPECT_EQ(small.type(), JsonValue::Type::Int);
    EXPECT_EQ(small.AsLong(), 7);
    auto time = JsonValue(int64_t(1767100000123)).ToMsgPack();
    EXPECT_EQ(JsonValue::ParseMsgPack(time).AsLong(), 1767100000123);
}

TEST(MessagePack, BinaryReadsAsItsBytes) {
    auto v = JsonValue::ParseMsgPack(Bytes({0xc4, 3, 'a', 0, 'b'}));
    ASSERT_TRUE(v.isString());
    // The length is given because the constructor would otherwise stop at the zero and expect only
    // "a".
    EXPECT_EQ(v.AsString(), std::string("a\0b", 3));
}

TEST(MessagePack, MalformedBytesAreRefused) {
    std::string deep(100000, char(0x91));  // arrays of one array, far deeper than allowed
    // Lengths are claims to be checked: 0x93 announces three elements and two follow, and 0xdb
    // announces 4294967295 bytes and one follows.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"truncated string", Bytes({0xa5, 'a', 'b'})},
        {"truncated int", Bytes({0xcd, 1})},
        {"trailing bytes", Bytes({0x01, 0x02})},
        {"reserved byte", Bytes({0xc1})},
        {"array short of elements", Bytes({0x93, 1, 2})},
        {"huge declared length", Bytes({0xdb, 0xff, 0xff, 0xff, 0xff, 'x'})},
        {"map with an integer key", Bytes({0x81, 0x01, 0x02})},
        {"too deep", deep},
    };
    for (const auto& [name, bytes] : cases) {
        std::string error;
        EXPECT_FALSE(JsonValue::TryParseMsgPack(bytes, &error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    EXPECT_THROW(JsonValue::ParseMsgPack(Bytes({0xc1})), FormatException);
}
