// The requests against the real backend's cloud functions, and against a small server of the test's
// own (cpp-httplib) for what the backend never does: echo a query, or hang.

#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backend/Backend.h"
#include "common/RecordJson.h"
#include "online/auth/FirebaseAuthClient.h"
#include "online/networking/HttpRequestBuilder.h"
#include "online/tests/OnlineFixture.h"

namespace online::testing {

// The defaults matter: a field absent from the JSON keeps its value here. The body {"Gems": 25,
// "Unknown": 1} gives 25 and "none", and the unknown key is passed over.
struct Reward {
    int Gems = 0;
    std::string Reason = "none";
};
BRACKWYN_RECORD(Reward, Gems, Reason)

namespace {

using Brackwyn::Networking::HttpGetRequest;
using Brackwyn::Networking::HttpPostRequest;

// Echoes the query of "/echo" one value a line; holds "/stall" until the server ends.
class SmallServer {
public:
    // The port is chosen by the system and known before the thread starts, so Url() works as soon
    // as the constructor returns and parallel runs do not collide. Listening blocks, which is why
    // it has a thread of its own.
    SmallServer() {
        server_.Get("/echo", [](const httplib::Request& request, httplib::Response& response) {
            std::string echoed;
            // The parameters are a multimap sorted by name, so the lines come back in that order
            // and not in the order they were sent.
            for (const auto& [name, value] : request.params) {
                echoed += name + "=" + value + "\n";
            }
            response.set_content(echoed, "text/plain");
        });
        server_.Post("/stall", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex_);
            // The condition is tested before the wait, so a request that arrives after ending_ was
            // set is answered at once and does not hang.
            released_.wait(lock, [this] { return ending_; });
            response.set_content("too late", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Stopping a server that has not begun to listen would leave it listening for good.
        while (!server_.is_running()) {
            std::this_thread::yield();
        }
    }
    // The order counts. Stalled handlers are released first, because the listening thread waits
    // for its workers when it stops, and the join would otherwise never return.
    ~SmallServer() {
        {
            std::lock_guard lock(mutex_);
            ending_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool ending_ = false;
    int port_ = 0;
    std::thread thread_;
};

// Runs requests and gathers their outcomes in heard_ as plain text, successes and failures in one
// list. A test can then compare the list and see at once if a request ended twice or in the wrong
// callback.
class HttpRequestBuilderTest : public OnlineTest {
protected:
    // The requests' host goes first, so that the server meets no connection it would wait for.
    ~HttpRequestBuilderTest() override { engine_.reset(); }

    // The local backend's function of that name, which answers with `status` and the form it got.
    std::string Function(const std::string& name, int status) {
        // Needs a running manager, so StartOnline comes first. Registering the same name again
        // replaces the reply while the URL stays the same.
        FirebaseManager& manager = *FirebaseManager::Instance();
        manager.LocalBackend()->RegisterFunction(name, [status](const backend::FunctionCall& call) {
            nlohmann::json fields = nlohmann::json::array();
            for (const auto& [field, value] : call.fields.All()) {
                // The token differs from run to run, so it is left out to keep the expected text
                // fixed. The other fields keep their order and their duplicates.
                if (field != "token") {
                    fields.push_back(field + "=" + value);
                }
            }
            return backend::FunctionReply{status, fields.dump()};
        });
        return manager.FirebaseAppDI()->Hosts().functions + "/" + name;
    }

    std::string Token() {
        std::string token;
        Brackwyn::Authentication::FirebaseAuthClient::Instance().GetPlayerToken(
            [&token](const std::string& given) { token = given; }, nullptr);
        // The token arrives through a callback while frames run. If none comes, this marks the
        // test as failed and an empty string is returned.
        EXPECT_TRUE(RunFramesUntil([&token] { return !token.empty(); }));
        return token;
    }

    // Callbacks that note how the request ended.
    Brackwyn::Networking::RequestResult Completed() {
        return [this](const std::string& body, int code) {
            heard_.push_back(std::to_string(code) + " " + body);
        };
    }
    Brackwyn::Networking::RequestError Failed() {
        return [this](const std::string& error) { heard_.push_back("failed: " + error); };
    }
    // Waits for `count` outcomes, then returns all that were heard and empties the list for the
    // next request. If the frames run out first the result is shorter, so tests check its size
    // before they index into it.
    std::vector<std::string> Hear(std::size_t count, int maxFrames = 2000) {
        EXPECT_TRUE(RunFramesUntil([this, count] { return heard_.size() >= count; }, maxFrames));
        // A few frames more, so that a wrong second callback still lands in the list and breaks
        // the comparison.
        RunFrames(3);
        std::vector<std::string> heard;
        heard.swap(heard_);
        return heard;
    }

    SmallServer small_;
    std::vector<std::string> heard_;
};

TEST_F(HttpRequestBuilderTest, TheQueryFollowsTheUrlWithEveryPairEscaped) {
    // Nothing is sent here; only the built text is compared. Names and values are both escaped,
    // byte by byte for UTF-8: the letter stored as D8 B2 becomes %D8%B2, and a space becomes %20,
    // not a plus sign. A URL that already ends in a question mark gets no second one.
    const struct {
        const char* url;
        std::vector<std::pair<std::string, std::string>> pairs;
        const char* expected;
    } cases[] = {
        {"https://geo.example.org/json", {}, "https://geo.example.org/json"},
        {"https://geo.example.org/json", {{"a", "1"}, {"b", "2"}}, "https://geo.example.org/json?a=1&b=2"},
        {"https://geo.example.org/json?", {{"a", "1"}}, "https://geo.example.org/json?a=1"},
        {"https://geo.example.org/json?x=0", {{"a", "1"}}, "https://geo.example.org/json?x=0?a=1"},
        {"https://geo.example.org/json", {{"a", "1"}, {"a", "2"}}, "https://geo.example.org/json?a=1&a=2"},
        {"https://geo.example.org/json", {{"q&r", "x=1 y"}}, "https://geo.example.org/json?q%26r=x%3D1%20y"},
        {"https://geo.example.org/json",
         {{"name", "\xD8\xB2\xD8\xA7\xD8\xBA"}},
         "https://geo.example.org/json?name=%D8%B2%D8%A7%D8%BA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        HttpGetRequest request(c.url);
        for (const auto& [name, value] : c.pairs) {
            request.AddParameter(name, value);
        }
        EXPECT_EQ(request.FullUrl(), c.expected);
    }

    // SetUrl trims white space at both ends, down to an empty string if there is nothing else,
    // while the constructor keeps the text as given.
    EXPECT_EQ(HttpGetRequest().SetUrl("  https://geo.example.org/json \t\n").Url,
              "https://geo.example.org/json");
    EXPECT_EQ(HttpGetRequest(" https://geo.example.org/json ").Url, " https://geo.example.org/json ");
    EXPECT_EQ(HttpPostRequest().SetUrl(" \t ").Url, "");
}

TEST_F(HttpRequestBuilderTest, QueryValuesArriveIntact) {
    HttpGetRequest()
        .SetUrl(small_.Url("/echo"))
        .AddParameter("amp", "a&b")
        .AddParameter("eq", "x=y")
        .AddParameter("space", "two words")
        .AddParameter("arabic", "\xD8\xB2\xD8\xA7\xD8\xBA")
        .Then(Completed())
        .Catch(Failed())
        .Send();
    // The server has undone the escaping, so the values appear as they were added. The lines are
    // sorted by name, which puts "arabic" before "eq".
    EXPECT_EQ(Hear(1), std::vector<std::string>{
                           "200 amp=a&b\narabic=\xD8\xB2\xD8\xA7\xD8\xBA\neq=x=y\nspace=two words\n"});
}

TEST_F(HttpRequestBuilderTest, RepliesBelow400CompleteWithTheirCodeAndTheRestFailWithAText) {
    StartOnline();
    const std::string token = Token();
    HttpPostRequest()
        .SetUrl(Function("Answer210", 210))
        .AddParameter("token", token)
        .AddParameter("b", "2")
        .AddParameter("a", "1")
        .AddParameter("b", "3")
        .Then(Completed())
        .Catch(Failed())
        .Send(60);
    // A code of 210 counts as success, and the repeated field "b" arrives twice, in the order it
    // was added.
    EXPECT_EQ(Hear(1), std::vector<std::string>{R"(210 ["b=2","a=1","b=3"])"});

    // Without a valid token the backend refuses with 401, which reaches the failure callback only.
    HttpPostRequest()
        .SetUrl(Function("Answer200", 200))
        .AddParameter("token", "not a token")
        .Then(Completed())
        .Catch(Failed())
        .Send(60);
    const std::vector<std::string> heard = Hear(1);
    // A single entry shows that the completion did not run as well.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], "failed: HTTP/1.1 401 Unauthorized");
    EXPECT_TRUE(
        log_.Contains(engine::LogLevel::Error,
                      "[HttpPostRequest]: Network error occurred while sending request: HTTP/1.1 401"));
    // The error is logged without the token that was sent.
    EXPECT_FALSE(log_.Contains("not a token"));
}

TEST_F(HttpRequestBuilderTest, TheTypedCompletionReadsARecordAndHandsAnUnreadableBodyToTheFailure) {
    StartOnline();
    const std::string url = Function("Record", 200);
    // The function answers with the form it got, as a JSON list: no Reward.
    HttpPostRequest()
        .SetUrl(url)
        .AddParameter("token", Token())
        .ThenJson<Reward>([this](const Reward& reward, int code) {
            heard_.push_back(reward.Reason + std::to_string(code));
        })
        .Catch(Failed())
        .Send(60);
    const std::vector<std::string> heard = Hear(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].starts_with("failed: ")) << heard[0];
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "[PostJson]: An error occured: "));

    // Takes the place of the first function under the same name, so `url` still leads to it.
    FirebaseManager::Instance()->LocalBackend()->RegisterFunction("Record", [](const backend::FunctionCall&) {
        return backend::FunctionReply{200, R"({"Gems": 25, "Unknown": 1})"};
    });
    // Both completions are set and the later one wins: one entry is heard, and it is the typed
    // one.
    HttpPostRequest()
        .SetUrl(url)
        .AddParameter("token", Token())
        .Then(Completed())
        .ThenJson<Reward>([this](const Reward& reward, int code) {
            heard_.push_back(std::to_string(reward.Gems) + " " + reward.Reason + " " + std::to_string(code));
        })
        .Catch(Failed())
        .Send(60);
    EXPECT_EQ(Hear(1), std::vector<std::string>{"25 none 200"});

    // And the plain completion replaces the typed one.
    HttpPostRequest()
        .SetUrl(url)
        .AddParameter("token", Token())
        .ThenJson<Reward>([this](const Reward&, int) { heard_.push_back("typed"); })
        .Then(Completed())
        .Send(60);
    EXPECT_EQ(Hear(1), std::vector<std::string>{R"(200 {"Gems": 25, "Unknown": 1})"});
}

TEST_F(HttpRequestBuilderTest, AStalledServerFailsOnceAtTheTimeOut) {
    HttpPostRequest()
        .SetUrl(small_.Url("/stall"))
        .AddParameter("a", "1")
        .Then(Completed())
        .Catch(Failed())
        .Send(1);
    // Allows 5000 frames in place of the default 2000, so that the request's own time-out comes
    // before the wait gives up.
    const std::vector<std::string> heard = Hear(1, 5000);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].starts_with("failed: ")) << heard[0];
}

TEST_F(HttpRequestBuilderTest, ASceneChangeEndsARequestInFlightWithoutACallback) {
    // Two kinds of request are in flight: one that could only end by its time-out and one that the
    // server can answer. Neither may call back once its scene is gone.
    HttpPostRequest().SetUrl(small_.Url("/stall")).Then(Completed()).Catch(Failed()).Send(1);
    HttpGetRequest(small_.Url("/echo")).Then(Completed()).Catch(Failed()).Send();
    // Taken before the switch, since ActiveScene() names the new scene afterwards.
    engine::Scene& splash = engine_->ActiveScene();
    engine_->SetActiveScene(engine_->CreateScene("Menu"));
    engine_->UnloadScene(splash);
    RunFrames(1200);  // past the time-out of the stalled request
    // Reads the list directly, because Hear would fail the test when nothing arrives.
    EXPECT_TRUE(heard_.empty());

    // The next request finds a new host in the new scene.
    HttpGetRequest(small_.Url("/echo")).AddParameter("a", "1").Then(Completed()).Catch(Failed()).Send();
    EXPECT_EQ(Hear(1), std::vector<std::string>{"200 a=1\n"});
}

}  // namespace
}  // namespace online::testing
