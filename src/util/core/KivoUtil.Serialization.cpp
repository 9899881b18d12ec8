/*
 * Turns lists of numbers, flags and texts into strings and back, reads typed values out of parsed
 * JSON, and wraps XML loading and Base64. The number readers put 0 where a piece cannot be read,
 * so bad text does not stop them. For JSON, DeserializeJSonStringToDictionary parses the text into
 * a shared tree, and the wrapper's getters go through TryGetValue or TryGetList to Lookup, which
 * finds the member. Their throwException flag decides whether a missing or mistyped value throws
 * or yields the default.
 */
#include "util/core/KivoUtil.h"
#include "core/logging/KivoLogger.h"
#include "engine/base/Base64.h"
#include "engine/base/Culture.h"
#include "engine/base/Format.h"
#include "engine/base/Parse.h"
#include "engine/base/StringUtil.h"
#include "engine/base/Utf8.h"
#include "engine/base/Xml.h"
#include "util/extensions/StringExtensions.h"

std::string KivoUtil::SerializeIntArrayToString(const std::vector<int32_t>& values) {
    std::string out;
    for (int32_t v : values) {
        out += Format("{0}", v);
        out += ' ';
    }
    return out;
}

std::vector<int32_t> KivoUtil::DeserializeStringToIntArray(std::string_view text) {
    std::vector<int32_t> out;
    // The writer leaves a space after the last number. RemoveEmpty drops the empty piece behind
    // it; otherwise "1 22 " would gain a third entry.
    for (const std::string& piece : Str::Split(text, ' ', Str::SplitOptions::RemoveEmpty))
        out.push_back(StringExtensions::ToInt32(piece, 0));
    return out;
}

std::string KivoUtil::SerializeBoolArrayToString(const std::vector<bool>& values) {
    std::string out;
    out.reserve(values.size());
    for (bool v : values) out += v ? '1' : '0';
    return out;
}

std::vector<bool> KivoUtil::DeserializeStringToBoolArray(std::string_view text) {
    std::vector<bool> out;
    // Next moves pos past a whole UTF-8 character, which is why the loop has no step of its own.
    // Any character other than '1' counts as false, so "1x1" reads as true, false, true.
    for (size_t pos = 0; pos < text.size();) out.push_back(Utf8::Next(text, pos) == U'1');
    return out;
}

// Nothing is escaped, so a text that contains the separator comes back in parts: with ',' the
// single text "a,b" returns as "a" and "b".
std::string KivoUtil::SerializeStringArrayToSingleString(const std::vector<std::string>& texts, char separator) {
    std::string out;
    for (const std::string& t : texts) {
        out += t;
        out += separator;
    }
    return out;
}

std::vector<std::string> KivoUtil::DeserializeStringToStringArray(std::string_view text, char separator) {
    return Str::Split(text, separator, Str::SplitOptions::RemoveEmpty);
}

