#pragma once
// A real backend with a signed-up player whose `ProfileStats` and the game data the test seeds, and
// calls of the economy functions as the game's client sends them.

#include <string>
#include <utility>
#include <vector>

#include "backend/tests/BackendFixture.h"

namespace backend {

class FunctionFixture : public BackendFixture {
protected:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    void SetUp() override {
        Start();
        SignUpOwnUser();
    }

    // The game settings as stored: the document the game reads and the server's tables beside it.
    void SeedGameData(const nlohmann::json& gameData,
                      const nlohmann::json& serverTables = {{"TutorialStageID", "TutorialStage"}}) {
        backend_->Seed("GameSettings/v5", {{"GameData", gameData}, {"ServerTables", serverTables}});
    }
    void SeedProfile(const nlohmann::json& profile) {
        backend_->Seed("Users/" + uid_ + "/ProfileStats", profile);
    }

    // `fields` after the token, the game version and "v5"; `settings` replaces "v5".
    Reply Call(const std::string& name, const Fields& fields, const std::string& settings = "v5") {
        return CallAs(token_, name, fields, settings);
    }
    Reply CallAs(const std::string& token, const std::string& name, const Fields& fields,
                 const std::string& settings = "v5") {
        std::string form = "token=" + token + "&gameVersion=1.0&gameSettingsVersion=" + settings;
        for (const auto& [field, value] : fields) {
            form += "&" + field + "=" + httplib::detail::encode_query_param(value);
        }
        return CallFunction(name, form);
    }

    // A call of a function without fields of its own, refused for the record it meets or the settings
    // it names; the record stays as it was.
    struct Refusal {
        const char* name;
        nlohmann::json stored;
        std::string settings;
        int status;
    };
    void ExpectRefusals(const std::string& function, const std::vector<Refusal>& refusals) {
        for (const Refusal& refusal : refusals) {
            SCOPED_TRACE(refusal.name);
            SeedProfile(refusal.stored);
            EXPECT_EQ(Call(function, {}, refusal.settings).status, refusal.status);
            EXPECT_EQ(Stored(), refusal.stored);
        }
    }

    // A receipt as the store stand-in signs it; `secret` other than the installation's forges one.
    std::string StoreReceipt(const std::string& productId, const std::string& transactionId,
                             std::string secret = {}) const {
        if (secret.empty()) {
            secret = backend_->Settings().providerSecret;
        }
        return platform::SignedToken::Sign({{"iss", "store"}, {"sub", transactionId}, {"product", productId}},
                                           platform::AsBytes(secret));
    }
};

}  // namespace backend
