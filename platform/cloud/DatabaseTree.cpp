/*
 * Converts values between the stored form and the form a read shows, and edits or reads a stored
 * tree by path. Split gives the segments that Put and At walk one level at a time. Put passes each
 * new value through Stored and prunes emptied parents on the way back, so a tree that starts in
 * the stored form stays in it.
 */
#include "platform/cloud/DatabaseTree.h"

#include <charconv>

namespace platform {
namespace {

// The index a key stands for when it is a plain decimal number without leading zeros.
bool IsIndex(const std::string& key, std::size_t& index) {
    // Only the canonical spelling counts: "0" and "10" pass, while "01", "-1" and "1a" do not, and
    // a number too large for size_t fails in from_chars.
    if (key.empty() || (key.size() > 1 && key[0] == '0')) {
        return false;
    }
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), index);
    return error == std::errc() && end == key.data() + key.size();
}

}  // namespace

DatabaseTree::Path DatabaseTree::Split(std::string_view path, Path under) {
    Path segments = std::move(under);
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) {
            segments.emplace_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return segments;
}

std::string DatabaseTree::Join(const Path& path) {
    std::string joined;
    for (const std::string& segment : path) {
        if (!joined.empty()) {
            joined += '/';
        }
        joined += segment;
    }
    return joined;
}

// Elements keep their index, so [10, null, 20] becomes {"0": 10, "2": 20}. Children are converted
// first: one that ends up empty comes back as null and is dropped too, which may empty its parent
// in turn.
nlohmann::json DatabaseTree::Stored(const nlohmann::json& value) {
    if (value.is_array()) {
        nlohmann::json object = nlohmann::json::object();
        for (std::size_t i = 0; i < value.size(); ++i) {
            nlohmann::json child = Stored(value[i]);
            if (!child.is_null()) {
                object[std::to_string(i)] = std::move(child);
            }
        }
        return object.empty() ? nlohmann::json() : object;
    }
    if (value.is_object()) {
        nlohmann::json object = nlohmann::json::object();
        for (const auto& [key, child] : value.items()) {
            nlohmann::json stored = Stored(child);
            if (!stored.is_null()) {
                object[key] = std::move(stored);
            }
        }
        return object.empty() ? nlohmann::json() : object;
    }
    return value;
}

nlohmann::json DatabaseTree::Shown(const nlohmann::json& stored) {
    if (!stored.is_object()) {
        return stored;
    }
    // Keys are distinct, so n keys that are all indices below n are exactly 0..n-1.
    bool isArray = true;
    // {"0": 10, "2": 20} has two keys and 2 is not below 2, so it stays an object.
    for (const auto& [key, child] : stored.items()) {
        std::size_t index = 0;
        if (!IsIndex(key, index) || index >= stored.size()) {
            isArray = false;
            break;
        }
    }
    if (isArray) {
        nlohmann::json array = nlohmann::json::array();
        for (std::size_t i = 0; i < stored.size(); ++i) {
            array.push_back(Shown(stored[std::to_string(i)]));
        }
        return array;
    }
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, child] : stored.items()) {
        object[key] = Shown(child);
    }
    return object;
}

void DatabaseTree::Put(nlohmann::json& root, const Path& path, const nlohmann::json& value) {
    if (path.empty()) {
        root = Stored(value);
        return;
    }
    if (!root.is_object()) {
        // Nothing lies below a scalar or a null, so a removal leaves it as it is, without creating
        // parents.
        if (value.is_null()) {
            return;
        }
        root = nlohmann::json::object();
    }
    const std::string& key = path.front();
    // operator[] adds a missing key as null, and the erase below takes it out again if it stays
    // null. Removing a/b from {"a": {"b": 1}} empties a, which turns null and is erased in turn,
    // leaving the root null.
    nlohmann::json& child = root[key];
    Put(child, Path(path.begin() + 1, path.end()), value);
    if (child.is_null()) {
        root.erase(key);
        if (root.empty()) {
            root = nullptr;
        }
    }
}

nlohmann::json DatabaseTree::At(const nlohmann::json& root, const Path& path) {
    const nlohmann::json* node = &root;
    for (const std::string& key : path) {
        // This check must come before operator[], which on a const object may not be given a
        // missing key.
        if (!node->is_object() || !node->contains(key)) {
            return nullptr;
        }
        node = &(*node)[key];
    }
    return *node;
}

}  // namespace platform
