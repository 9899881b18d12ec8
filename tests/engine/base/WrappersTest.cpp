/*
 * Holds the cipher, Base64, digest, gzip, JSON, XML and regex classes to known answers. The DES,
 * Base64 and SHA-256 tests also call mbedtls directly on the same input, so that an error shared
 * by both halves of an encode and decode pair still shows. The remaining tests check round trips,
 * the text produced, and how bad input is refused, by an exception or by an empty result with an
 * error text.
 */
#include <gtest/gtest.h>

#include <mbedtls/base64.h>
#include <mbedtls/des.h>
#include <mbedtls/md.h>

#include <cstring>

#include "engine/base/Base64.h"
#include "engine/base/Des.h"
#include "engine/base/Digest.h"
#include "engine/base/GZip.h"
#include "engine/base/Json.h"
#include "engine/base/Random.h"
#include "engine/base/Regex.h"
#include "engine/base/Xml.h"
#include "support/Testing.h"

namespace {
// Turns two digits at a time into a byte, so 1f8b gives two bytes; an odd digit at the end is
// dropped.
std::string FromHex(std::string_view hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return out;
}
const std::string key = FromHex("0123456789abcdef");
const std::string iv = FromHex("1122334455667788");
}  // namespace

// Vectors from `openssl enc -des-cbc -K 0123456789abcdef -iv 1122334455667788`.
TEST(Des, MatchesTheCommandLineTool) {
    EXPECT_EQ(ToHex(Des::EncryptCbc("Hello, Corvane!", key, iv)), "2a96fbab653d7b91fe4aa574882389df");
    EXPECT_EQ(ToHex(Des::EncryptCbc("", key, iv)), "0c6a1867791b548a");
    // A text that already fills its block gains a whole block of padding: 8 bytes become 16, or 24
    // Base64 characters.
    EXPECT_EQ(Base64::Encode(Des::EncryptCbc("12345678", key, iv)), "gXHMiVslJnZKE00ExkRBMw==");
    EXPECT_EQ(Des::DecryptCbc(FromHex("2a96fbab653d7b91fe4aa574882389df"), key, iv), "Hello, Corvane!");
    EXPECT_EQ(Des::DecryptCbc(Des::EncryptCbc(std::string(1000, '\xE9'), key, iv), key, iv), std::string(1000, '\xE9'));

    EXPECT_THROW(Des::DecryptCbc("short", key, iv), CryptographicException);
    EXPECT_THROW(Des::DecryptCbc("", key, iv), CryptographicException);
    std::string wrongKey = FromHex("fedcba9876543210");
    // CBC has no checksum, so the wrong key is noticed by the padding it decrypts to. Another
    // wrong key could by chance end in valid padding, so changed values need not throw.
    EXPECT_THROW(Des::DecryptCbc(FromHex("2a96fbab653d7b91fe4aa574882389df"), wrongKey, iv), CryptographicException);
    EXPECT_THROW(Des::EncryptCbc("x", "short", iv), ArgumentException);
}

// The published examples: a single block with a zero IV is the block cipher itself, and a CBC text
// whose first three blocks do not depend on the padding that follows them.
TEST(Des, MatchesThePublishedVectors) {
    const std::string zero(8, '\0');
    struct Case {
        const char *key, *plain, *cipher;
    };
    for (const Case& c : {Case{"133457799bbcdff1", "0123456789abcdef", "85e813540f0ab405"},
                          Case{"0123456789abcdef", "4e6f772069732074", "3fa40e8a984d4815"},
                          Case{"0e329232ea6d0d73", "8787878787878787", "0000000000000000"},
                          Case{"0101010101010101", "95f8a5e5dd31d900", "8000000000000000"}}) {
        std::string cipher = Des::EncryptCbc(FromHex(c.plain), FromHex(c.key), zero);
        // The cipher is 16 bytes long, because the full block of text is followed by a block of
        // padding; the published value covers the first 8.
        EXPECT_EQ(ToHex(cipher.substr(0, 8)), c.cipher) << c.key;
        EXPECT_EQ(ToHex(Des::DecryptCbc(cipher, FromHex(c.key), zero)), c.plain) << c.key;
    }
    std::string cbc = Des::EncryptCbc("Now is the time for all ", key, FromHex("1234567890abcdef"));
    EXPECT_EQ(ToHex(cbc.substr(0, 24)), "e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6");
}

