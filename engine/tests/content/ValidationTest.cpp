/*
 * Proves that broken content fails the load as a whole, with errors that say where the fault lies.
 * A table of small packs drives one parameterised test: each case writes its files to a temporary
 * pack, loads it and searches the errors for the expected one. Two more tests cover a check that
 * code registers over the loaded assets, and a copy of the test pack whose files are cut short.
 * Content::Load signals failure by returning null and explains it through the error list, so the
 * tests look at both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "engine/tests/content/TestTypes.h"
#include "engine/tests/core/CaseName.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// Valid settings for cases whose fault lies elsewhere, so that the settings add no errors of their
// own. A case about the settings lists its own settings.json, which replaces this one.
constexpr const char* kSettings =
    R"({"layers": {"Default": 0, "Enemy": 10}, "collisionMatrix": {"ignore": []}, "scenes": []})";

// Builds the tail of a failure message: each error goes on a line of its own, indented by two
// spaces, and an empty list gives " none". The leading newline and space let the text follow
// straight after a word such as "got".
std::string Describe(const std::vector<ContentError>& errors) {
    std::string text;
    for (const ContentError& error : errors) {
        text += "\n  " + error.ToString();
    }
    return text.empty() ? " none" : text;
}

// One row of the table: what to write, and the error to expect. The texts are bare pointers that
// the case does not own, so what they point to has to live until the tests have run. Literals do,
// and the generated texts are kept at namespace scope for that reason.
struct BrokenCase {
    const char* name;
    // Paths are relative to the pack's root. The pairs are handled in the order listed, and a path
    // that already exists is overwritten.
    std::vector<std::pair<std::string, const char*>>
        files;            // besides a valid settings.json; null removes one
    const char* file;     // the file the error names
    // Null and empty differ: null accepts any field, while an empty text demands an error that
    // names no field, as for a file that is not JSON at all.
    const char* field;    // the field it names; null when it does not matter
    // Matched anywhere within the message, so a case can quote just the part that matters and
    // leave out the wording around it.
    const char* message;  // a part of what it says
};

class BrokenContent : public ::testing::TestWithParam<BrokenCase> {};

// Each case gets a folder and a registry of its own, so no case sees the files or errors of
// another. The pack starts out valid, and what the case writes or removes is its only fault.
TEST_P(BrokenContent, FailsTheLoadNamingFileAndField) {
    const BrokenCase& broken = GetParam();
    TemporaryPack pack;
    pack.Write("settings.json", kSettings);
    for (const auto& [file, text] : broken.files) {
        if (text != nullptr) {
            pack.Write(file, text);
        } else {
            // Takes away a file written before, such as the settings.json from above, to test a
            // pack that lacks it.
            fs::remove(pack.Root() / file);
        }
    }
    TypeRegistry registry;
    RegisterTestContent(registry);
    std::vector<ContentError> errors;
    // Not fatal: if the load succeeds after all, the search below still runs and prints the errors
    // it got.
    EXPECT_EQ(Content::Load(pack.Root(), registry, errors), nullptr);
    // One matching error is enough. A single fault may bring further errors with it, and these do
    // not fail the case.
    const bool named = std::any_of(errors.begin(), errors.end(), [&broken](const ContentError& error) {
        // File and field have to match exactly. The null test comes first, because comparing a
        // string with a null pointer is not allowed.
        return error.file == broken.file && (broken.field == nullptr || error.field == broken.field) &&
               error.message.find(broken.message) != std::string::npos;
    });
    // An asterisk stands for a field that does not matter, and the message lists all errors
    // received, so a changed wording can be seen from the output alone.
    EXPECT_TRUE(named) << "expected " << broken.file << ": " << (broken.field ? broken.field : "*") << ": ..."
                       << broken.message << "...; got" << Describe(errors);
}

// Builds valid JSON in which every object has a single child, so that the depth is its only fault.
// A depth of 1 gives {"name": "n", "children": [{"name": "leaf"}]}; a depth of 150 gives 150
// nested objects with the leaf inside the last.
std::string DeepTemplate(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += R"({"name": "n", "children": [)";
    }
    text += R"({"name": "leaf"})";
    // Closes as many lists and objects as the first loop opened; one too few and the text would
    // fail as JSON before its depth was looked at.
    for (int i = 0; i < depth; ++i) {
        text += "]}";
    }
    return text;
}

// 150 levels exceed the limit of 100 that the expected message states. It is a variable of its
// own, not a temporary in the table, because the case keeps only the c_str() pointer.
const std::string kDeepTemplate = DeepTemplate(150);
// Opens 100000 lists and closes none. A parser that calls itself for each bracket could run out of
// stack here; the load has to return with an error instead.
const std::string kDeepJson = std::string(100000, '[');

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenContent,
    ::testing::Values(
        // Files that are not JSON, or not the JSON expected.
        BrokenCase{"truncated file",
                   {{"assets/A.json", R"({"type": "WeaponAsset", )"}},
                   "assets/A.json",
                   "",
                   "is not valid JSON"},
        BrokenCase{"invalid UTF-8",
                   {{"assets/A.json", "{\"type\": \"\xff\"}"}},
                   "assets/A.json",
                   "",
                   "is not valid JSON"},
        BrokenCase{"nesting without end",
                   {{"assets/A.json", kDeepJson.c_str()}},
                   "assets/A.json",
                   "",
                   "is not valid JSON"},
        BrokenCase{"no settings", {{"settings.json", nullptr}}, "settings.json", "", "cannot be read"},
        BrokenCase{
            "asset that is a list", {{"assets/A.json", "[]"}}, "assets/A.json", "", "expected an object"},
        BrokenCase{"unknown key",
                   {{"assets/A.json", R"({"type": "WeaponAsset", "feilds": {}})"}},
                   "assets/A.json",
                   "feilds",
                   "unknown key"},
        // Types and fields.
        BrokenCase{"unknown asset type",
                   {{"assets/A.json", R"({"type": "Gun"})"}},
                   "assets/A.json",
                   "type",
                   "registered asset type"},
        BrokenCase{"component named as an asset",
                   {{"assets/A.json", R"({"type": "Health"})"}},
                   "assets/A.json",
                   "type",
                   "registered asset type"},
        BrokenCase{"unknown asset field",
                   {{"assets/A.json", R"({"type": "WeaponAsset", "fields": {"speed": 1}})"}},
                   "assets/A.json",
                   "speed",
                   "WeaponAsset has no such field"},
        BrokenCase{"text for a number",
                   {{"assets/A.json", R"({"type": "WeaponAsset", "fields": {"damage": "high"}})"}},
                   "assets/A.json",
                   "damage",
                   "expected a number"},
        BrokenCase{"fraction for a whole number",
                   {{"assets/A.json", R"({"type": "WeaponAsset", "fields": {"bulletCount": 2.5}})"}},
                   "assets/A.json",
                   "bulletCount",
                   "expected a whole number"},
        BrokenCase{"number out of range",
                   {{"assets/A.json", R"({"type": "WeaponAsset", "fields": {"bulletCount": 1e12}})"}},
                   "assets/A.json",
                   "bulletCount",
                   "does not fit"},
        BrokenCase{"unknown enum name",
                   {{"assets/A.json", R"({"type": "WeaponAsset", "fields": {"element": "Water"}})"}},
                   "assets/A.json",
                   "element",
                   "'Water' is not a value of Element"},
        BrokenCase{"enum number without a name",
                   {{"assets/A.json", R"({"type": "WeaponAsset", "fields": {"element": 3}})"}},
                   "assets/A.json",
                   "element",
                   "3 is not a value of Element"},
        BrokenCase{
            "fixed list of another length",
            {{"assets/A.json", R"({"type": "StageAsset", "fields": {"weapons": [null], "waves": [1, 2]}})"}},
            "assets/A.json",
            "waves",
            "a list of 3 entries"},
        // Counts the code divides by.
        BrokenCase{"zero count",
                   {{"assets/A.json", R"({"type": "WeaponAsset", "fields": {"bulletCount": 0}})"}},
                   "assets/A.json",
                   "bulletCount",
                   "must not be zero"},
        BrokenCase{
            "zero count in a listed record",
            {{"assets/A.json", R"({"type": "WeaponAsset", "fields": {"stacks": [{}, {"amount": 0}]}})"}},
            "assets/A.json",
            "stacks[1].amount",
            "must not be zero"},
        BrokenCase{"empty list",
                   {{"assets/A.json", R"({"type": "StageAsset", "fields": {"weapons": []}})"}},
                   "assets/A.json",
                   "weapons",
                   "must not be zero or empty"},
        BrokenCase{"required list left out",
                   {{"assets/A.json", R"({"type": "LineList", "fields": {}})"}},
                   "assets/A.json",
                   "lines",
                   "must be set"},
        BrokenCase{"required list empty",
                   {{"assets/A.json", R"({"type": "LineList", "fields": {"lines": []}})"}},
                   "assets/A.json",
                   "lines",
                   "must not be zero or empty"},
        // Ids and references.
        BrokenCase{"missing asset id",
                   {{"assets/A.json", R"({"type": "StageAsset", "fields": {"weapons": ["Weapons/Nope"]}})"}},
                   "assets/A.json",
                   "weapons[0]",
                   "no asset has the id 'Weapons/Nope'"},
        BrokenCase{
            "asset of the wrong type",
            {{"assets/A.json", R"({"type": "StageAsset", "fields": {"weapons": [null], "reward": "T"}})"},
             {"assets/T.json", R"({"type": "TextTable"})"}},
            "assets/A.json",
            "reward",
            "the asset 'T' is a TextTable, not a WeaponAsset"},
        BrokenCase{
            "one id twice",
            {{"assets/X.json", R"({"type": "TextTable"})"}, {"resources/X.json", R"({"type": "TextTable"})"}},
            "resources/X.json",
            "",
            "another asset or resource has the id 'X'"},
        BrokenCase{"missing template id",
                   {{"assets/A.json", R"({"type": "WeaponAsset", "fields": {"bulletPrefab": "Nope"}})"}},
                   "assets/A.json",
                   "bulletPrefab",
                   "no template has the id 'Nope'"},
        BrokenCase{
            "object named by an asset",
            {{"assets/A.json", R"({"type": "WeaponAsset", "fields": {"bulletPrefab": {"object": "."}}})"}},
            "assets/A.json",
            "bulletPrefab",
            "only in templates and scenes"},
        // Templates.
        BrokenCase{"unknown component type",
                   {{"templates/T.json", R"({"components": [{"type": "Wheel"}]})"}},
                   "templates/T.json",
                   "T.components[0].type",
                   "registered component type"},
        BrokenCase{"unknown component field",
                   {{"templates/T.json", R"({"components": [{"type": "Health", "fields": {"armour": 1}}]})"}},
                   "templates/T.json",
                   "T[Health].armour",
                   "Health has no such field"},
        BrokenCase{
            "zero in a component",
            {{"templates/T.json", R"({"components": [{"type": "Health", "fields": {"maxHealth": 0}}]})"}},
            "templates/T.json",
            "T[Health].maxHealth",
            "must not be zero"},
        BrokenCase{
            "path to no object",
            {{"templates/T.json", R"({"components": [{"type": "Health", "fields": {"bar": "Body/Nope"}}],
                                             "children": [{"name": "Body"}]})"}},
            "templates/T.json",
            "T[Health].bar",
            "no object has the path 'Body/Nope'"},
        BrokenCase{
            "path to an object without the component",
            {{"templates/T.json",
              R"({"children": [{"name": "Body", "components": [{"type": "Tank", "fields": {"turret": "Body"}}]}]})"}},
            "templates/T.json",
            "T/Body[Tank].turret",
            "the object 'Body' has no Turret"},
        BrokenCase{"missing nested template",
                   {{"templates/T.json", R"({"children": [{"template": "Nope"}]})"}},
                   "templates/T.json",
                   "T/children[0].template",
                   "no template has the id 'Nope'"},
        BrokenCase{
            "templates that contain each other",
            {{"templates/A.json", R"({"children": [{"template": "B"}]})"},
             {"templates/B.json", R"({"children": [{"name": "C", "children": [{"template": "A"}]}]})"}},
            "templates/B.json",
            "B/C/children[0].template",
            "templates contain each other: A > B > A"},
        BrokenCase{"template that contains itself",
                   {{"templates/A.json", R"({"children": [{"template": "A"}]})"}},
                   "templates/A.json",
                   "A/children[0].template",
                   "templates contain each other: A > A"},
        BrokenCase{"child without a name",
                   {{"templates/T.json", R"({"children": [{}]})"}},
                   "templates/T.json",
                   "T/children[0]",
                   "an object needs a \"name\""},
        BrokenCase{"unknown layer",
                   {{"templates/T.json", R"({"layer": "Water"})"}},
                   "templates/T.json",
                   "T.layer",
                   "no layer is named 'Water'"},
        BrokenCase{"rotation of zeros",
                   {{"templates/T.json", R"({"transform": {"rotation": [0, 0, 0, 0]}})"}},
                   "templates/T.json",
                   "T.transform.rotation",
                   "not zero"},
        BrokenCase{"objects nested without end",
                   {{"templates/T.json", kDeepTemplate.c_str()}},
                   "templates/T.json",
                   nullptr,
                   "nested more than 100 deep"},
        // Scenes and settings.
        BrokenCase{
            "error in a scene",
            {{"settings.json", R"({"scenes": ["S"]})"},
             {"scenes/S.json",
              R"({"objects": [{"name": "A", "components": [{"type": "Health", "fields": {"bar": "Nope"}}]}]})"}},
            "scenes/S.json",
            "A[Health].bar",
            "no object has the path 'Nope'"},
        BrokenCase{"scene without a file",
                   {{"settings.json", R"({"scenes": ["Arena"]})"}},
                   "settings.json",
                   "scenes",
                   "the scene 'Arena' has no file scenes/Arena.json"},
        BrokenCase{"fixed step of zero",
                   {{"settings.json", R"({"fixedStep": 0})"}},
                   "settings.json",
                   "fixedStep",
                   "above 0"},
        BrokenCase{"two layers with one number",
                   {{"settings.json", R"({"layers": {"A": 3, "B": 3}})"}},
                   "settings.json",
                   "layers.B",
                   "two layers have the number 3"},
        BrokenCase{
            "collision with an unknown layer",
            {{"settings.json", R"({"layers": {"A": 3}, "collisionMatrix": {"ignore": [["A", "B"]]}})"}},
            "settings.json",
            "collisionMatrix.ignore[0]",
            "two layer names"}),
    CaseName{});

// A check of the whole pack: every weapon needs an ID.
std::vector<ContentError> WeaponsNeedAnID(const Content& content) {
    // An empty list means that the pack passes; any entry makes the load fail, just as an error
    // found while reading does.
    std::vector<ContentError> errors;
    for (const WeaponAsset* weapon : content.AssetsOfType<WeaponAsset>()) {
        // The field was left out or given as empty text; both look the same by now, since the
        // check sees the filled asset and not its JSON.
        if (weapon->ID.empty()) {
            // The check has to supply the file itself, because it is handed objects. AssetFile
            // leads from the asset back to the path it was read from, in the form that the
            // loader's own errors use.
            errors.push_back({Content::AssetFile(*weapon), "ID", "a weapon goes by its ID"});
        }
    }
    return errors;
}

// Loads the same pack twice, first with a weapon that satisfies the check and then with a second
// one that does not. The first load shows that the check does not fail everything, which the
// second alone could not tell.
TEST(PackCheck, SeesTheReadAssetsAndItsErrorsFailTheLoad) {
    TemporaryPack pack;
    pack.Write("settings.json", kSettings);
    pack.Write("assets/Weapons/Gun.json",
               R"({"type": "WeaponAsset", "fields": {"ID": "Gun", "bulletCount": 1}})");
    TypeRegistry registry;
    RegisterTestContent(registry);
    // Has to be registered before the load, as the load itself runs the check.
    registry.AddPackCheck(&WeaponsNeedAnID);
    std::vector<ContentError> errors;
    EXPECT_NE(Content::Load(pack.Root(), registry, errors), nullptr) << Describe(errors);

    // Joins Gun.json in the pack, whose weapon still passes. The file is valid in itself: its
    // type, field and count are in order, so only the check can object.
    pack.Write("assets/Weapons/Nameless.json", R"({"type": "WeaponAsset", "fields": {"bulletCount": 1}})");
    // A fresh list, so that the count below covers this load alone.
    std::vector<ContentError> failed;
    EXPECT_EQ(Content::Load(pack.Root(), registry, failed), nullptr);
    // Exactly one error shows that the good weapon was not reported along with the nameless one.
    // It is fatal because the next line reads the first entry.
    ASSERT_EQ(failed.size(), 1u) << Describe(failed);
    // Fixes the whole printed form: file, field and message, joined by a colon and a space.
    EXPECT_EQ(failed[0].ToString(), "assets/Weapons/Nameless.json: ID: a weapon goes by its ID");
}

// Every file of the test pack cut short at every length: each load fails naming the file, none crashes.
TEST(TruncatedContent, EveryCutOfEveryFileFailsNamingTheFile) {
    TemporaryPack pack;
    // Works on a copy, because the cuts below overwrite files and must not touch the source
    // folder. The target folder exists already, so the contents of the pack land directly in it.
    fs::copy(TestPackRoot(), pack.Root(), fs::copy_options::recursive);
    TypeRegistry registry;
    RegisterTestContent(registry);
    std::vector<ContentError> errors;
    // The uncut copy must load first. Otherwise a failure further down could come from a fault
    // already in the pack and would say nothing about the cut.
    ASSERT_NE(Content::Load(pack.Root(), registry, errors), nullptr) << Describe(errors);

    // Files are rewritten during this walk but never added, renamed or removed, so the set of
    // entries it runs over stays the same.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(pack.Root())) {
        if (!entry.is_regular_file()) {
            continue;
        }
        // Errors name files relative to the pack's root and with forward slashes, so the path is
        // brought into that form for the comparison. The same text serves Write as its target.
        const std::string file = entry.path().lexically_relative(pack.Root()).generic_string();
        // Binary mode keeps line ends as they are, so that lengths count the bytes on disk and the
        // file can be restored exactly.
        std::ifstream stream(entry.path(), std::ios::binary);
        // The whole text is held in memory, since the file itself is overwritten from the first
        // cut on.
        const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
        // Cutting only trailing white space would leave valid JSON.
        const std::size_t lastBrace = text.find_last_of('}');
        // For {"a": 1} followed by a newline the last brace is at index 7, so the lengths run from
        // 0, an empty file, to 6. In each of them the outermost object is never closed. The loop
        // relies on the file having a closing brace.
        for (std::size_t length = 0; length < lastBrace; ++length) {
            pack.Write(file, text.substr(0, length));
            // Every cut loads the whole pack again, so the time taken grows with the size of the
            // test pack as well as with the number of cuts. The assertions are fatal: the first
            // cut that goes wrong ends the test, instead of repeating the message for each length
            // after it.
            ASSERT_EQ(Content::Load(pack.Root(), registry, errors), nullptr) << file << " cut at " << length;
            ASSERT_TRUE(std::any_of(errors.begin(), errors.end(),
                                    [&file](const ContentError& error) {
                                        // The message must say that the text is not JSON, so a cut
                                        // that was read as far as it went and then failed for
                                        // another reason does not count.
                                        return error.file == file &&
                                               error.message.starts_with("is not valid JSON");
                                    }))
                << file << " cut at " << length << ":" << Describe(errors);
        }
        // Puts the full text back, so that the next file is cut in an otherwise whole pack and its
        // name is the one the error has to give.
        pack.Write(file, text);
    }
}

}  // namespace
}  // namespace engine::testing
