#pragma once
// The realtime database's data model on the client: slash paths, the stored form of a value (arrays
// as objects keyed "0", "1", ..., no nulls, no empty objects) and the form a read shows (an object
// whose keys are exactly 0..n-1 shown as an array). The value listeners keep their copy in the
// stored form, so that the server's put and patch events at any depth apply to it as they do on the
// server.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class DatabaseTree {
public:
    using Path = std::vector<std::string>;

    // "a/b//c/" as {"a", "b", "c"} after the segments of `under`: empty segments are dropped, so ""
    // and "/" name `under` itself.
    static Path Split(std::string_view path, Path under = {});
    static std::string Join(const Path& path);

    static nlohmann::json Stored(const nlohmann::json& value);
    static nlohmann::json Shown(const nlohmann::json& stored);

    // Replaces what is at `path` under `root` with the stored form of `value`; a null removes it, and
    // parents left empty go with it.
    static void Put(nlohmann::json& root, const Path& path, const nlohmann::json& value);
    // What is at `path` under `root`, null when nothing is.
    static nlohmann::json At(const nlohmann::json& root, const Path& path);
};

}  // namespace platform
