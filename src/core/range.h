#pragma once

namespace Game {

// A closed float interval, as designers type it into setting assets.
struct RangeFloat {
    float min = 0;
    float max = 0;

    // Uniform in [min, max], drawn from the engine's generator.
    float RandomValue() const;
    bool Contain(float f) const { return min <= f && f <= max; }
};

// A closed int interval; ExtensionUtility::Random draws from it with both ends included.
struct RangeInt {
    int min = 0;
    int max = 0;
};

// Bounds an editing tool offers for a RangeFloat field. Descriptive only: nothing clamps to them.
struct RangeFloatAttribute {
    constexpr RangeFloatAttribute(float min, float max) : min(min), max(max) {}
    float min;
    float max;
};

// Bounds an editing tool offers for a RangeInt field. Descriptive only.
struct RangeIntAttribute {
    constexpr RangeIntAttribute(int min, int max) : min(min), max(max) {}
    int min;
    int max;
};

}  // namespace Game
