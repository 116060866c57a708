#pragma once
// A returning player past the tutorial for a run on a fresh data folder: an anonymous account signed
// up through the account client, its user record put in place from a content file, and the session
// kept on the device, so that the start-up finds the player signed in and loads that profile. The
// player writes their own record's social part as its owner, under the backend's access rules; those
// rules keep the economy (`ProfileStats`) out of every client's reach, so the in-process backend
// writes it, as its cloud functions would.
//
// Runs on the main thread before the first scene loads, with the content loaded and
// FirebaseManager::Startup() naming the run's data folder. It waits for its own requests in wall
// time, so the game's clock does not move.

#include <filesystem>
#include <string>

class ReturningPlayer {
public:
    enum class Outcome {
        SignedUp,         // the account and its record are in place
        AlreadySignedIn,  // the device has a player: nothing changed
        Failed,           // nothing stored and nobody signed in; the message says why
    };
    struct Result {
        Outcome outcome = Outcome::Failed;
        std::string message;  // what happened, for the run's log
        std::string userId;   // the player's, unless it failed
    };

    // The pack's record of a returning player: backend/players/Returning.json of the loaded content.
    static std::filesystem::path PackRecord();

    static Result SetUp(const std::filesystem::path& recordFile);
};
