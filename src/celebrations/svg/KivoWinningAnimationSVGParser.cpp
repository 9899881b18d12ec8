/*
 * Turns the image elements of an SVG text into card destinations, each with a position, rotation,
 * scale and a card of the deck. An image passes through three stages: its attributes become a
 * record, the record becomes a matrix that is taken apart, and its link is decoded into rank and
 * suit. SVG's y axis points down while the results use y up, so signs are flipped wherever a
 * matrix is built. A legacy and a general reading exist for both the transform and the placement,
 * and the two halves must be used in matching pairs. Errors travel as exceptions until ParseShape
 * or ParseCardSize logs them.
 */
#include "celebrations/svg/KivoWinningAnimationSVGParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

#include "cardtable/cards/KivoCard.h"
#include "cardtable/deals/KivoDeck.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/EnumNames.h"
#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/base/Xml.h"
#include "util/core/KivoUtil.h"

namespace {

using Parser = KivoWinningAnimationSVGParser;

// Both names are compared as plain text and never loaded, so they must match a drawing's
// declarations to the letter.
constexpr std::string_view SVG_NAMESPACE = "http://www.w3.org/2000/svg";
constexpr std::string_view XLINK_NAMESPACE = "http://www.w3.org/1999/xlink";

// The result is a view into the caller's text and lives no longer than that. The casts to unsigned
// char matter because std::isspace is undefined for negative values.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// A whole text as a number, with a point whatever the locale; the fallback otherwise.
float ReadFloat(std::string_view text, float fallback = 0) {
    text = Trim(text);
    // std::from_chars refuses a leading plus, so it is taken off first: " +12.5 " reads as 12.5.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return fallback;
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the text, so "12px" gives the fallback and not 12. The finite test is
    // needed because from_chars also accepts "inf" and "nan".
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return fallback;
    return value;
}

// The namespace a prefix stands for at an element, from the nearest declaration.
std::string_view NamespaceOf(const XmlElement& element, std::string_view prefix) {
    std::string attr = prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
    // Starts at the element itself and climbs, so an inner declaration hides an outer one for the
    // same prefix.
    for (XmlElement e = element; e; e = e.parent())
        if (auto value = e.attribute(attr)) return *value;
    // The xml prefix is bound by the XML standard and needs no declaration, so it is answered only
    // after the search finds none.
    if (prefix == "xml") return "http://www.w3.org/XML/1998/namespace";
    return {};
}

// Goes by namespace and not by the written prefix: with xmlns:s bound to SVG, "s:image" counts. An
// "image" without an SVG declaration on itself or an ancestor is passed over.
bool IsSvgImage(const XmlElement& element) {
    std::string_view name = element.name();
    std::string_view prefix;
    if (size_t colon = name.find(':'); colon != std::string_view::npos) {
        prefix = name.substr(0, colon);
        name = name.substr(colon + 1);
    }
    return name == "image" && NamespaceOf(element, prefix) == SVG_NAMESPACE;
}

// An attribute without a namespace (attributes take none from a default declaration).
std::string_view PlainAttribute(const XmlElement& element, std::string_view name) {
    return element.attributeOr(name, "");
}

std::string_view XLinkAttribute(const XmlElement& element, std::string_view local) {
    for (const auto& a : element.attributes()) {
        size_t colon = a.name.find(':');
        if (colon == std::string_view::npos || a.name.substr(colon + 1) != local) continue;
        std::string_view prefix = a.name.substr(0, colon);
        // A declaration such as xmlns:href also has "href" after its colon, so the xmlns prefix is
        // ruled out before the namespace is looked up.
        if (prefix != "xmlns" && NamespaceOf(element, prefix) == XLINK_NAMESPACE) return a.value;
    }
    return {};
}

// Visits a parent before its children and siblings in order, so the images come out in document
// order. ParseShape's results and ParseCardSize's choice of the first image rest on that.
void Walk(const XmlElement& element, std::vector<XmlElement>& out) {
    if (IsSvgImage(element)) out.push_back(element);
    for (const XmlElement& child : element.children()) Walk(child, out);
}

std::vector<XmlElement> FindImages(const XmlDocument& document) {
    std::vector<XmlElement> found;
    if (XmlElement root = document.root()) Walk(root, found);
    return found;
}

// Writes just the upper left 2x2 block and leaves the rest to Matrix4x4's default constructor,
// which therefore has to give the identity. ParseTransform counts on the same when it starts from
// a default matrix.
Matrix4x4 Rz(float degrees) {
    float a = degrees * Mathf::Deg2Rad;
    Matrix4x4 m;
    m(0, 0) = std::cos(a), m(0, 1) = -std::sin(a);
    m(1, 0) = std::sin(a), m(1, 1) = std::cos(a);
    return m;
}

// The drawing's matrix(a b c d e f) seen with y flipped.
Matrix4x4 FlippedMatrix(float a, float b, float c, float d, float e, float f) {
    // Entries that mix x with y change sign, as does the y offset, while a and d stay. An offset
    // of e = 10, f = 20 therefore becomes (10, -20).
    Matrix4x4 m;
    m(0, 0) = a, m(0, 1) = -c, m(0, 3) = e;
    m(1, 0) = -b, m(1, 1) = d, m(1, 3) = -f;
    return m;
}

float Length4(Vector4 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w); }

