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

// A copy of the game's pack in which the scene of that name is empty, made once for the test program
// below its temporary folder; its path. The lower libraries' tests leave a match for the menu scene,
// whose types stand above them, and the menu's tests leave the menu for a match they need not build.
std::string PackWithEmptyScene(const std::string& scene);

// `pack` is a folder below the source tree, or an absolute path. Every problem of the load is a test
// failure; null when it failed.
std::unique_ptr<engine::Content> LoadPack(const std::string& pack, const engine::TypeRegistry& registry,
                                          std::vector<std::string> folders = {});

// The folders of the game's pack that the test car needs to drive and fire its weapons, followed by
// `more`.
std::vector<std::string> CarFoldersAnd(std::vector<std::string> more);

}  // namespace testkit
