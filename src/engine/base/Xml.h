#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class XmlDocument;

/// An element of a parsed document; valid while its document lives. A default one is empty
/// (false) and answers empty to everything, so walks need no null checks.
class XmlElement {
  public:
    XmlElement() = default;
    explicit operator bool() const { return node_ != nullptr; }

    std::string_view name() const;
    /// 1-based line of the element's start tag in the source text; 0 for an empty element.
    int line() const;
    /// The attribute's value, or none.
    std::optional<std::string_view> attribute(std::string_view name) const;
    bool hasAttribute(std::string_view name) const { return attribute(name).has_value(); }
    /// The attribute or the fallback.
    std::string_view attributeOr(std::string_view name, std::string_view fallback) const;
    struct Attribute {
        std::string_view name;
        std::string_view value;
    };
    std::vector<Attribute> attributes() const;
    bool hasAttributes() const;

    /// The attributes or the element children walked in place, without a list made of them:
    /// a content build walks every element's twice or more.
    class AttributeIterator {
      public:
        Attribute operator*() const;
        AttributeIterator& operator++();
        bool operator!=(const AttributeIterator& o) const { return at_ != o.at_; }

      private:
        friend class XmlElement;
        explicit AttributeIterator(void* at) : at_(at) {}
        void* at_;
    };
    class ChildIterator {
      public:
        XmlElement operator*() const { return XmlElement(doc_, at_); }
        ChildIterator& operator++();
        bool operator!=(const ChildIterator& o) const { return at_ != o.at_; }

      private:
        friend class XmlElement;
        ChildIterator(const XmlDocument* doc, void* at) : doc_(doc), at_(at) {}
        const XmlDocument* doc_;
        void* at_;
    };
    template <class It>
    struct Range {
        It first, last;
        It begin() const { return first; }
        It end() const { return last; }
    };
    Range<AttributeIterator> eachAttribute() const;
    Range<ChildIterator> eachChild() const;

    /// Text and CDATA directly inside the element, joined.
    std::string text() const;
    XmlElement parent() const;
    XmlElement firstChild() const;
    XmlElement firstChild(std::string_view name) const;
    XmlElement nextSibling() const;
    XmlElement nextSibling(std::string_view name) const;
    /// The element children in document order (optionally only those of that name).
    std::vector<XmlElement> children() const;
    std::vector<XmlElement> children(std::string_view name) const;
    const XmlDocument* document() const { return doc_; }
    bool operator==(const XmlElement& o) const { return node_ == o.node_; }

  private:
    friend class XmlDocument;
    XmlElement(const XmlDocument* doc, void* node) : doc_(doc), node_(node) {}
    const XmlDocument* doc_ = nullptr;
    void* node_ = nullptr;
};

/// A parsed XML text. Errors name the line and the reason.
class XmlDocument {
  public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;

    /// False on malformed text; error() then holds "line N: reason".
    bool Load(std::string_view text);
    const std::string& error() const { return error_; }
    int errorLine() const { return errorLine_; }
    XmlElement root() const;
    /// 1-based line of a byte offset in the source.
    int LineOf(size_t offset) const;

  private:
    friend class XmlElement;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
    int errorLine_ = 0;
};

/// Escapes &, <, >, " and ' for text and attribute values.
std::string XmlEscape(std::string_view text);
