#pragma once
// Loading a pack in a library's tests: a folder below the source tree (the game's "content", or a
// library's own test pack), whole or some of its folders, with every problem a test failure.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"

namespace engine::testing {

inline std::unique_ptr<Content> LoadPack(const std::string& pack, const TypeRegistry& registry,
                                         std::vector<std::string> folders = {}) {
    std::vector<ContentError> errors;
    std::unique_ptr<Content> content = Content::Load(std::filesystem::path(BRACKWYN_SOURCE_DIR) / pack,
                                                     registry, errors, LoadOptions{std::move(folders)});
    for (const ContentError& error : errors) {
        ADD_FAILURE() << error.ToString();
    }
    return content;
}

}  // namespace engine::testing
