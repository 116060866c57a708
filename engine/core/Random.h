#pragma once
// The engine's shared random source. Seeded by the engine at start-up (EngineSettings::randomSeed)
// so that every run with the same seed rolls the same numbers.

#include <cstdint>
#include <random>

#include "engine/math/Math.h"

namespace engine {

class Random {
public:
    static void Seed(std::uint32_t seed);
    // A float in the closed range [min, max].
    static float Range(float min, float max);
    // An int in the half-open range [min, max); `min` when the range is empty.
    static int Range(int min, int max);
    // A float in [0, 1].
    static float Value();
    static Vec3 InsideUnitSphere();
    static Vec2 InsideUnitCircle();
    static Vec3 OnUnitSphere();
    // The raw 32-bit generator output, for seeding other generators.
    static std::uint32_t NextBits();
};

// A generator of its own, apart from the shared source, for rolls that a test must be able to
// replay (the game's gameplay and loot rolls): the same seed gives the same numbers.
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed) : generator_(seed) {}
    // An int in the half-open range [minValue, maxValue); `minValue` when the range is empty.
    int Next(int minValue, int maxValue);

private:
    std::mt19937 generator_;
};

}  // namespace engine
