/*
 * Runs tweens: timed changes of a value towards an end, or along a plotted path. The factories in
 * Tweens build a core, which holds the timing, with a track, which reads and writes the value;
 * TweenRunner owns the core and the Tween handle refers to it weakly. Each Advance steps the cores
 * by game or real time: elapsed time becomes a fraction, the ease bends it and the track writes
 * the result. Tracks read their start on the first step after the delay, so settings chained onto
 * a new handle still count. Ending only sets a flag; cores are removed after the whole pass.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Renderer.h"
#include "engine/core/BlockShelves.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace detail {

// Changes one value as a tween runs.
class TweenTrack {
public:
    virtual ~TweenTrack() = default;
    // Reads the start value.
    virtual void Start(const RandomRange& random) = 0;
    // Sets the value at an eased fraction: 0 the start, 1 the end (beyond either while it overshoots).
    virtual void Apply(float eased) = 0;
};

// The timing and settings of one tween, apart from the type of its value. Handles change it
// through Modify, and Step moves it on. `waited` and `elapsed` are separate clocks: the second
// stands still until the delay is used up.
struct TweenCore {
    TweenTrack* track = nullptr;  // the one of the TrackedCore this is
    double duration = 0.0;        // seconds of one loop
    double delay = 0.0;
    double waited = 0.0;   // seconds of the delay that have passed
    double elapsed = 0.0;  // seconds run since the delay ended
    int loops = 1;         // -1: until killed
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    Ease ease = kDefaultEase;
    std::optional<AnimationCurve> curve;
    bool hasTarget = false;
    Ref<Object> target;
    RandomRange random;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    bool started = false;
    bool ended = false;

    // A curve, once set, takes precedence over the named ease. Either may return values outside 0
    // to 1, which the tracks have to cope with.
    float Eased(double fraction) const {
        const auto t = static_cast<float>(fraction);
        return curve ? curve->Evaluate(t) : Evaluate(ease, t);
    }
    // The fraction the last loop ends on: a yoyo with an even number of loops ends back at the start.
    double FinalFraction() const { return loopType == LoopType::Yoyo && loops % 2 == 0 ? 0.0 : 1.0; }
    // `hasTarget` tells a tween that never had a target, which runs on, from one whose reference
    // has since become empty, which must end.
    bool LostTarget() const { return hasTarget && !target; }
};

}  // namespace detail

namespace {

using detail::TweenCore;
using detail::TweenTrack;

// Never destroyed: a handle may outlive the engine, and the memory of its tween goes with the handle.
// Tweens are made by the thousand in a fight (a shake on every hit), and their memory comes from here
// again and again instead of the heap.
BlockShelves& TweenShelves() {
    static BlockShelves* shelves = new BlockShelves;
    return *shelves;
}

// A tween and its track in one block.
template <class Track>
struct TrackedCore final : TweenCore {
    template <class... Args>
    explicit TrackedCore(Args&&... args) : own(std::forward<Args>(args)...) {
        track = &own;
    }
    // `track` points into this very object, so a copy would drive the track of the core it was
    // copied from.
    TrackedCore(const TrackedCore&) = delete;
    TrackedCore& operator=(const TrackedCore&) = delete;

    Track own;
};

// The reference counts, the core and the track share one block from the shelves. The shared
// pointer remembers the TrackedCore it made, so the track is destroyed properly although TweenCore
// has no virtual destructor. The handles' weak references keep the block itself, not the tween,
// until the last of them is gone.
template <class Track, class... Args>
std::shared_ptr<TweenCore> MakeCore(Args&&... args) {
    return std::allocate_shared<TrackedCore<Track>>(ShelfAllocator<TrackedCore<Track>>(TweenShelves()),
                                                    std::forward<Args>(args)...);
}

float DefaultRandom(float min, float max) {
    return Random::Range(min, max);
}

// Not clamped: an ease that overshoots to 1.1 carries a value going from 0 to 10 on to 11.
template <class T>
T Interpolate(const T& from, const T& to, float t) {
    return from + (to - from) * t;
}

// Slerp keeps the turning speed even and takes the shorter way round. Normalizing stops rounding
// errors from leaving a rotation that is not of unit length.
template <>
Quat Interpolate(const Quat& from, const Quat& to, float t) {
    return glm::normalize(glm::slerp(from, to, t));
}

template <>
Color Interpolate(const Color& from, const Color& to, float t) {
    return LerpUnclamped(from, to, t);
}

template <Tweenable T>
class ValueTrack final : public TweenTrack {
public:
    ValueTrack(std::function<T()> getter, std::function<void(T)> setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    // The getter is called once, here. Later steps work from the stored start, so changes others
    // make to the value meanwhile are overwritten by the next Apply.
    void Start(const RandomRange& /*random*/) override { start_ = getter_(); }
    void Apply(float eased) override { setter_(Interpolate(start_, end_, eased)); }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T start_{};
    T end_;
};