// Added to what a string holds, the cipher and the letters are those made on their own, and a
// key that is refused adds nothing.
TEST(Des, AppendingAddsTheSameBytes) {
    for (const std::string& plain : {std::string(), std::string("12345678"), std::string(1001, '\x5A')}) {
        std::string out = "kept";
        Des::AppendEncryptCbc(out, plain, key, iv);
        EXPECT_EQ(out, "kept" + Des::EncryptCbc(plain, key, iv));
        std::string letters = "ab";
        Base64::AppendEncoded(letters, out);
        EXPECT_EQ(letters, "ab" + Base64::Encode(out));
    }
    std::string out = "kept";
    EXPECT_THROW(Des::AppendEncryptCbc(out, "x", "short", iv), ArgumentException);
    EXPECT_EQ(out, "kept");
}

// Our own cipher and Base64 against the TLS library's, on random keys and lengths around the block
// and group sizes.
TEST(Des, AgreesWithTheTlsLibrary) {
    Random random(11);
    for (int round = 0; round < 200; ++round) {
        std::string k(8, '\0'), v(8, '\0'), text(static_cast<size_t>(random.Range(0, 400)), '\0');
        for (auto* s : {&k, &v, &text})
            for (char& c : *s) c = static_cast<char>(random.Range(0, 256));
        mbedtls_des_context ctx;
        mbedtls_des_init(&ctx);
        mbedtls_des_setkey_enc(&ctx, reinterpret_cast<const unsigned char*>(k.data()));
        // The library's CBC call takes whole blocks and adds no padding, so it is added by hand:
        // 13 bytes get three bytes of value 3, and 16 bytes get eight of value 8.
        std::string padded = text;
        padded.append(8 - text.size() % 8, static_cast<char>(8 - text.size() % 8));
        std::string expected(padded.size(), '\0');
        // The library writes the running chain value back into the IV it is given. A copy keeps v
        // unchanged for our own call below.
        unsigned char chain[8];
        std::memcpy(chain, v.data(), 8);
        mbedtls_des_crypt_cbc(&ctx, MBEDTLS_DES_ENCRYPT, padded.size(), chain,
                              reinterpret_cast<const unsigned char*>(padded.data()),
                              reinterpret_cast<unsigned char*>(expected.data()));
        mbedtls_des_free(&ctx);
        std::string cipher = Des::EncryptCbc(text, k, v);
        ASSERT_EQ(ToHex(cipher), ToHex(expected)) << round;
        ASSERT_EQ(Des::DecryptCbc(cipher, k, v), text) << round;

        // The longest text, 399 bytes, takes 532 characters and a closing zero; a larger range
        // above needs a larger buffer.
        unsigned char b64[600];
        size_t written = 0;
        mbedtls_base64_encode(b64, sizeof b64, &written, reinterpret_cast<const unsigned char*>(text.data()),
                              text.size());
        std::string encoded = Base64::Encode(text);
        ASSERT_EQ(encoded, std::string(reinterpret_cast<char*>(b64), written));
        ASSERT_EQ(Base64::Decode(encoded), text);
    }
}

TEST(Base64, StrictDecoding) {
    EXPECT_EQ(Base64::Encode(""), "");
    EXPECT_EQ(Base64::Encode("f"), "Zg==");
    EXPECT_EQ(Base64::Encode("foobar"), "Zm9vYmFy");
    EXPECT_EQ(Base64::Decode("Zm9v\nYmFy"), "foobar");
    EXPECT_EQ(Base64::Decode(""), "");
    // In turn: padding left out, a foreign character, a letter after the padding, padding alone,
    // and a single letter, whose 6 bits cannot make a byte.
    for (const char* bad : {"Zg", "Zm9v!mFy", "Zg=a", "====", "Z==="}) EXPECT_FALSE(Base64::Decode(bad)) << bad;
}

