/*
 * Compares a value given at run time with a stored target, using an operator chosen as data.
 * Evaluate works out order and equality separately and combines them by operator, so
 * LessThanOrEqual is true when either test holds. The int and float classes fix the value type.
 */
#pragma once
#include <cmath>
#include <compare>
#include <type_traits>

#include "engine/base/EnumNames.h"

enum class LogicalOperators {
    LessThan = 0,
    LessThanOrEqual = 1,
    Equal = 2,
    NotEqual = 3,
    GreaterThanOrEqual = 4,
    GreaterThan = 5
};
ENUM_NAMES(LogicalOperators, LessThan, LessThanOrEqual, Equal, NotEqual, GreaterThanOrEqual, GreaterThan)

/// A stored comparison of a measured value with a target, as conditions configure it.
template <class T>
class KivoLogicOperatorBase {
  public:
    using LogicalOperators = ::LogicalOperators;

    LogicalOperators logicOp = LogicalOperators::LessThan;
    T storedRhs{};

    // The argument is the left side: with GreaterThan and a stored 5, 7 gives true and 5 gives
    // false.
    bool Evaluate(T argLhs) const {
        int c = Compare(argLhs, storedRhs);
        bool e = Same(argLhs, storedRhs);
        switch (logicOp) {
            case LogicalOperators::LessThan:
                return c < 0;
            case LogicalOperators::LessThanOrEqual:
                return c < 0 || e;
            case LogicalOperators::Equal:
                return e;
            case LogicalOperators::NotEqual:
                return !e;
            case LogicalOperators::GreaterThanOrEqual:
                return c > 0 || e;
            case LogicalOperators::GreaterThan:
                return c > 0;
        }
        // Reached when logicOp holds a number outside the enum; such a condition does not hold.
        return false;
    }

  private:
    // Floats in a total order: a value that is not a number lies below every number and equals itself.
    static bool Same(T a, T b) {
        // Equality is exact, without a tolerance for rounding.
        if constexpr (std::is_floating_point_v<T>)
            return a == b || (std::isnan(a) && std::isnan(b));
        else
            return a == b;
    }
    static int Compare(T a, T b) {
        if constexpr (std::is_floating_point_v<T>) {
            bool na = std::isnan(a), nb = std::isnan(b);
            // NaN against 5 gives -1, so LessThan holds; two NaNs give 0.
            if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
        }
        return a < b ? -1 : (b < a ? 1 : 0);
    }
};

class KivoLogicOperatorInt : public KivoLogicOperatorBase<int> {};
class KivoLogicOperatorFloat : public KivoLogicOperatorBase<float> {};
