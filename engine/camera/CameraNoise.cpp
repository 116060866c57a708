/*
 * Computes camera shake as a sum of sines, read from a clock that Advance moves on. The offsets
 * are pure functions of that clock, the seed, the profile and the gains, so reading them twice
 * between advances gives the same result. Position and rotation share the clock but use different
 * channel numbers, which gives them separate phases.
 */
#include "engine/camera/CameraNoise.h"

#include "engine/content/TypeRegistry.h"

#include <cmath>

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr std::uint32_t kPositionChannel = 0;
constexpr std::uint32_t kRotationChannel = 1;

// A well-mixed 32-bit value of the seed and the place of a sine, so that phases differ between
// waves and axes yet stay the same for the same seed.
std::uint32_t Mix(std::uint32_t seed, std::uint32_t channel, std::uint32_t wave, std::uint32_t axis) {
    // The seed fills the upper 32 bits, the channel starts at bit 24, the wave at bit 2, and the
    // axis (0 to 2) fits in the lowest two, so the parts stay apart for fewer than 4194304 waves.
    std::uint64_t bits =
        (std::uint64_t{seed} << 32) ^ (std::uint64_t{channel} << 24) ^ (std::uint64_t{wave} << 2) ^ axis;
    bits += 0x9E3779B97F4A7C15ull;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9ull;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((bits ^ (bits >> 31)) >> 32);
}

double Phase(std::uint32_t seed, std::uint32_t channel, std::uint32_t wave, std::uint32_t axis) {
    // Dividing by 2^32 maps the value to a phase from 0 up to, but not including, a full turn:
    // 2147483648 gives half a turn.
    return kTwoPi * static_cast<double>(Mix(seed, channel, wave, axis)) / 4294967296.0;
}

}  // namespace

void CameraNoise::Advance(float deltaSeconds) {
    clock_ += static_cast<double>(deltaSeconds) * frequencyGain;
}

Vec3 CameraNoise::PositionOffset() const {
    return profile ? Sum(profile->position, kPositionChannel) : Vec3(0.0f);
}

Vec3 CameraNoise::RotationOffset() const {
    return profile ? Sum(profile->rotation, kRotationChannel) : Vec3(0.0f);
}

Vec3 CameraNoise::Sum(const std::vector<NoiseWave>& waves, std::uint32_t channel) const {
    Vec3 sum(0.0f);
    for (std::uint32_t wave = 0; wave < waves.size(); ++wave) {
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            // With frequency 2 and the clock at 0.25 the sine is half a turn past its phase.
            const double angle =
                kTwoPi * waves[wave].frequency[axis] * clock_ + Phase(seed, channel, wave, axis);
            sum[axis] += waves[wave].amplitude[axis] * static_cast<float>(std::sin(angle));
        }
    }
    return sum * amplitudeGain;
}

void NoiseWave::Describe(TypeBuilder<NoiseWave>& type) {
    type.Field("frequency", &NoiseWave::frequency).Field("amplitude", &NoiseWave::amplitude);
}

void NoiseProfile::Describe(TypeBuilder<NoiseProfile>& type) {
    type.Field("position", &NoiseProfile::position).Field("rotation", &NoiseProfile::rotation);
}

void CameraNoise::Describe(TypeBuilder<CameraNoise>& type) {
    type.Field("profile", &CameraNoise::profile)
        .Field("amplitudeGain", &CameraNoise::amplitudeGain)
        .Field("frequencyGain", &CameraNoise::frequencyGain)
        .Field("seed", &CameraNoise::seed);
}

}  // namespace engine
