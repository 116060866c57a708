#pragma once
// The pooled effects of a match scene: the match manager registers a pool for each as it builds the
// match.

#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"

class VFXDataScriptable : public engine::Asset {
public:
    static void Describe(engine::TypeBuilder<VFXDataScriptable>& type);

    std::vector<engine::Prefab> VFXPrefabs;  // effect templates, each carrying a VFXScript

    // A pool for each template, in list order, from the running match's pooling manager; a template
    // whose effect already has one is skipped.
    void InitializeAllVFX() const;
};
