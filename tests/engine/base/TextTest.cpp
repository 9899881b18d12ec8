/*
 * Checks UTF-8 text handling, plain string helpers and URL escaping against fixed inputs and
 * results. Non-ASCII characters are written as byte escapes, and a literal is broken in two where
 * the next letter is a hex digit, since the escape would otherwise swallow it.
 */
#include <gtest/gtest.h>

#include "engine/base/StringUtil.h"
#include "engine/base/Url.h"
#include "engine/base/Utf8.h"
#include "support/Testing.h"

TEST(Utf8, CountsAndCutsCharacters) {
    std::string s = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x83\x8F";  // a é € and a card
    EXPECT_EQ(Utf8::Length(s), 4u);
    // The card lies beyond U+FFFF and takes two UTF-16 units: 1 + 1 + 1 + 2 = 5.
    EXPECT_EQ(Utf8::Utf16Length(s), 5u);
    EXPECT_EQ(Utf8::Substring(s, 1, 2), "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(Utf8::Substring(s, 3), "\xF0\x9F\x83\x8F");
    EXPECT_EQ(Utf8::Substring(s, 9, 2), "");
    EXPECT_EQ(Utf8::Truncate(s, 2), "a\xC3\xA9");
    EXPECT_EQ(Utf8::FromUtf16(Utf8::ToUtf16(s)), s);
    // Broken bytes count one each and never crash a cut.
    std::string broken = "x\xC3\xE2\x82";
    EXPECT_FALSE(Utf8::IsValid(broken));
    EXPECT_EQ(Utf8::Length(broken), 4u);
    EXPECT_TRUE(Utf8::IsValid(s));
    EXPECT_EQ(Utf8::ToUpper("stra\xC3\x9F"
                            "e \xC3\xA9t\xC3\xA9 \xD0\xBC\xD0\xB8\xD1\x80"),
              "STRA\xC3\x9F"
              "E \xC3\x89T\xC3\x89 \xD0\x9C\xD0\x98\xD0\xA0");
    EXPECT_EQ(Utf8::ToLower("\xC3\x89T\xC3\x89 \xC5\x81\xC3\x93"
                            "D\xC5\xB9"),
              "\xC3\xA9t\xC3\xA9 \xC5\x82\xC3\xB3"
              "d\xC5\xBA");
    EXPECT_TRUE(Utf8::EqualsIgnoreCase("\xC3\x84pfel", "\xC3\xA4PFEL"));
    // A word all in capitals is kept, while the other words get one capital and lower case after
    // it; the apostrophe does not start a new word.
    EXPECT_EQ(Utf8::ToTitleCase("hello wORLD, NASA \xC3\xA9t\xC3\xA9 o'neil"),
              "Hello World, NASA \xC3\x89t\xC3\xA9 O'neil");
    EXPECT_EQ(Utf8::Trim("\xC2\xA0 hi\t\xE3\x80\x80"), "hi");
}

TEST(Str, SplitJoinReplace) {
    EXPECT_EQ(Str::Split("a,,b,", ','), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(Str::Split("a,,b,", ',', Str::SplitOptions::RemoveEmpty), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Str::Split(" a ; b ", " ; "), (std::vector<std::string>{" a", "b "}));
    EXPECT_EQ(Str::Split("x | y", '|', Str::SplitOptions::Trim), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(Str::SplitAny("a-b_c", "-_"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Str::Join(", ", std::vector<std::string>{"a", "b"}), "a, b");
    // Matches are taken from the left and do not overlap: the first two letters become b and the
    // last a stays.
    EXPECT_EQ(Str::Replace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(Str::Replace("abc", "", "x"), "abc");
    EXPECT_EQ(Str::Count("abab", "ab"), 2u);
    EXPECT_TRUE(Str::EqualsIgnoreCase("HeLLo", "hello"));
    EXPECT_FALSE(Str::EqualsIgnoreCase("hello", "hell"));
    EXPECT_EQ(Str::IndexOfIgnoreCase("Hello World", "WORLD"), 6u);
    // Width counts characters, not bytes, so one two-byte letter needs two stars to reach 3.
    EXPECT_EQ(Str::PadLeft("\xC3\xA9", 3, '*'), "**\xC3\xA9");
    EXPECT_TRUE(Str::IsNullOrWhiteSpace(" \t\xC2\xA0"));
    EXPECT_EQ(Str::Trim("--x--", "-"), "x");
}

TEST(Url, Escaping) {
    EXPECT_EQ(Url::EscapeDataString("a b&c=\xC3\xBC~-_."), "a%20b%26c%3D%C3%BC~-_.");
    EXPECT_EQ(Url::EscapeForm("a b&*~/"), "a+b%26*%7E%2F");
    EXPECT_EQ(Url::Unescape("%41+b%c3%bc", true), "A b\xC3\xBC");
    EXPECT_EQ(Url::Unescape("a+b"), "a+b");
    // An escape needs two hex digits after the percent sign; anything less gives no value at all,
    // not a partial text.
    for (const char* bad : {"%4", "%zz", "%"}) EXPECT_FALSE(Url::Unescape(bad).has_value()) << bad;
    EXPECT_EQ(Url::Unescape(Url::EscapeDataString("\xE2\x82\xAC 100%")), "\xE2\x82\xAC 100%");
}