// Where each leg of a shake or a punch ends; the last is zero.
using OffsetPath = std::vector<Vec3, ShelfAllocator<Vec3>>;

// Moves a vector through offsets from its start value, one equal share of the time to each.
class OffsetPathTrack : public TweenTrack {
public:
    OffsetPathTrack(std::function<Vec3()> getter, std::function<void(Vec3)> setter)
        : getter_(std::move(getter)), setter_(std::move(setter)) {}

    // Plotting waits until the tween starts, since the random source may be set on the handle
    // after the track was made. A Plot must add at least one offset, because Apply takes the size
    // less one as an index.
    void Start(const RandomRange& random) override {
        start_ = getter_();
        offsets_.clear();
        Plot(random, offsets_);
    }

    void Apply(float eased) override {
        // With 5 offsets, an eased 0.3 gives position 1.5: leg 1, halfway from offset 0 to offset
        // 1. Clamping keeps an overshooting ease on the path.
        const float position = Clamp01(eased) * static_cast<float>(offsets_.size());
        // At an eased 1 the position equals the number of offsets, one past the last leg. The
        // limit keeps the last leg and lets its share reach 1, which lands on the final zero
        // offset and so on the start value.
        const auto leg = std::min(static_cast<std::size_t>(position), offsets_.size() - 1);
        const Vec3 from = leg == 0 ? Vec3{0.0f} : offsets_[leg - 1];
        setter_(start_ + LerpUnclamped(from, offsets_[leg], position - static_cast<float>(leg)));
    }

protected:
    // Fills the empty `path`.
    virtual void Plot(const RandomRange& random, OffsetPath& path) const = 0;

private:
    std::function<Vec3()> getter_;
    std::function<void(Vec3)> setter_;
    Vec3 start_{0.0f};
    OffsetPath offsets_{ShelfAllocator<Vec3>(TweenShelves())};
};

// Moves in a line from start to end and adds height on the y axis for each hop. A count of jumps
// below 1 is taken as 1.
class JumpTrack final : public TweenTrack {
public:
    JumpTrack(std::function<Vec3()> getter, std::function<void(Vec3)> setter, const Vec3& end, float power,
              int jumps)
        : getter_(std::move(getter)),
          setter_(std::move(setter)),
          end_(end),
          power_(power),
          jumps_(std::max(1, jumps)) {}

    void Start(const RandomRange& /*random*/) override { start_ = getter_(); }

