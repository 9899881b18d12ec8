// Fonts as content: a ".font" file names a family ("family: Inter") and may give its face files
// ("regular:", "bold:", "italic:", "boldItalic:") and extra fallbacks ("fallback: Roboto Slab").
#include <fstream>
#include <sstream>

#include "engine/base/Utf8.h"
#include "engine/scene/Resources.h"
#include "engine/text/Font.h"

namespace {
// The whole file is read before any font is registered, so a malformed line throws with nothing
// half done. A repeated key overrides the earlier one, except "fallback", which adds up.
Shared<Font> LoadFontFile(const Resources::Request& r) {
    std::ifstream in(r.file);
    if (!in) throw IOException("Cannot read " + r.file);
    std::string family, faces[4], line;
    std::vector<std::string> fallbacks;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::string_view l = Utf8::Trim(line);
        if (l.empty() || l.front() == '#') continue;
        size_t colon = l.find(':');
        if (colon == std::string_view::npos)
            throw ContentException(r.file + ":" + std::to_string(lineNo) + ": expected \"key: value\"");
        // The first colon splits the line, so a value may hold more of them: "regular: a:b.ttf"
        // gives the value "a:b.ttf". Both parts are copied because `l` only views `line`, which
        // the next getline overwrites.
        std::string key(Utf8::Trim(l.substr(0, colon)));
        std::string value(Utf8::Trim(l.substr(colon + 1)));
        if (key == "family")
            family = value;
        else if (key == "regular")
            faces[0] = value;
        else if (key == "bold")
            faces[1] = value;
        else if (key == "italic")
            faces[2] = value;
        else if (key == "boldItalic")
            faces[3] = value;
        else if (key == "fallback")
            fallbacks.push_back(value);
        else
            throw ContentException(r.file + ":" + std::to_string(lineNo) + ": unknown key \"" + key + "\"");
    }
    if (family.empty()) throw ContentException(r.file + ": no family named");
    // Must come before the lookup below. Without a regular face the family is looked up as already
    // known, and other faces named are not used.
    if (!faces[0].empty()) Font::Register(family, faces[0], faces[1], faces[2], faces[3]);
    Shared<Font> font = Font::Get(family);
    for (auto& name : fallbacks) {
        auto fb = Font::Get(name);
        // Skips the font itself and fallbacks already listed, compared by pointer.
        if (fb && fb != font && std::find(font->fallbacks.begin(), font->fallbacks.end(), fb) == font->fallbacks.end())
            font->fallbacks.insert(font->fallbacks.begin(), fb);
    }
    return font;
}

// Exists for its initialiser, which registers the loader during static initialisation.
const bool registered = [] {
    Resources::RegisterLoader<Font>({".font"}, &LoadFontFile);
    return true;
}();
}  // namespace
