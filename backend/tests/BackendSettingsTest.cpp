/*
 * Checks how settings are read from JSON, how secrets are kept on disk, and which secrets a host
 * that others can reach is refused with. The tests share no state; the two that touch the disk
 * work in a random temporary folder and remove it at the end. They follow one order: create the
 * secret, load it again and compare, check the file's mode, then overwrite the file and expect a
 * BackendError. No server gets to run, since the one place that constructs a Backend expects it to
 * throw.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "backend/Backend.h"
#include "backend/BackendError.h"
#include "backend/BackendSettings.h"
#include "platform/crypto/Crypto.h"

namespace backend {
namespace {

TEST(BackendSettingsTest, FromJsonTakesNamedFieldsAndRefusesWrongOnes) {
    const BackendSettings settings = BackendSettings::FromJson(
        {{"port", 8123}, {"dataFolder", "/tmp/x"}, {"apiKey", "k"}, {"headSeconds", 0.5}, {"maxStreams", 3}});
    EXPECT_EQ(settings.port, 8123);
    EXPECT_EQ(settings.headSeconds, 0.5);
    EXPECT_EQ(settings.maxStreams, 3);
    // A field the JSON does not name keeps its default, shown here for a number and below for a
    // text.
    EXPECT_EQ(settings.functionBodyBytes, BackendSettings().functionBodyBytes);
    EXPECT_EQ(settings.dataFolder, "/tmp/x");
    EXPECT_EQ(settings.apiKey, "k");
    EXPECT_EQ(settings.projectId, BackendSettings().projectId);
    // Most rows break one field's rule: a number given as text, a port above 65535, or a zero or
    // negative value where a positive one is needed. The last is an array, which has no named
    // fields at all.
    for (const nlohmann::json& bad :
         {nlohmann::json{{"port", "80"}}, nlohmann::json{{"port", 70000}},
          nlohmann::json{{"passwordIterations", 0}}, nlohmann::json{{"headSeconds", 0}},
          nlohmann::json{{"maxJsonDepth", -1}}, nlohmann::json{{"ioThreads", "2"}},
          nlohmann::json{{"databaseBodyBytes", 0}}, nlohmann::json::array()}) {
        EXPECT_THROW(BackendSettings::FromJson(bad), BackendError) << bad;
    }
}

TEST(BackendSettingsTest, TokenSecretIsMadeOnceAndADamagedOneStopsTheStart) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("backend-secret-" + platform::Crypto::ToHex(platform::Crypto::RandomBytes(8)));
    std::filesystem::create_directories(folder);
    const platform::Bytes first = TokenSecret::LoadOrCreate(folder);
    EXPECT_EQ(first.size(), 32u);
    // Equality shows that the second call read the file back; a newly made random secret would
    // differ.
    EXPECT_EQ(TokenSecret::LoadOrCreate(folder), first);
    // The mode must be exactly 0600. The mask drops the set-id and sticky bits from the
    // comparison.
    EXPECT_EQ(std::filesystem::status(folder / "token_secret").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the next load reads it.
    std::ofstream(folder / "token_secret") << "not base64!";
    // A file that cannot be decoded is an error, not a reason to make a new secret.
    EXPECT_THROW(TokenSecret::LoadOrCreate(folder), BackendError);
    std::filesystem::remove_all(folder);
}

TEST(BackendSettingsTest, LocalSecretsAreMadeOncePerInstallationForTheOwnerOnly) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("backend-local-" + platform::Crypto::ToHex(platform::Crypto::RandomBytes(8)));
    // Neither folder nor its subfolder exists yet, so this first call has to create both.
    const LocalSecrets first = LocalSecrets::LoadOrCreate(folder / "brackwyn");
    const LocalSecrets again = LocalSecrets::LoadOrCreate(folder / "brackwyn");
    EXPECT_EQ(again.providerSecret, first.providerSecret);
    EXPECT_EQ(again.analyticsSecret, first.analyticsSecret);
    EXPECT_NE(first.providerSecret, first.analyticsSecret);
    for (const char* name : {"provider_secret", "analytics_secret"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(
            std::filesystem::status(folder / "brackwyn" / name).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    // The setting holds Base64 text; the 32 counts the decoded bytes.
    EXPECT_EQ(platform::Crypto::Base64Decode(first.providerSecret)->size(), 32u);

    // The backend on loopback takes them where it has none; a given one stays.
    BackendSettings local;
    local.providerSecret = "given";
    local.TakeLocalSecrets(folder / "brackwyn");
    EXPECT_EQ(local.providerSecret, "given");
    EXPECT_EQ(local.analyticsSecret, first.analyticsSecret);
    BackendSettings open;
    // A host other than loopback gets nothing from the files, although both exist by now. Its
    // secret stays empty, which is what CheckSecrets refuses in the next test.
    open.host = "0.0.0.0";
    open.TakeLocalSecrets(folder / "brackwyn");
    EXPECT_EQ(open.providerSecret, "");

    // One damaged file is enough to fail the load; provider_secret is still intact here.
    std::ofstream(folder / "brackwyn" / "analytics_secret") << "short";
    EXPECT_THROW(LocalSecrets::LoadOrCreate(folder / "brackwyn"), BackendError);
    std::filesystem::remove_all(folder);
}

TEST(BackendSettingsTest, AHostOthersCanReachNeedsSecretsThatNeitherAreEmptyNorShipped) {
    const struct {
        const char* host;
        const char* providerSecret;
        const char* analyticsSecret;
        const char* refused;  // the setting the refusal names, or null
    } cases[] = {
        {"127.0.0.1", "", "", nullptr},
        {"0.0.0.0", "", "a-secret-of-its-own", "providerSecret"},
        {"0.0.0.0", "brackwyn-local-provider-stand-in", "a-secret-of-its-own", "providerSecret"},
        {"192.168.1.20", "a-secret-of-its-own", "brackwyn-local-analytics", "analyticsSecret"},
        {"0.0.0.0", "a-secret-of-its-own", "another-of-its-own", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " " + c.providerSecret + " " + c.analyticsSecret);
        BackendSettings settings;
        settings.host = c.host;
        settings.providerSecret = c.providerSecret;
        settings.analyticsSecret = c.analyticsSecret;
        // An accepted row ends here, so no Backend is constructed from it.
        if (c.refused == nullptr) {
            EXPECT_NO_THROW(settings.CheckSecrets());
            continue;
        }
        try {
            settings.CheckSecrets();
            ADD_FAILURE() << "not refused";
        } catch (const BackendError& error) {
            // The name is searched for with its quotes, as in "providerSecret", so the bare word
            // elsewhere in the message would not pass.
            EXPECT_NE(std::string(error.what()).find(std::string("\"") + c.refused + "\""), std::string::npos)
                << error.what();
        }
        // The backend stops before it binds anything.
        EXPECT_THROW(Backend{settings}, BackendError);
    }
}

}  // namespace
}  // namespace backend
