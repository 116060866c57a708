// The transport against small servers of the tests' own on loopback: one that answers as told, one
// that stalls, one that streams events, and one with a certificate nobody vouches for.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/http/HttpClient.h"
#include "platform/http/HttpRequestHost.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// Runs `server` on a free loopback port on a thread of its own until destroyed.
class Serving {
public:
    // The port is bound before the thread starts, so Port and Url are valid as soon as the
    // constructor returns. The server is held by reference and must outlive this object.
    explicit Serving(httplib::Server& server) : server_(server) {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    // stop makes listen_after_bind return, which lets the join finish. Handlers have to return as
    // well, so a stalled one must be released first.
    ~Serving() {
        server_.stop();
        thread_.join();
    }
    int Port() const { return port_; }
    std::string Url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server& server_;
    int port_ = 0;
    std::thread thread_;
};

// A loopback port that nothing listens on: bound once to be free, then closed.
int ClosedPort() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed sin_port asks the kernel to pick a free port, and getsockname reads back which
    // one it chose.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(socket);
    // The kernel stores the port in network byte order, so it is converted before use in a URL.
    return ntohs(address.sin_port);
}

// Handlers that wait until the test lets them go, so that the server seems to hang.
class Stall {
public:
    void Wait() {
        std::unique_lock lock(mutex_);
        // Counted before the wait begins, so a test that sees Waiting() rise knows its request has
        // reached the handler.
        ++waiting_;
        // The predicate covers spurious wakeups and also a Wait that comes after Release: open_
        // stays true, so it returns at once.
        released_.wait(lock, [this] { return open_; });
    }
    void Release() {
        std::lock_guard lock(mutex_);
        open_ = true;
        released_.notify_all();
    }
    int Waiting() {
        std::lock_guard lock(mutex_);
        return waiting_;
    }

private:
    // Guards waiting_ and open_, which server threads and the test thread both touch.
    std::mutex mutex_;
    std::condition_variable released_;
    int waiting_ = 0;
    bool open_ = false;
};

class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() {
        // Runs once a handler has filled its response but before the body is written out, so
        // answered_ can rise a little before the client has the reply.
        server_.set_post_routing_handler(
            [this](const httplib::Request&, httplib::Response&) { ++answered_; });
        // The status comes from the path: /status/401 answers 401 with the text "body of 401".
        server_.Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.matches[1]);
            response.set_header("Retry-After", "120");
            // A 204 reply must not carry a body.
            if (response.status != 204) {
                response.set_content("body of " + std::string(request.matches[1]), "text/plain");
            }
        });
        // Returns the decoded values one per line in this fixed order, so a wrongly escaped
        // character shows up in the body.
        server_.Get("/echo", [](const httplib::Request& request, httplib::Response& response) {
            std::string echoed;
            for (const char* name : {"q", "name", "plus", "empty"}) {
                echoed += request.get_param_value(name) + "\n";
            }
            response.set_content(echoed, "text/plain");
        });
        // Lists each value of the repeated field in the order received, then the content type, so
        // one body checks both.
        server_.Post("/form", [](const httplib::Request& request, httplib::Response& response) {
            std::string echoed;
            for (std::size_t i = 0; i < request.get_param_value_count("field"); ++i) {
                echoed += request.get_param_value("field", i) + "\n";
            }
            response.set_content(echoed + request.get_header_value("Content-Type"), "text/plain");
        });
        server_.Post("/stall", [this](const httplib::Request&, httplib::Response& response) {
            stall_.Wait();
            response.set_content("too late", "text/plain");
        });
        server_.Get("/events", [](const httplib::Request& request, httplib::Response& response) {
            const bool endless = request.has_param("endless");
            // The provider is called again and again until it calls done or returns false. The
            // offset counts the bytes sent so far, so the two events go out on the first call
            // alone.
            response.set_chunked_content_provider(
                "text/event-stream", [endless](std::size_t offset, httplib::DataSink& sink) {
                    if (offset == 0) {
                        const std::string first = "event: put\ndata: {\"path\":\"/\",\"data\":1}\n\n";
                        const std::string second = "event: patch\ndata: {\"path\":\"/a\",\"data\":2}\n\n";
                        sink.write(first.data(), first.size());
                        sink.write(second.data(), second.size());
                    }
                    if (!endless) {
                        sink.done();
                        return true;
                    }
                    // The endless form sends a comment line about every 20 ms, which keeps the
                    // connection busy without making an event. The write fails once the client has
                    // gone, and returning that result ends the stream.
                    std::this_thread::sleep_for(20ms);
                    const std::string beat = ": still here\n";
                    return sink.write(beat.data(), beat.size());
                });
        });
    }
    // This body runs before the members are destroyed. Without the release, serving_ would wait in
    // its join for a handler still held in Wait.
    ~HttpClientTest() override { stall_.Release(); }

    // Polls the host until `done` holds; a generous bound keeps a broken transport from hanging the run.
    static bool PollUntil(HttpRequestHost& host, const std::function<bool()>& done) {
        // 2000 rounds of 5 ms give a bound of about ten seconds. The last call to done() reports
        // whether the condition was met or time ran out.
        for (int i = 0; i < 2000 && !done(); ++i) {
            host.Poll();
            std::this_thread::sleep_for(5ms);
        }
        return done();
    }

    // For conditions that other threads bring about. It does not poll a host, so finished requests
    // stay queued while it waits.
    static bool WaitUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            std::this_thread::sleep_for(5ms);
        }
        return done();
    }

    // Members are destroyed in reverse order: serving_ stops and joins the server first, so no
    // handler is left running when server_, answered_ and stall_ go. Keep serving_ last.
    Stall stall_;
    std::atomic<int> answered_ = 0;
    httplib::Server server_;
    Serving serving_{server_};
};

