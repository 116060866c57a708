#pragma once
// The autopilot's answers to the prompts of a first start, as a new player gives them: on the name
// prompt it taps the name field, types its name, confirms it with Return and takes the guest button.
// The start-up's other prompts, the connection problem and the old version, offer only a retry or
// the store, so they are left for the run to notice as a start that does not reach the menu.

#include <string>
#include <utility>

class Taps;

class StartUpScreens {
public:
    explicit StartUpScreens(std::string name = "Autopilot") : name_(std::move(name)) {}

    // One step of the answer to the name prompt once it is at rest; nothing while none is shown.
    void Answer(Taps& taps) const;

private:
    std::string name_;
};
