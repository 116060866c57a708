/*
 * Turns a JSON script, or chained calls from code, into a list of steps ordered by frame and plays
 * it into an InputSystem. Load parses a file and passes it to FromJson, which checks each step and
 * calls the same public methods that code can call directly; these all insert through Add. Each
 * call of Sample plays one frame: due steps first, then pointer movement, then the frame counter
 * goes up. next_ splits steps_ into those already played and those still waiting.
 */
#include "engine/input/ScriptedInputDevice.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <set>
#include <stdexcept>

namespace engine {
namespace {

// A problem of one step, caught where the script is read and reported with its place.
class StepError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The result refers into `step`, so it is valid only while the document lives.
const nlohmann::json& Member(const nlohmann::json& step, const char* name) {
    const auto found = step.find(name);
    if (found == step.end()) {
        throw StepError(std::string("needs \"") + name + "\"");
    }
    return *found;
}

// The value is compared as a long long before it is narrowed, and the upper limit keeps it within
// an int. A number written with a fraction, such as 5.0, is refused because JSON parsing stores it
// as floating point.
int WholeNumber(const nlohmann::json& value, const char* name, int minimum) {
    if (!value.is_number_integer() || value.get<long long>() < minimum ||
        value.get<long long>() > 1'000'000'000) {
        throw StepError(std::string("\"") + name + "\" must be a whole number of " + std::to_string(minimum) +
                        " or more");
    }
    return value.get<int>();
}

// The type is tested first because get<std::string>() on another type throws the JSON library's
// own exception, which FromJson does not catch.
std::string Text(const nlohmann::json& value, const char* name) {
    if (!value.is_string() || value.get<std::string>().empty()) {
        throw StepError(std::string("\"") + name + "\" must be a text that is not empty");
    }
    return value.get<std::string>();
}

Vec2 Point(const nlohmann::json& value, const char* name) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        throw StepError(std::string("\"") + name + "\" must be two numbers, [x, y]");
    }
    return {value[0].get<float>(), value[1].get<float>()};
}

// The match is exact, including case: "D" finds Key::D, while "d" is an error.
Key KeyNamed(const std::string& name) {
    for (const EnumEntry<Key>& entry : EnumNamesOf<Key>()) {
        if (entry.name == name) {
            return entry.value;
        }
    }
    throw StepError("no key is named '" + name + "'");
}

// Returns the action if it is allowed. The names passed over are collected on the way, so when
// nothing matches the message already holds the full list, such as "down", "up".
std::string Action(const nlohmann::json& step, std::initializer_list<const char*> allowed) {
    const std::string action = Text(Member(step, "action"), "action");
    std::string names;
    for (const char* name : allowed) {
        if (action == name) {
            return action;
        }
        names += (names.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    }
    throw StepError("\"action\" must be one of " + names + ", not '" + action + "'");
}

// Only the fields of the step's kind may appear, so that a misspelt one is not silently dropped.
void OnlyFields(const nlohmann::json& step, const std::set<std::string>& allowed) {
    for (const auto& [name, value] : step.items()) {
        if (!allowed.contains(name)) {
            throw StepError("has an unknown field \"" + name + "\"");
        }
    }
}

}  // namespace

std::unique_ptr<ScriptedInputDevice> ScriptedInputDevice::Load(const std::filesystem::path& file,
                                                               std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "input script " + file.string() + ": cannot be read";
        return nullptr;
    }
    // The last argument turns parse exceptions off; bad input then yields a discarded value,
    // tested next.
    const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded()) {
        error = "input script " + file.string() + ": is not JSON";
        return nullptr;
    }
    return FromJson(document, file.string(), error);
}