TEST_F(HttpClientTest, EveryStatusReachesTheCallerAsItsCode) {
    const struct {
        int status;
        bool errorStatus;
    } cases[] = {{200, false}, {204, false}, {210, false}, {211, false}, {224, false}, {241, false},
                 {260, false}, {400, true},  {401, true},  {410, true},  {500, true}};
    HttpRequestHost host;
    // Sized up front, so each handler fills the slot of its own request whatever order the replies
    // come in.
    std::vector<std::optional<HttpResponse>> responses(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The index is captured by value, because the loop has moved on by the time a reply is
        // delivered.
        host.Send(HttpRequest::Get(serving_.Url("/status/" + std::to_string(cases[i].status))),
                  [&responses, i](const HttpResponse& response) { responses[i] = response; });
    }
    ASSERT_TRUE(PollUntil(host, [&] {
        return std::all_of(responses.begin(), responses.end(), [](const auto& r) { return r.has_value(); });
    }));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::to_string(cases[i].status) + " " + responses[i]->error);
        const HttpResponse& response = *responses[i];
        EXPECT_EQ(response.outcome, HttpOutcome::Replied);
        EXPECT_EQ(response.statusCode, cases[i].status);
        // Odd 2xx codes such as 224 or 260 count as success, and the code is handed over
        // unchanged. The error cases here begin at 400.
        EXPECT_EQ(response.HasErrorStatus(), cases[i].errorStatus);
        EXPECT_EQ(response.Succeeded(), !cases[i].errorStatus);
        // Header lookup ignores case: the server sent "Retry-After". A header that is absent reads
        // as an empty string.
        EXPECT_EQ(response.Header("retry-after"), "120");
        EXPECT_EQ(response.Header("Retry-Later"), "");
        if (cases[i].status != 204) {
            EXPECT_EQ(response.body, "body of " + std::to_string(cases[i].status));
        }
    }
    // Index 8 is the 401 case. For an error status the error text is the status line, while a
    // success leaves it empty.
    EXPECT_EQ(responses[8]->error, "HTTP/1.1 401 Unauthorized");
    EXPECT_EQ(responses[0]->error, "");
}

TEST_F(HttpClientTest, QueryAndFormValuesArriveIntact) {
    HttpRequestHost host;
    std::optional<HttpResponse> get;
    std::optional<HttpResponse> post;
    // Each value would change if sent raw: & and = would split the field, + would turn into a
    // space and %20 would be decoded once too often.
    host.Send(HttpRequest::Get(serving_.Url("/echo"),
                               {{"q", "a&b=c"}, {"name", "ب é"}, {"plus", "1+1 %20"}, {"empty", ""}}),
              [&get](const HttpResponse& response) { get = response; });
    HttpFields fields;
    // A hundred fields share one name, so the check covers their order and also that repeats are
    // not merged.
    for (int i = 0; i < 100; ++i) {
        fields.emplace_back("field", "#" + std::to_string(i) + " ع&=");
    }
    host.Send(HttpRequest::FormPost(serving_.Url("/form"), fields, 10s),
              [&post](const HttpResponse& response) { post = response; });
    ASSERT_TRUE(PollUntil(host, [&] { return get && post; }));
    // The last value is empty and still gets its line, hence the two newlines at the end.
    EXPECT_EQ(get->body, "a&b=c\nب é\n1+1 %20\n\n");
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        expected += "#" + std::to_string(i) + " ع&=\n";
    }
    EXPECT_EQ(post->body, expected + "application/x-www-form-urlencoded; charset=utf-8");
}

