/*
 * Each function returns a closure that gives the signed distance from a point to one shape, with
 * the parameters captured by value. Star only computes corners and leaves the distance to Polygon.
 * Wave, Below and Above run on without end, so callers intersect them with something bounded.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui_sprites {

Shape Circle(Point centre, float radius) {
    return [=](Point p) { return glm::length(p - centre) - radius; };
}

Shape Ellipse(Point centre, Point radii) {
    // The distance of the unit circle scaled back by the gradient's length: accurate near the edge,
    // where coverage is decided.
    return [=](Point p) {
        Point q = p - centre;
        float k0 = glm::length(q / radii);
        float k1 = glm::length(q / (radii * radii));
        // At the centre both lengths are 0, so the smaller radius stands in for 0 / 0.
        return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(radii.x, radii.y);
    };
}

Shape RoundedBox(Point min, Point max, float radius) {
    Point centre = (min + max) * 0.5f;
    Point half = (max - min) * 0.5f;
    return [=](Point p) {
        // Measured from a box shrunk by the radius; subtracting the radius at the end grows it
        // back with round corners.
        Point q = glm::abs(p - centre) - half + Point(radius);
        return glm::length(glm::max(q, Point(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}

Shape Capsule(Point a, Point b, float radius) {
    return [=](Point p) {
        Point pa = p - a;
        Point ba = b - a;
        // Clamping to the segment makes the ends round. a and b must differ, or this divides by
        // zero.
        float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
        return glm::length(pa - ba * h) - radius;
    };
}

Shape Polygon(std::vector<Point> points) {
    return [points = std::move(points)](Point p) {
        // Squared until the return, which saves a root per edge.
        float d = glm::dot(p - points[0], p - points[0]);
        bool inside = false;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            Point e = points[j] - points[i];
            Point w = p - points[i];
            Point b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            d = std::min(d, glm::dot(b, b));
            // Even-odd crossing test on a ray towards +x.
            if ((points[i].y > p.y) != (points[j].y > p.y) &&
                p.x < (points[j].x - points[i].x) * (p.y - points[i].y) / (points[j].y - points[i].y) +
                          points[i].x) {
                // An edge counts only if its ends lie on different sides of p.y, so level edges
                // never reach the division; an odd number of crossings means inside.
                inside = !inside;
            }
        }
        return (inside ? -1.0f : 1.0f) * std::sqrt(d);
    };
}

Shape Star(Point centre, float outerRadius, float innerRatio) {
    std::vector<Point> points;
    for (int i = 0; i < 10; ++i) {
        // Steps of 36 degrees from straight up, alternating outer and inner corners.
        float angle = static_cast<float>(i) * std::numbers::pi_v<float> / 5.0f;
        float r = i % 2 == 0 ? outerRadius : outerRadius * innerRatio;
        points.emplace_back(centre.x + r * std::sin(angle), centre.y - r * std::cos(angle));
    }
    return Polygon(std::move(points));
}

Shape Wave(float baseline, float amplitude, float wavelength, float thickness) {
    return [=](Point p) {
        float k = 2 * std::numbers::pi_v<float> / wavelength;
        float y = baseline + amplitude * std::sin(p.x * k);
        // Vertical distance divided by the slope's stretch: close to the true distance for gentle waves.
        float slope = amplitude * k * std::cos(p.x * k);
        return std::abs(p.y - y) / std::sqrt(1 + slope * slope) - thickness / 2;
    };
}

Shape Below(float level) {
    return [=](Point p) { return level - p.y; };
}

Shape Above(float level) {
    return [=](Point p) { return p.y - level; };
}

}  // namespace ui_sprites
