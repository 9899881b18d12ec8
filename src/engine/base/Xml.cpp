/*
 * Wraps a pugixml tree behind handles that do not show the library: an XmlElement is a document
 * pointer plus a raw node pointer, which Node and Raw turn into pugixml's type and back. Load
 * records where each line of the text starts, then parses, and LineOf uses that table to turn byte
 * offsets into the line numbers of errors and elements. The element methods only read the tree,
 * and an empty handle answers with an empty result. XmlEscape stands apart and serves the writing
 * of XML.
 */
#include "engine/base/Xml.h"

#include <algorithm>
#include <cstring>
#include <pugixml.hpp>

struct XmlDocument::Impl {
    pugi::xml_document doc;
    std::vector<size_t> lineStarts{0};
};

namespace {
pugi::xml_node Node(void* p) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(p)); }
void* Raw(pugi::xml_node n) { return n.internal_object(); }
}  // namespace

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {}
XmlDocument::~XmlDocument() = default;
// An element keeps the address of the XmlDocument it came from, so elements taken before a move
// must be fetched again from the new object.
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

bool XmlDocument::Load(std::string_view text) {
    // A fresh Impl drops the former tree, and with it the nodes that earlier elements point to.
    impl_ = std::make_unique<Impl>();
    error_.clear();
    errorLine_ = 0;
    // Found by memchr: a look at each byte cost half as much as the parse itself.
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* at = begin; at < end;) {
        const void* newline = std::memchr(at, '\n', size_t(end - at));
        if (!newline) break;
        at = static_cast<const char*>(newline) + 1;
        impl_->lineStarts.push_back(size_t(at - begin));
    }
    // load_buffer works on its own copy, so the caller's text may go away afterwards. The
    // single-whitespace flag keeps the blank in <a> </a>, where it is the only content, and drops
    // the blanks around the child in <a> <b/> </a>.
    auto result = impl_->doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
                                         pugi::encoding_utf8);
    if (!result) {
        // Works only because the line starts were gathered before the parse.
        errorLine_ = LineOf(static_cast<size_t>(result.offset));
        error_ = "line " + std::to_string(errorLine_) + ": " + result.description();
        return false;
    }
    if (!impl_->doc.document_element()) {
        errorLine_ = 1;
        error_ = "line 1: no root element";
        return false;
    }
    return true;
}

XmlElement XmlDocument::root() const { return XmlElement(this, Raw(impl_->doc.document_element())); }

int XmlDocument::LineOf(size_t offset) const {
    auto& starts = impl_->lineStarts;
    auto it = std::upper_bound(starts.begin(), starts.end(), offset);
    return static_cast<int>(it - starts.begin());
}

std::string_view XmlElement::name() const { return node_ ? Node(node_).name() : std::string_view(); }

int XmlElement::line() const {
    if (!node_ || !doc_) return 0;
    ptrdiff_t offset = Node(node_).offset_debug();
    return offset < 0 ? 0 : doc_->LineOf(static_cast<size_t>(offset));
}

std::optional<std::string_view> XmlElement::attribute(std::string_view name) const {
    if (!node_) return std::nullopt;
    // Compared where it stands: the length of every name passed over is not measured first.
    for (pugi::xml_attribute a = Node(node_).first_attribute(); a; a = a.next_attribute()) {
        const char* n = a.name();
        // The second test rejects longer names: asked for "name", the attribute "names" matches in
        // four characters, but its fifth is 's' and not the end.
        if (std::strncmp(n, name.data(), name.size()) == 0 && n[name.size()] == '\0')
            return std::string_view(a.value());
    }
    return std::nullopt;
}

std::string_view XmlElement::attributeOr(std::string_view name, std::string_view fallback) const {
    auto v = attribute(name);
    return v ? *v : fallback;
}

std::vector<XmlElement::Attribute> XmlElement::attributes() const {
    std::vector<Attribute> out;
    if (!node_) return out;
    auto all = Node(node_).attributes();
    out.reserve(static_cast<size_t>(std::distance(all.begin(), all.end())));  // one allocation, not a regrowth
    for (auto a : all) out.push_back({a.name(), a.value()});
    return out;
}

bool XmlElement::hasAttributes() const { return node_ && Node(node_).first_attribute(); }

XmlElement::Attribute XmlElement::AttributeIterator::operator*() const {
    pugi::xml_attribute a(static_cast<pugi::xml_attribute_struct*>(at_));
    return {a.name(), a.value()};
}

XmlElement::AttributeIterator& XmlElement::AttributeIterator::operator++() {
    at_ = pugi::xml_attribute(static_cast<pugi::xml_attribute_struct*>(at_)).next_attribute().internal_object();
    return *this;
}

XmlElement::Range<XmlElement::AttributeIterator> XmlElement::eachAttribute() const {
    void* first = node_ ? Node(node_).first_attribute().internal_object() : nullptr;
    return {AttributeIterator(first), AttributeIterator(nullptr)};
}

std::string XmlElement::text() const {
    std::string out;
    if (!node_) return out;
    // Only direct children count: <a>x<b>y</b><![CDATA[z]]></a> gives "xz".
    for (auto c : Node(node_).children())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
    return out;
}

XmlElement XmlElement::parent() const {
    if (!node_) return {};
    auto p = Node(node_).parent();
    // The parent of the root element is the document node, which is no element, so a walk upwards
    // ends in an empty handle there.
    return p.type() == pugi::node_element ? XmlElement(doc_, Raw(p)) : XmlElement();
}

namespace {
pugi::xml_node NextElement(pugi::xml_node n, std::string_view name) {
    // Tests n itself first, so callers pass the first candidate, not the node they stand on. An
    // empty name accepts any element; comments and text are passed over.
    for (; n; n = n.next_sibling())
        if (n.type() == pugi::node_element && (name.empty() || name == n.name())) return n;
    return {};
}
}  // namespace

XmlElement::ChildIterator& XmlElement::ChildIterator::operator++() {
    at_ = Raw(NextElement(Node(at_).next_sibling(), {}));
    return *this;
}

XmlElement::Range<XmlElement::ChildIterator> XmlElement::eachChild() const {
    void* first = node_ ? Raw(NextElement(Node(node_).first_child(), {})) : nullptr;
    // The end is a null position, which is what NextElement yields after the last element child.
    return {ChildIterator(doc_, first), ChildIterator(doc_, nullptr)};
}

XmlElement XmlElement::firstChild() const { return firstChild({}); }

XmlElement XmlElement::firstChild(std::string_view name) const {
    if (!node_) return {};
    auto n = NextElement(Node(node_).first_child(), name);
    return n ? XmlElement(doc_, Raw(n)) : XmlElement();
}

XmlElement XmlElement::nextSibling() const { return nextSibling({}); }

XmlElement XmlElement::nextSibling(std::string_view name) const {
    if (!node_) return {};
    auto n = NextElement(Node(node_).next_sibling(), name);
    return n ? XmlElement(doc_, Raw(n)) : XmlElement();
}

std::vector<XmlElement> XmlElement::children() const { return children({}); }

std::vector<XmlElement> XmlElement::children(std::string_view name) const {
    std::vector<XmlElement> out;
    for (auto c = firstChild(name); c; c = c.nextSibling(name)) out.push_back(c);
    return out;
}

std::string XmlEscape(std::string_view text) {
    std::string out;
    // The least the result can need; it grows when a character is escaped.
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}