    void Apply(float eased) override {
        // The whole part of `hops` counts the finished hops and the rest is the progress within
        // the current one. With 2 jumps, an eased 0.25 gives 0.5, the top of the first hop, where
        // 4 x 0.5 x 0.5 makes the height exactly `power_`. At an eased 1 the rest is 0, so the
        // jump ends on `end_` without added height.
        const float hops = eased * static_cast<float>(jumps_);
        const float hop = hops - std::floor(hops);
        // Rising with out-quad and falling with in-quad makes each hop a parabola.
        const float height = power_ * 4.0f * hop * (1.0f - hop);
        setter_(LerpUnclamped(start_, end_, eased) + Vec3{0.0f, height, 0.0f});
    }

private:
    std::function<Vec3()> getter_;
    std::function<void(Vec3)> setter_;
    Vec3 start_{0.0f};
    Vec3 end_;
    float power_;
    int jumps_;
};

// `vibrato` is legs per second: 10 over 0.5 seconds makes 5 legs. At least 2 are needed, one to
// move away and one to come back to the start.
int LegCount(float duration, int vibrato) {
    return std::max(2, RoundToInt(static_cast<float>(vibrato) * duration));
}

// A unit vector, in the x-y plane when `planar`. In space, points are drawn from a cube and those
// outside the unit ball are drawn again, so directions do not crowd towards the cube's corners.
// Points too near the centre are also refused, as dividing by their length would be unreliable.
Vec3 RandomDirection(const RandomRange& random, bool planar) {
    if (planar) {
        const float angle = random(0.0f, 360.0f) * Deg2Rad;
        return {std::cos(angle), std::sin(angle), 0.0f};
    }
    while (true) {
        const Vec3 point{random(-1.0f, 1.0f), random(-1.0f, 1.0f), random(-1.0f, 1.0f)};
        const float length = Magnitude(point);
        if (length > 1e-3f && length <= 1.0f) {
            return point / length;
        }
    }
}

// Roughly the way back from `previous`, turned by up to `randomness` degrees.
Vec3 NextShakeDirection(const Vec3& previous, float randomness, const RandomRange& random, bool planar) {
    const float turn = random(-randomness, randomness);
    if (planar) {
        return AngleAxis(turn, axis::Forward) * -previous;
    }
    // The cross product gives an axis at right angles to `previous`, so the turn tilts the way
    // back by its full angle, and the random direction decides to which side it tilts.
    Vec3 side = glm::cross(previous, RandomDirection(random, false));
    // The random direction was nearly parallel to `previous` and gave no usable axis. Up replaces
    // it, unless `previous` itself points nearly up or down, where Right is the one that is not
    // parallel.
    if (SqrMagnitude(side) < 1e-6f) {
        side = glm::cross(previous, std::abs(previous.y) < 0.9f ? axis::Up : axis::Right);
    }
    return AngleAxis(turn, side) * -previous;
}

void ShakePath(float duration, const Vec3& strength, int vibrato, float randomness, bool fadeOut,
               const RandomRange& random, OffsetPath& path) {
    const int legs = LegCount(duration, vibrato);
    // A shake without depth stays in its plane, as interface shakes do.
    const bool planar = strength.z == 0.0f;
    path.reserve(static_cast<std::size_t>(legs));
    Vec3 direction = RandomDirection(random, planar);
    // Plots every leg but the last, which is the zero added after the loop. The first keeps the
    // random direction, and each later one swings roughly back across the start.
    for (int leg = 0; leg + 1 < legs; ++leg) {
        if (leg > 0) {
            direction = NextShakeDirection(direction, randomness, random, planar);
        }
        // With 5 legs the four offsets are scaled by 1, 0.8, 0.6 and 0.4 before the closing zero.
        // The product below works per axis, so an axis with no strength stays still.
        const float fade = fadeOut ? static_cast<float>(legs - leg) / static_cast<float>(legs) : 1.0f;
        path.push_back(direction * strength * fade);
    }
    path.emplace_back(0.0f);
}

