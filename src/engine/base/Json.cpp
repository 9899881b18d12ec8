#include "engine/base/Json.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/base/Exception.h"

using Ordered = nlohmann::ordered_json;

namespace {
JsonValue FromNlohmann(const Ordered& j) {
    switch (j.type()) {
        case Ordered::value_t::null:
            return JsonValue();
        case Ordered::value_t::boolean:
            return JsonValue(j.get<bool>());
        case Ordered::value_t::number_integer:
            return JsonValue(static_cast<long long>(j.get<int64_t>()));
        case Ordered::value_t::number_unsigned: {
            uint64_t u = j.get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                return JsonValue(static_cast<long long>(u));
            return JsonValue(static_cast<unsigned long long>(u));
        }
        case Ordered::value_t::number_float:
            return JsonValue(j.get<double>());
        case Ordered::value_t::string:
            return JsonValue(j.get_ref<const std::string&>());
        case Ordered::value_t::array: {
            JsonValue::Array a;
            a.reserve(j.size());
            for (auto& e : j) a.push_back(FromNlohmann(e));
            return JsonValue(std::move(a));
        }
        case Ordered::value_t::object: {
            JsonValue::Object o;
            o.reserve(j.size());
            for (auto it = j.begin(); it != j.end(); ++it) {
                // A repeated key keeps its first place and its last value, as readers expect.
                bool replaced = false;
                for (auto& m : o)
                    if (m.first == it.key()) {
                        m.second = FromNlohmann(it.value());
                        replaced = true;
                    }
                if (!replaced) o.emplace_back(it.key(), FromNlohmann(it.value()));
            }
            return JsonValue(std::move(o));
        }
        default:
            return JsonValue();
    }
}

Ordered ToNlohmann(const JsonValue& v) {
    switch (v.type()) {
        case JsonValue::Type::Null:
            return nullptr;
        case JsonValue::Type::Bool:
            return v.AsBool();
        case JsonValue::Type::Int:
            return v.AsLong();
        case JsonValue::Type::UInt:
            return v.AsULong();
        case JsonValue::Type::Double: {
            double d = v.AsDouble();
            if (!std::isfinite(d)) return nullptr;
            return d;
        }
        case JsonValue::Type::String:
            return std::string(v.StringView());
        case JsonValue::Type::Array: {
            Ordered a = Ordered::array();
            for (auto& e : v.array()) a.push_back(ToNlohmann(e));
            return a;
        }
        case JsonValue::Type::Object: {
            Ordered o = Ordered::object();
            for (auto& [k, e] : v.object()) o[k] = ToNlohmann(e);
            return o;
        }
    }
    return nullptr;
}

const JsonValue::Array& EmptyArray() {
    static const JsonValue::Array a;
    return a;
}
const JsonValue::Object& EmptyObject() {
    static const JsonValue::Object o;
    return o;
}
}  // namespace

const JsonValue& JsonValue::NullValue() {
    static const JsonValue null;
    return null;
}

