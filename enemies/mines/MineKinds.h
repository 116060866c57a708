#pragma once
// The mine kinds: what their explosion does besides (or instead of) the normal mine's damage. The
// fire and tar mines leave a tar pool and make the scene's tar-pool pool as they wake when there is
// none; the paralysis and heal mines act only when the car that set them off is alone in range.

#include "enemies/mines/BaseMineScript.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"

// The normal explosion, then the car burning and a burning tar pool.
class FireMineScript : public BaseMineScript {
public:
    static void Describe(engine::TypeBuilder<FireMineScript>& type);

    engine::Prefab tarAttackPoolerPrefab;  // the tar-pool pool, made when the scene has none

    void WakeStep() override;
    void ExplodeMine(NewCarClass* target) override;

protected:
    void CreateFireTar();
};

// The normal explosion, then a slowing tar pool.
class TarMineScript : public BaseMineScript {
public:
    static void Describe(engine::TypeBuilder<TarMineScript>& type);

    engine::Prefab tarAttackPoolerPrefab;

    void WakeStep() override;
    void ExplodeMine(NewCarClass* target) override;

protected:
    void CreateTar();
};

// Lightning damage and paralysis.
class ParalysisMineScript : public BaseMineScript {
public:
    static void Describe(engine::TypeBuilder<ParalysisMineScript>& type);

    void ExplodeMine(NewCarClass* target) override;
};

// Heals the car by half its damage.
class HealMineScript : public BaseMineScript {
public:
    static void Describe(engine::TypeBuilder<HealMineScript>& type);

    // Of the damage, healed.
    static constexpr float kHealShare = 0.5f;

    void ExplodeMine(NewCarClass* target) override;
};