// Swings along `punch` and back, weaker each time. With 5 legs and an elasticity of 0.5 the
// offsets are 1, -0.4, 0.6, -0.2 and 0 times `punch`. An elasticity of 0 never crosses to the far
// side, and values outside 0 to 1 are clamped.
void PunchPath(const Vec3& punch, float duration, int vibrato, float elasticity, OffsetPath& path) {
    const int legs = LegCount(duration, vibrato);
    path.reserve(static_cast<std::size_t>(legs));
    for (int leg = 0; leg + 1 < legs; ++leg) {
        const float fade = static_cast<float>(legs - leg) / static_cast<float>(legs);
        const float swing = leg % 2 == 0 ? 1.0f : -Clamp01(elasticity);
        path.push_back(punch * fade * swing);
    }
    path.emplace_back(0.0f);
}

class ShakeTrack final : public OffsetPathTrack {
public:
    ShakeTrack(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration,
               const Vec3& strength, int vibrato, float randomness, bool fadeOut)
        : OffsetPathTrack(std::move(getter), std::move(setter)),
          duration_(duration),
          strength_(strength),
          vibrato_(vibrato),
          randomness_(randomness),
          fadeOut_(fadeOut) {}

private:
    void Plot(const RandomRange& random, OffsetPath& path) const override {
        ShakePath(duration_, strength_, vibrato_, randomness_, fadeOut_, random, path);
    }

    float duration_;
    Vec3 strength_;
    int vibrato_;
    float randomness_;
    bool fadeOut_;
};

class PunchTrack final : public OffsetPathTrack {
public:
    PunchTrack(std::function<Vec3()> getter, std::function<void(Vec3)> setter, const Vec3& punch,
               float duration, int vibrato, float elasticity)
        : OffsetPathTrack(std::move(getter), std::move(setter)),
          punch_(punch),
          duration_(duration),
          vibrato_(vibrato),
          elasticity_(elasticity) {}

private:
    void Plot(const RandomRange& /*random*/, OffsetPath& path) const override {
        PunchPath(punch_, duration_, vibrato_, elasticity_, path);
    }

    Vec3 punch_;
    float duration_;
    int vibrato_;
    float elasticity_;
};

TweenRunner& Runner() {
    return AnimationSystem::Get().Tweening();
}

// A value of a scene object as a getter and a setter.
template <class T>
struct Property {
    std::function<T()> get;
    std::function<void(T)> set;
};

// The accessors are template arguments, so that the lambdas hold only the object and fit in the
// functions' own room instead of the heap.
template <auto Get, auto Set>
auto PropertyOf(SceneObject& object) {
    using T = std::decay_t<decltype((object.*Get)())>;
    // The lambdas keep a plain pointer that does not hold the object alive. The factories that use
    // it therefore call SetTarget with the same object, and Step checks the target before it lets
    // the track touch the value.
    SceneObject* owner = &object;
    return Property<T>{[owner] { return (owner->*Get)(); }, [owner](T value) { (owner->*Set)(value); }};
}

Property<Vec3> PositionOf(SceneObject& object) {
    return PropertyOf<&SceneObject::Position, &SceneObject::SetPosition>(object);
}
Property<Vec3> LocalPositionOf(SceneObject& object) {
    return PropertyOf<&SceneObject::LocalPosition, &SceneObject::SetLocalPosition>(object);
}
Property<Vec3> LocalScaleOf(SceneObject& object) {
    return PropertyOf<&SceneObject::LocalScale, &SceneObject::SetLocalScale>(object);
}

}  // namespace

// --- Tween ---------------------------------------------------------------------------------------

std::shared_ptr<TweenCore> Tween::Live() const {
    // Null once the tween has ended, even while the runner still holds its core until the end of a
    // pass.
    std::shared_ptr<TweenCore> core = core_.lock();
    return core && !core->ended ? core : nullptr;
}

