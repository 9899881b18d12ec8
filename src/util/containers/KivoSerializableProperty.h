#pragma once
#include <string>

#include "engine/scene/Reflect.h"

/// A named value typed into a data asset: the name and the value.
template <class T>
class KivoSerializableProperty {
  public:
    std::string key;
    T value{};

  protected:
    KivoSerializableProperty() = default;
    ~KivoSerializableProperty() = default;
};

/// A property of text values.
struct KivoSerializablePropertyString : KivoSerializableProperty<std::string> {
    CORVANE_STRUCT(KivoSerializablePropertyString)
};
