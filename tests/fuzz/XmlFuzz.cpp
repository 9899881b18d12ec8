// Content markup: templates, scenes, data assets and styles are XML documents.
#include "Fuzz.h"
#include "engine/base/Xml.h"

namespace {
void Walk(const XmlElement& e, int depth) {
    if (depth > 200) return;
    (void)e.name();
    (void)e.line();
    for (const auto& a : e.attributes()) (void)e.attribute(a.name);
    (void)e.text();
    for (const auto& child : e.children()) Walk(child, depth + 1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    XmlDocument doc;
    if (!doc.Load(fuzz::Text(data, size))) {
        if (doc.error().empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    if (auto root = doc.root()) Walk(root, 0);
    (void)doc.LineOf(size);
    return 0;
}
