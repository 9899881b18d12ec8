#pragma once
// Template bodies of KivoUtil; included at the end of KivoUtil.h.

#include "engine/base/Format.h"
#include "engine/scene/Node.h"

template <class T>
bool KivoUtil::JSonObjectDictionary::Is(const JsonValue& v) {
    if constexpr (std::is_same_v<T, int64_t>)
        return v.type() == JsonValue::Type::Int;
    else if constexpr (std::is_same_v<T, double>)
        return v.type() == JsonValue::Type::Double;
    else if constexpr (std::is_same_v<T, bool>)
        return v.isBool();
    else if constexpr (std::is_same_v<T, std::string>)
        return v.isString();
    else if constexpr (std::is_same_v<T, JsonValue::Array>)
        return v.isArray();
    else if constexpr (std::is_same_v<T, JSonObjectDictionary>)
        return v.isObject();
    else if constexpr (std::is_same_v<T, JsonValue>)
        return !v.isNull();
    else
        static_assert(sizeof(T) == 0, "no JSON value is of this type");
}

template <class T>
T KivoUtil::JSonObjectDictionary::As(const JsonValue& v) const {
    if constexpr (std::is_same_v<T, int64_t>)
        return v.AsLong();
    else if constexpr (std::is_same_v<T, double>)
        return v.AsDouble();
    else if constexpr (std::is_same_v<T, bool>)
        return v.AsBool();
    else if constexpr (std::is_same_v<T, std::string>)
        return v.AsString();
    else if constexpr (std::is_same_v<T, JsonValue::Array>)
        return v.array();
    else if constexpr (std::is_same_v<T, JSonObjectDictionary>)
        return JSonObjectDictionary(root_, &v);
    else
        return v;
}

template <class T>
std::string_view KivoUtil::JSonObjectDictionary::TypeName() {
    if constexpr (std::is_same_v<T, int64_t>)
        return "Int64";
    else if constexpr (std::is_same_v<T, double>)
        return "Double";
    else if constexpr (std::is_same_v<T, bool>)
        return "Boolean";
    else if constexpr (std::is_same_v<T, std::string>)
        return "String";
    else if constexpr (std::is_same_v<T, JsonValue::Array>)
        return "List";
    else if constexpr (std::is_same_v<T, JSonObjectDictionary>)
        return "Dictionary";
    else
        return "Object";
}

template <class T>
T KivoUtil::JSonObjectDictionary::TryGetValue(std::string_view key, bool throwException, T defaultValue) const {
    const JsonValue* v = Lookup(key, throwException);
    if (!v) return defaultValue;
    if (Is<T>(*v)) return As<T>(*v);
    if (throwException)
        Fail(Format("Dictionary value for '{0}' is of type '{1}', not of type '{2}'", key, TypeNameOf(*v),
                    TypeName<T>()));
    return defaultValue;
}

template <class T>
std::vector<T> KivoUtil::JSonObjectDictionary::TryGetList(std::string_view key, bool throwException,
                                                          std::optional<std::vector<T>> defaultList) const {
    // Items are read in place, so that wrappers of nested objects point into the reader's tree.
    const JsonValue::Array* items = nullptr;
    std::optional<JsonValue::Array> untypedDefault;
    if (const JsonValue* v = Lookup(key, throwException)) {
        if (v->isArray()) {
            items = &v->array();
        } else if (throwException) {
            Fail(Format("Dictionary value for '{0}' is of type '{1}', not of type '{2}'", key, TypeNameOf(*v), "List"));
        }
    }
    if constexpr (std::is_same_v<T, JsonValue>) {
        if (!items && defaultList) items = &untypedDefault.emplace(*defaultList);
    }
    if (!items || items->empty()) {
        if (throwException) Fail(Format("List for '{0}' is empty or null", key));
        return defaultList.value_or(std::vector<T>{});
    }
    std::vector<T> out;
    out.reserve(items->size());
    for (const JsonValue& item : *items) {
        if (!Is<T>(item)) {
            if (throwException) Fail(Format("List for '{0}' has an item of an incorrect type", key));
            return defaultList.value_or(std::vector<T>{});
        }
        out.push_back(As<T>(item));
    }
    return out;
}

template <class T>
T& KivoUtil::NewSceneObjectWithComponent(std::string_view name, Node* parent) {
    return *CreateNode(name, parent)->template AddComponent<T>();
}
