#pragma once
// A device store of the test's own in place of the user's, removed when the test ends, for tests that
// run code keeping settings on the device (the sound switches, the control scheme).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/prefs/Preferences.h"

namespace testkit {

class TemporaryPreferences {
public:
    explicit TemporaryPreferences(const std::string& name)
        : file_(std::filesystem::path(::testing::TempDir()) /
                (name + "-prefs-" + std::to_string(::getpid()) + ".sqlite")) {
        std::filesystem::remove(file_);
        platform::Preferences::SetDevice(std::make_unique<platform::Preferences>(file_));
    }
    ~TemporaryPreferences() {
        platform::Preferences::SetDevice(nullptr);
        std::filesystem::remove(file_);
    }
    TemporaryPreferences(const TemporaryPreferences&) = delete;
    TemporaryPreferences& operator=(const TemporaryPreferences&) = delete;

private:
    std::filesystem::path file_;
};

}  // namespace testkit