std::optional<JsonValue> JsonValue::TryParse(std::string_view text, std::string* error) {
    try {
        Ordered j = Ordered::parse(text.begin(), text.end());
        return FromNlohmann(j);
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

JsonValue JsonValue::Parse(std::string_view text) {
    std::string error;
    auto v = TryParse(text, &error);
    if (!v) throw FormatException("Invalid JSON: " + error);
    return std::move(*v);
}

std::string JsonValue::Dump(int indent) const {
    return ToNlohmann(*this).dump(indent, ' ', false, Ordered::error_handler_t::replace);
}

bool JsonValue::AsBool(bool fallback) const {
    if (auto* b = std::get_if<bool>(&v_)) return *b;
    return fallback;
}

int64_t JsonValue::AsLong(int64_t fallback) const {
    switch (type()) {
        case Type::Int:
            return std::get<int64_t>(v_);
        case Type::UInt: {
            uint64_t u = std::get<uint64_t>(v_);
            return u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? static_cast<int64_t>(u) : fallback;
        }
        case Type::Double: {
            double d = std::get<double>(v_);
            if (std::floor(d) == d && d >= -9.2233720368547758e18 && d < 9.2233720368547758e18)
                return static_cast<int64_t>(d);
            return fallback;
        }
        default:
            return fallback;
    }
}

int JsonValue::AsInt(int fallback) const {
    if (!isNumber()) return fallback;
    int64_t v = AsLong(std::numeric_limits<int64_t>::min());
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(v);
}

uint64_t JsonValue::AsULong(uint64_t fallback) const {
    switch (type()) {
        case Type::UInt:
            return std::get<uint64_t>(v_);
        case Type::Int: {
            int64_t i = std::get<int64_t>(v_);
            return i >= 0 ? static_cast<uint64_t>(i) : fallback;
        }
        case Type::Double: {
            double d = std::get<double>(v_);
            if (std::floor(d) == d && d >= 0 && d < 1.8446744073709552e19) return static_cast<uint64_t>(d);
            return fallback;
        }
        default:
            return fallback;
    }
}

double JsonValue::AsDouble(double fallback) const {
    switch (type()) {
        case Type::Int:
            return static_cast<double>(std::get<int64_t>(v_));
        case Type::UInt:
            return static_cast<double>(std::get<uint64_t>(v_));
        case Type::Double:
            return std::get<double>(v_);
        default:
            return fallback;
    }
}

std::string JsonValue::AsString(std::string_view fallback) const {
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    return std::string(fallback);
}

std::string_view JsonValue::StringView() const {
    if (auto* s = std::get_if<std::string>(&v_)) return *s;
    return {};
}

size_t JsonValue::size() const {
    if (auto* a = std::get_if<Array>(&v_)) return a->size();
    if (auto* o = std::get_if<Object>(&v_)) return o->size();
    return 0;
}

const JsonValue& JsonValue::operator[](size_t index) const {
    if (auto* a = std::get_if<Array>(&v_))
        if (index < a->size()) return (*a)[index];
    return NullValue();
}

JsonValue& JsonValue::Push(JsonValue v) {
    if (isNull()) v_ = Array{};
    auto* a = std::get_if<Array>(&v_);
    if (!a) throw InvalidOperationException("Cannot add an element to a JSON value that is not an array.");
    a->push_back(std::move(v));
    return a->back();
}

const JsonValue::Array& JsonValue::array() const {
    if (auto* a = std::get_if<Array>(&v_)) return *a;
    return EmptyArray();
}

JsonValue::Array& JsonValue::array() {
    if (isNull()) v_ = Array{};
    auto* a = std::get_if<Array>(&v_);
    if (!a) throw InvalidOperationException("The JSON value is not an array.");
    return *a;
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    if (auto* o = std::get_if<Object>(&v_))
        for (auto& m : *o)
            if (m.first == key) return &m.second;
    return nullptr;
}

JsonValue* JsonValue::Find(std::string_view key) {
    return const_cast<JsonValue*>(static_cast<const JsonValue*>(this)->Find(key));
}

const JsonValue& JsonValue::FindOrNull(std::string_view key) const {
    auto* v = Find(key);
    return v ? *v : NullValue();
}

JsonValue& JsonValue::MemberForWrite(std::string_view key) {
    if (isNull()) v_ = Object{};
    auto* o = std::get_if<Object>(&v_);
    if (!o) throw InvalidOperationException("Cannot index a JSON value that is not an object by a key.");
    for (auto& m : *o)
        if (m.first == key) return m.second;
    o->emplace_back(std::string(key), JsonValue());
    return o->back().second;
}

JsonValue& JsonValue::Set(std::string_view key, JsonValue v) { return MemberForWrite(key) = std::move(v); }

bool JsonValue::Remove(std::string_view key) {
    auto* o = std::get_if<Object>(&v_);
    if (!o) return false;
    for (auto it = o->begin(); it != o->end(); ++it)
        if (it->first == key) {
            o->erase(it);
            return true;
        }
    return false;
}

const JsonValue::Object& JsonValue::object() const {
    if (auto* o = std::get_if<Object>(&v_)) return *o;
    return EmptyObject();
}

JsonValue::Object& JsonValue::object() {
    if (isNull()) v_ = Object{};
    auto* o = std::get_if<Object>(&v_);
    if (!o) throw InvalidOperationException("The JSON value is not an object.");
    return *o;
}

std::vector<std::string> JsonValue::Keys() const {
    std::vector<std::string> out;
    for (auto& m : object()) out.push_back(m.first);
    return out;
}

bool JsonValue::operator==(const JsonValue& o) const {
    if (isNumber() && o.isNumber() && type() != o.type()) {
        if (isInteger() && o.isInteger()) return AsULong(1) == o.AsULong(0) && AsLong(1) == o.AsLong(0);
        return AsDouble() == o.AsDouble();
    }
    return v_ == o.v_;
}
