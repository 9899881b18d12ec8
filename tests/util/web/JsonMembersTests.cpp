// The lenient reader of downloaded documents: what is absent or null keeps its default, what has
// another kind is refused with the document and the member named.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/Exception.h"
#include "engine/base/Json.h"
#include "support/Testing.h"
#include "util/web/KivoJsonMembers.h"

namespace {

// The text given here opens each refusal message, so reading a wrong "m" gives: The test
// document's "m" is not a text.
const KivoJsonMembers kMembers("The test document's");

// Each variable starts with a value other than the document's, so a skipped read shows as clearly
// as an unwanted overwrite.
TEST(JsonMembers, AbsentAndNullMembersKeepTheDefaultsAndTheRestAreRead) {
    const JsonValue json = JsonValue::Parse(
        R"({"name":"Larkspur","count":-7,"scale":0.5,"on":true,"gone":null,"box":{"x":1},"list":[1]})");
    std::string name = "default", gone = "kept";
    int32_t count = 3, missing = 9;
    float scale = 2;
    bool on = false;
    kMembers.Read(json, "name", name);
    kMembers.Read(json, "gone", gone);
    kMembers.Read(json, "count", count);
    kMembers.Read(json, "missing", missing);
    kMembers.Read(json, "scale", scale);
    kMembers.Read(json, "on", on);
    EXPECT_EQ(name, "Larkspur");
    EXPECT_EQ(gone, "kept");
    EXPECT_EQ(count, -7);
    EXPECT_EQ(missing, 9);
    EXPECT_FLOAT_EQ(scale, 0.5f);
    EXPECT_TRUE(on);
    ASSERT_TRUE(kMembers.Object(json, "box"));
    EXPECT_EQ(kMembers.Object(json, "box")->Find("x")->AsLong(), 1);
    EXPECT_TRUE(kMembers.Array(json, "list"));
    // For nested members, null and absent give the same empty result, and neither throws.
    EXPECT_FALSE(kMembers.Object(json, "gone"));
    EXPECT_FALSE(kMembers.Array(json, "missing"));
}

TEST(JsonMembers, AMemberOfAnotherKindIsRefusedWithItsName) {
    std::string text;
    int32_t whole = 0;
    float number = 0;
    bool flag = false;
    // Holds only the end of the expected message; the check below puts the document and the member
    // in front of it.
    struct Case {
        const char* json;
        std::function<void(const JsonValue&)> read;
        const char* expected;
    };
    // The whole-number rows cover a text, a fraction and 4294967296, which is 2 to the power 32
    // and would wrap to 0 if cut to 32 bits.
    const Case cases[] = {
        {R"({"m":5})", [&](const JsonValue& j) { kMembers.Read(j, "m", text); }, "a text"},
        {R"({"m":"5"})", [&](const JsonValue& j) { kMembers.Read(j, "m", whole); }, "a 32-bit whole number"},
        {R"({"m":1.5})", [&](const JsonValue& j) { kMembers.Read(j, "m", whole); }, "a 32-bit whole number"},
        {R"({"m":4294967296})", [&](const JsonValue& j) { kMembers.Read(j, "m", whole); }, "a 32-bit whole number"},
        {R"({"m":"x"})", [&](const JsonValue& j) { kMembers.Read(j, "m", number); }, "a number"},
        {R"({"m":1})", [&](const JsonValue& j) { kMembers.Read(j, "m", flag); }, "true or false"},
        {R"({"m":[]})", [&](const JsonValue& j) { kMembers.Object(j, "m"); }, "an object"},
        {R"({"m":{}})", [&](const JsonValue& j) { kMembers.Array(j, "m"); }, "an array"},
    };
    for (const Case& c : cases) {
        try {
            c.read(JsonValue::Parse(c.json));
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // rows still run.
            ADD_FAILURE() << c.json << " was read";
        } catch (const FormatException& e) {
            EXPECT_EQ(std::string(e.what()), std::string("The test document's \"m\" is not ") + c.expected) << c.json;
        }
    }
    // Three rows tried to write this variable; a reader that stored 1.5 as a whole number before
    // refusing it would have left 1.
    EXPECT_EQ(whole, 0) << "a refused member leaves the field alone";
}

}  // namespace