// Loading is all or nothing: the first bad step sets `error` and the half-built device is dropped.
// On success `error` is left untouched. Steps may come in any frame order, since Add sorts them
// in.
std::unique_ptr<ScriptedInputDevice> ScriptedInputDevice::FromJson(const nlohmann::json& document,
                                                                   std::string_view source,
                                                                   std::string& error) {
    const std::string where = "input script " + std::string(source) + ": ";
    // The order of these tests matters: indexing a const object by a key it lacks is undefined, so
    // contains() has to come before document["steps"]. The size test refuses other top-level
    // fields.
    if (!document.is_object() || !document.contains("steps") || !document["steps"].is_array() ||
        document.size() != 1) {
        error = where + "must be {\"steps\": [...]}";
        return nullptr;
    }
    auto device = std::make_unique<ScriptedInputDevice>();
    const nlohmann::json& steps = document["steps"];
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const nlohmann::json& step = steps[i];
        try {
            if (!step.is_object()) {
                throw StepError("must be an object");
            }
            const int frame = WholeNumber(Member(step, "frame"), "frame", 0);
            // The first of these fields that is present decides the kind. A step with both "key"
            // and "pointer" is taken as a key step, and OnlyFields then refuses "pointer".
            if (step.contains("key")) {
                OnlyFields(step, {"frame", "key", "action"});
                const Key key = KeyNamed(Text(step["key"], "key"));
                if (Action(step, {"down", "up"}) == "down") {
                    device->KeyDown(frame, key);
                } else {
                    device->KeyUp(frame, key);
                }
            } else if (step.contains("pointer")) {
                const int pointer = WholeNumber(step["pointer"], "pointer", 0);
                // Read before the field check, because each pointer action allows a different set
                // of fields.
                const std::string action = Action(step, {"down", "drag", "up"});
                if (action == "down") {
                    OnlyFields(step, {"frame", "pointer", "action", "at"});
                    device->PointerDown(frame, Point(Member(step, "at"), "at"), pointer);
                } else if (action == "drag") {
                    OnlyFields(step, {"frame", "pointer", "action", "to", "frames"});
                    device->Drag(frame, Point(Member(step, "to"), "to"),
                                 WholeNumber(Member(step, "frames"), "frames", 1), pointer);
                } else {
                    OnlyFields(step, {"frame", "pointer", "action"});
                    device->PointerUp(frame, pointer);
                }
            } else if (step.contains("stick")) {
                OnlyFields(step, {"frame", "stick", "vector"});
                device->Stick(frame, Text(step["stick"], "stick"), Point(Member(step, "vector"), "vector"));
            } else if (step.contains("button")) {
                OnlyFields(step, {"frame", "button", "action"});
                std::string name = Text(step["button"], "button");
                if (Action(step, {"hold", "release"}) == "hold") {
                    device->HoldButton(frame, std::move(name));
                } else {
                    device->ReleaseButton(frame, std::move(name));
                }
            } else if (step.contains("type")) {
                OnlyFields(step, {"frame", "type"});
                device->Type(frame, Text(step["type"], "type"));
            } else {
                throw StepError("names none of \"key\", \"pointer\", \"stick\", \"button\", \"type\"");
            }
        } catch (const StepError& problem) {
            // Steps are counted from 0 here, so a problem in the second one is reported as "step
            // 1".
            error = where + "step " + std::to_string(i) + ": " + problem.what();
            return nullptr;
        }
    }
    return device;
}

// Fields that a kind does not use keep the defaults of Step.
ScriptedInputDevice::Step ScriptedInputDevice::At(int frame, Kind kind) {
    Step step;
    step.frame = frame;
    step.kind = kind;
    return step;
}

// Only the waiting part of steps_ is searched, so a step for a frame already past still lands at
// or after next_ and plays at the next sample. With frames 0, 5 and 20 waiting, a new step for 5
// goes just before 20. The insertion may move the storage, so references to elements do not
// outlive it.
ScriptedInputDevice& ScriptedInputDevice::Add(Step step) {
    // After every step of the same frame, so that the steps of a frame keep the order they came in.
    const auto place =
        std::upper_bound(steps_.begin() + static_cast<std::ptrdiff_t>(next_), steps_.end(), step.frame,
                         [](int frame, const Step& other) { return frame < other.frame; });
    steps_.insert(place, std::move(step));
    return *this;
}

ScriptedInputDevice& ScriptedInputDevice::KeyDown(int frame, Key key) {
    Step step = At(frame, Kind::KeyDown);
    step.key = key;
    return Add(std::move(step));
}

ScriptedInputDevice& ScriptedInputDevice::KeyUp(int frame, Key key) {
    Step step = At(frame, Kind::KeyUp);
    step.key = key;
    return Add(std::move(step));
}

ScriptedInputDevice& ScriptedInputDevice::PointerDown(int frame, const Vec2& at, int pointer) {
    Step step = At(frame, Kind::PointerDown);
    step.pointer = pointer;
    step.point = at;
    return Add(std::move(step));
}

ScriptedInputDevice& ScriptedInputDevice::Drag(int frame, const Vec2& to, int frames, int pointer) {
    Step step = At(frame, Kind::Drag);
    step.pointer = pointer;
    step.point = to;
    // Calls from code do not pass the script's check for 1 or more. A length of 0 would mean "not
    // dragging" in PointerTrack, and the pointer would never move to its end.
    step.frames = std::max(frames, 1);
    return Add(std::move(step));
}

