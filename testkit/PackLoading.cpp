/*
 * Resolves pack paths, makes the altered pack copies and runs the load, turning its errors into
 * test failures. LoadPack sends its argument through SourcePath, so a folder of the source tree
 * and the absolute path of a copy take the same route. The copies are remembered in a table that
 * lives as long as the process.
 */
#include "testkit/PackLoading.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <map>
#include <utility>

namespace testkit {

std::filesystem::path SourcePath(const std::string& folder) {
    // An absolute `folder` replaces the source root here, since the path operator drops its left
    // side then.
    return std::filesystem::path(BRACKWYN_SOURCE_DIR) / folder;
}

std::string PackWithEmptyScene(const std::string& scene) {
    static std::map<std::string, std::filesystem::path> copies;
    std::filesystem::path& copy = copies[scene];
    // An empty path means the lookup above has just inserted the entry, so the copy is still to be
    // made.
    if (copy.empty()) {
        copy = std::filesystem::path(::testing::TempDir()) /
               ("pack-" + std::to_string(::getpid()) + "-without-" + scene);
        // Process ids get reused, and the plain recursive copy below fails on files that already
        // exist.
        std::filesystem::remove_all(copy);
        std::filesystem::copy(SourcePath("content"), copy, std::filesystem::copy_options::recursive);
        std::filesystem::remove_all(copy / "tests");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the path is returned.
        std::ofstream(copy / "scenes" / (scene + ".json")) << R"({"objects": []})";
    }
    return copy.string();
}

std::unique_ptr<engine::Content> LoadPack(const std::string& pack, const engine::TypeRegistry& registry,
                                          std::vector<std::string> folders) {
    std::vector<engine::ContentError> errors;
    std::unique_ptr<engine::Content> content =
        engine::Content::Load(SourcePath(pack), registry, errors, engine::LoadOptions{std::move(folders)});
    for (const engine::ContentError& error : errors) {
        // A non-fatal failure, so the loop reports every error and the content still reaches the
        // caller.
        ADD_FAILURE() << error.ToString();
    }
    return content;
}

std::vector<std::string> CarFoldersAnd(std::vector<std::string> more) {
    std::vector<std::string> folders{"templates/Cars/TestCar.json",
                                     "templates/Effects",
                                     "templates/Weapons",
                                     "templates/Bullets",
                                     "templates/Explosions",
                                     "templates/Audio",
                                     "templates/Specials",
                                     "templates/Cameras",
                                     "assets/Vehicles",
                                     "assets/Armors",
                                     "assets/Powerups",
                                     "assets/Weapons",
                                     "assets/Cars",
                                     "assets/Explosions",
                                     "assets/Audio",
                                     "assets/Specials",
                                     "assets/Camera"};
    folders.insert(folders.end(), more.begin(), more.end());
    return folders;
}

}  // namespace testkit
