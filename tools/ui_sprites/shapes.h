#pragma once

#include <vector>

#include "raster.h"

namespace ui_sprites {

// Signed-distance primitives (pixels; negative inside).
Shape Circle(Point centre, float radius);
Shape Ellipse(Point centre, Point radii);  // approximate away from the edge; exact on it
// An axis-aligned box from `min` to `max` with corners rounded by `radius`.
Shape RoundedBox(Point min, Point max, float radius);
// A line from a to b, `radius` thick on each side, with round ends.
Shape Capsule(Point a, Point b, float radius);
// A closed polygon (any winding).
Shape Polygon(std::vector<Point> points);
// A five-pointed star, one point straight up; innerRatio is the inner radius over the outer one.
Shape Star(Point centre, float outerRadius, float innerRatio);
// A sine band around y = baseline: `amplitude` high, `wavelength` long, `thickness` thick.
Shape Wave(float baseline, float amplitude, float wavelength, float thickness);
// The half-planes below and above y = level (y grows downwards).
Shape Below(float level);
Shape Above(float level);

}  // namespace ui_sprites
