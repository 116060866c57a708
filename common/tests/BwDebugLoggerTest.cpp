#include <gtest/gtest.h>

#include "common/BwDebugLogger.h"
#include "engine/core/Log.h"

namespace Brackwyn::Common {
namespace {

using engine::LogLevel;

class BwDebugLoggerTest : public ::testing::Test {
protected:
    ~BwDebugLoggerTest() override { BwDebugLogger::ForceOn = true; }

    engine::LogCapture log;
};

enum class Operation { Log, LogError, LogWarning };

void Write(const BwDebugLogger& logger, Operation operation, std::string_view message) {
    switch (operation) {
        case Operation::Log:
            logger.Log(message);
            break;
        case Operation::LogError:
            logger.LogError(message);
            break;
        case Operation::LogWarning:
            logger.LogWarning(message);
            break;
    }
}

TEST_F(BwDebugLoggerTest, LevelAndProcessSwitchDecideWhatIsWritten) {
    using enum DebugLoggingLevel;
    const struct {
        DebugLoggingLevel level;
        bool forceOn;
        Operation operation;
        bool written;
    } cases[] = {
        {ErrorsOnly, true, Operation::Log, true},
        {ErrorsOnly, true, Operation::LogError, true},
        {ErrorsOnly, true, Operation::LogWarning, true},
        {ErrorsOnly, false, Operation::Log, false},
        {ErrorsOnly, false, Operation::LogError, true},
        {ErrorsOnly, false, Operation::LogWarning, false},
        {Informational, true, Operation::Log, true},
        {Informational, true, Operation::LogError, true},
        {Informational, true, Operation::LogWarning, true},
        {Informational, false, Operation::Log, true},
        {Informational, false, Operation::LogError, true},
        {Informational, false, Operation::LogWarning, false},
        {Full, true, Operation::Log, true},
        {Full, true, Operation::LogError, true},
        {Full, true, Operation::LogWarning, true},
        {Full, false, Operation::Log, true},
        {Full, false, Operation::LogError, true},
        {Full, false, Operation::LogWarning, true},
    };
    for (const auto& c : cases) {
        log.Clear();
        BwDebugLogger::ForceOn = c.forceOn;
        Write(BwDebugLogger(c.level, "[Purchaser]:"), c.operation, "message");
        std::vector<engine::LogLine> expected;
        if (c.written) {
            // Warnings go to the error log: there is no warning log for these.
            expected.push_back({c.operation == Operation::Log ? LogLevel::Info : LogLevel::Error,
                                "[Purchaser]:message", ""});
        }
        const std::vector<engine::LogLine> lines = log.Lines();
        ASSERT_EQ(lines.size(), expected.size())
            << "level " << static_cast<int>(c.level) << ", forced " << c.forceOn << ", operation "
            << static_cast<int>(c.operation);
        if (!expected.empty()) {
            EXPECT_EQ(lines[0].level, expected[0].level);
            EXPECT_EQ(lines[0].text, expected[0].text);
        }
    }
}

TEST_F(BwDebugLoggerTest, ProcessSwitchStartsOnAndDefaultsAreErrorsOnlyWithoutPrefix) {
    EXPECT_TRUE(BwDebugLogger::ForceOn);
    const BwDebugLogger logger;
    EXPECT_EQ(logger.LoggingLevel, DebugLoggingLevel::ErrorsOnly);
    logger.Log("");
    logger.LogError("lost");
    EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{""});
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"lost"});
    EXPECT_EQ(BwDebugLogger("[RemoteConfig]:").LoggingLevel, DebugLoggingLevel::ErrorsOnly);
    EXPECT_EQ(BwDebugLogger(DebugLoggingLevel::Full).Prefix, "");
}

TEST_F(BwDebugLoggerTest, IdentityTokensNeverReachTheLog) {
    const std::string token =
        "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiJ1c2VyLTEiLCJleHAiOjE3MDAwMDAwMDB9.c2lnbmF0dXJl-_x";
    const BwDebugLogger logger("[FirebaseDatabaseClient]:");
    const struct {
        std::string message;
        std::string written;
    } cases[] = {
        {"token = " + token, "[FirebaseDatabaseClient]:token = <hidden token>"},
        {"GET /Users/u1.json?auth=" + token + "&print=silent",
         "[FirebaseDatabaseClient]:GET /Users/u1.json?auth=<hidden token>&print=silent"},
        {"{\"idToken\":\"" + token + "\",\"again\":\"" + token + "\"}",
         "[FirebaseDatabaseClient]:{\"idToken\":\"<hidden token>\",\"again\":\"<hidden token>\"}"},
        // an unsigned token has an empty signature
        {"unsigned " + token.substr(0, token.rfind('.') + 1),
         "[FirebaseDatabaseClient]:unsigned <hidden token>"},
        // not tokens: no second dot, inside a longer word, a bare header
        {"eyJhbGci.eyJzdWIi and keyJ.a.b and eyJhbGci", ""},
    };
    for (const auto& c : cases) {
        log.Clear();
        logger.LogError(c.message);
        const std::string expected = c.written.empty() ? "[FirebaseDatabaseClient]:" + c.message : c.written;
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{expected});
    }
}

}  // namespace
}  // namespace Brackwyn::Common
