/*
 * Plays a controller's states on an object and fires the events of their clips. Rebind takes up
 * the controller, fills values_ with one float per parameter and enters the default state; Bind
 * must succeed before bound_, values_ or state_ is used. Each frame Advance takes transitions that
 * are ready and otherwise lets PlayTo run the state up to its next exit or to the end of the
 * frame's time. Event handlers may call back into the animator, so PlayTo watches entries_ to see
 * whether a handler has entered a state.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "engine/anim/AnimationSystem.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/InlineList.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// A frame of chained transitions stops here, so that a cycle of always-true transitions cannot hang it.
constexpr int kMaxTransitionsPerUpdate = 8;

// Parameters of every type share one float slot: a bool becomes 1 or 0, and a trigger starts unset
// whatever its default fields say.
float DefaultValue(const AnimatorParameter& parameter) {
    switch (parameter.type) {
        case AnimatorParameterType::Float:
            return parameter.defaultFloat;
        case AnimatorParameterType::Int:
            return static_cast<float>(parameter.defaultInt);
        case AnimatorParameterType::Bool:
            return parameter.defaultBool ? 1.0f : 0.0f;
        case AnimatorParameterType::Trigger:
            return 0.0f;
    }
    return 0.0f;
}

bool IsFlag(AnimatorParameterType type) {
    return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
}

// Whether the condition's mode can test a parameter of the type.
bool Applies(AnimatorConditionMode mode, AnimatorParameterType type) {
    // Only Problems asks this. Holds compares the stored float without looking at the type, so a
    // mismatch has to be found in the data.
    switch (mode) {
        case AnimatorConditionMode::If:
            return IsFlag(type);
        case AnimatorConditionMode::IfNot:
            return type == AnimatorParameterType::Bool;
        case AnimatorConditionMode::Greater:
        case AnimatorConditionMode::Less:
            return type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        case AnimatorConditionMode::Equals:
        case AnimatorConditionMode::NotEqual:
            return type == AnimatorParameterType::Int;
    }
    return false;
}

}  // namespace

// --- Controller data -----------------------------------------------------------------------------

double AnimatorState::Length() const {
    // A state without a clip counts as one second long, so an exit time of 0.5 then means half a
    // second. It does not loop either.
    return clip ? clip->length : 1.0;
}

bool AnimatorState::Loops() const {
    return clip && clip->loop;
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    const auto found = std::find_if(states.begin(), states.end(),
                                    [name](const AnimatorState& state) { return state.name == name; });
    // The first state of that name wins. The pointer leads into states, and an Animator keeps it
    // in state_, so the list must not change while the controller is being played.
    return found != states.end() ? &*found : nullptr;
}

const AnimatorState* AnimatorController::DefaultState() const {
    // No name means the first state, but a name that matches nothing gives null and does not fall
    // back to the first.
    if (defaultState.empty()) {
        return states.empty() ? nullptr : &states.front();
    }
    return FindState(defaultState);
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) {
            return static_cast<int>(i);
        }
    }
    // Callers must test for a negative index before they cast it to an unsigned one.
    return -1;
}

// Gathers the problems as messages and does not stop at the first, so one check of a controller
// shows them together. An empty list means none was found.
std::vector<std::string> AnimatorController::Problems() const {
    std::vector<std::string> problems;
    if (states.empty()) {
        problems.push_back("the controller has no states");
    } else if (DefaultState() == nullptr) {
        problems.push_back("the default state '" + defaultState + "' does not exist");
    }
    for (const AnimatorState& state : states) {
        const std::string where = "state '" + state.name + "': ";
        // Written as a negation so that NaN is caught too. The length is a divisor in
        // NormalizedTime, ExitPoint and PlayTo.
        if (state.clip && !(state.clip->length > 0.0f)) {
            problems.push_back(where + "its clip's length must be above 0");
        }
        if (!state.speedParameter.empty()) {
            const int index = FindParameter(state.speedParameter);
            // The index test comes first, so that -1 never reaches the parameter list.
            if (index < 0 ||
                parameters[static_cast<std::size_t>(index)].type != AnimatorParameterType::Float) {
                problems.push_back(where + "the speed parameter '" + state.speedParameter +
                                   "' is not a float parameter");
            }
        }
        for (const AnimatorTransition& transition : state.transitions) {
            const std::string leaving = where + "the transition to '" + transition.destination + "' ";
            if (FindState(transition.destination) == nullptr) {
                problems.push_back(leaving + "leads to no state");
            }
            // Such a transition would hold at once in any state of the parameters; ReadyTransition
            // passes over it.
            if (!transition.hasExitTime && transition.conditions.empty()) {
                problems.push_back(leaving + "has neither an exit time nor a condition");
            }
            for (const AnimatorCondition& condition : transition.conditions) {
                const int index = FindParameter(condition.parameter);
                if (index < 0) {
                    problems.push_back(leaving + "tests the unknown parameter '" + condition.parameter + "'");
                } else if (!Applies(condition.mode, parameters[static_cast<std::size_t>(index)].type)) {
                    problems.push_back(leaving + "tests the parameter '" + condition.parameter +
                                       "' in a way its type does not allow");
                }
            }
        }
    }
    return problems;
}

// --- Parameters ----------------------------------------------------------------------------------

bool Animator::Bind() {
    // Asked first because Rebind throws away the parameter values and the current state.
    if (!IsBound()) {
        Rebind();
    }
    return bound_ != nullptr;
}

void Animator::Rebind() {
    bound_ = controller.Get();
    values_.clear();
    // The old pointer leads into the states of the former controller, so it goes even when there
    // is no new one.
    state_ = nullptr;
    if (bound_ == nullptr) {
        return;
    }
    // Filled in the controller's order, so that an index from FindParameter fits both lists.
    for (const AnimatorParameter& parameter : bound_->parameters) {
        values_.push_back(DefaultValue(parameter));
    }
    // Without a default state, state_ stays null and Advance does nothing.
    if (const AnimatorState* initial = bound_->DefaultState()) {
        Enter(*initial, 0.0);
    }
}

int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    // Looks at controller and not at bound_, so that a const read works before the animator is
    // bound. Each kind of failure is logged and gives -1.
    if (!controller) {
        Log::Error("Animator is not playing an AnimatorController", this);
        return -1;
    }
    const int index = controller->FindParameter(name);
    if (index < 0) {
        Log::Error("Parameter '" + std::string(name) + "' does not exist.", this);
        return -1;
    }
    const AnimatorParameterType actual = controller->parameters[static_cast<std::size_t>(index)].type;
    // Triggers read and write like bools where the game treats them so.
    const bool compatible = actual == type || (IsFlag(actual) && IsFlag(type));
    if (!compatible) {
        Log::Error("Parameter '" + std::string(name) + "' is a " + std::string(EnumName(actual)) +
                       ", not a " + std::string(EnumName(type)) + ".",
                   this);
        return -1;
    }
    return index;
}

void Animator::Set(std::string_view name, AnimatorParameterType type, float value) {
    const int index = Parameter(name, type);
    // values_ has no slots until the animator is bound, so Bind must come before the write. If
    // Bind has to rebind, the defaults go in first and this value then replaces its own.
    if (index >= 0 && Bind()) {
        values_[static_cast<std::size_t>(index)] = value;
    }
}

float Animator::Read(std::string_view name, AnimatorParameterType type) const {
    const int index = Parameter(name, type);
    if (index < 0) {
        return 0.0f;
    }
    const auto slot = static_cast<std::size_t>(index);
    // Before binding, a read gives the default that Rebind would store, without changing the
    // animator.
    return IsBound() ? values_[slot] : DefaultValue(controller->parameters[slot]);
}

void Animator::SetBool(std::string_view name, bool value) {
    Set(name, AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
}
bool Animator::GetBool(std::string_view name) const {
    return Read(name, AnimatorParameterType::Bool) != 0.0f;
}
void Animator::SetFloat(std::string_view name, float value) {
    Set(name, AnimatorParameterType::Float, value);
}
float Animator::GetFloat(std::string_view name) const {
    return Read(name, AnimatorParameterType::Float);
}
void Animator::SetInteger(std::string_view name, int value) {
    Set(name, AnimatorParameterType::Int, static_cast<float>(value));
}
int Animator::GetInteger(std::string_view name) const {
    return static_cast<int>(Read(name, AnimatorParameterType::Int));
}
void Animator::SetTrigger(std::string_view name) {
    // Stays set until Take follows a transition that tests it, ResetTrigger clears it, or a rebind
    // restores the defaults.
    Set(name, AnimatorParameterType::Trigger, 1.0f);
}
void Animator::ResetTrigger(std::string_view name) {
    Set(name, AnimatorParameterType::Trigger, 0.0f);
}
bool Animator::IsTriggerSet(std::string_view name) const {
    return Read(name, AnimatorParameterType::Trigger) != 0.0f;
}

// --- States --------------------------------------------------------------------------------------

void Animator::Play(std::string_view state, float normalizedTime) {
    if (!Bind()) {
        Log::Error("Animator is not playing an AnimatorController", this);
        return;
    }
    const AnimatorState* target = bound_->FindState(state);
    if (target == nullptr) {
        Log::Error("Animator has no state '" + std::string(state) + "'", this);
        return;
    }
    // A normalized time of 0.5 in a clip of 2 seconds enters at second 1. Playing the state that
    // is already current starts it again, since Enter makes no exception for it.
    Enter(*target, static_cast<double>(normalizedTime) * target->Length());
}

const AnimatorState* Animator::CurrentState() const {
    // state_ counts only while the binding holds; otherwise it may lead into a controller that is
    // no longer the one in use.
    return IsBound() ? state_ : nullptr;
}

std::string_view Animator::CurrentStateName() const {
    const AnimatorState* state = CurrentState();
    return state != nullptr ? std::string_view(state->name) : std::string_view();
}

bool Animator::IsInState(std::string_view state) const {
    // The null test keeps an empty name from matching when there is no state, since
    // CurrentStateName is empty then too.
    return CurrentState() != nullptr && CurrentStateName() == state;
}

float Animator::NormalizedTime() const {
    const AnimatorState* state = CurrentState();
    // stateTime_ is not wrapped at the end of a loop, so the whole part counts finished loops:
    // second 5 of a 2 second loop gives 2.5.
    return state != nullptr ? static_cast<float>(stateTime_ / state->Length()) : 0.0f;
}

void Animator::Enter(const AnimatorState& state, double time) {
    state_ = &state;
    stateTime_ = time;
    // Just before the start, so that an event at the very start fires too.
    eventCursor_ = time - 2.0 * kTimeTolerance;
    // Counts entries, not changes of state, so a handler that restarts the same state is noticed
    // too.
    ++entries_;
}

bool Animator::FireEvent(std::string_view functionName) {
    // A missing receiver is logged, but PlayTo ignores the result and playback goes on.
    if (Owner().SendMessage(functionName)) {
        return true;
    }
    const std::string clip = state_ != nullptr && state_->clip ? state_->clip->AssetId() : std::string("?");
    Log::Error(
        "AnimationEvent '" + std::string(functionName) + "' on animation '" + clip + "' has no receiver!",
        this);
    return false;
}

// --- Transitions ---------------------------------------------------------------------------------

bool Animator::Holds(const AnimatorCondition& condition) const {
    const int index = bound_->FindParameter(condition.parameter);
    // An unknown parameter blocks its transition. Take relies on this when it uses the index
    // without a test.
    if (index < 0) {
        return false;
    }
    const float value = values_[static_cast<std::size_t>(index)];
    switch (condition.mode) {
        case AnimatorConditionMode::If:
            return value != 0.0f;
        case AnimatorConditionMode::IfNot:
            return value == 0.0f;
        case AnimatorConditionMode::Greater:
            return value > condition.threshold;
        case AnimatorConditionMode::Less:
            return value < condition.threshold;
        case AnimatorConditionMode::Equals:
            // An exact comparison: ints are stored as floats, which hold whole numbers exactly up
            // to 16777216 either side of 0.
            return value == condition.threshold;
        case AnimatorConditionMode::NotEqual:
            return value != condition.threshold;
    }
    return false;
}

bool Animator::Holds(const AnimatorTransition& transition) const {
    // True for an empty list, which lets a transition with only an exit time through.
    return std::all_of(transition.conditions.begin(), transition.conditions.end(),
                       [this](const AnimatorCondition& condition) { return Holds(condition); });
}

// The exit point at or after the current time: the exit time itself when it comes once (which may lie
// behind), else the next loop's.
double Animator::ExitPoint(const AnimatorTransition& transition) const {
    const double length = state_->Length();
    const double exit = static_cast<double>(transition.exitTime) * length;
    // An exit time of 1 or more counts from entry and comes once, even in a loop: 2.5 means two
    // and a half lengths after time 0.
    if (!state_->Loops() || transition.exitTime >= 1.0f) {
        return exit;
    }
    // With a 2 second loop and exit time 0.75, exit is 1.5; at second 4 the quotient 1.25 rounds
    // up to 2 and the exit point is 5.5. Taking off the tolerance keeps an exit that has just been
    // reached from jumping to the next loop.
    const double loops = std::max(0.0, std::ceil((stateTime_ - kTimeTolerance - exit) / length));
    return exit + loops * length;
}

const AnimatorTransition* Animator::ReadyTransition() const {
    // The order of the list is the priority: the first transition that is ready wins.
    for (const AnimatorTransition& transition : state_->transitions) {
        if (!transition.hasExitTime && transition.conditions.empty()) {
            continue;
        }
        // Without looping, an exit point that has passed stays reached, so a condition that comes
        // true later leaves at once. In a loop with an exit time below 1, it waits for the next
        // exit point.
        const bool exitReached =
            !transition.hasExitTime || ExitPoint(transition) <= stateTime_ + kTimeTolerance;
        if (exitReached && Holds(transition)) {
            return &transition;
        }
    }
    return nullptr;
}

const AnimatorTransition* Animator::NextExit() const {
    const AnimatorTransition* next = nullptr;
    for (const AnimatorTransition& transition : state_->transitions) {
        // Looks only at transitions whose conditions hold now. The strict comparison keeps the
        // earlier one on a tie, in line with the order ReadyTransition uses.
        if (transition.hasExitTime && Holds(transition) &&
            (next == nullptr || ExitPoint(transition) < ExitPoint(*next))) {
            next = &transition;
        }
    }
    return next;
}

bool Animator::Take(const AnimatorTransition& transition) {
    const AnimatorState* destination = bound_->FindState(transition.destination);
    if (destination == nullptr) {
        Log::Error(
            "Animator has no state '" + transition.destination + "' to go to from '" + state_->name + "'",
            this);
        return false;
    }
    // Uses up the triggers this transition tests. Other triggers stay set and can lead on from the
    // next state in the same frame.
    for (const AnimatorCondition& condition : transition.conditions) {
        const int index = bound_->FindParameter(condition.parameter);
        if (bound_->parameters[static_cast<std::size_t>(index)].type == AnimatorParameterType::Trigger) {
            values_[static_cast<std::size_t>(index)] = 0.0f;
        }
    }
    Enter(*destination, 0.0);
    return true;
}

double Animator::Rate() const {
    double rate = state_->speed;
    if (!state_->speedParameter.empty()) {
        const int index = bound_->FindParameter(state_->speedParameter);
        rate *= index >= 0 ? values_[static_cast<std::size_t>(index)] : 1.0f;
    }
    // Held at 0 or above, so a negative speed or parameter stops the state instead of running it
    // backwards.
    return std::max(0.0, rate);
}

// --- Playback ------------------------------------------------------------------------------------

bool Animator::PlayTo(double time) {
    struct Due {
        double time;
        const AnimationEvent* event;
    };
    // An update passes few events: they are gathered on the stack, so that playing animations cost
    // no heap.
    InlineList<Due, 16> gathered;
    const auto add = [&gathered](double at, const AnimationEvent& event) {
        gathered.push_back({at, &event});
    };
    if (state_->clip) {
        const double length = state_->Length();
        // The window takes events after from, up to and including to. Because both ends carry the
        // tolerance, an event at the end of one update fires there and not again in the next.
        // Enter sets the cursor two tolerances back, which leaves from one tolerance before the
        // entry time.
        const double from = eventCursor_ + kTimeTolerance;
        const double to = time + kTimeTolerance;
        for (const AnimationEvent& event : state_->clip->events) {
            // An event placed beyond the clip's end fires at the end.
            const double at = std::clamp(static_cast<double>(event.time), 0.0, length);
            if (!state_->Loops()) {
                if (at > from && at <= to) {
                    add(at, event);
                }
                continue;
            }
            // Starts at the last loop whose event is not after from, hence the test inside. With
            // length 2, an event at 0.5 and a window from 3 to 7, it starts at loop 1: 2.5 is
            // skipped, 4.5 and 6.5 are added, and 8.5 ends it.
            for (double loop = std::max(0.0, std::floor((from - at) / length)); at + loop * length <= to;
                 ++loop) {
                if (at + loop * length > from) {
                    add(at + loop * length, event);
                }
            }
        }
    }
    const std::span<Due> due = gathered.Items();
    // In time order, events of one time in the clip's order: an insertion sort keeps them stable
    // without the buffer a stable sort asks for.
    for (std::size_t i = 1; i < due.size(); ++i) {
        for (std::size_t j = i; j > 0 && due[j].time < due[j - 1].time; --j) {
            std::swap(due[j], due[j - 1]);
        }
    }
    // Moved before the handlers run: one that calls Play sets a new cursor through Enter, which a
    // later write here would spoil.
    eventCursor_ = time;
    const int entry = entries_;
    for (const Due& event : due) {
        // Lets a handler that reads NormalizedTime see the moment of its event and not the end of
        // the update.
        stateTime_ = event.time;
        FireEvent(event.event->functionName);
        // The events still due belong to the state that was left, or to an animator now switched
        // off, so they are dropped. stateTime_ is left alone, since Enter may just have set it.
        if (entries_ != entry || !IsActiveAndEnabled()) {
            return false;
        }
    }
    stateTime_ = time;
    return true;
}

void Animator::Advance(float deltaSeconds) {
    if (!Bind() || state_ == nullptr) {
        return;
    }
    // A negative speed counts as 0: transitions can still be taken, but no time passes.
    double remaining = std::max(0.0f, deltaSeconds * speed);
    // Each pass counts, whether it takes a transition or plays up to an exit. The last pass may
    // still play but takes nothing, so time left after the final transition is not lost.
    for (int transitions = 0; transitions <= kMaxTransitionsPerUpdate; ++transitions) {
        if (const AnimatorTransition* ready = ReadyTransition()) {
            if (transitions == kMaxTransitionsPerUpdate || !Take(*ready)) {
                return;
            }
            // A transition uses no time, so the new state goes on with all that remains.
            continue;
        }
        const double rate = Rate();
        double target = stateTime_ + remaining * rate;
        const AnimatorTransition* exit = NextExit();
        const bool stopsAtExit = exit != nullptr && ExitPoint(*exit) <= target + kTimeTolerance;
        if (stopsAtExit) {
            // An exit may lie a tolerance behind the current time, and the state must not be moved
            // back to it.
            target = std::max(stateTime_, ExitPoint(*exit));
        }
        // At rate 2 and second 1, with 0.5 seconds remaining, the target is 2. An exit at 1.5 cuts
        // it short: 0.25 seconds are used and 0.25 are left for the next state. At rate 0 the
        // division has no answer, so all the time counts as used.
        const double used = rate > 0.0 ? (target - stateTime_) / rate : remaining;
        if (!PlayTo(target)) {
            return;
        }
        remaining = std::max(0.0, remaining - used);
        // After a stop at an exit, the next pass asks ReadyTransition again, because a handler may
        // have changed the parameters the transition tests.
        if (!stopsAtExit) {
            return;
        }
    }
}

void Animator::EnableStep() {
    // Enabling starts over from the default state and default values, so parameters set earlier
    // are not kept.
    Rebind();
    AnimationSystem::Get().Animators().Join(*this);
}

void Animator::DisableStep() {
    // Only stops the frame updates; the state and the parameter values stay as they are until the
    // next rebind.
    AnimationSystem::Get().Animators().Leave(*this);
}

void AnimationEvent::Describe(TypeBuilder<AnimationEvent>& type) {
    type.Field("time", &AnimationEvent::time).Field("functionName", &AnimationEvent::functionName, NonZero);
}

void AnimationClip::Describe(TypeBuilder<AnimationClip>& type) {
    type.Field("length", &AnimationClip::length, NonZero)
        .Field("loop", &AnimationClip::loop)
        .Field("events", &AnimationClip::events);
}

void AnimatorParameter::Describe(TypeBuilder<AnimatorParameter>& type) {
    // The type decides which default counts: DefaultValue reads only the matching one, and none
    // for a trigger.
    type.Field("name", &AnimatorParameter::name, NonZero)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat)
        .Field("defaultInt", &AnimatorParameter::defaultInt)
        .Field("defaultBool", &AnimatorParameter::defaultBool);
}

void AnimatorCondition::Describe(TypeBuilder<AnimatorCondition>& type) {
    // If and IfNot ignore the threshold.
    type.Field("parameter", &AnimatorCondition::parameter, NonZero)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
}

void AnimatorTransition::Describe(TypeBuilder<AnimatorTransition>& type) {
    // exitTime is a fraction of the state's length and plays no part in playback unless
    // hasExitTime is set.
    type.Field("destination", &AnimatorTransition::destination, NonZero)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("conditions", &AnimatorTransition::conditions);
}

void AnimatorState::Describe(TypeBuilder<AnimatorState>& type) {
    // The speed parameter multiplies speed; left empty, speed counts alone.
    type.Field("name", &AnimatorState::name, NonZero)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("speedParameter", &AnimatorState::speedParameter)
        .Field("transitions", &AnimatorState::transitions);
}

void AnimatorController::Describe(TypeBuilder<AnimatorController>& type) {
    // Problems serves as the check because its rules tie the lists together, such as a
    // transition's destination to a state's name.
    type.Field("parameters", &AnimatorController::parameters)
        .Field("states", &AnimatorController::states, NonZero)
        .Field("defaultState", &AnimatorController::defaultState)
        .Check(&AnimatorController::Problems);
}

void Animator::Describe(TypeBuilder<Animator>& type) {
    // The playback state is not described; Rebind builds it from the controller.
    type.Field("controller", &Animator::controller).Field("speed", &Animator::speed);
}

}  // namespace engine