std::vector<std::vector<int32_t>> KivoUtil::ParseListOfIntArraysFromString(std::string_view text, int expectedArraySize,
                                                                           char delimiter) {
    // Must come before the cast to size_t, which would turn -1 into a huge row size.
    if (expectedArraySize < 0) throw ArgumentOutOfRangeException("expectedArraySize must not be negative");
    std::vector<std::string> pieces = Str::Split(text, delimiter, Str::SplitOptions::RemoveEmpty);
    std::vector<std::vector<int32_t>> rows;
    size_t n = pieces.size(), s = static_cast<size_t>(expectedArraySize);
    // The test for 0 has to stand before the modulo, which would otherwise divide by zero. Six
    // pieces with a size of 3 make two rows; seven make none.
    if (n == 0 || s == 0 || n % s != 0) return rows;
    for (size_t r = 0; r < n / s; ++r) {
        std::vector<int32_t> row;
        // Pieces lie row after row: with s = 3, row 1 and column 1 read piece 4. An unreadable one
        // becomes 0 so that the row keeps its width.
        for (size_t c = 0; c < s; ++c) row.push_back(ParseInt(pieces[r * s + c], Culture::Current()).value_or(0));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<int64_t> KivoUtil::ParseListOfLongsFromString(std::string_view text, char delimiter) {
    std::vector<int64_t> out;
    for (const std::string& piece : Str::Split(text, delimiter, Str::SplitOptions::RemoveEmpty))
        out.push_back(ParseLong(piece, Culture::Current()).value_or(0));
    return out;
}

OrderedMap<std::string, JsonValue> KivoUtil::ConvertDictFromStringToObject(
    const OrderedMap<std::string, std::string>* dictionary) {
    OrderedMap<std::string, JsonValue> out;
    if (dictionary)
        for (const auto& [k, v] : *dictionary) out.Add(k, JsonValue(v));
    return out;
}

// ---- the JSON object dictionary ----

void KivoUtil::JSonObjectDictionary::Fail(std::string message) { throw Exception(std::move(message)); }

std::string_view KivoUtil::JSonObjectDictionary::TypeNameOf(const JsonValue& v) {
    switch (v.type()) {
        case JsonValue::Type::Null:
            return "null";
        case JsonValue::Type::Bool:
            return "Boolean";
        case JsonValue::Type::Int:
            return "Int64";
        case JsonValue::Type::UInt:
            return "UInt64";
        case JsonValue::Type::Double:
            return "Double";
        case JsonValue::Type::String:
            return "String";
        case JsonValue::Type::Array:
            return "List";
        case JsonValue::Type::Object:
            return "Dictionary";
    }
    return "Object";
}

// A wrapper without a dictionary throws whatever the flag says; an empty or unknown key throws
// when asked to and otherwise answers null. The pointer leads into the parsed tree, so it is good
// only while that tree is kept alive.
const JsonValue* KivoUtil::JSonObjectDictionary::Lookup(std::string_view key, bool throwException) const {
    if (!objectDictionary) throw NullReferenceException("The JSON object dictionary holds no dictionary");
    if (key.empty()) {
        if (throwException) Fail("Null or empty key used");
        return nullptr;
    }
    const JsonValue* v = objectDictionary->Find(key);
    if (!v && throwException) Fail(Format("Key '{0}' is not in dictionary", key));
    return v;
}

std::vector<std::string> KivoUtil::JSonObjectDictionary::GetKeys() const {
    if (!objectDictionary) throw NullReferenceException("The JSON object dictionary holds no dictionary");
    return objectDictionary->Keys();
}

std::vector<JsonValue> KivoUtil::JSonObjectDictionary::GetValues() const {
    if (!objectDictionary) throw NullReferenceException("The JSON object dictionary holds no dictionary");
    std::vector<JsonValue> out;
    for (const auto& [k, v] : objectDictionary->object()) out.push_back(v);
    return out;
}

int32_t KivoUtil::JSonObjectDictionary::TryGetInt(std::string_view key, bool throwException,
                                                  int32_t defaultValue) const {
    // Keeps the low 32 bits rather than failing on a larger number: 4294967297 comes back as 1.
    // The default is widened on the way in and returns unchanged.
    return static_cast<int32_t>(
        static_cast<uint32_t>(static_cast<uint64_t>(TryGetValue<int64_t>(key, throwException, defaultValue))));
}

bool KivoUtil::JSonObjectDictionary::TryGetBool(std::string_view key, bool throwException, bool defaultValue) const {
    return TryGetValue<bool>(key, throwException, defaultValue);
}

std::string KivoUtil::JSonObjectDictionary::TryGetString(std::string_view key, bool throwException,
                                                         std::string defaultValue) const {
    return TryGetValue<std::string>(key, throwException, std::move(defaultValue));
}

// JSON null does not count as a value here: it yields the default, or with throwException an error
// that names the type 'null'.
JsonValue KivoUtil::JSonObjectDictionary::TryGetObject(std::string_view key, bool throwException,
                                                       JsonValue defaultValue) const {
    return TryGetValue<JsonValue>(key, throwException, std::move(defaultValue));
}

KivoUtil::JSonObjectDictionary KivoUtil::JSonObjectDictionary::TryGetObjectDictionary(std::string_view key,
                                                                                      bool throwException) const {
    // The fallback wrapper holds no dictionary. Test hasDictionary() before using it, because its
    // getters throw NullReferenceException even with throwException off.
    return TryGetValue<JSonObjectDictionary>(key, throwException, JSonObjectDictionary(root_, nullptr));
}

DateTime KivoUtil::JSonObjectDictionary::TryGetDate(std::string_view key, bool throwException,
                                                    DateTime defaultValue) const {
    std::string text = TryGetString(key, throwException, defaultValue.ToString("d", Culture::Current()));
    std::string message;
    if (text.empty()) {
        message = Format("Date string for '{0}' is empty or null", key);
    } else {
        DateTime date = DateFromMonthDayYearString(text);
        // MinValue is the parser's sign for unreadable text, so a stored date equal to it is
        // treated as a failure too.
        if (date != DateTime::MinValue) return date;
        message = Format("Date string not in correct format for key '{0}'", key);
    }
    if (throwException) Fail(message);
    return defaultValue;
}

std::vector<int32_t> KivoUtil::JSonObjectDictionary::TryGetListOfInt(
    std::string_view key, bool throwException, std::optional<std::vector<int32_t>> defaultList) const {
    std::vector<int64_t> wide;
    // With throwException set, each failure in TryGetList throws, an empty list included, so the
    // default would never be read and is not widened.
    if (defaultList && !throwException)
        for (int32_t v : *defaultList) wide.push_back(v);
    std::vector<int32_t> out;
    // Narrows like TryGetInt. One item that is not an Int64 rejects the whole list, so read and
    // default items never mix.
    for (int64_t v : TryGetList<int64_t>(key, throwException, wide))
        out.push_back(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))));
    return out;
}

