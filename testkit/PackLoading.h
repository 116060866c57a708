#pragma once
// Loading a pack in tests and benchmarks: a folder below the source tree (the game's "content", or a
// library's own test pack), whole or some of its folders.

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"

namespace testkit {

// The folder below the source tree.
std::filesystem::path SourcePath(const std::string& folder);

// Every problem of the load is a test failure; null when it failed.
std::unique_ptr<engine::Content> LoadPack(const std::string& pack, const engine::TypeRegistry& registry,
                                          std::vector<std::string> folders = {});

// The folders of the game's pack that the test car needs to drive and fire its weapons, followed by
// `more`.
std::vector<std::string> CarFoldersAnd(std::vector<std::string> more);

}  // namespace testkit
