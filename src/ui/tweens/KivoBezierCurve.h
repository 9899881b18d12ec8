#pragma once
#include <memory>

#include "engine/base/Math.h"

/// One linear, quadratic or cubic Bezier curve in three dimensions.
class KivoBezierCurve {
  public:
    static constexpr int LENGTH_CALCULATION_STEPS = 10;

    class IBezierCurve {
      public:
        virtual ~IBezierCurve() = default;
        virtual Vector3 GetStartPoint() const = 0;
        virtual Vector3 GetEndPoint() const = 0;
        virtual Vector3 GetPointAlongCurve(float argNormalizedTime) const = 0;
        virtual float GetLengthOfCurve(int argNumSteps = LENGTH_CALCULATION_STEPS) const = 0;
        virtual Vector3 GetTangentAlongCurve(float argNormalizedTime) const = 0;
    };
    class LinearBezierCurve;
    class QuadraticBezierCurve;
    class CubicBezierCurve;

    KivoBezierCurve(Vector3 start, Vector3 end);
    KivoBezierCurve(Vector3 start, Vector3 control, Vector3 end);
    KivoBezierCurve(Vector3 start, Vector3 controlA, Vector3 controlB, Vector3 end);

    /// The point at t clamped to 0..1.
    Vector3 operator[](float t) const;
    Vector3 GetPointAlongCurve(float t) const { return bezierCurve->GetPointAlongCurve(t); }
    /// The derivative with respect to t, not normalised.
    Vector3 GetTangentAlongCurve(float t) const { return bezierCurve->GetTangentAlongCurve(t); }
    Vector3 GetStartPoint() const { return bezierCurve->GetStartPoint(); }
    Vector3 GetEndPoint() const { return bezierCurve->GetEndPoint(); }
    float GetLengthOfCurve() const { return bezierCurve->GetLengthOfCurve(LENGTH_CALCULATION_STEPS); }

    const IBezierCurve& curve() const { return *bezierCurve; }

  private:
    std::shared_ptr<const IBezierCurve> bezierCurve;
};

class KivoBezierCurve::LinearBezierCurve : public IBezierCurve {
  public:
    LinearBezierCurve(Vector3 s, Vector3 e) : startPoint(s), endPoint(e) {}
    Vector3 GetStartPoint() const override { return startPoint; }
    Vector3 GetEndPoint() const override { return endPoint; }
    Vector3 GetPointAlongCurve(float t) const override;
    float GetLengthOfCurve(int argNumSteps = LENGTH_CALCULATION_STEPS) const override;
    Vector3 GetTangentAlongCurve(float t) const override;

    Vector3 startPoint, endPoint;
};

class KivoBezierCurve::QuadraticBezierCurve : public IBezierCurve {
  public:
    QuadraticBezierCurve(Vector3 s, Vector3 c, Vector3 e) : startPoint(s), controlPoint(c), endPoint(e) {}
    Vector3 GetStartPoint() const override { return startPoint; }
    Vector3 GetEndPoint() const override { return endPoint; }
    Vector3 GetPointAlongCurve(float t) const override;
    float GetLengthOfCurve(int argNumSteps = LENGTH_CALCULATION_STEPS) const override;
    Vector3 GetTangentAlongCurve(float t) const override;

    Vector3 startPoint, controlPoint, endPoint;
};

class KivoBezierCurve::CubicBezierCurve : public IBezierCurve {
  public:
    CubicBezierCurve(Vector3 s, Vector3 c1, Vector3 c2, Vector3 e)
        : startPoint(s), controlPointOne(c1), controlPointTwo(c2), endPoint(e) {}
    Vector3 GetStartPoint() const override { return startPoint; }
    Vector3 GetEndPoint() const override { return endPoint; }
    Vector3 GetPointAlongCurve(float t) const override;
    float GetLengthOfCurve(int argNumSteps = LENGTH_CALCULATION_STEPS) const override;
    Vector3 GetTangentAlongCurve(float t) const override;

    Vector3 startPoint, controlPointOne, controlPointTwo, endPoint;
};
