/*
 * Pins down the exact results of KivoUtil's text helpers: digests, request signatures, URL pieces,
 * delimited lists, typed JSON getters, Base64 and XML. The signature cases compare with the MD5 of
 * the plain text that should have been signed, so they check how the parameters are ordered,
 * joined and escaped. Failures take several forms that callers must tell apart: an exception, a
 * logged error with a fallback, or a quiet empty result. The tests share no state, and the file
 * digest test is the one that needs a folder on disk.
 */
#include <fstream>

#include "engine/base/Culture.h"
#include "engine/base/Xml.h"
#include "support/Testing.h"
#include "util/core/KivoUtil.h"

namespace {

TEST(UtilDigest, Md5TakesCharactersAbove127AsQuestionMarks) {
    // Empty text is hashed like any other and gives the digest of no bytes; it is not treated as
    // an error.
    EXPECT_EQ(KivoUtil::CalcMD5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(KivoUtil::CalcMD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // One character, however many bytes, is one "?".
    EXPECT_EQ(KivoUtil::CalcMD5("a\xC3\xA9z"), KivoUtil::CalcMD5("a?z"));
    // This character takes four bytes in UTF-8 and two units in UTF-16, so counting either would
    // give more than one "?".
    EXPECT_EQ(KivoUtil::CalcMD5("\xF0\x9F\x82\xA1"), KivoUtil::CalcMD5("?"));
    // A two-byte and a three-byte character both become "?", so both sides hash "x?". Different
    // texts can therefore share a digest.
    EXPECT_EQ(KivoUtil::CalcMD5("x\xC3\xA9"), KivoUtil::CalcMD5("x\xE2\x99\xA0"));
}

TEST_F(TempFolderTest, Md5OfAFileReadsItsBytes) {
    std::ofstream(temp / "f.bin", std::ios::binary) << "abc";
    EXPECT_EQ(KivoUtil::CalcMD5FromFile((temp / "f.bin").string()), "900150983cd24fb0d6963f7d28e17f72");
    // A file that can't be read gives an empty text, not the digest of no bytes, so a failure
    // can't pass for a hash.
    EXPECT_EQ(KivoUtil::CalcMD5FromFile((temp / "missing").string()), "");
    EXPECT_EQ(KivoUtil::CalcMD5FromFile(""), "");
}

TEST(UtilSignature, BothFormsSignTheTextTheServerExpects) {
    KivoUtil::RequestParameters lobby;
    lobby.Add("titleId", std::string("T1"));
    lobby.Add("playerId", std::string("p 1"));
    // With the flag true, the text is key=value pairs joined by "&" in key order, not in the order
    // of adding: titleId went in first, yet playerId leads. Values are percent-encoded before
    // hashing.
    EXPECT_EQ(KivoUtil::CalcServerSignatureFromDictionary(lobby, true, ""),
              KivoUtil::CalcMD5("playerId=p%201&titleId=T1"));

    KivoUtil::RequestParameters player;
    player.Add("u", std::string("ann b"));
    player.Add("pf", std::string("android"));
    player.Add("v", int64_t(0));
    // With the flag false, the bare values run together, still by key: pf gives "android", u gives
    // "ann%20b", v gives "0", and the salt closes the text. A zero is a value and is written.
    EXPECT_EQ(KivoUtil::CalcServerSignatureFromDictionary(player, false, "salt"),
              KivoUtil::CalcMD5("androidann%20b0salt"));
}

TEST(UtilSignature, MissingValuesAreLeftOut) {
    KivoUtil::RequestParameters only;
    only.Add("a", std::monostate{});
    // The one value is missing, so nothing comes before the salt and the salt alone is hashed.
    EXPECT_EQ(KivoUtil::CalcServerSignatureFromDictionary(only, false, ""), KivoUtil::CalcMD5(""));
    EXPECT_EQ(KivoUtil::CalcServerSignatureFromDictionary(only, false, "s"), KivoUtil::CalcMD5("s"));

    // The error names the key, but a signature is still returned: "a" writes nothing and "b"
    // writes "&b=x".
    ExpectError("is null and cannot be encoded: a");
    KivoUtil::RequestParameters first;
    first.Add("a", std::monostate{});
    first.Add("b", std::string("x"));
    // The "&" follows the position, not what was written before it.
    EXPECT_EQ(KivoUtil::CalcServerSignatureFromDictionary(first, true, ""), KivoUtil::CalcMD5("&b=x"));
}

TEST(UtilUrl, ParameterByName) {
    struct Case {
        const char* url;
        std::optional<std::string> value;
    };
    // The name matches in either case but must stand whole, so "xref" doesn't count. A value ends
    // at "&" or at the end of the text and comes back still escaped, with a trailing slash kept. A
    // "#" after the value gives no match at all, while "ref=" gives an empty text, which is not
    // the same as no value.
    const Case cases[] = {
        {"https://x/?REF=abc&x=1", "abc"},
        {"https://x/?ref=abc/", "abc/"},
        {"https://x/?ref=abc#top", std::nullopt},
        {"https://x/?xref=abc", std::nullopt},
        {"https://x/?ref=&x=1", ""},
        {"https://x/?ref=a%20b", "a%20b"},
        {"https://x/?a=1&ref=z", "z"},
    };
    for (const Case& c : cases) EXPECT_EQ(KivoUtil::GetUrlParamByName("ref", c.url), c.value) << c.url;
}

TEST(UtilUrl, Escaping) {
    std::string longText(4500, 'a');
    longText[1999] = ' ';
    std::string escaped = KivoUtil::EscapeLongDataString(longText);
    // One space among 4500 characters grows to three: 4499 + 3 = 4502. The escape has to begin
    // where the space stood, at index 1999.
    EXPECT_EQ(escaped.size(), 4502u);
    EXPECT_EQ(escaped.substr(1999, 3), "%20");
    // Form decoders read a raw "+" as a space, so it must be escaped as well.
    EXPECT_EQ(KivoUtil::EscapeStringForEmail("a b+c"), "a%20b%2Bc");
}

TEST(UtilValueLists, IntBoolAndTextLists) {
    EXPECT_EQ(KivoUtil::SerializeIntArrayToString({}), "");
    // A space follows the last number too, so readers of this format have to accept a trailing
    // separator.
    EXPECT_EQ(KivoUtil::SerializeIntArrayToString({7}), "7 ");
    EXPECT_EQ(KivoUtil::SerializeIntArrayToString({1, 22, -3}), "1 22 -3 ");
    // Runs of spaces make no entries, but a piece that is no number becomes 0 and keeps its place
    // between its neighbours.
    EXPECT_EQ(KivoUtil::DeserializeStringToIntArray("  4 x  -2 "), (std::vector<int32_t>{4, 0, -2}));
    EXPECT_EQ(KivoUtil::SerializeBoolArrayToString({true, false, true}), "101");
    // The "t" is read as false, not skipped, so the list keeps one entry per character.
    EXPECT_EQ(KivoUtil::DeserializeStringToBoolArray("1t0"), (std::vector<bool>{true, false, false}));
    std::string joined = KivoUtil::SerializeStringArrayToSingleString({"a", "", "b"}, KivoUtil::SEPARATOR_CHAR);
    // The literal is cut after \x02 because "b" is a hex digit: "\x02b" would be read as a single
    // escape.
    EXPECT_EQ(joined,
              "a\x02\x02"
              "b\x02");
    // Reading drops empty pieces, so the round trip loses the "" and "b" moves from index 2 to
    // index 1. Lists whose positions matter can't hold empty texts.
    EXPECT_EQ(KivoUtil::DeserializeStringToStringArray(joined, KivoUtil::SEPARATOR_CHAR),
              (std::vector<std::string>{"a", "b"}));
    // The empty piece is dropped, "x" becomes 0, and 9000000000 is beyond 32 bits, so it checks
    // that the values are parsed as 64-bit.
    EXPECT_EQ(KivoUtil::ParseListOfLongsFromString("5,,x,9000000000", ','), (std::vector<int64_t>{5, 0, 9000000000}));
}

TEST(UtilValueLists, RowsOnlyWhenThePiecesFillThem) {
    using Rows = std::vector<std::vector<int32_t>>;
    EXPECT_EQ(KivoUtil::ParseListOfIntArraysFromString("1 2 3 4 5 6", 3, ' '), (Rows{{1, 2, 3}, {4, 5, 6}}));
    // Six pieces don't divide into rows of four, and the result is no rows at all, not one row and
    // a remainder. A row length of 0 ends the same way.
    EXPECT_TRUE(KivoUtil::ParseListOfIntArraysFromString("1 2 3 4 5 6", 4, ' ').empty());
    EXPECT_TRUE(KivoUtil::ParseListOfIntArraysFromString("1 2 3 4 5 6", 0, ' ').empty());
}

TEST(UtilJson, TypedGetters) {
    auto dict = KivoUtil::DeserializeJSonStringToDictionary(
        R"({"a":5,"b":5.0,"c":4294967297,"n":null,"s":"hi","l":[1,"x"],"li":[1,2],"o":{"k":true},
            "lo":[{"z":1},{"z":2}],"d":"12/31/2024","bad":"31/12/2024","zero":"1/1/0001"})");
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->TryGetInt("a", false, -1), 5);
    // The value 5.0 is not taken as an int although it is whole: an optional read falls back to
    // the default and a required one throws.
    EXPECT_EQ(dict->TryGetInt("b", false, -1), -1);
    EXPECT_THROW(dict->TryGetInt("b", true), Exception);
    // 4294967297 is 2^32 + 1, and the low 32 bits that remain are 1. Too large a number gives
    // neither an error nor the default.
    EXPECT_EQ(dict->TryGetInt("c", false), 1);
    // A key that is present with null is treated like an absent one.
    EXPECT_EQ(dict->TryGetString("n", false, "def"), "def");
    EXPECT_EQ(dict->TryGetString("missing", false, "def"), "def");
    EXPECT_THROW(dict->TryGetString("missing", true), Exception);
    EXPECT_THROW(dict->TryGetString("", true), Exception);
    // One element of the wrong type spoils the list: the default comes back whole, not the 1 that
    // could be read.
    EXPECT_EQ(dict->TryGetList<int64_t>("l", false, std::vector<int64_t>{9}), std::vector<int64_t>{9});
    EXPECT_EQ(dict->TryGetListOfInt("li", false), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(dict->TryGetListOfInt("missing", false, std::vector<int32_t>{3}), std::vector<int32_t>{3});
    EXPECT_TRUE(dict->TryGetObjectDictionary("o", false).TryGetBool("k", true));
    auto list = dict->TryGetListOfDictionary("lo", false);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].TryGetInt("z", true), 2);
    EXPECT_TRUE(dict->TryGetListOfDictionary("missing", false).empty());

