/*
 * Counts taps and switches the hidden layer of the running match's interface by them; a tap
 * outside a match is logged and not counted.
 */
#include "hud/UnlockFPSTest.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "hud/UIManager.h"

namespace {

constexpr int kTapsToShow = 5;

}  // namespace

void UnlockFPSTest::Click() {
    UIManager* root = UIManager::OfMatch();
    if (root == nullptr) {
        engine::Log::Error("[UnlockFPSTest]::Click : no match with an in-run interface", this);
        return;
    }
    ++ClickCount;
    const bool show = ClickCount >= kTapsToShow;
    if (show) {
        // From -1 the next tap counts 0 and hides the layer, then five more bring 1 to 5 and show
        // it again.
        ClickCount = -1;
    }
    engine::SceneObject* layer = root->SecretExtraStuff.Get();
    if (layer == nullptr) {
        engine::Log::Error("[UnlockFPSTest]::Click : the in-run interface has no hidden layer", this);
        return;
    }
    layer->SetActive(show);
}

void UnlockFPSTest::Describe(engine::TypeBuilder<UnlockFPSTest>& type) {
    type.Operation("Click", &UnlockFPSTest::Click);
}
