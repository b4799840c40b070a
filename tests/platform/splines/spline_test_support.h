/*
 * Supplies the spline tests with a tolerant vector comparison that prints both values on failure,
 * and with builders that turn bare positions into points.
 */
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/splines.h"

namespace test {

inline ::testing::AssertionResult Near(const rt::Vector3& actual, const rt::Vector3& expected,
                                       float eps = 1e-4f) {
    // The tolerance is inclusive, and a NaN coordinate fails because the comparison is then false.
    if (glm::length(actual - expected) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within " << eps << " of ("
           << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

inline std::vector<rt::SplinePoint> PointsAt(const std::vector<rt::Vector3>& positions) {
    std::vector<rt::SplinePoint> points;
    for (const rt::Vector3& p : positions) points.push_back({p, std::nullopt, 1.0f});
    return points;
}

inline std::vector<rt::CurvePoint> CurvePointsAt(const std::vector<rt::Vector3>& positions) {
    std::vector<rt::CurvePoint> points;
    // Unlike the control points above, these carry a definite up vector.
    for (const rt::Vector3& p : positions) points.push_back({p, rt::Vec3::up, 1.0f});
    return points;
}

}  // namespace test
