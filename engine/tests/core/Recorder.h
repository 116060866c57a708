#pragma once
// A component that writes each lifecycle step it receives into a shared journal.

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine::testing {

using Journal = std::vector<std::string>;

class Recorder : public Component {
public:
    void Attach(Journal& journal, std::string label) {
        journal_ = &journal;
        label_ = std::move(label);
    }

    void WakeStep() override { Note("wake"); }
    void EnableStep() override { Note("enable"); }
    void StartStep() override { Note("start"); }
    void PhysicsStep() override { Note("physics"); }
    void FrameStep() override { Note("frame"); }
    void LateFrameStep() override { Note("late"); }
    void DisableStep() override { Note("disable"); }
    void DestroyStep() override { Note("destroy"); }

private:
    void Note(const std::string& step) {
        if (journal_ != nullptr) {
            journal_->push_back(label_.empty() ? step : label_ + ":" + step);
        }
    }

    Journal* journal_ = nullptr;
    std::string label_;
};

// Adds a recorder whose wake and enable steps are journalled too: it is attached inside a
// construction scope, so the steps run when the scope closes.
inline Recorder& AddRecorder(SceneObject& object, Journal& journal, std::string label = "") {
    Recorder* recorder = nullptr;
    {
        ConstructionScope scope;
        recorder = &object.AddComponent<Recorder>();
        recorder->Attach(journal, std::move(label));
    }
    return *recorder;
}

}  // namespace engine::testing
