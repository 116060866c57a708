#pragma once
// The records that describe a player apart from the economy, kept in the user record beside the
// profile's stats: who the player is, the accounts linked, the devices played on and the small public
// profile. They hold data and their own update rules; the profile stores them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/JDateTime.h"
#include "common/RecordJson.h"
#include "engine/core/EnumNames.h"

namespace Brackwyn::SocialNetwork {

enum class ControlScheme {
    AutoDrivingManualShooting = 0,
    ManualDrivingAutoShooting = 1,
    AutoDrivingAutoShooting = 2,
    None = 3,
};
constexpr auto NamesOf(ControlScheme) {
    return engine::EnumNames<ControlScheme>(
        {{ControlScheme::AutoDrivingManualShooting, "AutoDrivingManualShooting"},
         {ControlScheme::ManualDrivingAutoShooting, "ManualDrivingAutoShooting"},
         {ControlScheme::AutoDrivingAutoShooting, "AutoDrivingAutoShooting"},
         {ControlScheme::None, "None"}});
}

enum class TutorialType { LongTutorial = 0, ShortTutorial = 1, None = 2 };
constexpr auto NamesOf(TutorialType) {
    return engine::EnumNames<TutorialType>({{TutorialType::LongTutorial, "LongTutorial"},
                                            {TutorialType::ShortTutorial, "ShortTutorial"},
                                            {TutorialType::None, "None"}});
}

enum class EmailVerficationStatus { Unknown = 0, Unverified = 1, Pending = 2, Confirmed = 3 };

// One sign-in account linked to the player.
struct EmailInfo {
    std::string EmailAddress;
    std::string ProviderId;
    std::string ProviderUserId;  // the player's id at that provider
    std::string DisplayName;
    std::string ProfileImgUrl;  // empty for a guest
    EmailVerficationStatus VerificationStatus = EmailVerficationStatus::Unknown;
};
BRACKWYN_RECORD(EmailInfo, EmailAddress, ProviderId, ProviderUserId, DisplayName, ProfileImgUrl,
                VerificationStatus)

// One device the player played on.
struct DeviceInfo {
    std::string DeviceId;  // this installation's id
    std::string DeviceModel;
    std::string DeviceName;  // left empty: the owner's name for the device is none of the game's business
    std::string OsVersion;
    std::int32_t GraphicsDeviceId = 0;
    std::int32_t GraphicsVendorId = 0;
    std::string GraphicsApiVersion;
    JDateTime LastLogin;

    // The running device, last seen now.
    static DeviceInfo OfThisDevice();
};
BRACKWYN_RECORD(DeviceInfo, DeviceId, DeviceModel, DeviceName, OsVersion, GraphicsDeviceId, GraphicsVendorId,
                GraphicsApiVersion, LastLogin)

struct PlayerDeviceInfo {
    std::vector<DeviceInfo> Devices;

    // Adds the running device, or moves its entry's last login: an entry keeps its first details.
    void Update();
};
BRACKWYN_RECORD(PlayerDeviceInfo, Devices)

struct PlayerInfo {
    std::string PlayerName;
    std::vector<EmailInfo> EmailAddresses;
    JDateTime TimeCreated;
    JDateTime LastLogin;
    PlayerDeviceInfo PlayerDevices;
    std::string GameVersion;
    std::string OneSignalId;
    ControlScheme CurrentScheme = ControlScheme::None;
    SocialNetwork::TutorialType TutorialType = SocialNetwork::TutorialType::None;

    // The login refresh: this device, the last login, the version and push id of this run, a scheme
    // when none was chosen, and the long tutorial; then onDataUpdated, when given.
    void UpdateData(const std::function<void()>& onDataUpdated = {});
};
BRACKWYN_RECORD(PlayerInfo, PlayerName, EmailAddresses, TimeCreated, LastLogin, PlayerDevices, GameVersion,
                OneSignalId, CurrentScheme, TutorialType)

struct MiniProfile {
    std::string UserId;
    std::string DisplayName;
    bool EnableDebugLogging = false;  // the loaded profile turns every logger on with it

    std::string ToString() const;
};
BRACKWYN_RECORD(MiniProfile, UserId, DisplayName, EnableDebugLogging)

struct ProfileData {
    SocialNetwork::MiniProfile MiniProfile;

    std::string ToString() const;
};
BRACKWYN_RECORD(ProfileData, MiniProfile)

}  // namespace Brackwyn::SocialNetwork
