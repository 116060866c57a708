// The versus interface's content refuses to load without what starts the match: an intro that calls
// StartPVPMatch, and an intro line in each language.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "profile/ProfileContent.h"
#include "testkit/PackLoading.h"

namespace hud::testing {
namespace {

namespace fs = std::filesystem;

// Each case copies the pack's interface folders and settings into a scratch directory, breaks one
// JSON file there and loads the result. The load must return null with exactly one error, matched
// by the file it starts with and the field and message it ends with. The copy is rebuilt per case,
// so changes do not add up.
constexpr const char* kIntroClip = "assets/Interface/Versus/PVPIntro.json";
constexpr const char* kInterface = "templates/Interface/PVPInterface.json";

nlohmann::json Read(const fs::path& file) {
    return nlohmann::json::parse(std::ifstream(file));
}

// The pack's interface folders, copied, with `file` changed by `change`.
std::vector<engine::ContentError> LoadChanged(const fs::path& root, const std::string& file,
                                              const std::function<void(nlohmann::json&)>& change) {
    // Leftovers must go first: the recursive copy has no overwrite option, so it would throw on
    // files left by the previous case or an aborted run.
    fs::remove_all(root);
    const fs::path pack = testkit::SourcePath("content");
    for (const char* folder : {"templates/Interface", "assets/Interface"}) {
        fs::create_directories(root / folder);
        fs::copy(pack / folder, root / folder, fs::copy_options::recursive);
    }
    fs::copy_file(pack / "settings.json", root / "settings.json");
    nlohmann::json changed = Read(root / file);
    change(changed);
    // The temporary stream closes at the end of this statement, so the whole text is written
    // before the load reads it.
    std::ofstream(root / file) << changed.dump();
    engine::TypeRegistry registry;
    RegisterProfileContent(registry);
    std::vector<engine::ContentError> errors;
    EXPECT_EQ(engine::Content::Load(root, registry, errors,
                                    engine::LoadOptions{{"templates/Interface", "assets/Interface"}}),
              nullptr);
    return errors;
}

// Returns a reference into the document, so erasing or assigning through it changes what is
// written back.
nlohmann::json& RootFields(nlohmann::json& interface) {
    return interface["components"][0]["fields"];
}

TEST(VersusContentTest, AnIntroThatNeverStartsTheMatchOrAnEmptyIntroListFailsTheLoad) {
    struct Case {
        const char* name;
        const char* file;
        std::function<void(nlohmann::json&)> change;
        const char* failingFile;
        const char* field;  // the end of the failing field's path; empty for the whole file
        const char* message;
    };
    // The first case drops the clip's second event, yet the error names the animator file. The
    // other two tell a missing list from one that is present but empty.
    const Case cases[] = {
        {"an intro without the match's start", kIntroClip,
         [](nlohmann::json& clip) { clip["fields"]["events"].erase(1); },
         "assets/Interface/Versus/PVPIntroAnimator.json", "",
         "states: no animation of the versus intro calls StartPVPMatch, so the match would never start"},
        {"no English lines", kInterface,
         [](nlohmann::json& interface) { RootFields(interface).erase("EnglishIntros"); }, kInterface,
         "EnglishIntros", "must be set"},
        {"an empty Arabic list", kInterface,
         [](nlohmann::json& interface) { RootFields(interface)["ArabicIntros"] = nlohmann::json::array(); },
         kInterface, "ArabicIntros", "must not be zero or empty"},
    };
    const fs::path root = fs::temp_directory_path() / "brackwyn-versus-interface-pack";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<engine::ContentError> errors = LoadChanged(root, c.file, c.change);
        // Must stop on an empty list, because errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0].ToString());
        const std::string error = errors[0].ToString();
        EXPECT_TRUE(error.starts_with(std::string(c.failingFile) + ": ")) << error;
        // With a field the ending is, for example, "EnglishIntros: must be set"; without one it is
        // the bare message.
        EXPECT_TRUE(error.ends_with(std::string(c.field) + (*c.field != '\0' ? ": " : "") + c.message))
            << error;
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace hud::testing
