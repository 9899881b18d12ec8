#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Format.h"
#include "engine/base/OrderedMap.h"

/// Filters, a safe add and a debug text for dictionaries.
class DictionaryExtensions {
  public:
    template <class K, class V>
    static void SafeAdd(OrderedMap<K, V>& dictionary, const K& key, V value) {
        dictionary.Set(key, std::move(value));
    }

    /// In the order of the allowed keys, which must be distinct; none for no dictionary.
    template <class K, class V>
    static std::optional<OrderedMap<K, V>> DictionaryWithAllowedKeys(const OrderedMap<K, V>* dictionary,
                                                                     const std::vector<K>* argAllowedKeys) {
        if (!dictionary) return std::nullopt;
        OrderedMap<K, V> out;
        if (argAllowedKeys)
            for (const K& k : *argAllowedKeys)
                if (auto* v = dictionary->TryGet(k)) out.Add(k, *v);
        return out;
    }

    /// Values are nullable (optional, pointer-like); entries holding none go.
    template <class K, class V>
    static void RemoveNullValues(OrderedMap<K, V>& dictionary) {
        std::vector<K> nulls;
        for (auto& [k, v] : dictionary)
            if (!v) nulls.push_back(k);
        for (const K& k : nulls) dictionary.Remove(k);
    }

    /// "dictionary: (k=v) (k=null)".
    template <class K, class V>
    static std::string ToDetailedString(const OrderedMap<K, V>& dictionary) {
        // One builder, cleared and reused: main thread only.
        dictSB.clear();
        dictSB += "dictionary:";
        for (auto& [k, v] : dictionary) {
            dictSB += " (";
            dictSB += Text(k);
            dictSB += "=";
            dictSB += Text(v);
            dictSB += ")";
        }
        return dictSB;
    }

  private:
    static inline std::string dictSB;

    template <class T>
    static std::string Text(const T& v) {
        if constexpr (requires {
                          v.has_value();
                          *v;
                      }) {
            return v.has_value() ? Text(*v) : std::string("null");
        } else if constexpr (std::is_pointer_v<T>) {
            return v ? Text(*v) : std::string("null");
        } else if constexpr (requires { v.ToString(); }) {
            return v.ToString();
        } else {
            return Format("{0}", v);
        }
    }
};