// On a tween that has ended or gone, the change is skipped and the chain carries on without
// effect. The change runs before this returns, which is why the setters below may capture their
// arguments by reference.
template <class Change>
Tween& Tween::Modify(Change&& change) {
    if (std::shared_ptr<TweenCore> core = Live()) {
        change(*core);
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // A delay raised above the time already waited holds a running tween again. It then goes on
    // from where it was, without reading its start value anew.
    return Modify([seconds](TweenCore& core) { core.delay = std::max(0.0f, seconds); });
}

Tween& Tween::SetEase(Ease ease) {
    return Modify([ease](TweenCore& core) {
        core.ease = ease;
        // Without this an earlier curve would still win, since Eased looks at the curve first.
        core.curve.reset();
    });
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    return Modify([&curve](TweenCore& core) { core.curve = curve; });
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    return Modify([loops, type](TweenCore& core) {
        // A negative count becomes -1, which runs until killed; 0 becomes 1.
        core.loops = loops < 0 ? -1 : std::max(1, loops);
        core.loopType = type;
    });
}

Tween& Tween::SetRealTime(bool realTime) {
    return Modify([realTime](TweenCore& core) { core.realTime = realTime; });
}

Tween& Tween::SetTarget(const Object& target) {
    return Modify([&target](TweenCore& core) {
        core.hasTarget = true;
        core.target = Ref<Object>(const_cast<Object*>(&target));
    });
}

Tween& Tween::SetRandomSource(RandomRange random) {
    // The source is handed to the track when it starts, so setting it later changes nothing.
    return Modify([&random](TweenCore& core) { core.random = std::move(random); });
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    return Modify([&callback](TweenCore& core) { core.onUpdate = std::move(callback); });
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    return Modify([&callback](TweenCore& core) { core.onComplete = std::move(callback); });
}

void Tween::Kill() {
    // Only marks the core: the value stays where it is, `onComplete` is not called, and the runner
    // drops the core at the end of its next pass. This lets a callback kill its own or another
    // tween during a pass.
    Modify([](TweenCore& core) { core.ended = true; });
}

bool Tween::IsActive() const {
    return Live() != nullptr;
}

float Tween::Elapsed() const {
    // Locks the core directly instead of through Live, so a completion callback can still read the
    // full time. Once the runner has dropped the core this gives 0.
    const std::shared_ptr<TweenCore> core = core_.lock();
    return core ? static_cast<float>(core->elapsed) : 0.0f;
}

// --- Tweens --------------------------------------------------------------------------------------

template <Tweenable T>
Tween Tweens::To(std::type_identity_t<std::function<T()>> getter,
                 std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration) {
    return Runner().Add(MakeCore<ValueTrack<T>>(std::move(getter), std::move(setter), endValue), duration);
}

// The template's body is in this source file, so the types used elsewhere must be instantiated
// here. Another Tweenable type needs its own line, or its callers will not link.
template Tween Tweens::To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween Tweens::To<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float);
template Tween Tweens::To<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
template Tween Tweens::To<Vec4>(std::function<Vec4()>, std::function<void(Vec4)>, Vec4, float);
template Tween Tweens::To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);
template Tween Tweens::To<Quat>(std::function<Quat()>, std::function<void(Quat)>, Quat, float);

Tween Tweens::Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration,
                    const Vec3& strength, int vibrato, float randomness, bool fadeOut) {
    // The duration goes in twice: the track derives its number of legs from it, and the runner
    // times the tween by it.
    return Runner().Add(MakeCore<ShakeTrack>(std::move(getter), std::move(setter), duration, strength,
                                             vibrato, randomness, fadeOut),
                        duration);
}

Tween Tweens::Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, const Vec3& punch,
                    float duration, int vibrato, float elasticity) {
    return Runner().Add(
        MakeCore<PunchTrack>(std::move(getter), std::move(setter), punch, duration, vibrato, elasticity),
        duration);
}

Tween Tweens::Move(SceneObject& object, const Vec3& position, float duration) {
    auto [get, set] = PositionOf(object);
    return To<Vec3>(get, set, position, duration).SetTarget(object);
}

