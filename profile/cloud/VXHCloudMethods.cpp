/*
 * Sends the profile's cloud-function requests, each public method building its form fields and
 * handing them to Call. Call fetches the player's token, posts the request, checks the reply code,
 * lets an optional install step store the reply body, and then reports success or failure through
 * the main-thread dispatcher. The work is asynchronous, so the methods return before the outcome
 * is known, and the closures own copies of what they need. Methods that bring back profile data
 * write it into the local profile before the caller's completion action is posted.
 */
#include "profile/cloud/VXHCloudMethods.h"

#include "common/MainThreadDispatcher.h"
#include "common/RecordJson.h"
#include "online/auth/FirebaseAuthClient.h"
#include "online/manager/FirebaseManager.h"
#include "profile/GameStatics.h"
#include "profile/service/VXHProfile.h"
#include "profile/transactions/TransactionManager.h"

namespace VXH {

namespace {

using Brackwyn::Common::RecordJson;
using Fields = std::vector<std::pair<std::string, std::string>>;

constexpr std::string_view kClassName = "VXHCloudMethods";
constexpr std::string_view kSaveTransactions = "SaveTransactions";

// Gives an empty text while there is no manager or no app. Call asks for it only once the token
// has arrived, so the hosts are read at sending time, not when the method was called.
std::string FunctionsAddress() {
    const Brackwyn::OnlineManager::FirebaseManager* manager =
        Brackwyn::OnlineManager::FirebaseManager::Instance();
    return manager != nullptr && manager->FirebaseAppDI() != nullptr
               ? manager->FirebaseAppDI()->Hosts().functions
               : std::string();
}

// A code callback's failure as the common road reports it.
std::function<void(int)> CodeFailure(Brackwyn::IntegerCallback onFailed) {
    // The wrapper is never empty itself, so Call can run it without a check even when the caller
    // passed no failure action.
    return [onFailed = std::move(onFailed)](int code) {
        if (onFailed) {
            onFailed(code);
        }
    };
}
std::function<void(int)> PlainFailure(Brackwyn::VoidCallback onFailed) {
    // Drops the code, for callers that only need to know that the call failed.
    return [onFailed = std::move(onFailed)](int) {
        if (onFailed) {
            onFailed();
        }
    };
}

}  // namespace

// With BuyPackage as the function, the line is "[VXHCloudMethods]::BuyPackage", then the wording's
// separator, then the text.
std::string VXHCloudMethods::Line(std::string_view function, const Wording& wording, std::string_view text) {
    return "[" + std::string(kClassName) + "]::" + std::string(function) + std::string(wording.separator) +
           std::string(text);
}

Fields VXHCloudMethods::Versions() {
    return {{"gameVersion", std::string(IGameStatics::CurrentVersion())},
            {"gameSettingsVersion", std::string(GameStatics::GameSettingsVersion)}};
}

void VXHCloudMethods::Post(Brackwyn::VoidCallback callback) {
    Brackwyn::Common::MainThreadDispatcher::Invoke(std::move(callback));
}

// Ends in either onComplete or onFailure. The failure gets the reply's own code when a reply came
// with another code than Success, and kNoCode when there was no token, the request failed, or
// install refused the body.
void VXHCloudMethods::Call(std::string_view function, const Wording& wording, Fields fields, Install install,
                           Brackwyn::VoidCallback onComplete, OnFailure onFailure, ReplyLine replyLine) {
    // Copied because the closures below outlive this call, while the view's text may not.
    const std::string name(function);
    const auto fail = [onFailure](int code) { Post([onFailure, code] { onFailure(code); }); };
    Brackwyn::Authentication::FirebaseAuthClient::Instance().GetPlayerToken(
        [name, wording, fields, install, onComplete, fail, replyLine](const std::string& token) {
            Brackwyn::Networking::HttpPostRequest request;
            request.SetUrl(FunctionsAddress() + "/" + name).AddParameter("token", token);
            for (const auto& [field, value] : fields) {
                request.AddParameter(field, value);
            }
            request
                .Then(
                    [name, wording, install, onComplete, fail, replyLine](const std::string& body, int code) {
                        if (code != static_cast<int>(ResponseCode::Success)) {
                            // A given replyLine replaces only the log line; the failure is
                            // reported either way.
                            if (replyLine) {
                                replyLine(code);
                            } else {
                                DebugLogger.LogError(
                                    Line(name, wording, "Other Error. ResponseCode=" + std::to_string(code)));
                            }
                            fail(code);
                            return;
                        }
                        if (install) {
                            // An empty text from install means the body was stored; any other text
                            // is the reason it was not. A refused body counts as a failure
                            // although the server answered Success, so the server may already have
                            // carried out the request.
                            if (const std::string unusable = install(body); !unusable.empty()) {
                                DebugLogger.LogError(
                                    Line(name, wording, std::string(wording.requestError) + unusable + "."));
                                fail(kNoCode);
                                return;
                            }
                        }
                        DebugLogger.Log(Line(name, wording, wording.success));
                        // Posted after install has run, so the completion action finds the new
                        // data already in place.
                        Post(onComplete);
                    })
                .Catch([name, wording, fail](const std::string& error) {
                    DebugLogger.LogError(
                        Line(name, wording, std::string(wording.requestError) + error + "."));
                    fail(kNoCode);
                })
                .Send(TimeoutSeconds);
        },
        [name, wording, fail] {
            DebugLogger.LogError(Line(name, wording, "Failed to get user token."));
            fail(kNoCode);
        });
}

void VXHCloudMethods::SaveTransactions(const TransactionManager& queue, Brackwyn::VoidCallback onComplete,
                                       Brackwyn::IntegerCallback onFailed) {
    Fields fields = Versions();
    // The queue is written out here, before the token is fetched, so a transaction added while the
    // request is under way is not part of it.
    fields.emplace_back("transactionManager", RecordJson::Write(queue).value.value_or(""));
    Call(kSaveTransactions, kPlain, std::move(fields), {}, std::move(onComplete),
         CodeFailure(std::move(onFailed)), [](int code) {
             // This code is logged as an ordinary line, not an error, yet onFailed still runs with
             // it.
             if (code == static_cast<int>(ResponseCode::TransactionManagerInvalid)) {
                 DebugLogger.Log(Line(kSaveTransactions, kPlain, "no transactions sent"));
             } else if (code == static_cast<int>(ResponseCode::TransactionInvalid)) {
                 DebugLogger.LogError(Line(kSaveTransactions, kPlain, "invalid transaction type"));
             } else {
                 DebugLogger.LogError(
                     Line(kSaveTransactions, kPlain, "Other Error. ResponseCode=" + std::to_string(code)));
             }
         });
}

void VXHCloudMethods::OpenLootBox(const Transaction& transaction, Brackwyn::VoidCallback onComplete,
                                  Brackwyn::VoidCallback onFailed) {
    Fields fields = Versions();
    fields.emplace_back("transaction", RecordJson::Write(transaction).value.value_or(""));
    Call("OpenLootBox", kPlain, std::move(fields), {}, std::move(onComplete),
         PlainFailure(std::move(onFailed)));
}

void VXHCloudMethods::IAPurchase(std::string productID, const PurchaseInfo& purchaseInfo,
                                 Brackwyn::VoidCallback onComplete, Brackwyn::IntegerCallback onFailed) {
    Fields fields = Versions();
    fields.emplace_back("productID", std::move(productID));
    fields.emplace_back("purchaseInfo", RecordJson::Write(purchaseInfo).value.value_or(""));
    Call("IAPurchase", kCoded, std::move(fields), {}, std::move(onComplete),
         CodeFailure(std::move(onFailed)));
}

void VXHCloudMethods::BuyPackage(std::string packageID, Brackwyn::VoidCallback onComplete,
                                 Brackwyn::IntegerCallback onFailed) {
    Fields fields = Versions();
    fields.emplace_back("packageID", std::move(packageID));
    Call("BuyPackage", kCoded, std::move(fields), {}, std::move(onComplete),
         CodeFailure(std::move(onFailed)));
}

void VXHCloudMethods::ResetMissions(Brackwyn::VoidCallback onComplete, Brackwyn::IntegerCallback onFailed) {
    const Install install = [](const std::string& body) {
        Brackwyn::Common::RecordResult<ProfileMissions> missions = RecordJson::Read<ProfileMissions>(body);
        if (!missions) {
            return "the reply is no missions record: " + missions.error;
        }
        // The player is looked up when the reply arrives. If there is none by then, the missions
        // are dropped and the call still completes as a success.
        if (CollectiveProfile* player = VXHProfile::LocalPlayer()) {
            player->ProfileStats.Missions = std::move(missions.value);
        }
        return std::string();
    };
    Call("ResetMissions", kCoded, Versions(), install, std::move(onComplete),
         CodeFailure(std::move(onFailed)));
}

// The reply replaces the local stats whole, so queued transactions are sent before the stats are
// asked for. With two waiting, the queue's save goes first and the update is its completion
// action; with none, the update runs at once.
void VXHCloudMethods::UpdateProfileStageProgress(Brackwyn::VoidCallback onComplete,
                                                 Brackwyn::VoidCallback onFailed) {
    const auto update = [onComplete, onFailed] {
        const Install install = [](const std::string& body) {
            Brackwyn::Common::RecordResult<ProfileStats> stats = RecordJson::Read<ProfileStats>(body);
            if (!stats) {
                return "the reply is no stats record: " + stats.error;
            }
            // Reached only after the whole body has parsed, so an unreadable reply leaves the
            // present stats untouched.
            VXHProfile::ReplaceProfileStats(std::move(*stats.value));
            return std::string();
        };
        Call("UpdateProfileStageProgress", kPlain,
             {{"gameSettingsVersion", std::string(GameStatics::GameSettingsVersion)}}, install, onComplete,
             PlainFailure(onFailed));
    };
    TransactionManager& queue = TransactionManager::Instance();
    if (queue.Transactions.empty()) {
        update();
        return;
    }
    // If the save fails, onFailed is the action it was given and the update is not requested.
    queue.SaveTransactions(update, onFailed);
}

}  // namespace VXH
