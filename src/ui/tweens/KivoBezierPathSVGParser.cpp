#include "ui/tweens/KivoBezierPathSVGParser.h"

#include <cctype>

#include "core/logging/KivoLogger.h"
#include "engine/base/Parse.h"
#include "engine/base/Xml.h"

namespace {
constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";

std::string_view LocalName(std::string_view name) {
    auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

/// The namespace URI of an element, from the nearest declaration of its prefix.
std::string_view NamespaceOf(const XmlElement& element) {
    std::string_view name = element.name();
    auto colon = name.find(':');
    std::string attribute =
        colon == std::string_view::npos ? std::string("xmlns") : "xmlns:" + std::string(name.substr(0, colon));
    for (XmlElement e = element; e; e = e.parent())
        if (auto uri = e.attribute(attribute)) return *uri;
    return {};
}

bool IsSvg(const XmlElement& e, std::string_view localName) {
    return e && LocalName(e.name()) == localName && NamespaceOf(e) == kSvgNamespace;
}

bool IsCommandChar(char c) { return c >= 'A' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// Commands are runs of A..z; numbers an optional minus, then digits with an optional fraction,
/// or a fraction alone (".5" is one half). Everything else separates.
std::vector<std::string> Tokenise(std::string_view d) {
    std::vector<std::string> tokens;
    size_t i = 0;
    while (i < d.size()) {
        char c = d[i];
        if (IsCommandChar(c)) {
            size_t start = i;
            while (i < d.size() && IsCommandChar(d[i])) ++i;
            tokens.emplace_back(d.substr(start, i - start));
            continue;
        }
        size_t start = i;
        size_t j = i;
        if (d[j] == '-') ++j;
        if (j < d.size() && IsDigit(d[j])) {
            while (j < d.size() && IsDigit(d[j])) ++j;
            if (j < d.size() && d[j] == '.') {
                ++j;
                while (j < d.size() && IsDigit(d[j])) ++j;
            }
            tokens.emplace_back(d.substr(start, j - start));
            i = j;
        } else if (j + 1 < d.size() && d[j] == '.' && IsDigit(d[j + 1])) {
            ++j;
            while (j < d.size() && IsDigit(d[j])) ++j;
            std::string number(d.substr(start, j - start));
            number.insert(number[0] == '-' ? 1 : 0, "0");
            tokens.push_back(std::move(number));
            i = j;
        } else {
            ++i;
        }
    }
    return tokens;
}

std::optional<KivoBezierPath> Fail(std::string_view reason) {
    KivoLogger::LogErrorFormat("Error parsing SVG Path: {0}", reason);
    return std::nullopt;
}
}  // namespace

std::optional<KivoBezierPath> KivoBezierPathSVGParser::CreateBezierPathFromTextAsset(std::string_view svgText,
                                                                                     float argScaleFactor) {
    auto tokens = ParsePathPoints(svgText);
    if (!tokens) return std::nullopt;
    return CreateBezierPathFromPathPoints(*tokens, argScaleFactor);
}

std::optional<std::vector<std::string>> KivoBezierPathSVGParser::ParsePathPoints(std::string_view svgText) {
    XmlDocument document;
    if (!document.Load(svgText)) {
        Fail(document.error());
        return std::nullopt;
    }
    XmlElement root = document.root();
    if (!IsSvg(root, "svg")) {
        Fail("the document is not an SVG document");
        return std::nullopt;
    }
    XmlElement path;
    for (XmlElement child = root.firstChild(); child; child = child.nextSibling())
        if (IsSvg(child, "path")) {
            path = child;
            break;
        }
    if (!path) {
        Fail("no path element");
        return std::nullopt;
    }
    auto d = path.attribute("d");
    if (!d) {
        Fail("the path has no data");
        return std::nullopt;
    }
    return Tokenise(*d);
}

std::optional<KivoBezierPath> KivoBezierPathSVGParser::CreateBezierPathFromPathPoints(
    const std::vector<std::string>& tokens, float argScaleFactor) {
    KivoBezierPath path;
    size_t index = 0;
    char command = 0;
    bool relative = false;
    Vector3 lastPoint, next, remembered;

    auto skipEmpty = [&] {
        while (index < tokens.size() && tokens[index].empty()) ++index;
    };
    auto number = [&]() -> float {
        skipEmpty();
        if (index >= tokens.size()) return 0.0f;
        float value = ParseFloat(tokens[index]).value_or(0.0f);
        ++index;
        return value * argScaleFactor;
    };
    // Relative points of one command all count from the point where the command began.
    auto point = [&](Vector3 origin) {
        float x = number();
        float y = number();
        return Vector3(x + (relative ? origin.x : 0), (relative ? origin.y : 0) - y, 0);
    };

    for (skipEmpty(); index < tokens.size(); skipEmpty()) {
        const std::string& token = tokens[index];
        if (std::isalpha(static_cast<unsigned char>(token[0]))) {
            char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(token[0])));
            if (token.size() != 1 || std::string_view("MLHVCSQTZ").find(upper) == std::string_view::npos)
                return Fail("unknown command " + token);
            command = upper;
            relative = std::islower(static_cast<unsigned char>(token[0])) != 0;
            ++index;
        } else if (IsCommandChar(token[0])) {
            return Fail("unknown command " + token);
        } else if (command == 0) {
            return Fail("a number before the first command");
        } else if (command == 'Z') {
            return Fail("a number after Z");
        }

        const Vector3 origin = lastPoint;
        switch (command) {
            case 'M': {
                Vector3 p = point(origin);
                path.startPoint = Vector2(p.x, p.y);
                next = p;
                command = 'L';
                break;
            }
            case 'L': {
                Vector3 p = point(origin);
                path.AddBezierCurve(KivoBezierCurve(origin, p));
                next = p;
                break;
            }
            case 'H': {
                float x = number() + (relative ? origin.x : 0);
                Vector3 p(x, origin.y, 0);
                path.AddBezierCurve(KivoBezierCurve(origin, p));
                next = p;
                break;
            }
            case 'V': {
                float y = (relative ? origin.y : 0) - number();
                Vector3 p(origin.x, y, 0);
                path.AddBezierCurve(KivoBezierCurve(origin, p));
                next = p;
                break;
            }
            case 'C': {
                Vector3 c1 = point(origin);
                Vector3 c2 = point(origin);
                Vector3 p = point(origin);
                path.AddBezierCurve(KivoBezierCurve(origin, c1, c2, p));
                remembered = c2;
                next = p;
                break;
            }
            case 'S': {
                Vector3 c2 = point(origin);
                Vector3 p = point(origin);
                path.AddBezierCurve(KivoBezierCurve(origin, origin * 2.0f - remembered, c2, p));
                remembered = c2;
                next = p;
                break;
            }
            case 'Q': {
                Vector3 c = point(origin);
                Vector3 p = point(origin);
                path.AddBezierCurve(KivoBezierCurve(origin, c, p));
                remembered = c;
                next = p;
                break;
            }
            case 'T': {
                Vector3 c = origin * 2.0f - remembered;
                Vector3 p = point(origin);
                path.AddBezierCurve(KivoBezierCurve(origin, c, p));
                remembered = c;
                next = p;
                break;
            }
            case 'Z': {
                Vector3 start(path.startPoint.x, path.startPoint.y, 0);
                path.AddBezierCurve(KivoBezierCurve(origin, start));
                next = start;
                break;
            }
            default:
                break;
        }
        lastPoint = next;
    }
    return path;
}