ScriptedInputDevice& ScriptedInputDevice::PointerUp(int frame, int pointer) {
    Step step = At(frame, Kind::PointerUp);
    step.pointer = pointer;
    return Add(std::move(step));
}

ScriptedInputDevice& ScriptedInputDevice::Stick(int frame, std::string name, const Vec2& vector) {
    Step step = At(frame, Kind::Stick);
    step.point = vector;
    step.name = std::move(name);
    return Add(std::move(step));
}

ScriptedInputDevice& ScriptedInputDevice::HoldButton(int frame, std::string name) {
    Step step = At(frame, Kind::HoldButton);
    step.name = std::move(name);
    return Add(std::move(step));
}

ScriptedInputDevice& ScriptedInputDevice::ReleaseButton(int frame, std::string name) {
    Step step = At(frame, Kind::ReleaseButton);
    step.name = std::move(name);
    return Add(std::move(step));
}

ScriptedInputDevice& ScriptedInputDevice::Type(int frame, std::string text) {
    Step step = At(frame, Kind::Type);
    // The typed text travels in the same field as stick and button names; Play tells them apart by
    // the kind.
    step.name = std::move(text);
    return Add(std::move(step));
}

// Steps play before the pointers are reported, so a press or a drag that begins in this frame
// already shows in this sample.
void ScriptedInputDevice::Sample(InputSystem& input) {
    // `<=` rather than `==` also picks up steps that were added after their frame had passed.
    while (next_ < steps_.size() && steps_[next_].frame <= frame_) {
        Play(steps_[next_], input);
        ++next_;
    }
    // Once a pointer has had a step it is reported in every later sample, even after it is lifted,
    // with its last position and `down` false.
    for (auto& [id, track] : pointers_) {
        if (track.dragFrames > 0) {
            // A drag from x 200 to 420 that starts at frame 5 and lasts 10 frames gives t = 0 and
            // x = 200 at frame 5, t = 0.5 and x = 310 at frame 10, and t = 1 and x = 420 at frame
            // 15, where it ends.
            const int done = frame_ - track.dragStart;
            const float t = static_cast<float>(done) / static_cast<float>(track.dragFrames);
            track.position = Lerp(track.dragFrom, track.dragTo, t);
            if (done >= track.dragFrames) {
                track.dragFrames = 0;
            }
        }
        input.SetPointer(id, track.position, track.down);
    }
    // Raised last, so that the steps and the drags of one sample work with the same frame number.
    ++frame_;
}

// Keys, sticks, buttons and text go straight to `input`. Pointer steps only change pointers_,
// which Sample passes on afterwards.
void ScriptedInputDevice::Play(const Step& step, InputSystem& input) {
    switch (step.kind) {
        case Kind::KeyDown:
        case Kind::KeyUp:
            input.SetKeyHeld(step.key, step.kind == Kind::KeyDown);
            break;
        case Kind::PointerDown: {
            PointerTrack& track = pointers_[step.pointer];
            // Clears whatever an earlier touch left behind, so that a drag still under way cannot
            // move the new press.
            track = PointerTrack{};
            track.position = step.point;
            track.down = true;
            break;
        }
        case Kind::Drag: {
            // The drag replaces any other on this pointer and starts from where the pointer was
            // last placed. A pointer without earlier steps is created here at (0, 0), and `down`
            // is not changed, so it can move without being pressed.
            PointerTrack& track = pointers_[step.pointer];
            track.dragFrom = track.position;
            track.dragTo = step.point;
            // Uses the frame being played rather than step.frame, so a step that plays late still
            // gets its full length.
            track.dragStart = frame_;
            track.dragFrames = step.frames;
            break;
        }
        case Kind::PointerUp: {
            PointerTrack& track = pointers_[step.pointer];
            track.down = false;
            // Stops the drag where the last sample left it, so the release is reported there and
            // Finished does not wait for the rest.
            track.dragFrames = 0;
            break;
        }
        case Kind::Stick:
            input.SetStick(step.name, step.point);
            break;
        case Kind::HoldButton:
        case Kind::ReleaseButton:
            input.SetButton(step.name, step.kind == Kind::HoldButton);
            break;
        case Kind::Type:
            input.AddTypedText(step.name);
            break;
    }
}

// Playing the last step is not enough, since a drag goes on for several samples after its step. An
// empty timeline is finished from the start.
bool ScriptedInputDevice::Finished() const {
    return next_ == steps_.size() && std::none_of(pointers_.begin(), pointers_.end(), [](const auto& entry) {
               return entry.second.dragFrames > 0;
           });
}

}  // namespace engine
