/*
 * Checks how the connectivity check answers: several questions at once, a host without network, a
 * refused connection and a host that stays silent. The tests steer it through two statics, the
 * database URL that names the host and the reachability function asked first, and collect the
 * answers in one list while running frames. The silent host is a real local socket that does not
 * take new connections.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "online/connectivity/ConnectivityTest.h"
#include "online/manager/OnlineManagerSettings.h"
#include "online/tests/OnlineFixture.h"

namespace online::testing {
namespace {

using Brackwyn::OnlineManager::OnlineManagerSettings;

// A loopback port whose queue of connections to accept is full, so that a new connection never opens.
class FullPort {
public:
    FullPort() : listening_(::socket(AF_INET, SOCK_STREAM, 0)) {
        // The port stays zero, so bind picks a free one. getsockname then writes it into the same
        // address, which the connects below need.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listening_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listening_, 0);
        socklen_t length = sizeof address;
        ::getsockname(listening_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        for (int& waiting : waiting_) {
            // Non-blocking, because connect on a full queue would otherwise hold up the
            // constructor. Nothing calls accept, so the queue does not empty.
            waiting = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(waiting, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
        usleep(100000);  // until the queue has taken them
    }
    ~FullPort() {
        for (int waiting : waiting_) {
            ::close(waiting);
        }
        ::close(listening_);
    }
    int Port() const { return port_; }

private:
    int listening_;
    int waiting_[2] = {-1, -1};
    int port_ = 0;
};

class ConnectivityCheckTest : public OnlineTest {
protected:
    // The name is captured by value, since the answer comes after this function has returned.
    Brackwyn::BooleanCallback Answer(std::string who) {
        return [this, who](bool reachable) { answers_.push_back(who + (reachable ? " yes" : " no")); };
    }

    std::vector<std::string> answers_;
};

TEST_F(ConnectivityCheckTest, QuestionsOfOneCheckGetOneAnswerEachInOrderAlsoFromInsideAnAnswer) {
    StartOnline(false);
    ConnectivityTest::CheckInternetConnection(Answer("first"));
    // A question without a callback must not disturb the answers to the others.
    ConnectivityTest::CheckInternetConnection(nullptr);
    ConnectivityTest::CheckInternetConnection([this](bool reachable) {
        answers_.push_back(std::string("second") + (reachable ? " yes" : " no"));
        // Asked while the answers are being handed out, this one joins the end of the same round:
        // it follows "third", and one wait is enough for all four.
        ConnectivityTest::CheckInternetConnection(Answer("asked inside"));
    });
    ConnectivityTest::CheckInternetConnection(Answer("third"));
    EXPECT_TRUE(answers_.empty());
    ASSERT_TRUE(RunFramesUntil([this] { return !answers_.empty(); }));
    EXPECT_EQ(answers_,
              (std::vector<std::string>{"first yes", "second yes", "third yes", "asked inside yes"}));

    // A later question starts a check of its own.
    answers_.clear();
    ConnectivityTest::CheckInternetConnection(Answer("later"));
    ASSERT_TRUE(RunFramesUntil([this] { return !answers_.empty(); }));
    EXPECT_EQ(answers_, std::vector<std::string>{"later yes"});
}

TEST_F(ConnectivityCheckTest, NoNetworkIsAnsweredInTheCallAndARefusedPortSoon) {
    OnlineManagerSettings::EditorDatabaseUrl = "https://db.example.org/";
    // The function gets the bare host, without scheme or slash. It turns down this host alone, so
    // the local address further down passes and a real connection is tried.
    ConnectivityTest::ReachabilityCheck = [](std::string_view host) { return host != "db.example.org"; };
    ConnectivityTest::CheckInternetConnection(Answer("offline"));
    EXPECT_EQ(answers_, std::vector<std::string>{"offline no"});

    // Nothing listens where the address points.
    answers_.clear();
    OnlineManagerSettings::EditorDatabaseUrl = "http://127.0.0.1:1/";
    ConnectivityTest::CheckInternetConnection(Answer("refused"));
    // The limit of 100 frames, against 400 for the silent host below, shows that a refusal does
    // not wait for the timeout.
    ASSERT_TRUE(RunFramesUntil([this] { return !answers_.empty(); }, 100));
    EXPECT_EQ(answers_, std::vector<std::string>{"refused no"});
}

TEST_F(ConnectivityCheckTest, AHostThatNeverAnswersIsGivenUpAfterTenSecondsOfGameTime) {
    // The queue is full only while this object lives, so it has to outlast the wait.
    const FullPort full;
    OnlineManagerSettings::EditorDatabaseUrl = "http://127.0.0.1:" + std::to_string(full.Port()) + "/";
    const float asked = engine::Time::GameTime();
    ConnectivityTest::CheckInternetConnection(Answer("silent"));
    ASSERT_TRUE(RunFramesUntil([this] { return !answers_.empty(); }, 400));
    EXPECT_EQ(answers_, std::vector<std::string>{"silent no"});
    EXPECT_GE(engine::Time::GameTime() - asked, ConnectivityTest::kTimeoutSeconds);
    // Together the two bounds place the answer between the timeout and a tenth of a second after
    // it.
    EXPECT_LT(engine::Time::GameTime() - asked, ConnectivityTest::kTimeoutSeconds + 0.1f);
}

}  // namespace
}  // namespace online::testing
