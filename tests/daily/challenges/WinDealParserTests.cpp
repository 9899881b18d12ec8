// The deal server's reply read in both of its forms, with the boards, the extra keys, and the
// replies that give no deal; a document type is read without fetching anything.
#include <gtest/gtest.h>

#include "support/Testing.h"

#include "cardtable/deals/KivoWinDealLeaderboard.h"
#include "cardtable/deals/KivoWinDealParser.h"

namespace {

// The reply as a property list. Scores are read by position: name, score, moves, time, so Ann has
// 40 moves and a time of 120. The document type names an address that must not be fetched, and
// keys the parser has no field for become extras.
constexpr const char* kPropertyList = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Example//DTD PLIST 1.0//EN" "http://127.0.0.1:9/never-fetched.dtd">
<plist version="1.0"><dict>
  <key>id</key><integer>7</integer>
  <key>deck</key><string>1491T1J1</string>
  <key>layout</key><integer>2</integer>
  <key>solution</key><string>abc</string>
  <key>maxNumberOfScores</key><integer>25</integer>
  <key>scores</key>
  <array>
    <array><string>Ann</string><integer>900</integer><integer>40</integer><integer>120</integer></array>
    <array><string>Bo</string><integer>800</integer><integer>42</integer><integer>130</integer></array>
  </array>
  <key>flag</key><true/>
</dict></plist>)";

// The same deal as plain elements, with the deal nested one level down beside an element to skip.
// Score fields are read by name, so their order is free: Ann's time comes before her moves and
// Bo's moves come before his name. The unknown note is passed over.
constexpr const char* kElements = R"(<?xml version="1.0"?>
<reply><meta>skipped</meta>
<deal>
  <id>7</id><deck>1491T1J1</deck><layout>2</layout><solution>abc</solution>
  <maxNumberOfScores>25</maxNumberOfScores>
  <scores>
    <i><alias>Ann</alias><note>ignored</note><score>900</score><time>120</time><moves>40</moves></i>
    <i><moves>42</moves><alias>Bo</alias><score>800</score><time>130</time></i>
  </scores>
</deal></reply>)";

// Both forms are held to the same expectations here. ASSERT_TRUE needs a function returning void
// and leaves only this helper, which is enough to keep a null result from being read.
void ExpectSevenWithTwoScores(const KivoWinDealParserResult* result) {
    ASSERT_TRUE(result);
    EXPECT_EQ(result->gameId, 7);
    EXPECT_EQ(result->layout, 2);
    EXPECT_EQ(result->deck, "1491T1J1");
    EXPECT_EQ(result->solution, "abc");
    // Extras are kept as text, even where the reply marks the value as an integer.
    EXPECT_EQ(result->extraKeyValues.at("maxNumberOfScores"), "25");
    ASSERT_EQ(result->scoreLeaderboard->entries.size(), 2u);
    const auto& first = result->scoreLeaderboard->entries[0];
    EXPECT_EQ(first.name, "Ann");
    EXPECT_EQ(first.score(), 900);
    EXPECT_EQ(first.moves(), 40);
    EXPECT_EQ(first.time(), 120);
    EXPECT_EQ(result->scoreLeaderboard->entries[1].name, "Bo");
    EXPECT_EQ(result->scoreLeaderboard->entries[1].moves(), 42);
    // Boards the reply does not mention are still there, only empty, and a missing game type reads
    // as -1.
    EXPECT_TRUE(result->movesLeaderboard->entries.empty());
    EXPECT_TRUE(result->firstPlayLeaderboard->entries.empty());
    EXPECT_EQ(result->gameTypeId, -1);
}

TEST(WinDealParser, BothFormsGiveTheSameDeal) {
    KivoWinDealParser parser;
    // The temporary result lives until the end of the full statement, so the raw pointer stays
    // valid during the call. The second parse with the same parser must again find two scores, so
    // nothing is carried over from the first.
    ExpectSevenWithTwoScores(parser.ParseXml(kPropertyList).get());
    ExpectSevenWithTwoScores(parser.ParseXml(kElements).get());
}

