// Remote configuration, analytics and crash ingest, and the cloud-function router on a real server.

#include <fstream>

#include "backend/tests/BackendFixture.h"

namespace backend {
namespace {

// Drives a started backend through its HTTP routes and compares the status, the body and what was
// stored afterwards. A test that needs a remote configuration template writes it to contentFolder_
// before Start, and one that needs a function registers it on backend_ before calling it by name.
// Project id and analytics secret come from backend_->Settings(), so the accepted requests match
// the running installation and the refused ones differ from it in one value. The check of the
// shipped template reads the content folder directly and starts no server.
class ServicesTest : public BackendFixture {
protected:
    Reply Fetch(const std::string& project) {
        return Send("POST", "/remoteconfig/v1/projects/" + project + "/namespaces/firebase:fetch",
                    R"({"appInstanceId": "device-1", "appId": "app"})");
    }
};

TEST_F(ServicesTest, RemoteConfigServesTheContentTemplate) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Start runs.
    std::ofstream(contentFolder_ / "remote_config.json")
        << R"({"entries": {"ShowAds": "TRUE", "ThresholdBeforeAdIsShown": "3"}})";
    Start();
    const Reply fetched = Fetch(backend_->Settings().projectId);
    EXPECT_EQ(fetched.status, 200);
    // The values stay strings, "3" included: a number 3 in the answer would fail the comparison.
    EXPECT_EQ(fetched.body,
              (nlohmann::json{{"entries", {{"ShowAds", "TRUE"}, {"ThresholdBeforeAdIsShown", "3"}}},
                              {"state", "UPDATE"}}));
    EXPECT_EQ(Fetch("another-project").status, 404);
}

TEST_F(ServicesTest, RemoteConfigWithoutAUsableTemplateSaysSo) {
    for (const char* text : {"", R"({"entries": {"ShowAds": false}})", R"({"entries": )"}) {
        // An empty text writes no file, so that pass runs without a template. It has to come
        // first, as a file written by one pass is still there in the next.
        if (*text != '\0') {
            std::ofstream(contentFolder_ / "remote_config.json") << text;
        }
        Start();
        EXPECT_EQ(Fetch(backend_->Settings().projectId).body, (nlohmann::json{{"state", "NO_TEMPLATE"}}))
            << text;
    }
}

TEST_F(ServicesTest, TheShippedTemplateHoldsEveryRemoteKey) {
    const BackendContent content(std::filesystem::path(BRACKWYN_SOURCE_DIR) / "content" / "backend");
    ASSERT_TRUE(content.RemoteConfigEntries());
    for (const char* key : {"Remote_Offers", "ControlScheme", "LocalizedCurrency", "IDFAPopUp", "ShowIDFA",
                            "TutorialType", "ShowAds", "ThresholdBeforeAdIsShown"}) {
        // Only the presence of the key is checked, so its value may change and the template may
        // hold further keys.
        EXPECT_TRUE(content.RemoteConfigEntries()->contains(key)) << key;
    }
}

TEST_F(ServicesTest, AnalyticsAndCrashBatchesAreStored) {
    Start();
    const nlohmann::json batch = {
        {"client_id", "device-1"},
        {"user_id", "someone"},
        {"events", {{{"name", "VXHEvents_CreatedProfile"}, {"params", {{"level", 1}}}}}}};
    // The query ends at "api_secret=", so each request below appends the secret it wants to try.
    const std::string collect = "/analytics/mp/collect?measurement_id=m&api_secret=";
    EXPECT_EQ(Send("POST", collect + backend_->Settings().analyticsSecret, batch.dump()).status, 204);
    EXPECT_EQ(Send("POST", collect + "wrong", batch.dump()).status, 403);
    EXPECT_EQ(Send("POST", collect + backend_->Settings().analyticsSecret, R"({"events": [{}]})").status,
              400);
    const nlohmann::json crash = {{"custom_keys", {{"scene", "Menu"}}},
                                  {"logs", {"a"}},
                                  {"reports", {{{"message", "boom"}, {"time", 1}}}}};
    EXPECT_EQ(Send("POST", "/crash/v1/reports", crash.dump()).status, 204);
    EXPECT_EQ(Send("POST", "/crash/v1/reports", "not json").status, 400);

    // Comparing with a list of one shows two things: the accepted batch is stored unchanged, and
    // the requests answered 403 and 400 left nothing behind.
    EXPECT_EQ(backend_->Received(Telemetry::Kind::Analytics), std::vector<nlohmann::json>{batch});
    EXPECT_EQ(backend_->Received(Telemetry::Kind::Crash), std::vector<nlohmann::json>{crash});
}

TEST_F(ServicesTest, FunctionsGetTheVerifiedUserAndTheRules) {
    Start();
    const nlohmann::json user = SignUpAnonymous();
    const nlohmann::json other = SignUpAnonymous();
    const std::string uid = user["localId"];
    // The lambda holds `other` by reference, so `other` must outlive the calls made below.
    backend_->RegisterFunction("SaveTransactions", [&other](const FunctionCall& call) {
        const std::string version = call.fields.Find("gameSettingsVersion").value_or("");
        const DatabaseReply own = call.database.Set("Users/" + call.uid + "/Saved", {{"version", version}});
        const DatabaseReply foreign =
            call.database.Set("Users/" + other["localId"].get<std::string>() + "/Saved", 1);
        const DatabaseReply gameData = call.database.Set("GameSettings/v5", 1);
        nlohmann::json fields = nlohmann::json::array();
        // The names are gathered in the order All() yields them, and the answer is compared with
        // the order they have in the form.
        for (const auto& [name, value] : call.fields.All()) {
            fields.push_back(name);
        }
        // The outcome travels in the status: one write judged differently turns 200 into 500 and
        // fails the check on the call.
        const bool rulesHeld = own.outcome == DatabaseReply::Outcome::Done &&
                               foreign.outcome == DatabaseReply::Outcome::Denied &&
                               gameData.outcome == DatabaseReply::Outcome::Denied;
        return FunctionReply{rulesHeld ? 200 : 500,
                             nlohmann::json{{"uid", call.uid}, {"fields", fields}}.dump()};
    });
    // 224 is no standard HTTP status, so seeing it again shows that a function's own code reaches
    // the client unchanged.
    backend_->RegisterFunction("OpenLootBox", [](const FunctionCall&) { return FunctionReply{224, "{}"}; });

    // A uid in the form decides nothing; the token does.
    const std::string form =
        "token=" + user["idToken"].get<std::string>() + "&uid=" + other["localId"].get<std::string>() +
        "&gameVersion=1.0&gameSettingsVersion=v5&transactionManager=%7B%22a%22%3A%22%26%3D%C3%A9%22%7D";
    // %26 and %3D inside transactionManager are an encoded & and =. The form must be split before
    // it is decoded, or the names would no longer be the five expected.
    const Reply saved = CallFunction("SaveTransactions", form);
    EXPECT_EQ(saved.status, 200);
    EXPECT_EQ(saved.body,
              (nlohmann::json{
                  {"uid", uid},
                  {"fields", {"token", "uid", "gameVersion", "gameSettingsVersion", "transactionManager"}}}));
    EXPECT_EQ(Database("GET", "Users/" + uid + "/Saved", user["idToken"]).body,
              (nlohmann::json{{"version", "v5"}}));
    EXPECT_EQ(CallFunction("OpenLootBox", form).status, 224);

    EXPECT_EQ(CallFunction("SaveTransactions", "gameSettingsVersion=v5").status, 401);
    EXPECT_EQ(CallFunction("SaveTransactions", "token=forged").status, 401);
    // Advancing by exactly the lifetime is enough for the 401 below, so a token is no longer
    // accepted at its last second.
    AdvanceSeconds(IdTokens::kLifetimeSeconds);
    EXPECT_EQ(CallFunction("SaveTransactions", form).status, 401);
    // The token has expired by now, yet the answer is 404: the name is looked up before the token
    // is judged.
    EXPECT_EQ(CallFunction("Unknown", form).status, 404);
}

TEST_F(ServicesTest, AFailingFunctionAnswers500AndTheServerGoesOn) {
    Start();
    // The return type is spelled out because a lambda that only throws would be deduced to return
    // void.
    backend_->RegisterFunction("Broken",
                               [](const FunctionCall&) -> FunctionReply { throw std::runtime_error("bad"); });
    const nlohmann::json user = SignUpAnonymous();
    EXPECT_EQ(CallFunction("Broken", "token=" + user["idToken"].get<std::string>()).status, 500);
    EXPECT_EQ(SignUpAnonymous()["expiresIn"], "3600");
}

}  // namespace
}  // namespace backend
