/*
 * Plays JSON input scripts through the engine and checks what the input queries report frame by
 * frame, then checks that malformed scripts are refused. The first test goes the whole way: a
 * script is written to a temporary file, loaded as a device, handed to the input system, and
 * stepped with one engine tick per script frame, starting at frame 0. The second test feeds small
 * broken documents to the parser directly and uses files just for failures that arise before there
 * is any JSON. In both, a refusal is a null device together with a message in the caller's error
 * string.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputDevice.h"

namespace engine {
namespace {

// The process id in the file name keeps test processes that run at once from overwriting each
// other's scripts. The caller removes the file.
std::filesystem::path WriteScript(const std::string& name, const std::string& text) {
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / (name + "-" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete when its path is returned.
    std::ofstream(file) << text;
    return file;
}

TEST(ScriptedInputDeviceTest, AScriptFilePlaysItsKeysPointersSticksButtonsAndTextByFrame) {
    // The steps are deliberately not in frame order: their "frame" decides when they play, not
    // their place in the list. The drag starts at frame 1 from x = 200 and takes 2 frames to reach
    // 400, so it stands at 300 in frame 2 and at 400 in frame 3.
    const std::filesystem::path file = WriteScript("input-script", R"({"steps": [
        {"frame": 1, "key": "Space", "action": "down"},
        {"frame": 0, "pointer": 1, "action": "down", "at": [200, 150]},
        {"frame": 1, "pointer": 1, "action": "drag", "to": [400, 150], "frames": 2},
        {"frame": 0, "stick": "DrivingJoystick", "vector": [0, 1]},
        {"frame": 0, "button": "DriveButton", "action": "hold"},
        {"frame": 2, "type": "ok"}
    ]})");
    std::string error;
    std::unique_ptr<ScriptedInputDevice> device = ScriptedInputDevice::Load(file, error);
    ASSERT_NE(device, nullptr) << error;
    Engine engine{std::make_unique<FixedClock>(0.1)};
    InputSystem& input = InputSystem::Get();
    // The script names a stick, while game code reads axes. This definition joins the two, so the
    // vector [0, 1] is read as 1 on "Vertical3".
    input.DefineStick("DrivingJoystick", "Horizontal3", "Vertical3");
    // Taken before the move below, which leaves `device` empty. The input system owns the device
    // from then on, and this reference is used to ask it whether the script has finished.
    ScriptedInputDevice& script = *device;
    input.SetDevice(std::move(device));

    engine.Tick();
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_EQ(Input::GetAxis("Vertical3"), 1.0f);
    EXPECT_TRUE(Input::GetButton("DriveButton"));
    // An assertion rather than an expectation, because the next line indexes the first pointer.
    ASSERT_EQ(input.Pointers().size(), 1u);
    EXPECT_EQ(input.Pointers()[0].id, 1);
    engine.Tick();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    engine.Tick();
    EXPECT_EQ(input.Pointers()[0].position, Vec2(300, 150));
    EXPECT_EQ(input.TypedText(), "ok");
    // Every step has begun by frame 2, but a script is finished only when its longest-running step
    // is, here the drag in frame 3.
    EXPECT_FALSE(script.Finished()) << "the drag is still under way";
    engine.Tick();
    EXPECT_EQ(input.Pointers()[0].position, Vec2(400, 150));
    EXPECT_TRUE(script.Finished());
    std::filesystem::remove(file);
}

TEST(ScriptedInputDeviceTest, AMalformedScriptIsRefusedNamingItsFileAndStep) {
    struct Case {
        const char* script;
        const char* error;
    };
    // Each row breaks one rule and pairs the script with a fragment of the message it must cause.
    // Steps are counted from 0, so the row whose second step has frame -1 expects "step 1".
    // Unknown fields are refused as strictly as missing ones: "speed" beside "steps", or "at" on a
    // pointer that goes up.
    const Case cases[] = {
        {R"({"steps": {}})", "must be {\"steps\": [...]}"},
        {R"({"steps": [], "speed": 2})", "must be {\"steps\": [...]}"},
        {R"({"steps": [{"key": "A", "action": "down"}]})", "step 0: needs \"frame\""},
        {R"({"steps": [{"frame": 0, "key": "A", "action": "down"}, {"frame": -1, "key": "A", "action": "up"}]})",
         "step 1: \"frame\" must be a whole number of 0 or more"},
        {R"({"steps": [{"frame": 1.5, "key": "A", "action": "down"}]})", "step 0: \"frame\" must be a whole"},
        {R"({"steps": [{"frame": 0, "key": "Keypad7", "action": "down"}]})",
         "step 0: no key is named 'Keypad7'"},
        {R"({"steps": [{"frame": 0, "key": "A", "action": "press"}]})",
         "step 0: \"action\" must be one of \"down\", \"up\", not 'press'"},
        {R"({"steps": [{"frame": 0, "pointer": 0, "action": "down"}]})", "step 0: needs \"at\""},
        {R"({"steps": [{"frame": 0, "pointer": 0, "action": "down", "at": [1]}]})",
         "step 0: \"at\" must be two numbers"},
        {R"({"steps": [{"frame": 0, "pointer": 0, "action": "drag", "to": [1, 2], "frames": 0}]})",
         "step 0: \"frames\" must be a whole number of 1 or more"},
        {R"({"steps": [{"frame": 0, "pointer": 0, "action": "up", "at": [1, 2]}]})",
         "step 0: has an unknown field \"at\""},
        {R"({"steps": [{"frame": 0, "button": "", "action": "hold"}]})", "step 0: \"button\" must be a text"},
        {R"({"steps": [{"frame": 0, "wheel": 3}]})", "step 0: names none of"},
        {R"({"steps": [7]})", "step 0: must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::string error;
        // The rows are valid JSON, so parsing succeeds and the refusal comes from the script's own
        // rules. "drive.json" is no file here, just the name the message has to repeat.
        EXPECT_EQ(ScriptedInputDevice::FromJson(nlohmann::json::parse(c.script), "drive.json", error),
                  nullptr);
        EXPECT_NE(error.find("input script drive.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }

    // The text stops inside the list, so this fails in the JSON parser, before any step is looked
    // at.
    const std::filesystem::path broken = WriteScript("broken-script", "{\"steps\": [");
    std::string error;
    EXPECT_EQ(ScriptedInputDevice::Load(broken, error), nullptr);
    EXPECT_EQ(error, "input script " + broken.string() + ": is not JSON");
    std::filesystem::remove(broken);
    // The same path again, now without a file behind it. The whole message is compared, so the
    // earlier one left in `error` must be replaced, not added to.
    EXPECT_EQ(ScriptedInputDevice::Load(broken, error), nullptr);
    EXPECT_EQ(error, "input script " + broken.string() + ": cannot be read");
}

}  // namespace
}  // namespace engine
