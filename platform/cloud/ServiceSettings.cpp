/*
 * Turns the JSON settings file into a ServiceSettings and works out the address of each service.
 * Load parses the file and chains one FieldReader call after another, so the first field that does
 * not fit is logged and ends the reading. Readers for nested objects are made on the way down and
 * carry the path to their fields. Load needs no origin; HostsFor combines the loaded values with
 * one later and leaves the settings unchanged.
 */
#include "platform/cloud/ServiceSettings.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace platform {
namespace {

using Json = nlohmann::json;

bool IsAddress(const std::string& text) {
    return text.starts_with("https://") || text.starts_with("http://");
}

// Strips every slash at the end, not just one, so that ForOrigin can append paths such as "/crash"
// without doubling it. An empty address stays empty.
std::string WithoutTrailingSlash(std::string address) {
    while (!address.empty() && address.back() == '/') {
        address.pop_back();
    }
    return address;
}

// Reads fields of one JSON object, reporting the first one that does not fit.
class FieldReader {
public:
    // Keeps a reference to the object, not a copy, so the parsed JSON must outlive the reader;
    // Load's `root` does. The prefix is the path that leads to this object, empty at the top.
    FieldReader(const Json& object, std::string file, std::string prefix = {})
        : object_(object), file_(std::move(file)), prefix_(std::move(prefix)) {}

    // An absent field counts as success and leaves `into` as it was, which is how the defaults in
    // the header survive; Flag, Seconds, HexIds and Object keep the same rule. On failure `into`
    // may already hold the refused text, but Load then drops the whole settings.
    bool Text(const char* name, std::string& into, bool address = false) {
        if (!object_.contains(name)) {
            return true;
        }
        // The object is const, and reading a missing key from a const JSON object is undefined, so
        // the contains check has to come first.
        const Json& value = object_[name];
        if (!value.is_string()) {
            return Fail(name, "must be a text");
        }
        into = value.get<std::string>();
        // An empty address skips the check because it means "not given": HostsFor then uses the
        // derived one.
        if (address && !into.empty()) {
            if (!IsAddress(into)) {
                return Fail(name, "must be an address starting with https:// (or http:// on loopback)");
            }
            into = WithoutTrailingSlash(into);
        }
        return true;
    }

    bool Flag(const char* name, bool& into) {
        if (!object_.contains(name)) {
            return true;
        }
        if (!object_[name].is_boolean()) {
            return Fail(name, "must be true or false");
        }
        into = object_[name].get<bool>();
        return true;
    }

    bool Seconds(const char* name, double& into) {
        if (!object_.contains(name)) {
            return true;
        }
        const Json& value = object_[name];
        // Whole and fractional numbers both pass, and so does 0. The type test comes first because
        // get<double> throws on a text.
        if (!value.is_number() || value.get<double>() < 0.0) {
            return Fail(name, "must be a number of seconds, 0 or more");
        }
        into = value.get<double>();
        return true;
    }

    bool OneOf(const char* name, std::string& into, const std::vector<std::string>& choices) {
        if (!Text(name, into)) {
            return false;
        }
        // Runs even when the field is absent, so the default already in `into` must be among the
        // choices. An absent "show" leaves "Rewarded", which passes.
        if (std::find(choices.begin(), choices.end(), into) != choices.end()) {
            return true;
        }
        std::string listed;
        for (const std::string& choice : choices) {
            listed += (listed.empty() ? "\"" : ", \"") + choice + "\"";
        }
        return Fail(name, "must be one of " + listed);
    }

    bool HexIds(const char* name, std::vector<std::string>& into, std::size_t digits) {
        if (!object_.contains(name)) {
            return true;
        }
        const Json& value = object_[name];
        const std::string problem =
            "must be a list of ids of " + std::to_string(digits) + " hexadecimal digits";
        if (!value.is_array()) {
            return Fail(name, problem);
        }
        for (const Json& id : value) {
            // The type test goes first because get<std::string> throws on other types. With
            // `digits` at 32, an id of 31 characters or one holding a "g" fails the whole list;
            // upper and lower case both pass and are kept as written.
            if (!id.is_string() || id.get<std::string>().size() != digits ||
                id.get<std::string>().find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
                return Fail(name, problem);
            }
            into.push_back(id.get<std::string>());
        }
        return true;
    }

    bool Object(const char* name, const std::function<bool(FieldReader&)>& read) {
        if (!object_.contains(name)) {
            return true;
        }
        if (!object_[name].is_object()) {
            return Fail(name, "must be an object");
        }
        // The path grows by one name per level: inside "advertisements" and then "standIn" the
        // prefix is "advertisements.standIn.", so a bad flag is reported as
        // "advertisements.standIn.loads".
        FieldReader inner(object_[name], file_, prefix_ + name + ".");
        return read(inner);
    }

    bool TextMap(const char* name, std::map<std::string, std::string>& into) {
        return Object(name, [&into](FieldReader& inner) {
            for (const auto& [key, value] : inner.object_.items()) {
                // The keys are free, so each one in the file becomes an entry; into[key] creates
                // it before its text is read. An empty object adds nothing.
                if (!inner.Text(key.c_str(), into[key])) {
                    return false;
                }
            }
            return true;
        });
    }

