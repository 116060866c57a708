// Frame loop costs: dispatching frame steps, resuming waiting sequences, raising events.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace {

constexpr int kComponents = 10000;

class Ticking : public engine::Component {
public:
    void FrameStep() override { ++ticks; }
    int ticks = 0;
};

// The same objects stepped by a whole engine frame (no physics steps, no sequences: what is left is
// the dispatch of the frame and late frame steps to every component), and by a plain loop making the
// same two virtual calls on each.
void FrameStepDispatch(benchmark::State& state) {
    engine::EngineSettings settings;
    settings.fixedStep = 1e9;  // no physics steps: the frame step dispatch is what is measured
    engine::Engine engine(std::make_unique<engine::FixedClock>(1.0 / 30.0), settings);
    for (int i = 0; i < kComponents; ++i) {
        engine::SceneObject::Create("ticking").AddComponent<Ticking>();
    }
    engine.Tick();
    for (auto _ : state) {
        engine.Tick();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(FrameStepDispatch);

void PlainVirtualLoop(benchmark::State& state) {
    engine::Engine engine;
    std::vector<engine::Component*> components;
    for (int i = 0; i < kComponents; ++i) {
        components.push_back(&engine::SceneObject::Create("ticking").AddComponent<Ticking>());
    }
    for (auto _ : state) {
        for (engine::Component* component : components) {
            component->FrameStep();
        }
        for (engine::Component* component : components) {
            component->LateFrameStep();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(PlainVirtualLoop);

class Waiting : public engine::Component {
public:
    engine::Sequence Loop() {
        while (true) {
            co_await engine::WaitSeconds(1000.0f);
        }
    }
};

void SequencesWaitingOnGameTime(benchmark::State& state) {
    engine::EngineSettings settings;
    settings.fixedStep = 1e9;
    engine::Engine engine(std::make_unique<engine::FixedClock>(1.0 / 30.0), settings);
    for (int i = 0; i < kComponents; ++i) {
        Waiting& waiting = engine::SceneObject::Create("waiting").AddComponent<Waiting>();
        waiting.StartSequence(waiting.Loop());
    }
    for (auto _ : state) {
        engine.Tick();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(SequencesWaitingOnGameTime);

struct Subscriber {
    int calls = 0;
    void OnRaised(int value) { calls += value; }
};

void EventWithHundredSubscribers(benchmark::State& state) {
    std::vector<Subscriber> subscribers(100);
    engine::Event<int> event;
    for (Subscriber& subscriber : subscribers) {
        event.Add(&subscriber, &Subscriber::OnRaised);
    }
    for (auto _ : state) {
        event.Raise(1);
    }
    benchmark::DoNotOptimize(subscribers.front().calls);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(EventWithHundredSubscribers);

}  // namespace