    // Dates are read month first, which is why "31/12/2024" below fails: there is no month 31.
    EXPECT_EQ(dict->TryGetDate("d", true), DateTime(2024, 12, 31));
    DateTime fallback(2020, 2, 2);
    ExpectError("Error parsing Date String");
    EXPECT_EQ(dict->TryGetDate("bad", false, fallback), fallback);
    // A required date of 1/1/0001 is refused, although it is written in the same form as the valid
    // one.
    EXPECT_THROW(dict->TryGetDate("zero", true), Exception);
    EXPECT_EQ(dict->TryGetDate("missing", false, fallback), fallback);
}

TEST(UtilJson, OnlyObjectsMakeDictionaries) {
    // Arrays and plain numbers are valid JSON but have no keys. They give the same empty result as
    // broken or empty text, without an exception.
    EXPECT_FALSE(KivoUtil::DeserializeJSonStringToDictionary("[1,2]"));
    EXPECT_FALSE(KivoUtil::DeserializeJSonStringToDictionary("5"));
    EXPECT_FALSE(KivoUtil::DeserializeJSonStringToDictionary("{bad"));
    EXPECT_FALSE(KivoUtil::DeserializeJSonStringToDictionary(""));
    // An optional object that is absent comes back as a dictionary with nothing behind it, not as
    // an empty one, so asking for its keys throws.
    auto empty = KivoUtil::DeserializeJSonStringToDictionary("{}")->TryGetObjectDictionary("x", false);
    EXPECT_THROW(empty.GetKeys(), Exception);
}

