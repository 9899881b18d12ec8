/*
 * Turns members of a parsed JSON object into typed fields. Lookups go through one helper that
 * treats an explicit null like a missing member; the kind is checked next, and the field is
 * written last. A field therefore keeps its old value both when the member is missing and when the
 * check throws.
 */
#include "util/web/KivoJsonMembers.h"

#include "engine/base/Exception.h"
#include "engine/base/Format.h"
#include "engine/base/Json.h"

namespace {
// The member, or none when it is absent or null.
const JsonValue* Present(const JsonValue& json, std::string_view key) {
    const JsonValue* v = json.Find(key);
    return v && !v->isNull() ? v : nullptr;
}
}  // namespace

// Does not return, so the readers need no else branch after calling it.
void KivoJsonMembers::Fail(std::string_view key, std::string_view expected) const {
    throw FormatException(Format("{0} \"{1}\" is not {2}", document_, key, expected));
}

void KivoJsonMembers::Read(const JsonValue& json, std::string_view key, std::string& out) const {
    const JsonValue* v = Present(json, key);
    if (!v) return;
    if (!v->isString()) Fail(key, "a text");
    out = v->AsString();
}

void KivoJsonMembers::Read(const JsonValue& json, std::string_view key, int32_t& out) const {
    const JsonValue* v = Present(json, key);
    if (!v) return;
    // The range is tested before the narrowing cast: 2147483648 is a whole number but does not
    // fit, so it throws instead of wrapping.
    if (!v->isInteger() || v->AsLong() < INT32_MIN || v->AsLong() > INT32_MAX) Fail(key, "a 32-bit whole number");
    out = static_cast<int32_t>(v->AsLong());
}

void KivoJsonMembers::Read(const JsonValue& json, std::string_view key, float& out) const {
    const JsonValue* v = Present(json, key);
    if (!v) return;
    if (!v->isNumber()) Fail(key, "a number");
    out = v->AsFloat();
}

void KivoJsonMembers::Read(const JsonValue& json, std::string_view key, bool& out) const {
    const JsonValue* v = Present(json, key);
    if (!v) return;
    if (!v->isBool()) Fail(key, "true or false");
    out = v->AsBool();
}

const JsonValue* KivoJsonMembers::Object(const JsonValue& json, std::string_view key) const {
    const JsonValue* v = Present(json, key);
    // A missing member passes through as null without an error, so the caller must test the
    // result.
    if (v && !v->isObject()) Fail(key, "an object");
    return v;
}

const JsonValue* KivoJsonMembers::Array(const JsonValue& json, std::string_view key) const {
    const JsonValue* v = Present(json, key);
    if (v && !v->isArray()) Fail(key, "an array");
    return v;
}
