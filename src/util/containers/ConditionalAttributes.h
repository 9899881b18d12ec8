#pragma once
#include <string>

/// Markers for the content tools: the marked field is hidden, or greyed out, depending on the
/// value of the field named by `ConditionalSourceField`. No effect in the running app.
class ConditionalHideAttribute {
  public:
    explicit ConditionalHideAttribute(std::string sourceField) : ConditionalSourceField(std::move(sourceField)) {}
    std::string ConditionalSourceField;
};

class ConditionalDisableAttribute {
  public:
    explicit ConditionalDisableAttribute(std::string sourceField) : ConditionalSourceField(std::move(sourceField)) {}
    std::string ConditionalSourceField;
};
