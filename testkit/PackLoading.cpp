#include "testkit/PackLoading.h"

#include <gtest/gtest.h>

#include <utility>

namespace testkit {

std::filesystem::path SourcePath(const std::string& folder) {
    return std::filesystem::path(BRACKWYN_SOURCE_DIR) / folder;
}

std::unique_ptr<engine::Content> LoadPack(const std::string& pack, const engine::TypeRegistry& registry,
                                          std::vector<std::string> folders) {
    std::vector<engine::ContentError> errors;
    std::unique_ptr<engine::Content> content =
        engine::Content::Load(SourcePath(pack), registry, errors, engine::LoadOptions{std::move(folders)});
    for (const engine::ContentError& error : errors) {
        ADD_FAILURE() << error.ToString();
    }
    return content;
}

}  // namespace testkit
