/*
 * Checks that records declared with a macro turn into JSON text and back. Writing and reading
 * return a result that holds a value or an error text, so bad input is tested through the result
 * and not through exceptions. A read leaves the fields whose keys are absent at their constructor
 * values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/JDateTime.h"
#include "common/KeyValueDictionary.h"
#include "common/RecordJson.h"

namespace Brackwyn::Common {
namespace {

// The gap before None shows that the enum's number is written and not its position: None becomes
// 3.
enum class Scheme { Manual = 0, Auto = 1, None = 3 };

struct Device {
    std::string DeviceId;
    int GraphicsVendorId = 0;
};
BRACKWYN_RECORD(Device, DeviceId, GraphicsVendorId)

// Fields deliberately out of alphabetical order, with constructor values a read must keep.
struct Player {
    std::string PlayerName = "Guest";
    int Gold = 100;
    Scheme CurrentScheme = Scheme::None;
    std::vector<Device> Devices;
    JDateTime LastLogin{7};
    bool Anonymous = true;
};
// The listed names are the JSON keys, and the write test expects them in the order of this list.
BRACKWYN_RECORD(Player, PlayerName, Gold, CurrentScheme, Devices, LastLogin, Anonymous)

TEST(RecordJsonTest, WritesTheFieldsInDeclarationOrderWithNestedRecordsAndEnumsAsNumbers) {
    Player player;
    player.PlayerName = "Zag";
    player.Devices = {{"d1", 4318}, {"d2", 0}};
    const RecordResult<std::string> written = RecordJson::Write(player);
    ASSERT_TRUE(written) << written.error;
    // A plain nlohmann::json object would sort its keys and put Anonymous first, so this text also
    // proves that the order is kept.
    EXPECT_EQ(*written.value,
              R"({"PlayerName":"Zag","Gold":100,"CurrentScheme":3,"Devices":[{"DeviceId":"d1",)"
              R"("GraphicsVendorId":4318},{"DeviceId":"d2","GraphicsVendorId":0}],"LastLogin":{"value":7},)"
              R"("Anonymous":true})");

    const RecordResult<Player> read = RecordJson::Read<Player>(*written.value);
    ASSERT_TRUE(read) << read.error;
    // Player has no equality operator here, so the round trip is compared as text.
    EXPECT_EQ(RecordJson::Write(*read.value).value, written.value);
}

TEST(RecordJsonTest, MissingKeysKeepTheConstructorValuesAndUnknownKeysAreIgnored) {
    // Gold is replaced, Removed is skipped, and the device without a vendor id keeps its own
    // default of 0.
    const RecordResult<Player> read =
        RecordJson::Read<Player>(R"({"Gold": 5, "Removed": {"a": [1, 2]}, "Devices": [{"DeviceId": "d"}]})");
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.value->PlayerName, "Guest");
    EXPECT_EQ(read.value->Gold, 5);
    EXPECT_EQ(read.value->CurrentScheme, Scheme::None);
    ASSERT_EQ(read.value->Devices.size(), 1u);
    EXPECT_EQ(read.value->Devices[0].DeviceId, "d");
    EXPECT_EQ(read.value->Devices[0].GraphicsVendorId, 0);
    EXPECT_EQ(read.value->LastLogin.value, 7);
    EXPECT_TRUE(read.value->Anonymous);
}

TEST(RecordJsonTest, TextsOfTheWrongShapeFailWithTheirReason) {
    // Broken texts come first, then valid JSON that is no object, then objects with a field of the
    // wrong type. The 1 for Anonymous is not taken as true.
    for (const char* text : {"", "not json", "{\"Gold\": 5", "[1, 2]", "5", "\"Player\"", "null",
                             R"({"Gold": "five"})", R"({"Devices": {"DeviceId": "d"}})",
                             R"({"Devices": [3]})", R"({"LastLogin": 5})", R"({"Anonymous": 1})"}) {
        SCOPED_TRACE(text);
        const RecordResult<Player> read = RecordJson::Read<Player>(text);
        EXPECT_FALSE(read);
        EXPECT_FALSE(read.error.empty());
    }
}

TEST(RecordJsonTest, ReadsFromEitherJsonFlavourAndFailsToWriteTextThatIsNotUtf8) {
    const nlohmann::json stored = {{"PlayerName", "Zag"}, {"Gold", 3}};
    const RecordResult<Player> read = RecordJson::FromJson<Player>(stored);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.value->PlayerName, "Zag");

    const RecordResult<StringKeyValueDict> pairs =
        RecordJson::Read<StringKeyValueDict>(R"({"List": [{"Key": "a", "Value": "1"}]})");
    ASSERT_TRUE(pairs) << pairs.error;
    EXPECT_EQ(pairs.value->At(0).ToString(), "a=1");

    Player broken;
    // Neither byte can occur in UTF-8, so the JSON library refuses to write the string.
    broken.PlayerName = "\xff\xfe";
    const RecordResult<std::string> written = RecordJson::Write(broken);
    EXPECT_FALSE(written);
    EXPECT_FALSE(written.error.empty());
}

}  // namespace
}  // namespace Brackwyn::Common