Tween Tweens::LocalMove(SceneObject& object, const Vec3& localPosition, float duration) {
    auto [get, set] = LocalPositionOf(object);
    return To<Vec3>(get, set, localPosition, duration).SetTarget(object);
}

Tween Tweens::Scale(SceneObject& object, const Vec3& localScale, float duration) {
    auto [get, set] = LocalScaleOf(object);
    return To<Vec3>(get, set, localScale, duration).SetTarget(object);
}

Tween Tweens::Rotate(SceneObject& object, const Vec3& eulerDegrees, float duration) {
    auto [get, set] = PropertyOf<&SceneObject::Rotation, &SceneObject::SetRotation>(object);
    // The end is a rotation, not an amount of turning: from no rotation, 270 degrees about one
    // axis is reached by turning 90 the other way.
    return To<Quat>(get, set, Euler(eulerDegrees), duration).SetTarget(object);
}

// Shakes the local position, so the object can be carried along by a moving parent meanwhile.
Tween Tweens::ShakePosition(SceneObject& object, float duration, const Vec3& strength, int vibrato,
                            float randomness, bool fadeOut) {
    auto [get, set] = LocalPositionOf(object);
    return Shake(get, set, duration, strength, vibrato, randomness, fadeOut).SetTarget(object);
}

Tween Tweens::ShakeScale(SceneObject& object, float duration, const Vec3& strength, int vibrato,
                         float randomness, bool fadeOut) {
    auto [get, set] = LocalScaleOf(object);
    return Shake(get, set, duration, strength, vibrato, randomness, fadeOut).SetTarget(object);
}

Tween Tweens::PunchScale(SceneObject& object, const Vec3& punch, float duration, int vibrato,
                         float elasticity) {
    auto [get, set] = LocalScaleOf(object);
    return Punch(get, set, punch, duration, vibrato, elasticity).SetTarget(object);
}

Tween Tweens::Jump(SceneObject& object, const Vec3& position, float power, int jumps, float duration) {
    auto [get, set] = PositionOf(object);
    return Runner().Add(MakeCore<JumpTrack>(get, set, position, power, jumps), duration).SetTarget(object);
}

Tween Tweens::MaterialColor(Renderer& renderer, std::string property, const Color& color, float duration) {
    // A plain pointer again, guarded by SetTarget below. If the property is missing, GetColor logs
    // an error and the tween starts from clear; the first SetColor then adds the property to the
    // renderer's own colours.
    Renderer* painted = &renderer;
    return To<Color>([painted, property] { return painted->GetColor(property); },
                     [painted, property](Color value) { painted->SetColor(property, value); }, color,
                     duration)
        .SetTarget(renderer);
}

Tween Tweens::TimeScale(float scale, float duration) {
    // Has no target, so Kill and IsTweening by target do not find it; stopping it early takes the
    // returned handle.
    return To<float>([] { return Time::TimeScale(); }, [](float value) { Time::SetTimeScale(value); }, scale,
                     duration);
}

int Tweens::Kill(const Object& target) {
    return Runner().Kill(target);
}

bool Tweens::IsTweening(const Object& target) {
    return Runner().IsTweening(target);
}

std::size_t Tweens::ActiveCount() {
    return Runner().ActiveCount();
}

// --- TweenRunner ---------------------------------------------------------------------------------

Tween TweenRunner::Add(std::shared_ptr<TweenCore> core, float duration) {
    if (duration < 0.0f) {
        Log::Error("A tween's duration must be 0 seconds or more; it runs as 0");
    }
    core->duration = std::max(0.0f, duration);
    // Made before the core is moved into the list, as `core` is empty afterwards. Nothing is
    // applied here: even a tween of 0 seconds first changes its value in a later step.
    const Tween handle(core);
    tweens_.push_back(std::move(core));
    return handle;
}

