/*
 * Tests the rich text parser by flattening its runs into one short string and comparing that with
 * a table of inputs. Describe() joins runs with a slash and adds a suffix only where a style
 * differs from the default, so an unstyled run shows as its bare text. The later tests check what
 * that string leaves out: character counts, plain text and the stored link names.
 */
#include <gtest/gtest.h>

#include "engine/base/Utf8.h"
#include "engine/text/RichText.h"

namespace {
/// Runs as "text|b|i|u|color|size" lines, for compact expectations.
std::string Describe(const RichText& t) {
    std::string out;
    for (auto& r : t.runs) {
        // Depends on the output so far, not on the run's index, so a leading run that prints
        // nothing leaves no separator.
        if (!out.empty()) out += " / ";
        if (!r.sprite.empty()) {
            out += "[sprite " + (r.spriteSheet.empty() ? "" : r.spriteSheet + ":") + r.sprite;
            if (r.spriteColor) {
                char buf[16];
                std::snprintf(buf, sizeof buf, " #%08X", *r.spriteColor);
                out += buf;
            }
            out += "]";
            // Skips the text and style part, so bold or size around a sprite does not show in
            // these expectations.
            continue;
        }
        out += Utf8::Encode(r.text);
        if (r.style.bold) out += " +b";
        if (r.style.italic) out += " +i";
        if (r.style.underline) out += " +u";
        if (r.style.color) {
            char buf[16];
            // Alpha is the lowest byte: #FF0000 without alpha prints as #FF0000FF. The text takes
            // 10 characters and the terminator, within the 16.
            std::snprintf(buf, sizeof buf, " #%08X", *r.style.color);
            out += buf;
        }
        if (r.style.size) out += " size" + std::to_string(static_cast<int>(*r.style.size));
        // The casts drop fractions: a scale of 1.5 prints as x150%, and a size of 40.7 would print
        // as size40.
        if (r.style.sizeScale != 1) out += " x" + std::to_string(static_cast<int>(r.style.sizeScale * 100)) + "%";
        // Link numbers start at 0, so a negative value is what marks a run without a link.
        if (r.style.link >= 0) out += " link" + std::to_string(r.style.link);
    }
    return out;
}

struct ParseCase {
    const char* input;
    const char* expected;
};

TEST(RichText, TagsInAnyCaseClosedOrNot) {
    // An inner colour's closing tag brings back the outer colour, and an unclosed tag lasts to the
    // end. In the doubled-bracket case the first bracket is text, the tag inside still opens bold,
    // and the last bracket is bold text.
    const ParseCase cases[] = {
        {"plain", "plain"},
        {"<b>bold</b> rest", "bold +b /  rest"},
        {"<B>Bold</b>", "Bold +b"},
        {"<b>never closed", "never closed +b"},
        {"<i><u>both</u></i>", "both +i +u"},
        {"<color=#FF0000>red</color>", "red #FF0000FF"},
        {"<COLOR=\"#00ff0080\">half</Color>", "half #00FF0080"},
        {"<color=red>r<color=#0000FF>b</color>r</color>", "r #FF0000FF / b #0000FFFF / r #FF0000FF"},
        {"<size=40>big</size>", "big size40"},
        {"<size=150%>more</size>", "more x150%"},
        {"<sprite=coin> x3", "[sprite coin] /  x3"},
        {"<sprite name=\"gem\">", "[sprite gem]"},
        {"<sprite=\"Suits\" name=\"Spade\">", "[sprite Suits:Spade]"},
        {"<SPRITE name=\"Heart\" color=#FF0000>", "[sprite Heart #FF0000FF]"},
        {"<color=#FF0000>A<sprite name=\"Heart\" color=#FF0000></color>", "A #FF0000FF / [sprite Heart #FF0000FF]"},
        {"<sprite='Gold' name=Club tint=1>", "[sprite Gold:Club]"},
        {"<sprite name=x size=3>", "<sprite name=x size=3>"},
        {"<link=terms>Terms</link>", "Terms link0"},
        // Not tags, or tags that are not ours: kept as text.
        {"a < b and c > d", "a < b and c > d"},
        {"</b>stray", "</b>stray"},
        {"<unknown>x</unknown>", "<unknown>x</unknown>"},
        {"<color=>x", "<color=>x"},
        {"<color=nonsense>x", "<color=nonsense>x"},
        {"<size=-3>x", "<size=-3>x"},
        {"<b", "<b"},
        {"<<b>>", "< / > +b"},
        {"", ""},
    };
    // The input is added to the message because a failure in the loop reports the same line for
    // each case.
    for (const auto& c : cases) EXPECT_EQ(Describe(RichText::Parse(c.input)), c.expected) << c.input;
}

TEST(RichText, PlainModeKeepsTagsAndCountsCharacters) {
    RichText plain = RichText::Parse("<b>é</b>", false);
    EXPECT_EQ(Describe(plain), "<b>é</b>");
    RichText rich = RichText::Parse("<b>é</b><sprite=x>ü");
    // One each for the two letters and the sprite. The letters take two bytes each in UTF-8, so a
    // byte count would differ.
    EXPECT_EQ(rich.CharacterCount(), 3u);
    // U+FFFC holds the sprite's place, so the plain text is as long as the character count.
    EXPECT_EQ(rich.PlainText(), U"é\uFFFCü");
    // Broken UTF-8 becomes replacement characters, never a failure.
    RichText broken = RichText::Parse(
        "a\xFF"
        "b");
    EXPECT_EQ(broken.PlainText(), U"a\uFFFDb");
}

TEST(RichText, LinksAreNumberedInOrder) {
    RichText t = RichText::Parse("<link=a>one</link> and <LINK='b'>two");
    // ASSERT stops the test here, since the next lines index both entries.
    ASSERT_EQ(t.links.size(), 2u);
    EXPECT_EQ(t.links[0], "a");
    EXPECT_EQ(t.links[1], "b");
    // The link number in a run is its index in links, and the second link gets one although it is
    // never closed.
    EXPECT_EQ(Describe(t), "one link0 /  and  / two link1");
}
}  // namespace