Vector3 Normalised3(Vector4 v) {
    float l = Length4(v);
    // A column shrunk to almost nothing, as by an image of zero height, has no usable direction;
    // zero is returned instead of dividing by a tiny length.
    if (l <= 0.00001f) return Vector3::zero();
    return {v.x / l, v.y / l, v.z / l};
}

bool IEquals(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// One image's record; throws on a legacy matrix with too few entries.
Parser::SVGImageElement ReadImageElement(const XmlElement& e, bool usesLegacyParser) {
    Parser::SVGImageElement record;
    // Set before the transform is read, because the catch below puts it into the message.
    record.line = e.line();
    std::string_view transform = PlainAttribute(e, "transform");
    try {
        record.transform =
            usesLegacyParser ? Parser::ConvertTransformFunctionToMatrix(transform) : Parser::ParseTransform(transform);
    } catch (const ContentException& error) {
        throw ContentException(Format("line {0}: {1}", record.line, error.message()));
    }
    // A missing attribute arrives as an empty text and so reads as 0. A missing width or height
    // thus gives the image no extent along that axis.
    record.width = ReadFloat(PlainAttribute(e, "width"));
    record.height = ReadFloat(PlainAttribute(e, "height"));
    record.x = ReadFloat(PlainAttribute(e, "x"));
    record.y = ReadFloat(PlainAttribute(e, "y"));
    record.href = std::string(XLinkAttribute(e, "href"));
    record.id = std::string(PlainAttribute(e, "id"));
    return record;
}

}  // namespace

// Gives nullopt when the deck is null or has fewer than 52 cards. A drawing that fails to parse
// gives a list instead, perhaps an empty or partial one, so having a value does not mean the whole
// drawing was read.
std::optional<std::vector<KivoWinningAnimationCardDestination>> KivoWinningAnimationSVGParser::ParseShape(
    std::string_view svgShapeXmlString, KivoDeck* deck, Rect cardRect, bool usesLegacyParser) {
    std::vector<KivoWinningAnimationCardDestination> result;
    result.reserve(52);
    std::vector<KivoCard*> model = deck ? deck->GetModelDeck() : std::vector<KivoCard*>{};
    if (model.size() < 52) {
        KivoLogger::LogErrorFormat(
            "A full deck of cards was not generated and this should be fixed for winning animation: {0}",
            svgShapeXmlString);
        return std::nullopt;
    }
    try {
        XmlDocument document = KivoUtil::LoadDocumentFromXmlString(svgShapeXmlString);
        // Image by image, so that a broken one keeps the destinations before it.
        for (const XmlElement& image : FindImages(document)) {
            SVGImageElement element = ReadImageElement(image, usesLegacyParser);
            KivoWinningAnimationCardDestination destination;
            if (usesLegacyParser)
                CalculateFinalCardTransformForLegacySVG(element, destination, cardRect);
            else
                CalculateFinalCardTransform(element, destination, cardRect);
            // Can throw, which is why the push comes after it: a destination without a card does
            // not reach the result.
            FindCardMatchingRankAndSuit(element, destination, model);
            result.push_back(std::move(destination));
        }
    } catch (const std::exception& e) {
        KivoLogger::LogErrorFormat("Error parsing SVG: {0}", e.what());
    }
    return result;
}

