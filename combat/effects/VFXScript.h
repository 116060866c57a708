#pragma once
// Pooled visual effects. Every effect template carries a VFXScript on its root that names its kind
// and number; the two make the effect's id ("BulletHit" and 1 give "BulletHit1"), by which cars,
// bullets and enemies ask the pooling manager for a copy. A copy returns to its pool by switching its
// object off when its effect ends, which the template arranges (a particle system's stop action, an
// animation event, or a DelayDisable).

#include <optional>
#include <string>
#include <string_view>

#include "common/ObjectPooler.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

// Every effect kind in value order; the list also gives each kind its name.
#define COMBAT_VFX_TYPES(X)   \
    X(DestructableDeath)      \
    X(DestructableHit)        \
    X(LazerHit)               \
    X(BulletHit)              \
    X(VehicleExplosion)       \
    X(vehicleHit)             \
    X(MuzzleFlash)            \
    X(AcidExplosion)          \
    X(ElectricExplosion)      \
    X(LazerExplosion)         \
    X(GhostCarExplosion)      \
    X(BombPowerupExplosion)   \
    X(BossExplosion)          \
    X(LightningPowerupEffect) \
    X(PulseExplosion)         \
    X(IceCreamExplosion)      \
    X(TireCometNovaEffect)

enum class VFXType {
#define COMBAT_VFX_TYPE_VALUE(name) name,
    COMBAT_VFX_TYPES(COMBAT_VFX_TYPE_VALUE)
#undef COMBAT_VFX_TYPE_VALUE
};

constexpr auto NamesOf(VFXType) {
#define COMBAT_VFX_TYPE_NAME(name) {VFXType::name, #name},
    return engine::EnumNames<VFXType>({COMBAT_VFX_TYPES(COMBAT_VFX_TYPE_NAME)});
#undef COMBAT_VFX_TYPE_NAME
}

class VFXScript : public Brackwyn::Common::PoolObjectBase {
public:
    static void Describe(engine::TypeBuilder<VFXScript>& type);

    ::VFXType VFXType = VFXType::DestructableDeath;  // set on the template
    int Number = 0;                                  // set on the template
    std::string VFXID;                               // the kind's name and the number; made after loading
    // Set by a caller to make the effect follow an object, keeping `offSet` from it.
    engine::Ref<engine::SceneObject> target;
    engine::Vec3 offSet{0.0f};

    // The id the copies of an effect template carry, read from the template without building it;
    // empty when it has no VFXScript on its root.
    static std::string IdOf(const engine::Prefab& effect);

    // After the fields are loaded: the id from the kind and the number.
    void MakeID();

    void LateFrameStep() override;
    void DisableStep() override;
};

// The holder of the pool of one effect id.
class VFXPooler : public engine::Component {
public:
    std::optional<Brackwyn::Common::ObjectPooler<VFXScript>> VFXPoolList;
};
