/*
 * Mixes a random draw with the clock into pool ids.
 */
#include "common/ObjectPooler.h"

#include <cstdint>

#include "common/JDateTime.h"
#include "engine/core/Random.h"

namespace Brackwyn::Common::detail {

int NextPoolId() {
    constexpr int kIdRange = 89897787;
    const auto random = static_cast<std::uint32_t>(engine::Random::Range(0, kIdRange));
    const auto now = static_cast<std::uint32_t>(JDateTime::NowTimestamp().value);
    // Unsigned addition wraps without overflow, and ids can be negative: 4294967295 becomes -1.
    return static_cast<int>(random + now);
}

}  // namespace Brackwyn::Common::detail
