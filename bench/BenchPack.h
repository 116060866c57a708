#pragma once
// The game pack for a benchmark: the folders it names, loaded with its types. Without its content a
// benchmark measures nothing, so the first error ends the program.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"

namespace bench {

inline std::unique_ptr<engine::Content> LoadPackOrAbort(const engine::TypeRegistry& registry,
                                                        std::vector<std::string> folders) {
    std::vector<engine::ContentError> errors;
    std::unique_ptr<engine::Content> content = engine::Content::Load(
        BRACKWYN_SOURCE_DIR "/content", registry, errors, engine::LoadOptions{std::move(folders)});
    if (content == nullptr) {
        std::fprintf(stderr, "%s\n", errors.empty() ? "content failed" : errors.front().ToString().c_str());
        std::abort();
    }
    return content;
}

}  // namespace bench
