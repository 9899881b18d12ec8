/*
 * Checks the helper functions for delegates, text, streams, numerals, enums, lists, arrays and
 * dictionaries, above all how they answer poor input: text that does not parse, null pointers,
 * ranges past the end and streams that run out. There is no shared fixture, and each test builds
 * its own data. The current culture outlasts a test, so the parser test puts it back. Where a
 * helper logs an error, the expectation is set up before the call.
 */
#include <set>
#include <sstream>

#include "engine/base/Culture.h"
#include "support/Testing.h"
#include "util/extensions/ArrayExtensions.h"
#include "util/extensions/DelegateExtensions.h"
#include "util/extensions/DictionaryExtensions.h"
#include "util/extensions/EnumExtensions.h"
#include "util/extensions/ListExtensions.h"
#include "util/extensions/StreamExtensions.h"
#include "util/extensions/StringExtensions.h"

namespace {

struct Owner : Lifetime {};

TEST(DelegateExtensions, FailuresStopAtTheCall) {
    DelegateExtensions::InvokeNullCheck(Delegate<void(int)>{}, 3);  // nothing, nothing logged
    Owner owner;
    int calls = 0;
    Multicast<void(int)> listeners;
    listeners.Add({&owner, [&](int) { ++calls; }});
    // The first listener counts, the second throws and the third is not reached, so calls ends at
    // 1. The exception becomes a logged error and does not leave the helper.
    listeners.Add({&owner, [&](int) -> void { throw InvalidOperationException("boom"); }});
    listeners.Add({&owner, [&](int) { ++calls; }});
    ExpectError("InvokeNullCheck");
    DelegateExtensions::InvokeNullCheck(listeners, 1);
    EXPECT_EQ(calls, 1);
}

TEST(StringExtensions, ParsersAnswerTheDefault) {
    // Trailing letters spoil the whole number: the answer is the default 7, not the leading 12.
    EXPECT_EQ(StringExtensions::ToInt32("12abc", 7), 7);
    EXPECT_EQ(StringExtensions::ToInt32("  -15 ", 7), -15);
    // The value is above the 64-bit signed maximum of about 9.22e18, so the default is returned
    // instead of a wrapped number.
    EXPECT_EQ(StringExtensions::ToLong("12345678901234567890", 4), 4);
    EXPECT_EQ(StringExtensions::ToDouble("1,234.5"), 1234.5);
    // German text uses the comma as decimal separator, so "1,5" is one and a half. The invariant
    // culture is set again afterwards, or later tests would parse by German rules.
    Culture::SetCurrent(*Culture::Find("de-DE"));
    EXPECT_EQ(StringExtensions::ToFloat("1,5"), 1.5f);
    Culture::SetCurrent(Culture::Invariant());
}

TEST(StringExtensions, Searching) {
    EXPECT_TRUE(StringExtensions::MatchesAny("b", std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(StringExtensions::MatchesAny("B", std::vector<std::string>{"a", "b"}));
    std::vector<std::optional<std::string_view>> withMissing{std::nullopt};
    // A missing text matches a missing entry, whereas a null list matches nothing.
    EXPECT_TRUE(StringExtensions::MatchesAny(std::nullopt, &withMissing));
    EXPECT_FALSE(StringExtensions::MatchesAny(std::string_view("a"), nullptr));
    // The search goes on behind each match, so overlapping hits do not count: 0 and 2, but not 1.
    EXPECT_EQ(StringExtensions::AllIndicesOf("aaaa", "aa"), (std::vector<int>{0, 2}));
    // Positions count characters, not UTF-8 bytes; as é takes two bytes, byte offsets would be 2
    // and 5.
    EXPECT_EQ(StringExtensions::AllIndicesOf("éaéa", "a"), (std::vector<int>{1, 3}));
    EXPECT_TRUE(StringExtensions::AllIndicesOf("aaaa", "").empty());
    // The suffix counts towards the limit: two letters and three dots make 5.
    EXPECT_EQ(StringExtensions::Truncate("abcdefgh", 5, "..."), "ab...");
    EXPECT_EQ(StringExtensions::Truncate("abc", 5, "..."), "abc");
    // Multi-byte characters move as a whole, since reversing single bytes would break the UTF-8.
    // The literal is split before the last "a" because a hex escape would otherwise swallow it as
    // another digit.
    EXPECT_EQ(StringExtensions::Reverse("aé\xF0\x9F\x82\xA1"),
              "\xF0\x9F\x82\xA1\xC3\xA9"
              "a");
}

TEST(StringExtensions, EmojisGoWholeAndJoinersStay) {
    // The literal is split because "b" is a hex digit and would be read as part of the escape
    // before it.
    EXPECT_EQ(StringExtensions::RemoveEmojis("a\xE2\x99\xA0"
                                             "b"),
              "ab");
    EXPECT_EQ(StringExtensions::RemoveEmojis(" \xF0\x9F\x87\xAB\xF0\x9F\x87\xB7 "), "  ");  // a flag
    // Only the symbol's own three bytes go; the three that follow it stay in the text.
    EXPECT_EQ(StringExtensions::RemoveEmojis("\xE2\x9D\xA4\xEF\xB8\x8F"), "\xEF\xB8\x8F");
    EXPECT_EQ(StringExtensions::RemoveEmojis("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD!"), "!");  // with a skin tone
}

TEST(StringBuilderExtensions, AppendAndSearch) {
    std::string sb = "x";
    StringBuilderExtensions::AppendLine(sb, {"a", "b"});
    EXPECT_EQ(sb, "xab\n");
    EXPECT_EQ(StringBuilderExtensions::IndexOf("aab", "ab", 0, false), 1);
    EXPECT_EQ(StringBuilderExtensions::IndexOf("aAB", "ab", 0, true), 1);
    EXPECT_EQ(StringBuilderExtensions::IndexOf("text <SIZE=3>", "<size=", 0, true), 5);
    // "bc" matches up to the end of the text and "bcd" does not, so a partial match at the end
    // counts as none.
    EXPECT_EQ(StringBuilderExtensions::IndexOf("abc", "bcd", 0, true), -1);
    EXPECT_EQ(StringBuilderExtensions::IndexOf("abc", "a", 3, false), -1);
}

TEST(StreamExtensions, ShortReadsAnswerTheDefaultAndConsumeNothing) {
    std::istringstream in(std::string("\x01\x02\x03", 3));
    // Four bytes are needed and three are there. The position goes back to 0, so the byte read
    // next still starts with 1.
    EXPECT_EQ(StreamExtensions::ReadInt32Safe(in, -9), -9);
    EXPECT_EQ(in.tellg(), 0);
    EXPECT_EQ(StreamExtensions::ReadByteSafe(in), 1);
    // Unlike the integer read, this one takes what is left, 2 and 3, and fills up with the given
    // 255.
    EXPECT_EQ(StreamExtensions::ReadBytesSafe(in, 4, 255), (std::vector<uint32_t>{2, 3, 255, 255}));
    // The length is given because the data contains zero bytes, at which a plain C string would
    // end. Both reads are little-endian: 78 56 34 12 gives 0x12345678, and 00 00 80 3F gives
    // 0x3F800000, which is 1.0f.
    std::istringstream le(std::string("\x78\x56\x34\x12\x00\x00\x80\x3F", 8));
    EXPECT_EQ(StreamExtensions::ReadUInt32Safe(le), 0x12345678u);
    EXPECT_EQ(StreamExtensions::ReadSingleSafe(le), 1.0f);
    EXPECT_FALSE(StreamExtensions::ReadBooleanSafe(le, false));
}

TEST(IntExtensions, RomanNumerals) {
    EXPECT_EQ(IntExtensions::ToRomanNumeral(1994), "MCMXCIV");
    EXPECT_EQ(IntExtensions::ToRomanNumeral(-14), "-XIV");
    EXPECT_EQ(IntExtensions::ToRomanNumeral(0), "");
    EXPECT_EQ(IntExtensions::ToRomanNumeral(4000u), "MMMM");
}

enum class Bits { None = 0, A = 1, B = 2, AB = 3 };

TEST(EnumExtensions, FlagsAreBitTests) {
    EXPECT_TRUE(EnumExtensions::HasFlag(Bits::AB, Bits::B));
    // All bits of the flag have to be set: 1 & 3 is 1, not 3.
    EXPECT_FALSE(EnumExtensions::HasFlag(Bits::A, Bits::AB));
    ExpectError("EnumExtensions.HasFlag() flag is null or an incompatible type");
    // A null flag is logged as an error and still answers true.
    EXPECT_TRUE(EnumExtensions::HasFlag(Bits::A, static_cast<const Bits*>(nullptr)));
}

TEST(ListExtensions, SeededShuffleIsTheDealShuffle) {
    std::vector<int> a{0, 1, 2, 3, 4};
    ListExtensions::Shuffle(a, 1);
    // The exact order is fixed for a seed, so a change in the generator or in the way the shuffle
    // draws from it shows up here.
    EXPECT_EQ(a, (std::vector<int>{1, 4, 3, 2, 0}));
    std::vector<int> b{0, 1, 2, 3, 4};
    ListExtensions::Shuffle(b, 0);
    EXPECT_EQ(b, (std::vector<int>{3, 4, 0, 1, 2}));

    KivoCardShuffleRandomGenerator g(1);
    std::vector<int> none;
    ListExtensions::Shuffle(none, g);
    EXPECT_EQ(g.seed(), 1);  // an empty list draws nothing
    std::vector<int> one{9};
    ListExtensions::Shuffle(one, g);
    EXPECT_EQ(one, std::vector<int>{9});
    // Even a list of one element uses up a draw. Skipping it would shift each later value taken
    // from the same generator.
    EXPECT_EQ(g.GetNext(), 18467);  // one value was drawn
}

TEST(ListExtensions, ReadsWithDefaultsRangesAndRemoval) {
    std::vector<int> list{0, 1, 2, 3, 4};
    EXPECT_EQ(ListExtensions::GetIndexOrDefault(list, -1, 99), 99);
    EXPECT_EQ(ListExtensions::GetLastOrDefault(std::vector<int>{}, 5), 5);
    EXPECT_EQ(ListExtensions::GetLastOrDefault(list), 4);
    // The count is cut to what is left: from index 3 only two of the ten exist. A start at or past
    // the end gives an empty list.
    EXPECT_EQ(ListExtensions::GetSubRange(list, 3, 10), (std::vector<int>{3, 4}));
    EXPECT_TRUE(ListExtensions::GetSubRange(list, 5, 1).empty());
    EXPECT_TRUE(ListExtensions::GetSubRange(list, 6, 1).empty());
    std::vector<int> dest{9};
    ListExtensions::AddRange(&dest, 3, 5, list);
    EXPECT_EQ(dest, (std::vector<int>{9, 3, 4}));
    std::vector<int> twice{1, 2, 1, 3, 1};
    std::vector<int> remove{1, 1};
    // Each entry removes one occurrence, so two 1s take the first two and the third stays.
    ListExtensions::RemoveAll(twice, &remove);
    EXPECT_EQ(twice, (std::vector<int>{2, 3, 1}));
    ExpectError("indices are: 0 and 5");
    // Index 5 is one past the end of five elements; the swap is logged and the list is left alone.
    ListExtensions::Swap(list, 0, 5);
    EXPECT_EQ(list, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(ListExtensions, SortShuffleAndPicksRepeatForASeed) {
    std::vector<int> a{1, 2, 3, 4, 5, 6}, b = a;
    ListExtensions::SortShuffle(a, 42);
    ListExtensions::SortShuffle(b, 42);
    EXPECT_EQ(a, b);
    EXPECT_EQ(ListExtensions::SelectRandom(a, 5), ListExtensions::SelectRandom(a, 5));
}

TEST(ArrayExtensions, RandomWalksVisitEachElementOncePerCycle) {
    std::vector<int> array{10, 20, 30}, same{10, 20, 30};
    // The order is random, so twenty rounds give a faulty walk more chances to show itself.
    for (int round = 0; round < 20; ++round) {
        std::set<int> first;
        int last = 0;
        // Each round starts a fresh walk.
        for (int i = 0; i < 3; ++i) first.insert(last = ArrayExtensions::GetNextRandomElement(&array, true, i == 0));
        EXPECT_EQ(first.size(), 3u);
        // The fourth call starts a new cycle, which must not open with the element that closed the
        // last one.
        EXPECT_NE(ArrayExtensions::GetNextRandomElement(&array), last);
    }
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) order.push_back(ArrayExtensions::GetNextRandomElement(&same, false));
    // With false as the second argument the next cycle repeats the order of the first instead of
    // drawing a new one.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ArrayExtensions::GetNextRandomElement(&same, false), order[size_t(i)]);
    EXPECT_EQ(ArrayExtensions::GetNextRandomElement(static_cast<std::vector<int>*>(nullptr)), 0);
}

TEST(DictionaryExtensions, FiltersAndText) {
    OrderedMap<int, std::optional<std::string>> d;
    d.Add(1, std::nullopt);
    EXPECT_EQ(DictionaryExtensions::ToDetailedString(d), "dictionary: (1=null)");
    d.Add(2, "b");
    // Key 2 already exists; its value is replaced by "c" without an error, as the text at the end
    // shows.
    DictionaryExtensions::SafeAdd(d, 2, std::optional<std::string>("c"));
    std::vector<int> allowed{2, 7};
    auto filtered = DictionaryExtensions::DictionaryWithAllowedKeys(&d, &allowed);
    ASSERT_TRUE(filtered);
    // Of the allowed keys only 2 is in the dictionary; 7 is passed over and adds no entry.
    EXPECT_EQ(filtered->size(), 1u);
    DictionaryExtensions::RemoveNullValues(d);
    EXPECT_EQ(DictionaryExtensions::ToDetailedString(d), "dictionary: (2=c)");
    EXPECT_FALSE(DictionaryExtensions::DictionaryWithAllowedKeys(
        static_cast<const OrderedMap<int, std::optional<std::string>>*>(nullptr), &allowed));
}

}  // namespace
