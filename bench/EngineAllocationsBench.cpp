// What the engine's own steady paths allocate, each on its own, counted by the counting allocator
// (CountingAllocator.h): a pooled body switched off and on again, a trigger touching a body each
// step, a sequence run to its end, a one-shot sound, a hit's shake run to its end, a handler added to
// an event and taken off again. Each counter is the allocations of one round
// after a warm-up in which pools, buffers and shelves reach their size; the target is 0.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/CountingAllocator.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace {

using engine::SceneObject;

constexpr int kWarmUpRounds = 100;

// Runs `round` once per iteration after a warm-up, and reports what a round allocates.
template <class Round>
void CountRounds(benchmark::State& state, Round round) {
    for (int i = 0; i < kWarmUpRounds; ++i) {
        round();
    }
    const std::uint64_t start = bench::CountedAllocations();
    for (auto _ : state) {
        round();
    }
    state.counters["allocations_per_round"] =
        static_cast<double>(bench::CountedAllocations() - start) / static_cast<double>(state.iterations());
}

// A bullet's make: a body without gravity carrying a trigger sphere.
engine::RigidBody& Bullet(const engine::Vec3& position) {
    SceneObject& object = SceneObject::Create("Bullet");
    object.SetPosition(position);
    auto& sphere = object.AddComponent<engine::SphereCollider>();
    sphere.SetTrigger(true);
    sphere.SetRadius(0.25f);
    auto& body = object.AddComponent<engine::RigidBody>();
    body.SetUseGravity(false);
    return body;
}

void PooledBodySwitchedOffAndOn(benchmark::State& state) {
    engine::Engine engine(std::make_unique<engine::FixedClock>(0.02));
    engine::RigidBody& body = Bullet({0, 1, 0});
    SceneObject& object = body.Owner();
    CountRounds(state, [&] {
        object.SetActive(false);
        object.SetPosition({0, 1, 0});
        object.SetActive(true);
        body.SetVelocity({0, 0, 40});
        engine.Tick();
    });
}
BENCHMARK(PooledBodySwitchedOffAndOn);

class Watcher : public engine::Component {
public:
    void TriggerStayStep(engine::Collider& /*other*/) override { ++stays; }
    int stays = 0;
};

void TriggerStayingOnABody(benchmark::State& state) {
    engine::Engine engine(std::make_unique<engine::FixedClock>(0.02));
    engine::RigidBody& bullet = Bullet({0, 1, 0});
    Watcher& watcher = bullet.Owner().AddComponent<Watcher>();
    SceneObject& wall = SceneObject::Create("Wall");
    wall.SetPosition({0, 1, 0});
    wall.AddComponent<engine::BoxCollider>();
    CountRounds(state, [&] { engine.Tick(); });
    benchmark::DoNotOptimize(watcher.stays);
}
BENCHMARK(TriggerStayingOnABody);

class Blinker : public engine::Component {
public:
    engine::Sequence Blink() {
        co_await engine::NextFrame();
        ++blinks;
    }
    int blinks = 0;
};

void SequenceRunToItsEnd(benchmark::State& state) {
    engine::Engine engine(std::make_unique<engine::FixedClock>(0.02));
    Blinker& blinker = SceneObject::Create("Blinker").AddComponent<Blinker>();
    CountRounds(state, [&] {
        blinker.StartSequence(blinker.Blink());
        engine.Tick();
    });
    benchmark::DoNotOptimize(blinker.blinks);
}
BENCHMARK(SequenceRunToItsEnd);

void OneShotSound(benchmark::State& state) {
    engine::Engine engine(std::make_unique<engine::FixedClock>(0.02));
    engine::AudioClip shot{"TrainMedBulletExplosion", 0.05f};
    auto& source = SceneObject::Create("Gun").AddComponent<engine::AudioSource>();
    CountRounds(state, [&] {
        source.PlayOneShot(&shot);
        engine.Tick();
    });
}
BENCHMARK(OneShotSound);

// The shake an enemy's body gets on each hit, with its completion.
void ShakeRunToItsEnd(benchmark::State& state) {
    engine::Engine engine(std::make_unique<engine::FixedClock>(0.02));
    SceneObject& body = SceneObject::Create("Body");
    int shakes = 0;
    CountRounds(state, [&] {
        engine::Tweens::ShakePosition(body, 0.1f, engine::Vec3{0.2f}, 20, 60.0f).OnComplete([&shakes] {
            ++shakes;
        });
        engine.RunFrames(6);
    });
    benchmark::DoNotOptimize(shakes);
}
BENCHMARK(ShakeRunToItsEnd);

class InRange : public engine::Component {
public:
    void Seen(int /*car*/) { ++seen; }
    int seen = 0;
};

// A weapon's handler on a car's event while the car is in its range.
void HandlerAddedAndRemoved(benchmark::State& state) {
    engine::Engine engine(std::make_unique<engine::FixedClock>(0.02));
    InRange& weapon = SceneObject::Create("Weapon").AddComponent<InRange>();
    InRange& other = SceneObject::Create("Other").AddComponent<InRange>();
    engine::Event<int> onDeath;
    onDeath.Add(&other, &InRange::Seen);
    CountRounds(state, [&] {
        onDeath.Add(&weapon, &InRange::Seen);
        onDeath.Raise(1);
        onDeath.Remove(&weapon, &InRange::Seen);
    });
    benchmark::DoNotOptimize(weapon.seen);
}
BENCHMARK(HandlerAddedAndRemoved);

}  // namespace
