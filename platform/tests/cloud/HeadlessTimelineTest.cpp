// A headless run against the local backend: while a request to it is in flight the next frame waits,
// so what the run sees, frame by frame, is the same however slowly the backend answers.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CloudFixture.h"
#include "LoopbackRelay.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/http/HttpRequestHost.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

class EachFrame : public engine::Component {
public:
    std::function<void()> step;
    void FrameStep() override { step(); }
};

// What a run saw: each event led by the frame it happened in, and the frames it ran.
struct Timeline {
    std::vector<std::string> events;
    std::int64_t frames = 0;
    std::vector<std::string> warnings;
};

class HeadlessTimelineTest : public CloudFixture {
protected:
    HeadlessTimelineTest() { StartBackend(); }

    Timeline RunWithLatency(std::chrono::milliseconds latency) {
        Timeline timeline;
        Play(latency, timeline);
        // Work a failed run left for the main thread refers to the run's locals; it must never run.
        DropMainThreadWork();
        return timeline;
    }

    // Two seconds of game time at 30 frames a second, with a device whose requests reach the backend
    // through a relay that answers `latency` late. Two rounds, the second four frames after the first
    // one ended: the round's number is written with the database client and, once that is done, read
    // back through the request host. A value listener stays open on the same place all along; it
    // reports whenever its events come.
    void Play(std::chrono::milliseconds latency, Timeline& timeline) {
        const LoopbackRelay relay(Server().Port(), latency);
        const std::unique_ptr<CloudServices> device =
            DeviceAt("device-" + std::to_string(latency.count()), relay.Origin());
        const Task<UserPointer> signedIn = Await(device->Auth().SignInAnonymously());
        if (!signedIn.IsCompleted()) {
            ADD_FAILURE() << signedIn.Error().description;
            return;
        }
        const std::string token = Await(device->Auth().GetIdToken()).Result();
        const std::string place = "Users/" + signedIn.Result()->UserId() + "/Round";
        const DatabaseReference round = device->Database().Reference(place);
        ValueListener listener = round.AddValueListener([](const ValueChange&) {});

        const engine::LogCapture log;
        engine::Engine engine(std::make_unique<engine::FixedClock>(1.0 / 30.0));
        HttpRequestHost host;
        const auto note = [&timeline](const std::string& event) {
            timeline.events.push_back(std::to_string(engine::Time::FrameCount()) + " " + event);
        };
        int rounds = 0;
        bool busy = false;
        std::int64_t nextRound = 1;
        const auto readBack = [&] {
            host.Send(HttpRequest::Get(device->Hosts().database + "/" + place + ".json", {{"auth", token}}),
                      [&](const HttpResponse& response) {
                          note("read " + response.body);
                          busy = false;
                          nextRound = engine::Time::FrameCount() + 4;
                      });
        };
        engine::SceneObject::Create("rounds").AddComponent<EachFrame>().step = [&] {
            // Results are taken before anything is sent, so none can be met in the frame it was asked in.
            host.Poll();
            DrainMainThread();
            if (busy || rounds == 2 || engine::Time::FrameCount() < nextRound) {
                return;
            }
            busy = true;
            note("write " + std::to_string(++rounds));
            round.SetValue(rounds).ContinueOnMainThread([&](const Task<void>& written) {
                note(written.IsCompleted() ? "written" : "not written: " + written.Error().description);
                readBack();
            });
        };
        engine.RunFor(2.0);
        listener.Remove();
        timeline.frames = engine::Time::FrameCount();
        timeline.warnings = log.Texts(engine::LogLevel::Warning);
    }
};

TEST_F(HeadlessTimelineTest, IsTheSameWhetherTheBackendAnswersIn1OrIn200Milliseconds) {
    // Each answer is met in the frame after the one that asked.
    const std::vector<std::string> expected = {"1 write 1", "2 written", "3 read 1",
                                               "7 write 2", "8 written", "9 read 2"};
    for (const std::chrono::milliseconds latency : {1ms, 200ms}) {
        SCOPED_TRACE("answers " + std::to_string(latency.count()) + " ms late");
        const Timeline timeline = RunWithLatency(latency);
        EXPECT_EQ(timeline.events, expected);
        EXPECT_EQ(timeline.frames, 60);
        // The open listener never held a frame.
        EXPECT_TRUE(timeline.warnings.empty()) << timeline.warnings.front();
    }
}

}  // namespace
}  // namespace platform