TEST(Digest, KnownVectors) {
    EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(HmacSha256Hex("key", "data"), "5031fe3d989c6d1537a013fa6e739da23463fdaec3b70137d828e36ace221bd0");
    DigestHasher h(DigestAlgorithm::Md5);
    h.Update("a");
    h.Update("bc");
    // FinishHex closes this hasher, so the next Update throws; Sha256Hasher::Digest, tested below,
    // leaves its hasher open.
    EXPECT_EQ(h.FinishHex(), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_THROW(h.Update("x"), InvalidOperationException);
}

// Every length around the block and padding boundaries, fed whole and in uneven pieces, with the
// processor's SHA instructions and with the TLS library's rounds, against that library's digest.
TEST(Digest, Sha256MatchesTheLibraryInPiecesAndOnBothPaths) {
    auto reference = [](std::string_view data) {
        unsigned char out[32];
        mbedtls_md(mbedtls_md_info_from_type(MBEDTLS_MD_SHA256), reinterpret_cast<const unsigned char*>(data.data()),
                   data.size(), out);
        return ToHex(std::string_view(reinterpret_cast<const char*>(out), 32));
    };
    std::string data;
    // The i / 251 term keeps the pattern from repeating every 256 bytes; with a repeat, stretches
    // of four blocks taken in the wrong order would give the same digest.
    for (int i = 0; i < 70000; ++i) data += static_cast<char>((i * 7919 + i / 251) & 0xFF);
    std::vector<size_t> lengths;
    // SHA-256 adds at least nine bytes when it fills the last 64-byte block, so 55 bytes still fit
    // one block and 56 need two. The range from 0 to 200 passes that edge three times.
    for (size_t n = 0; n <= 200; ++n) lengths.push_back(n);
    for (size_t n : {511u, 512u, 513u, 4096u, 65599u, 70000u}) lengths.push_back(n);
    // Read before the switch is touched, to show at the end that turning it back on restores the
    // first state.
    const bool hardware = Sha256Hasher::UsesShaInstructions();
    for (bool allowed : {true, false}) {
        Sha256Hasher::SetShaInstructionsAllowed(allowed);
        for (size_t n : lengths) {
            std::string_view piece(data.data(), n);
            const std::string expected = reference(piece);
            ASSERT_EQ(Sha256Hex(piece), expected) << n << (allowed ? "" : " without the instructions");
            Sha256Hasher pieces;
            // The sizes go 1, 4, 13, 40, 24, 73 and so on, so pieces start and end at uneven
            // places in a block. A size is at least 1, so the loop advances, and substr shortens
            // the last piece to what is left.
            for (size_t at = 0, step = 1; at < n; at += step, step = step * 3 % 97 + 1)
                pieces.Update(piece.substr(at, step));
            ASSERT_EQ(ToHex(std::string_view(reinterpret_cast<const char*>(pieces.Digest().data()), 32)), expected)
                << n;
            // A digest taken half-way leaves the hasher to go on.
            Sha256Hasher halves;
            halves.Update(piece.substr(0, n / 2));
            std::array<uint8_t, 32> half = halves.Digest();
            halves.Update(piece.substr(n / 2));
            ASSERT_EQ(ToHex(std::string_view(reinterpret_cast<const char*>(half.data()), 32)),
                      reference(piece.substr(0, n / 2)));
            ASSERT_EQ(ToHex(std::string_view(reinterpret_cast<const char*>(halves.Digest().data()), 32)), expected);
        }
    }
    // The switch is set on the class and not on one hasher, so it outlives this test and is put
    // back for those that follow.
    Sha256Hasher::SetShaInstructionsAllowed(true);
    EXPECT_EQ(Sha256Hasher::UsesShaInstructions(), hardware);
    DigestHasher streamed(DigestAlgorithm::Sha256);
    streamed.Update("ab");
    streamed.Update("c");
    EXPECT_EQ(streamed.FinishHex(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_THROW(streamed.Update("x"), InvalidOperationException);
}

TEST(GZip, RoundTripAndDamage) {
    std::string text = "The quick brown fox";
    std::string packed = GZip::Compress(text);
    EXPECT_EQ(packed.substr(0, 2), "\x1f\x8b");
    EXPECT_EQ(GZip::Decompress(packed), text);
    // What the command-line gzip writes reads back too.
    EXPECT_EQ(
        GZip::Decompress(FromHex("1f8b08000000000000030bc94855282ccd4cce56482aca2fcf5348cbaf0000de7445b713000000")),
        text);
    EXPECT_EQ(GZip::Decompress(GZip::Compress("")), "");
    EXPECT_THROW(GZip::Decompress(packed.substr(0, packed.size() / 2)), InvalidDataException);
    EXPECT_THROW(GZip::Decompress("not gzip at all"), InvalidDataException);
    std::string big(1 << 20, 'a');
    // The text unpacks to 1,048,576 bytes against a limit of 1000: passing the limit is an error,
    // not a cut.
    EXPECT_THROW(GZip::Decompress(GZip::Compress(big), 1000), InvalidDataException);
    EXPECT_FALSE(GZip::TryDecompress("junk").has_value());
}

TEST(Json, ParseReadBuildDump) {
    // v is const, so the reads below cannot add members to it, while the same brackets on built
    // create what they name.
    const JsonValue v =
        JsonValue::Parse(R"({"b":1,"a":[true,2.5,"x",null],"big":18446744073709551615,"neg":-3,"o":{"k":"v"}})");
    EXPECT_EQ(v.Keys(), (std::vector<std::string>{"b", "a", "big", "neg", "o"}));  // order kept
    EXPECT_EQ(v.GetInt("b"), 1);
    EXPECT_EQ(v["a"][0].AsBool(), true);
    EXPECT_DOUBLE_EQ(v["a"][1].AsDouble(), 2.5);
    EXPECT_EQ(v["a"][1].AsInt(7), 7);  // not whole
    EXPECT_EQ(v["a"][2].AsString(), "x");
    EXPECT_TRUE(v["a"][3].isNull());
    EXPECT_TRUE(v["a"][99].isNull());
    EXPECT_EQ(v["big"].AsULong(), 18446744073709551615ull);
    // 2^64 - 1 fits only the unsigned 64-bit read; the int read answers its fallback instead of a
    // wrapped number.
    EXPECT_EQ(v["big"].AsInt(-1), -1);
    EXPECT_EQ(v.GetLong("neg"), -3);
    EXPECT_EQ(v["o"].GetString("k"), "v");
    EXPECT_EQ(v.GetString("missing", "dflt"), "dflt");
    EXPECT_EQ(v["b"]["deeper"]["still"].AsInt(5), 5);  // reads through the wrong type answer defaults

    JsonValue built;
    built["name"] = "Corvane";
    built["seats"].Push(0);
    built["seats"].Push(1);
    built["ratio"] = 0.1;
    built["inf"] = std::numeric_limits<double>::infinity();
    built.Set("name", "Again");
    EXPECT_EQ(built.Dump(), R"({"name":"Again","seats":[0,1],"ratio":0.1,"inf":null})");
    EXPECT_EQ(JsonValue::Parse(built.Dump())["seats"], built["seats"]);
    EXPECT_TRUE(built.Remove("inf"));
    // On a value that can be written, a key applied to an array throws, where the const reads
    // above answer a default.
    EXPECT_THROW(built["seats"]["x"], InvalidOperationException);

    JsonValue texts;
    texts["q"] = "a\"b\\c\n\x01\xC3\xA9\xFF";
    // Dumped as 2.0 and not 2, so that parsing it back gives a double again and not an integer.
    texts["whole"] = 2.0;
    texts["empty"] = JsonValue::MakeArray();
    EXPECT_EQ(texts.Dump(), "{\"q\":\"a\\\"b\\\\c\\n\\u0001\xC3\xA9\xEF\xBF\xBD\",\"whole\":2.0,\"empty\":[]}");
    EXPECT_EQ(JsonValue::Parse(texts.Dump())["whole"].type(), JsonValue::Type::Double);
    // Plain runs between, before and after escapes and multibyte characters come through whole.
    texts = JsonValue();
    texts["t"] =
        "run one\tquote\" \x7F tail\xE2\x82\xAC"
        "end\\";
    EXPECT_EQ(texts.Dump(),
              "{\"t\":\"run one\\tquote\\\" \x7F tail\xE2\x82\xAC"
              "end\\\\\"}");
    // A byte that needs an escape is found at every place of an eight-byte word, with plain bytes
    // that look like it (0x7F, a space, '#', ']') around it.
    for (auto [special, escaped] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
             {"\x01", "\\u0001"}, {"\x1F", "\\u001f"}, {"\"", "\\\""}, {"\\", "\\\\"}, {"\xC3\xA9", "\xC3\xA9"}}) {
        // 19 bytes are two eight-byte words and three more, so the special byte lands on each
        // offset of both words and in the tail.
        for (size_t at = 0; at < 19; ++at) {
            std::string text(19, ' '), expected;
            for (size_t i = 0; i < text.size(); ++i) text[i] = " #]\x7F~a"[i % 6];
            expected = text.substr(0, at);
            expected += escaped;
            expected += text.substr(at);
            text.insert(at, special);
            texts = JsonValue();
            texts["t"] = text;
            EXPECT_EQ(texts.Dump(), "{\"t\":\"" + expected + "\"}") << at;
        }
    }
    EXPECT_EQ(JsonValue::Parse(R"({"a":[1,{"b":null}]})").Dump(2),
              "{\n  \"a\": [\n    1,\n    {\n      \"b\": null\n    }\n  ]\n}");
    // A repeated key keeps its first place and its last value.
    EXPECT_EQ(JsonValue::Parse(R"({"x":1,"y":2,"x":3})").Dump(), R"({"x":3,"y":2})");

    std::string error;
    for (const char* bad : {"", "{", "[1,]", "{\"a\":}", "tru", "\"\\x\"", "1 2"}) {
        EXPECT_FALSE(JsonValue::TryParse(bad, &error).has_value()) << bad;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_THROW(JsonValue::Parse("{"), FormatException);
    // The nesting limit lies between these two depths, and the deeper text must be refused with a
    // message, not by exhausting the stack.
    EXPECT_TRUE(JsonValue::TryParse(std::string(500, '[') + std::string(500, ']')).has_value());
    EXPECT_FALSE(JsonValue::TryParse(std::string(100000, '[') + std::string(100000, ']'), &error).has_value());
    EXPECT_NE(error.find("nested"), std::string::npos) << error;
}

TEST(Xml, WalksWithLineNumbers) {
    XmlDocument doc;
    ASSERT_TRUE(
        doc.Load("<?xml version=\"1.0\"?>\n<root a=\"1\">\n  <item name=\"x\">hi</item>\n  <!-- c -->\n"
                 "  <item name=\"y\"/>\n  <other><![CDATA[<raw>]]></other>\n</root>\n"))
        << doc.error();
    XmlElement root = doc.root();
    EXPECT_EQ(root.name(), "root");
    EXPECT_EQ(root.line(), 2);
    EXPECT_EQ(root.attribute("a"), "1");
    EXPECT_FALSE(root.attribute("b").has_value());
    auto items = root.children("item");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text(), "hi");
    EXPECT_EQ(items[1].line(), 5);
    EXPECT_EQ(items[1].attributeOr("name", ""), "y");
    EXPECT_EQ(root.children().size(), 3u);
    EXPECT_EQ(root.firstChild("other").text(), "<raw>");
    EXPECT_EQ(items[0].parent(), root);
    // A missing child is an element that tests false and still answers reads with their defaults,
    // so lookups can be chained without a check at each step.
    EXPECT_FALSE(root.firstChild("nothing"));
    EXPECT_EQ(root.firstChild("nothing").attributeOr("x", "d"), "d");

    XmlDocument broken;
    EXPECT_FALSE(broken.Load("<a>\n<b>\n</a>"));
    EXPECT_EQ(broken.errorLine(), 3);
    EXPECT_NE(broken.error().find("line 3"), std::string::npos);
    EXPECT_FALSE(broken.Load(""));
    EXPECT_EQ(XmlEscape("<a & \"b\">"), "&lt;a &amp; &quot;b&quot;&gt;");
}

TEST(Regex, MatchReplaceSplit) {
    Regex url("[?&]code=([^&#]*)(?:&|\\/?$)");
    auto m = url.Match("app://x?id=3&code=AB12&z=1");
    ASSERT_TRUE(m);
    EXPECT_EQ(m.group(1).value, "AB12");
    EXPECT_FALSE(url.IsMatch("app://x?id=3"));

    Regex named("(?<word>\\w+)@(?<host>\\w+)");
    auto n = named.Match("mail me: ann@corvane now");
    EXPECT_EQ(n.group("host").value, "corvane");
    EXPECT_EQ(n.index, 9u);
    // ${host} and $1 name groups, $$ is a plain dollar sign, and the text between matches is kept:
    // a@b gives b:a $.
    EXPECT_EQ(named.Replace("a@b c@d", "${host}:$1 $$"), "b:a $ d:c $");
    EXPECT_EQ(Regex("\\s+").Replace("a  b\tc", " "), "a b c");
    // x* matches the empty text at 0, 1, 2 and 3, so four dashes go in. After an empty match the
    // search has to move on one character, or it would never end.
    EXPECT_EQ(Regex("x*").Replace("abc", "-"), "-a-b-c-");
    EXPECT_EQ(Regex("(,)").Split("a,b"), (std::vector<std::string>{"a", ",", "b"}));
    EXPECT_EQ(Regex("\\d").Matches("a1b22").size(), 3u);
    // UTF-8 aware: a character class matches whole characters, case folding works beyond ASCII.
    EXPECT_EQ(Regex("^.$").IsMatch("\xC3\xA9"), true);
    EXPECT_TRUE(Regex("\xC3\xA9t\xC3\xA9", RegexOptions::IgnoreCase).IsMatch("\xC3\x89T\xC3\x89"));
    EXPECT_TRUE(Regex(Regex::Escape("a.b*c")).IsMatch("xa.b*cx"));
    EXPECT_FALSE(Regex(Regex::Escape("a.b")).IsMatch("axb"));

    EXPECT_THROW(Regex("(unclosed"), ArgumentException);
    std::string error;
    EXPECT_FALSE(Regex::TryCreate("[z-a]", RegexOptions::None, &error));
    EXPECT_FALSE(error.empty());
    // Catastrophic backtracking is cut off rather than hanging.
    EXPECT_FALSE(Regex("(a+)+$").IsMatch(std::string(40, 'a') + "b"));
}
