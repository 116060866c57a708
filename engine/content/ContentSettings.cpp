/*
 * Turns the settings document into timing values, a layer table and a scene list, and hands the
 * timing and the table to the engine. Reading starts from the member defaults and replaces the
 * parts whose keys are present, so a short document is enough. A problem in one section goes to
 * the context and the next section is still read. A rejected value can stay stored, so the caller
 * has to look at the context's errors before using the result.
 */
#include "engine/content/ContentSettings.h"

#include <array>
#include <set>

#include "engine/content/ValueCodec.h"
#include "engine/core/Engine.h"

namespace engine {

using Json = nlohmann::json;

ContentSettings ContentSettings::Read(const Json& document, ReadContext& context) {
    ContentSettings settings;
    // A document that fails the key check yields the defaults, with none of its sections read.
    if (!detail::CheckKeys(document, {"fixedStep", "targetFrameRate", "layers", "collisionMatrix", "scenes"},
                           context)) {
        return settings;
    }
    if (document.contains("fixedStep")) {
        const ReadContext::FieldScope scope = context.Enter("fixedStep");
        ValueCodec<double>::Read(document["fixedStep"], settings.fixedStep_, context);
        // The negated comparison also catches NaN, for which "> 0.0" is false; "<= 0.0" would let
        // it pass.
        if (!(settings.fixedStep_ > 0.0)) {
            context.Error("the fixed step must be above 0 seconds");
        }
    }
    if (document.contains("targetFrameRate")) {
        const ReadContext::FieldScope scope = context.Enter("targetFrameRate");
        ValueCodec<int>::Read(document["targetFrameRate"], settings.targetFrameRate_, context);
        if (settings.targetFrameRate_ <= 0) {
            context.Error("the target frame rate must be above 0 frames per second");
        }
    }
    if (document.contains("layers")) {
        settings.ReadLayers(document["layers"], context);
    }
    // The matrix names layers, so it comes after them.
    if (document.contains("collisionMatrix")) {
        settings.ReadCollisionMatrix(document["collisionMatrix"], context);
    }
    if (document.contains("scenes")) {
        settings.ReadScenes(document["scenes"], context);
    }
    return settings;
}

void ContentSettings::ReadLayers(const Json& json, ReadContext& context) {
    const ReadContext::FieldScope scope = context.Enter("layers");
    if (!json.is_object()) {
        context.Error("expected an object of layer names and numbers");
        return;
    }
    // The document's layers replace the table rather than add to it. Layer 0 loses its name here,
    // so it stays unnamed unless an entry gives it one.
    layers_ = LayerTable();
    layers_.SetName(0, "");
    std::set<int> numbers;
    for (auto entry = json.begin(); entry != json.end(); ++entry) {
        const ReadContext::FieldScope layerScope = context.Enter(entry.key());
        const int errorsBefore = context.ErrorCount();
        int number = 0;
        detail::ReadWholeNumber(entry.value(), number, context);
        // Without this check an unreadable number could go on as the initial 0 and take layer 0
        // from its rightful name.
        if (context.ErrorCount() != errorsBefore) {
            continue;
        }
        if (number < 0 || number >= kLayerCount) {
            context.Error("a layer number is from 0 to 31");
        } else if (!numbers.insert(number).second) {
            context.Error("two layers have the number " + std::to_string(number));
        } else if (entry.key().empty()) {
            context.Error("a layer name must not be empty");
        } else {
            layers_.SetName(number, entry.key());
        }
    }
}

void ContentSettings::ReadCollisionMatrix(const Json& json, ReadContext& context) {
    const ReadContext::FieldScope scope = context.Enter("collisionMatrix");
    if (!json.is_object() || json.size() != 1 || !json.contains("ignore") || !json["ignore"].is_array()) {
        context.Error("expected {\"ignore\": [[layer, layer], ...]}");
        return;
    }
    const ReadContext::FieldScope ignoreScope = context.Enter("ignore");
    const Json& pairs = json["ignore"];
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const ReadContext::FieldScope pairScope = context.Enter(i);
        std::array<std::string, 2> names;
        ValueCodec<std::array<std::string, 2>>::Read(pairs[i], names, context);
        const int a = layers_.NameToLayer(names[0]);
        const int b = layers_.NameToLayer(names[1]);
        if (a < 0 || b < 0) {
            context.Error("expected two layer names of \"layers\"");
        } else {
            layers_.SetCollide(a, b, false);
        }
    }
}

void ContentSettings::ReadScenes(const Json& json, ReadContext& context) {
    const ReadContext::FieldScope scope = context.Enter("scenes");
    ValueCodec<std::vector<std::string>>::Read(json, scenes_, context);
    std::set<std::string> seen;
    for (const std::string& name : scenes_) {
        // The insert fails on a repeat, as on the last name of ["A", "B", "A"]. One error covers
        // the list, so the loop stops there.
        if (name.empty() || !seen.insert(name).second) {
            context.Error("scene names must be unique and not empty");
            return;
        }
    }
}

// The scene list is not passed on; SceneLoader reads it from the loaded content's settings.
void ContentSettings::ApplyTo(Engine& engine) const {
    engine.Layers() = layers_;
    engine.SetFixedStep(fixedStep_);
    engine.SetTargetFrameRate(targetFrameRate_);
}

}  // namespace engine
