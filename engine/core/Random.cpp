/*
 * Draws numbers from one process-wide generator for Random, and from a private one for each
 * RandomGenerator, with the same integer mapping for both. Each draw advances its generator, so
 * the order of calls decides the results.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {

std::mt19937& Generator() {
    static std::mt19937 generator(0u);
    return generator;
}

int RangeOf(std::mt19937& generator, int min, int max) {
    // An empty range draws nothing, so the sequence does not advance.
    if (max <= min) {
        return min;
    }
    // Widened to 64 bits because max - min can exceed an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely and the sequence the same on every platform.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t bits = generator();
    while (bits >= limit) {
        bits = generator();
    }
    return static_cast<int>(min + static_cast<std::int64_t>(bits % span));
}

}  // namespace

void Random::Seed(std::uint32_t seed) {
    Generator().seed(seed);
}

std::uint32_t Random::NextBits() {
    return static_cast<std::uint32_t>(Generator()());
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 reach both 0 and 1 exactly.
    return static_cast<float>(NextBits() >> 8) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    return RangeOf(Generator(), min, max);
}

int RandomGenerator::Next(int minValue, int maxValue) {
    return RangeOf(generator_, minValue, maxValue);
}

// Draws points in the enclosing cube until one falls inside the sphere, which keeps the density
// even but uses a varying number of rolls.
Vec3 Random::InsideUnitSphere() {
    while (true) {
        const Vec3 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (SqrMagnitude(point) <= 1.0f) {
            return point;
        }
    }
}

Vec2 Random::InsideUnitCircle() {
    while (true) {
        const Vec2 point{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(point, point) <= 1.0f) {
            return point;
        }
    }
}

Vec3 Random::OnUnitSphere() {
    while (true) {
        const Vec3 point = InsideUnitSphere();
        // A point almost at the centre has no dependable direction to normalise.
        if (SqrMagnitude(point) > 1e-6f) {
            return Normalize(point);
        }
    }
}

}  // namespace engine