TEST(WinDealParser, RepliesThatAreNoDeal) {
    KivoWinDealParser parser;
    EXPECT_FALSE(parser.ParseXml("<deal><id>7</id><deck>1491</deck></deal>")) << "no solution";
    EXPECT_FALSE(parser.ParseXml("<deal><deck>1491</deck><solution>s</solution></deal>")) << "no id";
    // A negative id is refused just like a missing one.
    EXPECT_FALSE(parser.ParseXml("<deal><id>-3</id><deck>1491</deck><solution>s</solution></deal>"));
    EXPECT_FALSE(parser.ParseXml("<deal><id>1</id><deck>1491"));
    EXPECT_FALSE(parser.ParseXml(""));
    EXPECT_FALSE(parser.ParseXml("<other><id>1</id><deck>1491</deck><solution>s</solution></other>"));

    // An id that is no number reads as 0 and the deal is still accepted, unlike the -3 above. The
    // spaces before and the line break after the document do no harm.
    auto notANumber = parser.ParseXml("  <deal><id>seven</id><deck>1491</deck><solution>s</solution></deal>\n");
    ASSERT_TRUE(notANumber);
    EXPECT_EQ(notANumber->gameId, 0);
}

TEST(WinDealParser, AnOutsideEntityIsNeverResolved) {
    KivoWinDealParser parser;
    auto result = parser.ParseXml(R"(<?xml version="1.0"?>
<!DOCTYPE deal [ <!ENTITY remote SYSTEM "http://127.0.0.1:9/secret"> ]>
<deal><id>1</id><deck>1491</deck><solution>s</solution><note>&remote;</note></deal>)");
    ASSERT_TRUE(result);
    // The text searched for is part of the entity's address. operator[] gives an empty string when
    // the note was dropped, so the check holds whether the note is left out or kept without the
    // entity.
    EXPECT_EQ(result->extraKeyValues["note"].find("secret"), std::string::npos);
}

TEST(WinDealParser, ABrokenEntryKeepsWhatWasReadAndReadingGoesOn) {
    KivoWinDealParser parser;
    // Both messages are expected from the one parse. The orphan string has no key before it, and
    // "oops" stands where the moves should be.
    ExpectErrors guard{"is not a whole number", "before any key"};
    auto result = parser.ParseXml(R"(<plist><dict>
  <string>orphan</string>
  <key>id</key><integer>4</integer><key>deck</key><string>1491</string><key>solution</key><string>s</string>
  <key>bestmoves</key><array>
    <array><string>Cy</string><integer>500</integer><integer>oops</integer><integer>9</integer></array>
  </array>
</dict></plist>)");
    ASSERT_TRUE(result);
    // The broken entry is kept: its name and score stand and the moves fall back to 0. The key
    // `bestmoves` fills the moves board.
    ASSERT_EQ(result->movesLeaderboard->entries.size(), 1u);
    EXPECT_EQ(result->movesLeaderboard->entries[0].name, "Cy");
    EXPECT_EQ(result->movesLeaderboard->entries[0].score(), 500);
    EXPECT_EQ(result->movesLeaderboard->entries[0].moves(), 0);
}

TEST(WinDealParser, TheResultDescribesItself) {
    KivoWinDealParser parser;
    auto result = parser.ParseXml(kElements);
    ASSERT_TRUE(result);
    const std::string text = result->ToString();
    // rfind with position 0 can only match at the very start, so this checks that the text begins
    // with the given lines.
    EXPECT_EQ(text.rfind("[KivoWinDealParserResult\n  Id = 7\n  Deck = 1491T1J1\n  Solution = abc", 0), 0u);
    // The description prints time before moves, the reverse of their order in the property list.
    EXPECT_NE(text.find("\n    Name:Ann Score:900 Time:120 Moves:40"), std::string::npos);
    EXPECT_NE(text.find("\n  Extras =\n    maxNumberOfScores = 25"), std::string::npos);
    EXPECT_EQ(text.back(), ']');
}

}  // namespace
