#include "hud/UnlockFPSTest.h"

#include "engine/core/Log.h"
#include "hud/UIManager.h"

namespace {

constexpr int kTapsToShow = 5;

}  // namespace

UnlockFPSTest::UnlockFPSTest() {
    DefineOperation("Click", [this] { Click(); });
}

void UnlockFPSTest::Click() {
    UIManager* root = UIManager::OfMatch();
    if (root == nullptr) {
        engine::Log::Error("[UnlockFPSTest]::Click : no match with an in-run interface", this);
        return;
    }
    ++ClickCount;
    if (ClickCount < kTapsToShow) {
        root->SecretExtraStuff->SetActive(false);
    } else {
        root->SecretExtraStuff->SetActive(true);
        ClickCount = -1;
    }
}
