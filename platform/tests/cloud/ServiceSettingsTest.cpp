/*
 * Checks how service settings are read from a JSON file and how the address of each service
 * follows from them. The first test reads the file in the content folder, so an edit to that file
 * can break it; the second builds its settings in memory. The third writes one bad file after
 * another: Load gives back nothing for them, and the reason is found in the error log.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/Log.h"
#include "platform/cloud/ServiceSettings.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(ServiceSettingsTest, TheContentFileNamesTheLocalBackendAndTheServiceIdentifiers) {
    const std::optional<ServiceSettings> settings =
        ServiceSettings::Load(ServiceSettings::DefaultFile(fs::path(BRACKWYN_SOURCE_DIR) / "content"));
    // Stops the test when the file was refused, since the lines below read through the optional.
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->backendAddress, "");
    EXPECT_FALSE(settings->apiKey.empty());
    EXPECT_FALSE(settings->projectId.empty());
    // Here and below only lengths and counts are checked, not the identifiers themselves. Adding
    // an event token or a test device to the file means changing the 11 or the 3.
    EXPECT_EQ(settings->pushAppId.size(), 36u);
    EXPECT_EQ(settings->attributionAppToken.size(), 12u);
    EXPECT_EQ(settings->attributionEventTokens.size(), 11u);
    EXPECT_EQ(settings->attributionEventTokens.at("CreatedProfile").size(), 6u);
    EXPECT_FALSE(settings->advertisements.rewardedUnitId.empty());
    EXPECT_EQ(settings->advertisements.testDeviceIds.size(), 3u);
    EXPECT_EQ(settings->advertisements.standIn.show, "Rewarded");

    // The file's backend address is empty, so the given origin is the base. The database sits at
    // the origin itself, and the other services checked here each have a path below it.
    const ServiceHosts local = settings->HostsFor("http://127.0.0.1:4000");
    EXPECT_EQ(local.database, "http://127.0.0.1:4000");
    EXPECT_EQ(local.auth, "http://127.0.0.1:4000/identitytoolkit");
    EXPECT_EQ(local.token, "http://127.0.0.1:4000/securetoken");
    EXPECT_EQ(local.functions, "http://127.0.0.1:4000/functions");
}

TEST(ServiceSettingsTest, ARemoteAddressAndSingleHostsWinOverTheLocalOrigin) {
    ServiceSettings settings;
    settings.backendAddress = "https://backend.example";
    settings.hosts.functions = "https://functions.example";
    // The most specific setting wins: a host of its own first, then the backend address, then the
    // origin passed in. A host of its own is used as it stands, without "/functions" added.
    const ServiceHosts hosts = settings.HostsFor("http://127.0.0.1:4000");
    EXPECT_EQ(hosts.database, "https://backend.example");
    EXPECT_EQ(hosts.remoteConfig, "https://backend.example/remoteconfig");
    EXPECT_EQ(hosts.functions, "https://functions.example");
}

TEST(ServiceSettingsTest, BadFilesAreRefusedNamingTheField) {
    // The process id keeps test processes running side by side from writing to the same file.
    const fs::path file =
        fs::path(::testing::TempDir()) / ("services-" + std::to_string(::getpid()) + ".json");
    const struct {
        const char* text;  // null: no file
        const char* error;
    } cases[] = {
        {nullptr, "cannot be read"},
        {"{\"apiKey\": ", "not a JSON object"},
        {"[]", "not a JSON object"},
        {R"({"apiKey": 5})", "\"apiKey\" must be a text"},
        {R"({"backendAddress": "ftp://x"})", "\"backendAddress\" must be an address"},
        {R"({"hosts": {"auth": true}})", "\"hosts.auth\" must be a text"},
        {R"({"attribution": {"eventTokens": {"CreatedProfile": 1}}})",
         "\"attribution.eventTokens.CreatedProfile\""},
        {R"({"push": "id"})", "\"push\" must be an object"},
        {R"({"advertisements": {"testDeviceIds": ["0123"]}})",
         "\"advertisements.testDeviceIds\" must be a list"},
        {R"({"advertisements": {"standIn": {"loadDelaySeconds": -1}}})",
         "\"advertisements.standIn.loadDelaySeconds\" must be a number of seconds"},
        {R"({"advertisements": {"standIn": {"show": "Sometimes"}}})",
         "\"advertisements.standIn.show\" must be one of \"Rewarded\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // The case without a text needs the file to be absent, and no case may read what an
        // earlier one wrote.
        fs::remove(file);
        if (c.text != nullptr) {
            std::ofstream(file) << c.text;
        }
        // Captured anew for each case, because two cases share the same message and an earlier one
        // must not satisfy a later check.
        engine::LogCapture log;
        EXPECT_FALSE(ServiceSettings::Load(file).has_value());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
        // The message has to name the file as well as the fault in it.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, file.string()));
    }
    fs::remove(file);
}

}  // namespace
}  // namespace platform