// Measures the first image alone, by the legacy rules. Zero stands for a drawing without images as
// well as for one that could not be read, so callers have to treat zero as no size.
Vector3 KivoWinningAnimationSVGParser::ParseCardSize(std::string_view svgXmlString,
                                                     const std::vector<Ref<KivoCard>>& cards, Rect cardRect) {
    (void)cards;
    try {
        XmlDocument document = KivoUtil::LoadDocumentFromXmlString(svgXmlString);
        std::vector<XmlElement> images = FindImages(document);
        if (images.empty()) return Vector3::zero();
        KivoWinningAnimationCardDestination destination;
        CalculateFinalCardTransformForLegacySVG(ReadImageElement(images.front(), true), destination, cardRect);
        return destination.scale;
    } catch (const std::exception& e) {
        KivoLogger::LogErrorFormat("Error parsing SVG: {0}", e.what());
    }
    return Vector3::zero();
}

// Catches nothing, so one unreadable image makes the whole call throw, whereas ParseShape keeps
// what it had.
std::vector<KivoWinningAnimationSVGParser::SVGImageElement> KivoWinningAnimationSVGParser::ParseImageElements(
    const XmlDocument& document, bool usesLegacyParser) {
    std::vector<XmlElement> found = FindImages(document);
    std::vector<SVGImageElement> out;
    out.reserve(found.size());
    for (const XmlElement& e : found) out.push_back(ReadImageElement(e, usesLegacyParser));
    return out;
}

Matrix4x4 KivoWinningAnimationSVGParser::ParseTransform(std::string_view transform) {
    Matrix4x4 r;
    size_t i = 0;
    auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    while (i < transform.size()) {
        if (!isWord(transform[i])) {
            ++i;
            continue;
        }
        size_t start = i;
        while (i < transform.size() && isWord(transform[i])) ++i;
        // A call: the word, "(", at least one character, ")".
        if (i >= transform.size() || transform[i] != '(') continue;
        size_t close = transform.find(')', i + 1);
        // An unclosed bracket ends the scan, and the functions read up to there still count.
        if (close == std::string_view::npos) break;
        if (close == i + 1) {
            i = close + 1;
            continue;
        }
        std::string_view call = transform.substr(start, close + 1 - start);
        i = close + 1;
        std::vector<float> p = ExtractNumbers(call);
        // Arguments left out read as 0, so "translate(5)" moves along x alone and "rotate(30)"
        // turns about the origin.
        auto at = [&p](size_t k) { return k < p.size() ? p[k] : 0.0f; };
        Matrix4x4 f;
        if (call.starts_with("translate")) {
            f = Matrix4x4::Translate({at(0), -at(1), 0});
        } else if (call.starts_with("scale")) {
            if (p.empty())
                f = Matrix4x4::Scale(Vector3::one());
            else if (p.size() == 1)
                f = Matrix4x4::Scale({p[0], p[0], 1});
            else
                f = Matrix4x4::Scale({p[0], p[1], 1});
        } else if (call.starts_with("rotate")) {
            // Read from right to left: bring the centre to the origin, turn, move back. The angle
            // is negated because a clockwise turn with y down is a negative one with y up. For
            // "rotate(90 10 20)" the centre (10, -20) stays where it is.
            f = Matrix4x4::Translate({at(1), -at(2), 0}) * Rz(-at(0)) * Matrix4x4::Translate({-at(1), at(2), 0});
        } else if (call.starts_with("skewX")) {
            f(0, 1) = -std::tan(at(0) * Mathf::Deg2Rad);
        } else if (call.starts_with("skewY")) {
            f(1, 0) = -std::tan(at(0) * Mathf::Deg2Rad);
        } else if (call.starts_with("matrix") && p.size() == 6) {
            f = FlippedMatrix(p[0], p[1], p[2], p[3], p[4], p[5]);
        } else {
            continue;
        }
        // Multiplying on the right keeps SVG's order, where the last function acts first:
        // "translate(10 0) scale(2)" takes x = 1 to 2 and then to 12.
        r = r * f;
    }
    return r;
}

