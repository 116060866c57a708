#pragma once
// The client of the game's cloud functions, which apply economy changes to the stored profile on the
// server: the queued transactions, a loot-box opening, an in-app purchase, a gold package, a reset
// of the daily missions and an update of the stored stage progress. Each call gets the signed-in
// player's ID token, posts a form with a 60-second time-out to the functions' address + "/" + the
// function's name, and reports through one of its two callbacks, handed to the main-thread dispatcher
// once more before it runs. A reply of 200 is success; the game's codes 210 to 260 and every request
// error (an HTTP status from 400, a time-out, no connection, no token) are failures, the latter
// reaching a callback that takes a code as -1. A scene change ends a request in flight without any
// callback. Calls do not wait for each other; nothing here retries. The token is never logged.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/BwDebugLogger.h"
#include "common/Callbacks.h"
#include "common/rules/EconomyCodes.h"
#include "online/networking/HttpRequestBuilder.h"
#include "profile/purchases/PurchaseInfo.h"
#include "profile/transactions/Transaction.h"

namespace VXH {

class TransactionManager;

class VXHCloudMethods {
public:
    using ResponseCode = Brackwyn::Common::Rules::FunctionReplyCode;
    static constexpr int kNoCode = -1;      // what a code callback gets for a request error
    static inline int TimeoutSeconds = 60;  // of every request

    static inline Brackwyn::Common::BwDebugLogger DebugLogger{Brackwyn::DebugLoggingLevel::ErrorsOnly};

    // Carries the queue as it is now; onFailed gets the reply's code, or -1.
    static void SaveTransactions(const TransactionManager& queue, Brackwyn::VoidCallback onComplete,
                                 Brackwyn::IntegerCallback onFailed);
    static void OpenLootBox(const Transaction& transaction, Brackwyn::VoidCallback onComplete,
                            Brackwyn::VoidCallback onFailed);
    static void IAPurchase(std::string productID, const PurchaseInfo& purchaseInfo,
                           Brackwyn::VoidCallback onComplete, Brackwyn::IntegerCallback onFailed);
    static void BuyPackage(std::string packageID, Brackwyn::VoidCallback onComplete,
                           Brackwyn::IntegerCallback onFailed);
    // On 200 the reply's missions replace the local player's first; a reply that is no missions record
    // is a failure and installs nothing.
    static void ResetMissions(Brackwyn::VoidCallback onComplete, Brackwyn::IntegerCallback onFailed);
    // Sends the queue first when it holds anything, so that the stats the reply brings include it; on
    // 200 they replace the local player's and PlayerStatsUpdated is raised. A reply that is no stats
    // record is a failure and installs nothing.
    static void UpdateProfileStageProgress(Brackwyn::VoidCallback onComplete,
                                           Brackwyn::VoidCallback onFailed);

private:
    // How one function's lines read: three put " : " between the name and the text, and word their
    // success and request-error lines their own way.
    struct Wording {
        std::string_view separator;
        std::string_view success;
        std::string_view requestError;
    };
    static constexpr Wording kPlain{" ", "successfully saved transactions", "Error=: "};
    static constexpr Wording kCoded{" : ", "Request completed successfully.", "Request error=: "};

    // Installs what a 200 reply's body brings; the reason it is unusable, or "".
    using Install = std::function<std::string(const std::string& body)>;
    // The code of a reply other than 200, or kNoCode for a request error or a token failure.
    using OnFailure = std::function<void(int code)>;
    // Writes the line of a reply other than 200.
    using ReplyLine = std::function<void(int code)>;

    // The common road: token, form (the token, then `fields` in order), send, and the outcome.
    static void Call(std::string_view function, const Wording& wording,
                     std::vector<std::pair<std::string, std::string>> fields, Install install,
                     Brackwyn::VoidCallback onComplete, OnFailure onFailure, ReplyLine replyLine = {});
    static std::string Line(std::string_view function, const Wording& wording, std::string_view text);
    // "gameVersion" and "gameSettingsVersion", as most functions take them.
    static std::vector<std::pair<std::string, std::string>> Versions();
    static void Post(Brackwyn::VoidCallback callback);
};

}  // namespace VXH
