#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class JsonValue;

/// Reads the members of a downloaded JSON document into plain fields. An absent or null member keeps
/// the field's default, as services omit what they do not use; a member of another kind throws a
/// FormatException that names the document and the member.
class KivoJsonMembers {
  public:
    /// `document` begins the error text: "The cross-promotion document's".
    explicit KivoJsonMembers(std::string document) : document_(std::move(document)) {}

    void Read(const JsonValue& json, std::string_view key, std::string& out) const;
    void Read(const JsonValue& json, std::string_view key, int32_t& out) const;
    void Read(const JsonValue& json, std::string_view key, float& out) const;
    void Read(const JsonValue& json, std::string_view key, bool& out) const;
    /// The member as an object; none when it is absent or null.
    const JsonValue* Object(const JsonValue& json, std::string_view key) const;
    /// The member as an array; none when it is absent or null.
    const JsonValue* Array(const JsonValue& json, std::string_view key) const;
    [[noreturn]] void Fail(std::string_view key, std::string_view expected) const;

  private:
    std::string document_;
};