TEST(UtilBase64, AndroidTextsRoundTripAndBadOnesAreNone) {
    auto encoded = KivoUtil::EncodeStringForAndroidJava(std::string_view("Zoë"));
    ASSERT_TRUE(encoded);
    EXPECT_EQ(KivoUtil::DecodeStringFromAndroidJava(*encoded), "Zoë");
    // The bytes 0xFF and 'a': the stray byte reads as the replacement character.
    EXPECT_EQ(KivoUtil::DecodeStringFromAndroidJava(std::string_view("/2E=")),
              "\xEF\xBF\xBD"
              "a");
    // Text that is not Base64, and a missing text to encode, are logged and give no value, so
    // callers must test the result before using it.
    ExpectError("Exception while attempting to decode string: ");
    EXPECT_FALSE(KivoUtil::DecodeStringFromAndroidJava(std::string_view("%%%")));
    ExpectError("Exception while attempting to encode string: ");
    EXPECT_FALSE(KivoUtil::EncodeStringForAndroidJava(std::nullopt));
}

TEST(UtilXml, DocumentsLoadAndBadOnesThrow) {
    XmlDocument doc = KivoUtil::LoadDocumentFromXmlString("<svg><path d='M0 0'/></svg>");
    EXPECT_EQ(doc.root().name(), "svg");
    // An unclosed root throws, unlike broken JSON, which gives an empty result.
    EXPECT_THROW(KivoUtil::LoadDocumentFromXmlString("<svg>"), Exception);
}

}  // namespace