TEST_F(HttpClientTest, AStalledServerEndsThePostAtItsTimeout) {
    HttpRequestHost host;
    std::vector<HttpResponse> responses;
    const auto start = std::chrono::steady_clock::now();
    // The handler does not answer until the fixture is torn down, so the one-second timeout is all
    // that can end this request.
    host.Send(HttpRequest::FormPost(serving_.Url("/stall"), {{"token", "t"}}, 1s),
              [&responses](const HttpResponse& response) { responses.push_back(response); });
    ASSERT_TRUE(PollUntil(host, [&] { return !responses.empty(); }));
    // Slightly under the full second, to leave room for timer rounding. It still catches a request
    // that fails straight away.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 900ms);
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_TRUE(responses[0].TransportFailed());
    EXPECT_EQ(responses[0].statusCode, 0);
    EXPECT_NE(responses[0].error.find("timed out"), std::string::npos) << responses[0].error;
    // The request did reach the handler, so what timed out was the wait for a reply and not the
    // connection.
    EXPECT_EQ(stall_.Waiting(), 1);
}

TEST_F(HttpClientTest, RequestsOfADestroyedHostNeverCallBack) {
    // Shared with the handlers, so a callback that wrongly came late would still write to a live
    // counter and be counted.
    auto called = std::make_shared<std::atomic<int>>(0);
    const auto count = [called](const HttpResponse&) { ++*called; };
    {
        // One still in flight, one finished but not polled yet.
        HttpRequestHost host;
        host.Send(HttpRequest::FormPost(serving_.Url("/stall"), {}, 0s), count);
        host.Send(HttpRequest::Get(serving_.Url("/status/200")), count);
        ASSERT_TRUE(WaitUntil([this] { return stall_.Waiting() == 1; }));
        // Leaves time for the /status/200 reply to finish. Nobody polls this host, so its result
        // is still queued when the scope ends.
        std::this_thread::sleep_for(50ms);
    }
    // The stalled request gets its answer only after its host is gone, and the pause gives a stray
    // callback time to show itself.
    stall_.Release();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(*called, 0);

    // A handler that destroys its host stops the poll: the other result is dropped.
    auto host = std::make_unique<HttpRequestHost>();
    // Requests from the first half have already been counted, so the wait below looks for two more
    // than this.
    const int answeredBefore = answered_;
    for (int i = 0; i < 2; ++i) {
        host->Send(HttpRequest::Get(serving_.Url("/status/200")), [&](const HttpResponse&) {
            // Counts first and then destroys the host from inside its own Poll. The second queued
            // result must not be delivered after that.
            ++*called;
            host.reset();
        });
    }
    // Both results are queued before the first poll.
    ASSERT_TRUE(WaitUntil([&] { return answered_ >= answeredBefore + 2; }));
    // The server counts an answer before the client has read it, so this pause lets both results
    // reach the host's queue.
    std::this_thread::sleep_for(200ms);
    // host becomes null once the first handler has run, so it is checked before each poll.
    for (int i = 0; i < 100 && host != nullptr; ++i) {
        host->Poll();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_EQ(*called, 1);
}

TEST_F(HttpClientTest, TransportFailuresAreToldApartFromReplies) {
    const int closedPort = ClosedPort();
    // "onnect" matches with either a capital or a small c. 127.example.com starts like a loopback
    // address but is a name, so comparing prefixes would let it through. The last two fail on
    // their scheme and their form.
    const struct {
        std::string url;
        const char* errorPart;
    } cases[] = {
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/", "onnect"},
        {"http://example.com/", "loopback"},
        {"http://10.0.0.1/", "loopback"},
        {"http://127.example.com/", "loopback"},
        {"ftp://127.0.0.1/", "only HTTP and HTTPS"},
        {"not a url", "not a valid URL"},
    };
    HttpRequestHost host;
    std::vector<std::optional<HttpResponse>> responses(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        host.Send(HttpRequest::Get(cases[i].url, {}, 5s),
                  [&responses, i](const HttpResponse& response) { responses[i] = response; });
    }
    ASSERT_TRUE(PollUntil(host, [&] {
        return std::all_of(responses.begin(), responses.end(), [](const auto& r) { return r.has_value(); });
    }));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].url);
        // Even an address that is refused outright reports through the handler like any other
        // failure, so callers have one path to deal with.
        EXPECT_TRUE(responses[i]->TransportFailed());
        EXPECT_FALSE(responses[i]->Succeeded());
        EXPECT_NE(responses[i]->error.find(cases[i].errorPart), std::string::npos) << responses[i]->error;
    }
}

