#pragma once
// Animators as data. A controller (content) holds parameters and states; each state plays a clip (a
// timeline with a length and events at times) at a speed, and leaves by transitions whose conditions
// hold, at or after an exit time. Nothing moves: what the animator keeps is which state plays, how
// far, and the parameters, and its events call named operations on the components of its object
// (SceneObject::SendMessage). The match flow hangs on these events, so they are exact:
//   - an event fires once when playback passes its time, an event at the state's start on the first
//     update and one at its end when playback reaches the end (also when a transition leaves there);
//   - it fires again only when the state plays again (a looping clip plays again every loop);
//   - events that one update passes fire in time order.
// A transition with an exit time leaves exactly there: playback stops at the exit point, the events
// up to it fire, and the rest of the frame's time runs in the next state. Transitions are cuts;
// nothing is drawn, so there is nothing to blend.
//
// Animators advance in the systems' frame update by the frame's game time times `speed`. Switching
// the animator or its object back on starts it afresh in the default state with default parameters.

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

namespace engine {

struct AnimationEvent {
    static void Describe(TypeBuilder<AnimationEvent>& type);

    float time = 0.0f;         // seconds into the clip
    std::string functionName;  // the operation it calls
};

// A timeline: how long a clip plays and the events along it.
class AnimationClip : public Asset {
public:
    static void Describe(TypeBuilder<AnimationClip>& type);

    float length = 1.0f;  // seconds at speed 1, above 0
    bool loop = false;
    std::vector<AnimationEvent> events;
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
constexpr auto NamesOf(AnimatorParameterType) {
    return EnumNames<AnimatorParameterType>({{AnimatorParameterType::Float, "Float"},
                                             {AnimatorParameterType::Int, "Int"},
                                             {AnimatorParameterType::Bool, "Bool"},
                                             {AnimatorParameterType::Trigger, "Trigger"}});
}

struct AnimatorParameter {
    static void Describe(TypeBuilder<AnimatorParameter>& type);

    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode {
    If,        // a bool or trigger is set
    IfNot,     // a bool is not set
    Greater,   // a float or int is above the threshold
    Less,      // a float or int is below the threshold
    Equals,    // an int equals the threshold
    NotEqual,  // an int differs from the threshold
};
constexpr auto NamesOf(AnimatorConditionMode) {
    return EnumNames<AnimatorConditionMode>({{AnimatorConditionMode::If, "If"},
                                             {AnimatorConditionMode::IfNot, "IfNot"},
                                             {AnimatorConditionMode::Greater, "Greater"},
                                             {AnimatorConditionMode::Less, "Less"},
                                             {AnimatorConditionMode::Equals, "Equals"},
                                             {AnimatorConditionMode::NotEqual, "NotEqual"}});
}

struct AnimatorCondition {
    static void Describe(TypeBuilder<AnimatorCondition>& type);

    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    static void Describe(TypeBuilder<AnimatorTransition>& type);

    std::string destination;  // state name
    bool hasExitTime = false;
    // Where it may leave, in lengths of the state: once at or after it; on a looping state below 1,
    // at that point of every loop.
    float exitTime = 1.0f;
    std::vector<AnimatorCondition> conditions;  // all must hold; triggers among them are used up
};

struct AnimatorState {
    static void Describe(TypeBuilder<AnimatorState>& type);

    std::string name;
    AssetRef<AnimationClip> clip;  // empty: a state of one second without events
    float speed = 1.0f;
    std::string speedParameter;  // a float parameter the speed is multiplied by; empty for none
    std::vector<AnimatorTransition> transitions;  // tried in order

    double Length() const;
    bool Loops() const;
};

class AnimatorController : public Asset {
public:
    static void Describe(TypeBuilder<AnimatorController>& type);

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::string defaultState;  // empty: the first state

    const AnimatorState* FindState(std::string_view name) const;
    const AnimatorState* DefaultState() const;
    // -1 when there is none of that name.
    int FindParameter(std::string_view name) const;
    // What is wrong with it (unknown states or parameters, conditions that cannot apply to their
    // parameter, transitions that can never leave, clips without length), one line each; content
    // refuses to load a controller that has any.
    std::vector<std::string> Problems() const;
};

class Animator : public Component {
public:
    static void Describe(TypeBuilder<Animator>& type);

    AssetRef<AnimatorController> controller;
    float speed = 1.0f;  // playback speed of every state; below 0 counts as 0

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    // A trigger stays set until a transition uses it up or it is reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Plays the state from `normalizedTime` (in lengths of the state); events from there on fire.
    void Play(std::string_view state, float normalizedTime = 0.0f);
    // Null without a controller.
    const AnimatorState* CurrentState() const;
    std::string_view CurrentStateName() const;
    bool IsInState(std::string_view state) const;
    // How far the current state has played, in lengths of the state (above 1 once a clip has ended).
    float NormalizedTime() const;

    // A test hook: calls the operation on the object's components as an event of that name would;
    // false (and an error log) when no component defines it.
    bool FireEvent(std::string_view functionName);

    // Called by the animation system each frame.
    void Advance(float deltaSeconds);

    void EnableStep() override;
    void DisableStep() override;

private:
    // Binds to the controller when it changed: default state, default parameters. False without one.
    bool Bind();
    void Rebind();
    bool IsBound() const { return bound_ != nullptr && bound_ == controller.Get(); }
    int Parameter(std::string_view name, AnimatorParameterType type) const;
    void Set(std::string_view name, AnimatorParameterType type, float value);
    float Read(std::string_view name, AnimatorParameterType type) const;

    void Enter(const AnimatorState& state, double time);
    bool Holds(const AnimatorCondition& condition) const;
    bool Holds(const AnimatorTransition& transition) const;
    double ExitPoint(const AnimatorTransition& transition) const;
    const AnimatorTransition* ReadyTransition() const;
    const AnimatorTransition* NextExit() const;
    bool Take(const AnimatorTransition& transition);
    double Rate() const;
    // Fires the events that playback passes on its way to `time` and moves there; false when an
    // event played another state or took the animator away.
    bool PlayTo(double time);

    const AnimatorController* bound_ = nullptr;
    std::vector<float> values_;  // per parameter; bools and triggers 0 or 1, ints whole
    const AnimatorState* state_ = nullptr;
    double stateTime_ = 0.0;    // seconds into the state at its own speed
    double eventCursor_ = 0.0;  // events after this time have not fired
    int entries_ = 0;           // counts every entry into a state
};

}  // namespace engine