std::vector<KivoUtil::JSonObjectDictionary> KivoUtil::JSonObjectDictionary::TryGetListOfDictionary(
    std::string_view key, bool throwException) const {
    // Without a list and with no error asked for, an empty list rather than a failure.
    return TryGetList<JSonObjectDictionary>(key, throwException);
}

std::optional<KivoUtil::JSonObjectDictionary> KivoUtil::DeserializeJSonStringToDictionary(std::string_view json) {
    if (json.empty()) return std::nullopt;
    auto parsed = JsonValue::TryParse(json);
    if (!parsed || !parsed->isObject()) return std::nullopt;
    // The tree moves into shared storage before its address is taken, since the wrapper's raw
    // pointer must not refer to the local `parsed`. Nested wrappers copy root_ as well, so they
    // can outlive their parent.
    auto root = MakeShared<JsonValue>(std::move(*parsed));
    Shared<const JsonValue> constRoot = root;
    return JSonObjectDictionary(constRoot, root.get());
}

XmlDocument KivoUtil::LoadDocumentFromXmlString(std::string_view xml) {
    XmlDocument document;
    if (!document.Load(xml)) throw FormatException("The XML text is malformed: " + document.error());
    return document;
}

std::optional<std::string> KivoUtil::EncodeStringForAndroidJava(std::optional<std::string_view> text) {
    if (!text) {
        KivoLogger::LogError("Exception while attempting to encode string: \nValue cannot be null.");
        return std::nullopt;
    }
    return Base64::Encode(*text);
}

std::optional<std::string> KivoUtil::DecodeStringFromAndroidJava(std::optional<std::string_view> text) {
    // A missing text and a failed decode both leave `bytes` without a value and share the error
    // path; the log message tells them apart by testing `text` again.
    std::optional<std::string> bytes = text ? Base64::Decode(*text) : std::nullopt;
    if (!bytes) {
        KivoLogger::LogError(std::string("Exception while attempting to decode string: ") +
                             std::string(text.value_or("")) + "\n" +
                             (text ? "The input is not a valid Base-64 string." : "Value cannot be null."));
        return std::nullopt;
    }
    // The bytes are read as UTF-8: a broken sequence becomes the replacement character rather
    // than passing on bytes that no text can hold.
    if (!Utf8::IsValid(*bytes)) return Utf8::Encode(Utf8::Decode(*bytes));
    return bytes;
}
