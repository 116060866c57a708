#pragma once
// Tweens: a value carried from where it is to an end value over a duration, eased, in game or real
// time.
//
//     Tweens::Move(car, parking, 0.5f).SetDelay(0.2f).OnComplete([this] { Park(); });
//     Tweens::To<float>([this] { return fill; }, [this](float value) { fill = value; }, 1.0f, 0.3f)
//         .SetTarget(bar)
//         .SetEase(Ease::InOutSine);
//
// A tween reads its start value when it starts: in the first frame update after it was made, or when
// its delay has run out, so a delayed tween starts from wherever the value is by then. Tweens advance
// in the systems' frame update (after the frame steps and the sequence pass) in the order they were
// made; one made during that pass (in another tween's callback) first advances in the next frame. A
// tween with a target ends when the target is destroyed, without touching it and without its
// completion. The default easing is out-quad.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Easing.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {

class Renderer;
class SceneObject;

enum class LoopType {
    Restart,  // every loop starts again from the start value
    Yoyo,     // every other loop runs back
};

// Where a shake draws its random numbers: a float in the closed range [min, max].
using RandomRange = std::function<float(float min, float max)>;

// Values a tween can carry.
template <class T>
concept Tweenable = std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
    std::is_same_v<T, Vec4> || std::is_same_v<T, Color> || std::is_same_v<T, Quat>;

namespace detail {
struct TweenCore;
}

// A handle to a tween. The setters return the handle so that calls chain; on a tween that has ended
// they do nothing. Copies refer to the same tween.
class Tween {
public:
    Tween() = default;

    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // Eases by the curve, read at the elapsed fraction from 0 to 1.
    Tween& SetEase(const AnimationCurve& curve);
    // Runs `loops` times, or until killed when -1; the completion comes after the last.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Real time runs on while the time scale is 0; game time is the default.
    Tween& SetRealTime(bool realTime = true);
    // What the tween is on: Kill and IsTweening find it by this, and its destruction ends the tween.
    Tween& SetTarget(const Object& target);
    // Where a shake draws its directions (the engine's shared random source by default); drawn when
    // the shake starts. Other tweens draw nothing.
    Tween& SetRandomSource(RandomRange random);
    // Runs after every step that changed the value.
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    // Ends the tween where it is, without its completion.
    void Kill();
    // True until it has completed or been killed.
    bool IsActive() const;
    // Seconds it has run, its delay not counted, all loops together.
    float Elapsed() const;

private:
    friend class TweenRunner;
    explicit Tween(const std::shared_ptr<detail::TweenCore>& core) : core_(core) {}
    std::shared_ptr<detail::TweenCore> Live() const;
    template <class Change>
    Tween& Modify(Change&& change);

    std::weak_ptr<detail::TweenCore> core_;
};

class Tweens {
public:
    // Any value with a getter and a setter. Give it a target when it changes an object.
    template <Tweenable T>
    static Tween To(std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T endValue, float duration);

    // Shakes a vector about its start value, `vibrato` moves a second, each turning up to `randomness`
    // degrees away from straight back; with `fadeOut` the strength falls to nothing. It ends where it
    // started.
    static Tween Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration,
                       const Vec3& strength, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    // Punches a vector by `punch` and lets it swing back to its start, `vibrato` swings a second;
    // `elasticity`, 0 to 1, is how far it swings past the start on the way back.
    static Tween Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, const Vec3& punch,
                       float duration, int vibrato = 10, float elasticity = 1.0f);

    // Shortcuts on scene objects; the object is the target.
    static Tween Move(SceneObject& object, const Vec3& position, float duration);
    static Tween LocalMove(SceneObject& object, const Vec3& localPosition, float duration);
    static Tween Scale(SceneObject& object, const Vec3& localScale, float duration);
    // To a world rotation, the shortest way round.
    static Tween Rotate(SceneObject& object, const Vec3& eulerDegrees, float duration);
    // Shakes the local position.
    static Tween ShakePosition(SceneObject& object, float duration, const Vec3& strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    static Tween ShakeScale(SceneObject& object, float duration, const Vec3& strength, int vibrato = 10,
                            float randomness = 90.0f, bool fadeOut = true);
    static Tween PunchScale(SceneObject& object, const Vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    // To a world position in `jumps` hops of height `power` above the straight way.
    static Tween Jump(SceneObject& object, const Vec3& position, float power, int jumps, float duration);
    // A colour property of the renderer's material (its own copy); the renderer is the target.
    static Tween MaterialColor(Renderer& renderer, std::string property, const Color& color, float duration);
    // The engine's time scale.
    static Tween TimeScale(float scale, float duration);

    // Kills every tween on the target; gives how many.
    static int Kill(const Object& target);
    static bool IsTweening(const Object& target);
    // Tweens that have neither completed nor been killed.
    static std::size_t ActiveCount();
};

// The running engine's tweens; the animation system owns it and advances it every frame.
class TweenRunner {
public:
    // Runs a tween made by Tweens.
    Tween Add(std::shared_ptr<detail::TweenCore> core, float duration);
    void Advance(float gameDelta, float realDelta);
    int Kill(const Object& target);
    bool IsTweening(const Object& target) const;
    std::size_t ActiveCount() const;

private:
    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;  // in the order they were made
};

}  // namespace engine