// Handles a single matrix at the very start of the text; a missing transform or another function
// gives the identity.
Matrix4x4 KivoWinningAnimationSVGParser::ConvertTransformFunctionToMatrix(std::string_view transformFunction) {
    if (transformFunction.empty()) return Matrix4x4::identity();
    std::string text(transformFunction);
    // Brackets and commas become blanks so that one split serves for them all. The split keeps
    // empty pieces: "matrix(1 0 0 1 5 6)" gives eight, the last one empty. Between entries a
    // second separator would take up a place and read as 0, so one separator each is required.
    for (char& c : text)
        if (c == '[' || c == ']' || c == '(' || c == ')' || c == ',') c = ' ';
    std::vector<std::string_view> pieces;
    std::string_view rest = text;
    while (true) {
        size_t blank = rest.find(' ');
        pieces.push_back(rest.substr(0, blank));
        if (blank == std::string_view::npos) break;
        rest.remove_prefix(blank + 1);
    }
    if (pieces.front() != "matrix") return Matrix4x4::identity();
    if (pieces.size() < 7)
        throw ContentException(Format("the matrix \"{0}\" has {1} of its 6 entries", transformFunction,
                                      static_cast<int>(pieces.size()) - 1));
    float v[6];
    for (int k = 0; k < 6; ++k) v[k] = ReadFloat(pieces[static_cast<size_t>(k + 1)]);
    return FlippedMatrix(v[0], v[1], v[2], v[3], v[4], v[5]);
}

std::vector<float> KivoWinningAnimationSVGParser::ExtractNumbers(std::string_view input) {
    std::vector<float> out;
    auto digit = [&input](size_t k) { return k < input.size() && std::isdigit(static_cast<unsigned char>(input[k])); };
    size_t i = 0;
    while (i < input.size()) {
        size_t start = i;
        size_t j = i;
        // A minus counts only with a digit right behind it, and it also starts a new number, so
        // "10-20" gives 10 and -20.
        if (input[j] == '-') ++j;
        if (!digit(j)) {
            ++i;
            continue;
        }
        while (digit(j)) ++j;
        if (j < input.size() && input[j] == '.' && digit(j + 1)) {
            ++j;
            while (digit(j)) ++j;
        }
        float value = 0;
        auto [end, ec] = std::from_chars(input.data() + start, input.data() + j, value);
        if (ec == std::errc() && end == input.data() + j) out.push_back(value);
        i = j;
    }
    return out;
}

void KivoWinningAnimationSVGParser::CalculateFinalCardTransform(SVGImageElement& element,
                                                                KivoWinningAnimationCardDestination& cardDestination,
                                                                Rect cardRect) {
    // Read from right to left: take the centre of a card whose top left corner is the origin,
    // scale it to the image's size, move it to x and y, then apply the transform. Without a
    // transform, x = 100 and width = 50 put the centre at 125.
    Matrix4x4 m = element.transform * Matrix4x4::Translate({element.x, -element.y, 0}) *
                  Matrix4x4::Scale({element.width / SVG_CARD_WIDTH, element.height * 0.015625f, 1}) *
                  Matrix4x4::Translate({SVG_CARD_WIDTH / 2, -SVG_CARD_HEIGHT / 2, 0});
    cardDestination.position = m.GetPosition();
    Vector3 forward = Normalised3(m.GetColumn(2));
    Vector3 up = Normalised3(m.GetColumn(1));
    cardDestination.rotation = Quaternion::LookRotation(forward, up);
    // The shorter axis sets the size for both directions, so lengths 1 and 0.8 both count as 0.8
    // and the card is not stretched. The rect's width and height are divisors in the scale below
    // and must not be zero.
    float s = std::min(Length4(m.GetColumn(0)), Length4(m.GetColumn(1)));
    cardDestination.scale = {SVG_CARD_WIDTH / cardRect.width * s, SVG_CARD_HEIGHT / cardRect.height * s, 1};
    float den = m(0, 0) * m(0, 0) + m(1, 0) * m(1, 0);
    // Measures how far the y axis leans along the x axis: columns (2, 0) and (1, 3) give 2 / 4 =
    // 0.5, perpendicular ones give 0. A zero first column would divide by zero, hence the test.
    element.skewFactor = den != 0 ? (m(0, 0) * m(0, 1) + m(1, 0) * m(1, 1)) / den : 0;
}

