#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
    EXPECT_EQ(settings.functionBodyBytes, BackendSettings().functionBodyBytes);
    EXPECT_EQ(settings.dataFolder, "/tmp/x");
    EXPECT_EQ(settings.apiKey, "k");
    EXPECT_EQ(settings.projectId, BackendSettings().projectId);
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
    EXPECT_EQ(TokenSecret::LoadOrCreate(folder), first);
    EXPECT_EQ(std::filesystem::status(folder / "token_secret").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    std::ofstream(folder / "token_secret") << "not base64!";
    EXPECT_THROW(TokenSecret::LoadOrCreate(folder), BackendError);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace backend
