#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Math.h"

struct ValueType;
class Object;

/// What text parsing may look up beyond the text itself: content supplies colour tokens and
/// resolves "#name" references; without them those forms are errors.
struct ValueTextContext {
    std::function<std::optional<Color>(std::string_view name)> colorToken;
    /// Answers the object a reference text names (checked against the field's class by the caller),
    /// or null with `error` set.
    std::function<Object*(std::string_view text, std::string& error)> resolveRef;
    /// Asset paths load through Resources; false leaves asset fields alone (checks only).
    bool loadAssets = true;
};

/// Text forms of registered values, as content writes them: numbers in invariant form, bools as
/// true/false, enums by name, vectors as "x,y[,z[,w]]" (one number for all parts), colours as
/// "#RRGGBB[AA]", "r,g,b[,a]" or a token with an optional alpha percentage ("ink/50"), rects as
/// "x,y,width,height", assets by content path ("" or "none" for none). Lists and structs have no
/// text form here (content writes them as child elements), except lists of those simple values
/// separated by ';'.
bool ParseValue(const ValueType& type, std::string_view text, void* out, std::string& error,
                const ValueTextContext* context = nullptr);
/// The text form of a value (assets by the path they were cached under, references by node path).
std::string FormatValue(const ValueType& type, const void* value);