void KivoWinningAnimationSVGParser::CalculateFinalCardTransformForLegacySVG(
    const SVGImageElement& element, KivoWinningAnimationCardDestination& cardDestination, Rect cardRect) {
    // Here the offset is applied before the scaling, so x and y grow with the image: at twice
    // SVG_CARD_WIDTH and without a transform, x = 10 shifts the card by 20. Swapping the two
    // factors would move the cards of legacy drawings.
    Matrix4x4 m = element.transform *
                  Matrix4x4::Scale({element.width / SVG_CARD_WIDTH, element.height * 0.015625f, 1}) *
                  Matrix4x4::Translate({element.x, -element.y, 0}) *
                  Matrix4x4::Translate({SVG_CARD_WIDTH / 2, -SVG_CARD_HEIGHT / 2, 0});
    cardDestination.position = m.GetPosition();
    Vector4 c2 = m.GetColumn(2), c1 = m.GetColumn(1);
    cardDestination.rotation = Quaternion::LookRotation({c2.x, c2.y, c2.z}, {c1.x, c1.y, c1.z});
    // Each axis keeps its own length, so unlike the general version this one can stretch a card.
    cardDestination.scale = {SVG_CARD_WIDTH / cardRect.width * Length4(m.GetColumn(0)),
                             SVG_CARD_HEIGHT / cardRect.height * Length4(m.GetColumn(1)), Length4(m.GetColumn(2))};
}

void KivoWinningAnimationSVGParser::FindCardMatchingRankAndSuit(const SVGImageElement& element,
                                                                KivoWinningAnimationCardDestination& cardDestination,
                                                                const std::vector<KivoCard*>& cards) {
    const std::string& href = element.href;
    // Must leave by throwing, since the code after each call relies on it: the rank name is
    // dereferenced and the deck indexed without another test.
    auto fail = [&element](std::string reason) {
        throw ContentException(Format("line {0}: {1}", element.line, reason));
    };
    if (href.empty()) fail("'href' is null or empty");
    cardDestination.name = href;
    constexpr std::string_view marker = "2x/l";
    auto found = std::search(href.begin(), href.end(), marker.begin(), marker.end(), IEquals);
    // Without the marker the rank is read from the fourth character, as the older links were.
    size_t p = found == href.end() ? 3 : static_cast<size_t>(found - href.begin()) + marker.size();
    if (p >= href.size()) fail(Format("'{0}' names no rank", href));
    // An '@' two places after the rank's start means a rank of one character: "7s@" splits into 7
    // and 's', "10h@" into 10 and 'h'.
    size_t rankLength = p + 2 < href.size() && href[p + 2] == '@' ? 1 : 2;
    std::string_view rankText = std::string_view(href).substr(p, rankLength);
    int rank = 0;
    if (auto [end, ec] = std::from_chars(rankText.data(), rankText.data() + rankText.size(), rank);
        ec != std::errc() || end != rankText.data() + rankText.size()) {
        // Reached when the rank is not a plain number; the text is then matched against the names
        // of KivoCard::Rank, whatever their case.
        auto named = EnumParseIgnoreCase<KivoCard::Rank>(rankText);
        if (!named) fail(Format("'{0}' names no rank in '{1}'", rankText, href));
        rank = static_cast<int>(*named);
    }
    size_t suitAt = p + rankLength;
    char letter = suitAt < href.size() ? href[suitAt] : '\0';
    // The numbers are cast to KivoCard::Suit below, so they must agree with that enum. Another
    // letter, a capital or the end of the link gives 0 and is not refused at this point.
    int suit = letter == 's' ? 1 : letter == 'd' ? 2 : letter == 'c' ? 3 : letter == 'h' ? 4 : 0;
    int index =
        KivoDeck::GetCardIndexForStandardDeck(static_cast<KivoCard::Rank>(rank), static_cast<KivoCard::Suit>(suit));
    // The casts accept ranks and suits outside the enums, so this range test is what protects the
    // access below. It also assumes that `cards` is in the order GetCardIndexForStandardDeck
    // counts in.
    if (index < 0 || index >= static_cast<int>(cards.size()))
        fail(Format("'{0}' names no card of the deck (index {1})", href, index));
    cardDestination.card = cards[static_cast<size_t>(index)];
}
