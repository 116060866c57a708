#pragma once
// The pack's settings.json: the engine's timing, the layer table and the scene build list.
//
//     {
//       "fixedStep": 0.02,                       // game seconds per physics step, above 0
//       "targetFrameRate": 30,                   // frames per second, above 0
//       "layers": {"Default": 0, "Enemy": 10},   // names of layers 0 to 31
//       "collisionMatrix": {"ignore": [["Enemy", "Kill"]]},   // pairs of layer names that never collide
//       "scenes": ["SplashScreen", "MainMenu"]   // the build list: index 0 first; files scenes/<name>.json
//     }

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/LayerTable.h"

namespace engine {

class Engine;
class ReadContext;

class ContentSettings {
public:
    // Reads the settings document; problems are reported to `context`.
    static ContentSettings Read(const nlohmann::json& document, ReadContext& context);

    double FixedStep() const { return fixedStep_; }
    int TargetFrameRate() const { return targetFrameRate_; }
    const LayerTable& Layers() const { return layers_; }
    const std::vector<std::string>& Scenes() const { return scenes_; }

    // Gives the engine the layer table, the fixed step and the frame rate.
    void ApplyTo(Engine& engine) const;

private:
    void ReadLayers(const nlohmann::json& json, ReadContext& context);
    void ReadCollisionMatrix(const nlohmann::json& json, ReadContext& context);
    void ReadScenes(const nlohmann::json& json, ReadContext& context);

    double fixedStep_ = 0.02;
    int targetFrameRate_ = 30;
    LayerTable layers_;
    std::vector<std::string> scenes_;
};

}  // namespace engine
