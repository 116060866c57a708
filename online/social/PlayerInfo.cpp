/*
 * Refreshes a player's records in memory at login. UpdateData first has the device list look up
 * the running device by its id and either stamp that entry or append a new one, then sets the
 * login time, the version, the push id and the play settings. The callback comes last, so it sees
 * the finished record. The ToString methods only build text for people to read.
 */
#include "online/social/PlayerInfo.h"

#include <sys/utsname.h>

#include <algorithm>

#include "interfaces/profile/IGameStatics.h"
#include "online/manager/FirebaseManager.h"
#include "online/messaging/CloudMessaging.h"

namespace Brackwyn::SocialNetwork {

DeviceInfo DeviceInfo::OfThisDevice() {
    DeviceInfo device;
    // The id stays empty while there is no manager or no app. Update compares ids as plain text,
    // so runs without an id share one entry.
    if (const OnlineManager::FirebaseManager* manager = OnlineManager::FirebaseManager::Instance();
        manager != nullptr && manager->FirebaseAppDI() != nullptr) {
        device.DeviceId = manager->FirebaseAppDI()->InstallationId();
    }
    utsname system{};
    if (::uname(&system) == 0) {
        device.DeviceModel = system.machine;
        device.OsVersion = std::string(system.sysname) + " " + system.release;
    }
    // A headless game draws nothing, so there is no graphics device to name.
    device.GraphicsApiVersion = "None";
    device.LastLogin = JDateTime::NowTimestamp();
    return device;
}

void PlayerDeviceInfo::Update() {
    DeviceInfo current = DeviceInfo::OfThisDevice();
    const auto known = std::find_if(Devices.begin(), Devices.end(), [&current](const DeviceInfo& device) {
        return device.DeviceId == current.DeviceId;
    });
    // A second login from device "A" leaves one entry with a later LastLogin; a system version
    // that changed in between is not taken over.
    if (known != Devices.end()) {
        known->LastLogin = current.LastLogin;
    } else {
        Devices.push_back(std::move(current));
    }
}

void PlayerInfo::UpdateData(const std::function<void()>& onDataUpdated) {
    PlayerDevices.Update();
    LastLogin = JDateTime::NowTimestamp();
    GameVersion = std::string(IGameStatics::CurrentVersion());
    OneSignalId = OnlineManager::CloudMessaging::OneSignalId;
    // None is the value of a new record, so only a player without a scheme gets this one; a chosen
    // scheme outlives later logins.
    if (CurrentScheme == ControlScheme::None) {
        CurrentScheme = ControlScheme::ManualDrivingAutoShooting;
    }
    TutorialType = SocialNetwork::TutorialType::LongTutorial;
    // Calling an empty std::function throws, hence the test.
    if (onDataUpdated) {
        onDataUpdated();
    }
}

std::string MiniProfile::ToString() const {
    return "MiniProfile::\nUserId: " + UserId + "\nDisplayName: " + DisplayName +
           "\nEnableDebugLogging: " + (EnableDebugLogging ? "True" : "False") + "\n";
}

std::string ProfileData::ToString() const {
    return "[ProfileData]::\n" + MiniProfile.ToString() + "\n";
}

}  // namespace Brackwyn::SocialNetwork
