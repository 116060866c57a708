/*
 * Drives a CameraNoise by hand, without engine or scene, and checks the offsets it gives. Advance
 * moves the noise's clock, and PositionOffset and RotationOffset are then read for that moment.
 * Equal seed, profile, gains and clock give equal offsets, which lets the tests compare whole runs
 * exactly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/camera/CameraNoise.h"

namespace engine::testing {
namespace {

// A handheld-like profile: two layers on every axis.
struct Handheld : NoiseProfile {
    Handheld() {
        position = {NoiseWave{{1.1f, 0.7f, 0.5f}, {0.2f, 0.3f, 0.1f}},
                    NoiseWave{{3.0f, 2.5f, 2.0f}, {0.05f, 0.05f, 0.02f}}};
        rotation = {NoiseWave{{0.9f, 1.3f, 0.4f}, {2.0f, 1.5f, 0.5f}}};
    }
};

// Takes the noise by reference, so its clock stays advanced afterwards. Each frame adds two
// entries, position and then rotation.
std::vector<Vec3> Shake(CameraNoise& noise, int frames, float frameSeconds) {
    std::vector<Vec3> offsets;
    for (int i = 0; i < frames; ++i) {
        noise.Advance(frameSeconds);
        offsets.push_back(noise.PositionOffset());
        offsets.push_back(noise.RotationOffset());
    }
    return offsets;
}

TEST(CameraNoiseTest, OneSeedShakesOneWayAndAnotherSeedAnother) {
    Handheld profile;
    CameraNoise first;
    first.profile = &profile;
    first.seed = 7;
    // Both copies are taken before the first Advance, so all three noises start from the same
    // clock and differ at most in the seed.
    CameraNoise again = first;
    CameraNoise other = first;
    other.seed = 8;
    const std::vector<Vec3> shake = Shake(first, 30, 1.0f / 30.0f);
    EXPECT_EQ(Shake(again, 30, 1.0f / 30.0f), shake);
    EXPECT_NE(Shake(other, 30, 1.0f / 30.0f), shake);
}

TEST(CameraNoiseTest, StaysWithinTheProfileAmplitudesTimesTheGain) {
    Handheld profile;
    CameraNoise noise;
    noise.profile = &profile;
    noise.amplitudeGain = 2.0f;
    // Waves add up, so the bound of an axis is the sum of their amplitudes: for position x 0.2 +
    // 0.05 = 0.25, doubled by the gain to 0.5. Rotation has a single wave, whose amplitudes are
    // the bound themselves.
    const Vec3 positionBound = 2.0f * Vec3(0.25f, 0.35f, 0.12f);
    const Vec3 rotationBound = 2.0f * Vec3(2.0f, 1.5f, 0.5f);
    bool moved = false;
    for (int i = 0; i < 300; ++i) {
        noise.Advance(0.02f);
        const Vec3 position = noise.PositionOffset();
        const Vec3 rotation = noise.RotationOffset();
        for (int axis = 0; axis < 3; ++axis) {
            ASSERT_LE(std::abs(position[axis]), positionBound[axis] + 1e-5f);
            ASSERT_LE(std::abs(rotation[axis]), rotationBound[axis] + 1e-5f);
        }
        // Without this, a noise that gave nothing but zeros would pass the bounds.
        moved = moved || Magnitude(position) > 0.1f;
    }
    EXPECT_TRUE(moved);
}

TEST(CameraNoiseTest, AmplitudeZeroOrNoProfileHoldsStill) {
    Handheld profile;
    CameraNoise silent;
    silent.profile = &profile;
    silent.amplitudeGain = 0.0f;
    CameraNoise empty;
    for (const Vec3& offset : Shake(silent, 10, 0.1f)) {
        EXPECT_EQ(offset, Vec3(0.0f));
    }
    for (const Vec3& offset : Shake(empty, 10, 0.1f)) {
        EXPECT_EQ(offset, Vec3(0.0f));
    }
}

TEST(CameraNoiseTest, TheFrequencyGainSpeedsTheClockFromThenOn) {
    Handheld profile;
    CameraNoise fast;
    fast.profile = &profile;
    fast.Advance(0.5f);
    fast.frequencyGain = 2.0f;
    fast.Advance(0.25f);
    CameraNoise steady;
    steady.profile = &profile;
    steady.Advance(1.0f);
    // 0.5 s at gain 1 and 0.25 s at gain 2 make 0.5 + 0.5 = 1.0. A gain applied to the whole clock
    // would give 0.75 * 2 = 1.5, and the shake would jump whenever the gain changed.
    EXPECT_DOUBLE_EQ(fast.Clock(), 1.0);
    EXPECT_EQ(fast.PositionOffset(), steady.PositionOffset());
    EXPECT_EQ(fast.RotationOffset(), steady.RotationOffset());
}

}  // namespace
}  // namespace engine::testing