    // Always returns false so that a reader can log and fail in one statement. The message names
    // the field and the rule but not the value found, which keeps the file's keys and secrets out
    // of the log.
    bool Fail(const std::string& name, const std::string& problem) const {
        engine::Log::Error("Service settings '" + file_ + "': the field \"" + prefix_ + name + "\" " +
                           problem + ".");
        return false;
    }

private:
    const Json& object_;
    std::string file_;
    std::string prefix_;
};

}  // namespace

ServiceHosts ServiceHosts::ForOrigin(const std::string& origin) {
    const std::string base = WithoutTrailingSlash(origin);
    // Filled by position, so the order must match the fields of ServiceHosts. All of them are
    // strings: a swapped pair would still compile and send calls to the wrong service.
    return {base,
            base + "/identitytoolkit",
            base + "/securetoken",
            base + "/remoteconfig",
            base + "/analytics",
            base + "/crash",
            base + "/functions"};
}

std::filesystem::path ServiceSettings::DefaultFile(const std::filesystem::path& contentFolder) {
    return contentFolder / "settings" / "services.json";
}

std::optional<ServiceSettings> ServiceSettings::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        engine::Log::Error("Service settings '" + file.string() + "': the file cannot be read.");
        return std::nullopt;
    }
    // With exceptions turned off, malformed text gives a discarded value instead of a throw, and
    // the object test below catches it along with arrays and plain values.
    const Json root = Json::parse(in, nullptr, false);
    if (!root.is_object()) {
        engine::Log::Error("Service settings '" + file.string() + "': the file is not a JSON object.");
        return std::nullopt;
    }
    ServiceSettings settings;
    FieldReader reader(root, file.string());
    // Names that no reader asks for are passed over, so a misspelled field acts like an absent
    // one.
    const bool read =
        reader.Text("backendAddress", settings.backendAddress, true) &&
        reader.Object("hosts",
                      [&settings](FieldReader& hosts) {
                          ServiceHosts& h = settings.hosts;
                          return hosts.Text("database", h.database, true) &&
                                 hosts.Text("auth", h.auth, true) && hosts.Text("token", h.token, true) &&
                                 hosts.Text("remoteConfig", h.remoteConfig, true) &&
                                 hosts.Text("analytics", h.analytics, true) &&
                                 hosts.Text("crash", h.crash, true) &&
                                 hosts.Text("functions", h.functions, true);
                      }) &&
        reader.Text("apiKey", settings.apiKey) && reader.Text("projectId", settings.projectId) &&
        reader.Text("appId", settings.appId) &&
        reader.Object("analytics",
                      [&settings](FieldReader& analytics) {
                          return analytics.Text("measurementId", settings.analyticsMeasurementId) &&
                                 analytics.Text("apiSecret", settings.analyticsApiSecret);
                      }) &&
        reader.Text("signInStandInSecret", settings.signInStandInSecret) &&
        reader.Object("push",
                      [&settings](FieldReader& push) { return push.Text("appId", settings.pushAppId); }) &&
        reader.Object("advertisements",
                      [&settings](FieldReader& ads) {
                          AdvertisementIds& a = settings.advertisements;
                          return ads.Text("appId", a.appId) &&
                                 ads.Text("interstitialUnitId", a.interstitialUnitId) &&
                                 ads.Text("rewardedUnitId", a.rewardedUnitId) &&
                                 ads.Text("rewardedInterstitialUnitId", a.rewardedInterstitialUnitId) &&
                                 ads.Text("bannerUnitId", a.bannerUnitId) &&
                                 ads.HexIds("testDeviceIds", a.testDeviceIds, 32) &&
                                 ads.Object("standIn", [&a](FieldReader& standIn) {
                                     return standIn.Flag("loads", a.standIn.loads) &&
                                            standIn.Seconds("loadDelaySeconds", a.standIn.loadDelaySeconds) &&
                                            standIn.OneOf("show", a.standIn.show,
                                                          {"Rewarded", "ClosedWithoutReward", "FailsToShow"});
                                 });
                      }) &&
        reader.Object("attribution", [&settings](FieldReader& attribution) {
            return attribution.Text("appToken", settings.attributionAppToken) &&
                   attribution.TextMap("eventTokens", settings.attributionEventTokens);
        });
    if (!read) {
        return std::nullopt;
    }
    return settings;
}

ServiceHosts ServiceSettings::HostsFor(const std::string& origin) const {
    // Three layers, weakest first: paths on the given origin, paths on `backendAddress` when it is
    // set, then single hosts from the file. With only hosts.auth given, auth is taken as written
    // while token still becomes the base plus "/securetoken".
    ServiceHosts resolved = ServiceHosts::ForOrigin(backendAddress.empty() ? origin : backendAddress);
    const auto take = [](std::string& into, const std::string& given) {
        if (!given.empty()) {
            into = given;
        }
    };
    take(resolved.database, hosts.database);
    take(resolved.auth, hosts.auth);
    take(resolved.token, hosts.token);
    take(resolved.remoteConfig, hosts.remoteConfig);
    take(resolved.analytics, hosts.analytics);
    take(resolved.crash, hosts.crash);
    take(resolved.functions, hosts.functions);
    return resolved;
}

}  // namespace platform
