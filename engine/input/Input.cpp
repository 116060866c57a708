/*
 * Turns what a device reports once a frame into keys and pointers with their changes. SampleInput
 * first saves the current state as the previous one, then has the device call the writers on this
 * object, then compares the two to give each pointer a phase. Axes, buttons and sticks bypass
 * this: they are plain named values that change as soon as they are written.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"

namespace engine {

InputSystem::InputSystem()
    : device_(std::make_unique<NullInputDevice>()), held_(kKeyCount, false), heldBefore_(kKeyCount, false) {}

InputSystem& InputSystem::Get() {
    return Engine::Get().OwnedSystem<InputSystem>();
}

// Keeps device_ non-null, which SampleInput and Device rely on. Keys and pointers the old device
// left down stay down until they are reported lifted.
void InputSystem::SetDevice(std::unique_ptr<InputDevice> device) {
    device_ = device != nullptr ? std::move(device) : std::make_unique<NullInputDevice>();
}

void InputSystem::SampleInput() {
    // Copied before the device reports, so a key pressed in this sample differs from heldBefore_
    // for one frame; held_ itself is kept, so an unreported key stays as it was.
    heldBefore_ = held_;
    typed_.clear();
    for (auto it = pointerStates_.begin(); it != pointerStates_.end();) {
        PointerState& state = it->second;
        if (!state.down && !state.wasDown) {
            it = pointerStates_.erase(it);  // its end was reported last frame
            continue;
        }
        state.wasDown = state.down;
        state.sampledPosition = state.position;
        ++it;
    }

    device_->Sample(*this);

    pointers_.clear();
    for (const auto& [id, state] : pointerStates_) {
        Pointer pointer;
        pointer.id = id;
        pointer.position = state.position;
        pointer.delta = state.position - state.sampledPosition;
        if (state.down && !state.wasDown) {
            pointer.phase = PointerPhase::Began;
            // The pointer's stored position may come from an earlier press under the same id, so
            // the jump from there is not reported as a move.
            pointer.delta = Vec2{0.0f};
        } else if (state.down) {
            pointer.phase = pointer.delta != Vec2{0.0f} ? PointerPhase::Moved : PointerPhase::Stationary;
        } else if (state.wasDown) {
            // For a lift in frame 5, down is false and wasDown true, giving Ended. Frame 6 clears
            // wasDown and takes the skip below, and the start of frame 7 erases the entry.
            pointer.phase = PointerPhase::Ended;
        } else {
            // Ended in an earlier sample, or went down and up within this one.
            continue;
        }
        pointers_.push_back(pointer);
    }
}

// The key's value must be below kKeyCount, the size of both key vectors.
bool InputSystem::GetKey(Key key) const {
    return held_[static_cast<std::size_t>(key)];
}

bool InputSystem::GetKeyDown(Key key) const {
    return held_[static_cast<std::size_t>(key)] && !heldBefore_[static_cast<std::size_t>(key)];
}

bool InputSystem::GetKeyUp(Key key) const {
    return !held_[static_cast<std::size_t>(key)] && heldBefore_[static_cast<std::size_t>(key)];
}

float InputSystem::GetAxis(std::string_view name) const {
    const auto found = axes_.find(name);
    return found != axes_.end() ? found->second : 0.0f;
}

void InputSystem::SetAxis(std::string_view name, float value) {
    axes_.insert_or_assign(std::string(name), value);
}

bool InputSystem::GetButton(std::string_view name) const {
    const auto found = buttons_.find(name);
    return found != buttons_.end() && found->second;
}

void InputSystem::SetButton(std::string_view name, bool held) {
    buttons_.insert_or_assign(std::string(name), held);
}

void InputSystem::DefineStick(std::string_view name, std::string_view horizontalAxis,
                              std::string_view verticalAxis) {
    sticks_.insert_or_assign(std::string(name),
                             Stick{std::string(horizontalAxis), std::string(verticalAxis)});
}

bool InputSystem::HasStick(std::string_view name) const {
    return sticks_.contains(name);
}

// Writes through SetAxis, so GetAxis on either axis name sees the new value at once.
void InputSystem::SetStick(std::string_view name, const Vec2& vector) {
    const auto found = sticks_.find(name);
    if (found == sticks_.end()) {
        Log::Error("Input: no stick is named '" + std::string(name) + "'");
        return;
    }
    SetAxis(found->second.horizontal, vector.x);
    SetAxis(found->second.vertical, vector.y);
}

void InputSystem::SetKeyHeld(Key key, bool held) {
    held_[static_cast<std::size_t>(key)] = held;
}

void InputSystem::SetPointer(int id, const Vec2& position, bool down) {
    const auto found = pointerStates_.find(id);
    if (found == pointerStates_.end()) {
        if (!down) {
            return;  // lifting a pointer that is not down changes nothing
        }
        // Both positions start equal and wasDown stays false, which makes the coming comparison
        // yield Began.
        PointerState state;
        state.position = position;
        state.sampledPosition = position;
        state.down = true;
        pointerStates_.emplace(id, state);
        return;
    }
    found->second.position = position;
    found->second.down = down;
}

// Several calls in one sample join up in order; the next sample starts from an empty text.
void InputSystem::AddTypedText(std::string_view text) {
    typed_.append(text);
}

}  // namespace engine
