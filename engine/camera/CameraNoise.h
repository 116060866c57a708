#pragma once
// Camera shake: a noise profile from content, and the noise channel of a virtual camera that plays
// it with two gains the game turns at run time (a hit sets the amplitude, a fade brings it to 0).
//
// Each wave of a profile is a sine per axis. Its phase comes from the channel's seed, so one seed
// always shakes the same way. The channel's own clock runs on game time times the frequency gain,
// so a change of frequency changes the speed of the shake from then on without a jump.

#include <cstdint>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/math/Math.h"

namespace engine {

struct NoiseWave {
    static void Describe(TypeBuilder<NoiseWave>& type);

    Vec3 frequency{0.0f};  // cycles per second on x, y and z
    Vec3 amplitude{0.0f};  // metres (position) or degrees (rotation) on x, y and z
};

class NoiseProfile : public Asset {
public:
    static void Describe(TypeBuilder<NoiseProfile>& type);

    std::vector<NoiseWave> position;  // moves the camera along its own right, up and forward axes
    std::vector<NoiseWave> rotation;  // turns it about its own axes, Euler degrees
};

class CameraNoise {
public:
    static void Describe(TypeBuilder<CameraNoise>& type);

    AssetRef<NoiseProfile> profile;  // none shakes nothing
    float amplitudeGain = 1.0f;      // 0 is still, 1 the profile's amplitudes
    float frequencyGain = 1.0f;      // 1 plays the profile's frequencies
    std::uint32_t seed = 0;

    // Runs the channel's clock on by `deltaSeconds` of game time.
    void Advance(float deltaSeconds);
    // The shake now, in the camera's own frame.
    Vec3 PositionOffset() const;
    Vec3 RotationOffset() const;
    double Clock() const { return clock_; }

private:
    Vec3 Sum(const std::vector<NoiseWave>& waves, std::uint32_t channel) const;

    double clock_ = 0.0;  // seconds of noise played, frequency gain applied
};

}  // namespace engine
