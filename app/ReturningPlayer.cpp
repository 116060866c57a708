#include "app/ReturningPlayer.h"

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "backend/AccessRules.h"
#include "backend/Backend.h"
#include "backend/BackendError.h"
#include "common/RecordJson.h"
#include "engine/content/Content.h"
#include "online/manager/FirebaseManager.h"
#include "profile/records/CollectiveProfile.h"
#include "profile/service/VXHProfile.h"

namespace {

using Outcome = ReturningPlayer::Outcome;

ReturningPlayer::Result Failure(std::string message) {
    return {Outcome::Failed, std::move(message), {}};
}

// The record of `file`, or why it cannot serve.
Brackwyn::Common::RecordResult<VXH::CollectiveProfile> ReadRecord(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Brackwyn::Common::RecordResult<VXH::CollectiveProfile>::Failure("it cannot be opened");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Brackwyn::Common::RecordJson::Read<VXH::CollectiveProfile>(text.str());
}

// Waits in wall time for a request of the clients, which give up by themselves after their timeout.
// The description of its fault when it did not complete.
template <class T>
std::optional<std::string> Await(const platform::Task<T>& task) {
    while (!task.IsDone()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (task.IsCompleted()) {
        return std::nullopt;
    }
    return task.IsCanceled() ? std::string("the request was canceled") : task.Error().description;
}

// Writing fails only on text that is not UTF-8, which a record read from JSON cannot hold.
template <class T>
nlohmann::json Json(const T& record) {
    return nlohmann::json::parse(*Brackwyn::Common::RecordJson::Write(record).value);
}

}  // namespace

std::filesystem::path ReturningPlayer::PackRecord() {
    return engine::Content::Get().Root() / "backend" / "players" / "Returning.json";
}

ReturningPlayer::Result ReturningPlayer::SetUp(const std::filesystem::path& recordFile) {
    using Brackwyn::OnlineManager::FirebaseManager;
    Brackwyn::Common::RecordResult<VXH::CollectiveProfile> read = ReadRecord(recordFile);
    if (!read) {
        return Failure("the returning player's record " + recordFile.string() +
                       " cannot be used: " + read.error);
    }
    VXH::CollectiveProfile& record = *read.value;
    if (record.ProfileStats.Stages.empty() || !record.ProfileStats.EquippedCar) {
        return Failure("the returning player's record " + recordFile.string() +
                       " has no ProfileStats with stages and an equipped car");
    }

    std::optional<Brackwyn::OnlineManager::OnlineServices> online =
        FirebaseManager::Startup().StartServices();
    if (!online) {
        return Failure("the online services could not start (the log says why)");
    }
    platform::CloudAuth& auth = online->clients->Auth();
    if (const platform::UserPointer signedIn = auth.CurrentUser()) {
        return {Outcome::AlreadySignedIn,
                "a player is already signed in on this device; their profile stays as it is",
                signedIn->UserId()};
    }
    if (online->localBackend == nullptr) {
        return Failure("a returning player is only set up on the in-process backend, and the settings name " +
                       online->settings.backendAddress);
    }
    if (std::optional<std::string> refused = Await(auth.SignInAnonymously())) {
        return Failure("the backend refused the returning player's sign-up: " + *refused);
    }
    const std::string uid = auth.CurrentUser()->UserId();
    const std::string place = std::string(VXH::VXHProfile::UsersDataPath) + "/" + uid;
    record.ProfileData.MiniProfile.UserId = uid;
    nlohmann::json social = Json(record);
    social.erase("ProfileStats");
    // What is stored so far goes again, and the account signs out, so that the next start is a
    // fresh one rather than a player without a profile.
    const auto undo = [&](std::string message) {
        try {
            online->localBackend->Seed(place, nullptr);
        } catch (const backend::BackendError&) {
            // The place was accepted for the writes before; removing it cannot be refused.
        }
        auth.SignOut();
        return Failure(std::move(message));
    };
    if (std::optional<std::string> refused =
            Await(online->clients->Database().Reference(place).SetValue(social))) {
        return undo("the backend refused the returning player's record: " + *refused);
    }
    try {
        online->localBackend->Seed(place + "/" + std::string(backend::AccessRules::kProfileStats),
                                   Json(record.ProfileStats));
    } catch (const backend::BackendError& error) {
        return undo(std::string("the backend refused the returning player's stats: ") + error.what());
    }
    return {Outcome::SignedUp, "a returning player signed up as " + uid + " from " + recordFile.string(),
            uid};
}