TEST_F(HttpClientTest, ProbeTellsWhetherAConnectionOpens) {
    const int closedPort = ClosedPort();
    HttpRequestHost host;
    std::optional<bool> open;
    std::optional<bool> closed;
    host.Probe("127.0.0.1", serving_.Port(), 2s, [&open](bool reachable) { open = reachable; });
    host.Probe("127.0.0.1", closedPort, 2s, [&closed](bool reachable) { closed = reachable; });
    // Probe answers arrive through Poll as well. Both must be in before the optionals are read
    // below.
    ASSERT_TRUE(PollUntil(host, [&] { return open && closed; }));
    EXPECT_TRUE(*open);
    EXPECT_FALSE(*closed);
}

TEST_F(HttpClientTest, StreamsDeliverEventsInOrderAndEndOnceOrNotAtAllWhenCanceled) {
    HttpClient client;
    // HttpClient has no Poll: its callbacks arrive while the test thread is only waiting, so seen
    // and end are shared under this mutex.
    std::mutex mutex;
    std::vector<std::string> seen;
    std::optional<HttpResponse> end;
    const auto onEvent = [&](const ServerSentEvent& event) {
        std::lock_guard lock(mutex);
        seen.push_back(event.type + " " + event.data);
    };
    const auto onEnd = [&](const HttpResponse& response) {
        std::lock_guard lock(mutex);
        end = response;
    };
    // Wraps a condition so that each check takes the mutex. The condition is copied into the
    // returned function, which outlives this call.
    const auto locked = [&](const std::function<bool()>& test) {
        return [&mutex, test] {
            std::lock_guard lock(mutex);
            return test();
        };
    };

    client.Stream(HttpRequest::Get(serving_.Url("/events")), onEvent, onEnd);
    // The end callback comes after the last event, so once it is in, seen can be read without the
    // lock.
    ASSERT_TRUE(WaitUntil(locked([&] { return end.has_value(); })));
    EXPECT_EQ(seen, (std::vector<std::string>{"put {\"path\":\"/\",\"data\":1}",
                                              "patch {\"path\":\"/a\",\"data\":2}"}));
    EXPECT_EQ(end->statusCode, 200);

    // A refused stream brings no events, only its answer.
    seen.clear();
    // Has to be cleared, or the next wait would be satisfied by the previous stream's end.
    end.reset();
    client.Stream(HttpRequest::Get(serving_.Url("/status/401")), onEvent, onEnd);
    ASSERT_TRUE(WaitUntil(locked([&] { return end.has_value(); })));
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(end->statusCode, 401);
    EXPECT_EQ(end->body, "body of 401");

    // A canceled stream ends without its end callback.
    seen.clear();
    end.reset();
    const HttpClient::TransferId id =
        client.Stream(HttpRequest::Get(serving_.Url("/events?endless=1")), onEvent, onEnd);
    // Both events are in, and the server goes on sending comment lines, so the stream is certainly
    // open when it is canceled.
    ASSERT_TRUE(WaitUntil(locked([&] { return seen.size() == 2; })));
    client.Cancel(id);
    // Long enough for several 20 ms beats, so a stream that had survived the cancel would have
    // time to call back.
    std::this_thread::sleep_for(100ms);
    std::lock_guard lock(mutex);
    EXPECT_FALSE(end.has_value());
    // Still two: the comment lines sent in between are not events.
    EXPECT_EQ(seen.size(), 2u);
}

TEST(HttpsTest, AnUntrustedCertificateIsRefused) {
    // The process id keeps test runs that share the temporary folder apart.
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("https-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string key = (folder / "key.pem").string();
    const std::string certificate = (folder / "cert.pem").string();
    // Makes a key and a certificate signed by that same key, so no authority stands behind it.
    // -nodes leaves the key without a passphrase for the server to load, and the openssl program
    // must be on the path.
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost -keyout " + key + " -out " +
        certificate + " 2>/dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    httplib::SSLServer server(certificate.c_str(), key.c_str());
    ASSERT_TRUE(server.is_valid());
    server.Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("hi", "text/plain");
    });
    std::optional<HttpResponse> answer;
    {
        // Declared before the host, so the host and its request go away first and the server stops
        // afterwards.
        Serving serving(server);
        HttpRequestHost host;
        host.Send(HttpRequest::Get("https://localhost:" + std::to_string(serving.Port()) + "/", {}, 5s),
                  [&answer](const HttpResponse& response) { answer = response; });
        // Up to about five seconds of polling, in line with the request's own timeout.
        for (int i = 0; i < 1000 && !answer; ++i) {
            host.Poll();
            std::this_thread::sleep_for(5ms);
        }
    }
    // Removed before the assertions, because a failing ASSERT returns at once and would leave the
    // key files behind.
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(answer.has_value());
    // The refusal counts as a transport failure, so the "hi" behind the certificate is not taken
    // as a reply.
    EXPECT_TRUE(answer->TransportFailed());
    EXPECT_NE(answer->error.find("certificate"), std::string::npos) << answer->error;
}

}  // namespace
}  // namespace platform