namespace {

void Notify(const std::function<void()>& callback) {
    if (callback) {
        callback();
    }
}

// Advances one tween by its own clock's delta.
void Step(TweenCore& tween, double delta) {
    // Checked before anything else, because the getter and setter may point into the lost target.
    // Such a tween ends without callbacks.
    if (tween.LostTarget()) {
        tween.ended = true;
        return;
    }
    if (tween.waited < tween.delay) {
        tween.waited += delta;
        // The tolerance lets a delay end on the frame that reaches it but for a rounding error.
        if (tween.waited < tween.delay - kTimeTolerance) {
            return;
        }
        // With a delay of 0.5, 0.49 waited and a delta of 0.02, the remaining 0.01 goes to the
        // tween, so delays do not stretch to whole frames.
        delta = std::max(0.0, tween.waited - tween.delay);  // what is left of the frame runs the tween
        tween.waited = tween.delay;
    }
    if (!tween.started) {
        tween.started = true;
        tween.track->Start(tween.random ? tween.random : RandomRange(DefaultRandom));
    }
    tween.elapsed += delta;
    const double total = tween.duration * tween.loops;
    // Endless tweens have a negative total, so the count must be checked first. A duration of 0
    // with a finite count ends here on its first step.
    if (tween.loops >= 0 && tween.elapsed >= total - kTimeTolerance) {
        tween.elapsed = total;
        // Set before the callbacks run, so that they already see the tween as inactive. The final
        // value is applied first, and `onUpdate` comes before `onComplete`.
        tween.ended = true;
        tween.track->Apply(tween.Eased(tween.FinalFraction()));
        Notify(tween.onUpdate);
        Notify(tween.onComplete);
        return;
    }
    // Stays 1 for an endless tween of 0 seconds, which has no loop to measure and so holds its end
    // value.
    double fraction = 1.0;
    if (tween.duration > 0.0) {
        // For a yoyo of 2 seconds, an elapsed 3.5 is 1.75 loops: loop 1 at 0.75. Odd loops run
        // backwards, so the fraction becomes 0.25.
        const double loop = std::floor(tween.elapsed / tween.duration);
        fraction = tween.elapsed / tween.duration - loop;
        if (tween.loopType == LoopType::Yoyo && static_cast<long long>(loop) % 2 == 1) {
            fraction = 1.0 - fraction;
        }
    }
    tween.track->Apply(tween.Eased(fraction));
    Notify(tween.onUpdate);
}

}  // namespace

void TweenRunner::Advance(float gameDelta, float realDelta) {
    // Tweens made by callbacks during the pass are appended and wait for the next frame.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // An index and a copy of the pointer, not a reference: a callback that makes a tween can
        // grow the vector and move its elements while this one is still being stepped.
        const std::shared_ptr<TweenCore> tween = tweens_[i];
        if (!tween->ended) {
            Step(*tween, tween->realTime ? realDelta : gameDelta);
        }
    }
    // The one place where cores leave the list. Removing them earlier would shift the elements
    // under the loop above.
    std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& tween) { return tween->ended; });
}

// Marks tweens as Tween::Kill does and counts those it ended; ones already ended but still listed
// are passed over.
int TweenRunner::Kill(const Object& target) {
    int killed = 0;
    for (const std::shared_ptr<TweenCore>& tween : tweens_) {
        if (!tween->ended && tween->target.Get() == &target) {
            tween->ended = true;
            ++killed;
        }
    }
    return killed;
}

bool TweenRunner::IsTweening(const Object& target) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&target](const std::shared_ptr<TweenCore>& tween) {
        return !tween->ended && tween->target.Get() == &target;
    });
}

std::size_t TweenRunner::ActiveCount() const {
    // Also leaves out tweens whose target is gone but which no step has marked as ended yet.
    return static_cast<std::size_t>(std::count_if(
        tweens_.begin(), tweens_.end(),
        [](const std::shared_ptr<TweenCore>& tween) { return !tween->ended && !tween->LostTarget(); }));
}

}  // namespace engine
