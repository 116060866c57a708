/*
 * Hands out markers that live under the in-run interface's marker area, not under the pooler.
 * Initialize fills the pool and RequestMarker adds one whenever no free marker is left, so the
 * interface must exist before either runs; without it GenerateMarkers logs an error and adds
 * nothing.
 */
#include "hud/EnemyMarkerPooler.h"

#include "common/GrowingPool.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "hud/UIManager.h"

namespace {

constexpr int kInitialMarkers = 8;

// Being switched off is not enough: a marker already given to a car may be off too, and InUse
// keeps it from going to a second car.
bool IsFreeMarker(const EnemyMarkerScript& marker) {
    return GrowingPool::IsInactive(marker) && !marker.InUse;
}

}  // namespace

void EnemyMarkerPooler::Initialize() {
    GenerateMarkers(kInitialMarkers);
}

EnemyMarkerScript* EnemyMarkerPooler::RequestMarker() {
    EnemyMarkerScript* marker =
        GrowingPool::FirstFree(EnemyMarkerPool, IsFreeMarker, [this] { GenerateMarkers(1); });
    // Covers growth that added nothing, so callers must be ready for null.
    if (marker != nullptr) {
        marker->InUse = true;
    }
    return marker;
}

void EnemyMarkerPooler::GenerateMarkers(int amount) {
    UIManager* root = UIManager::OfMatch();
    if (root == nullptr) {
        engine::Log::Error(
            "[EnemyMarkerPooler]::GenerateMarkers : no match with an in-run interface to make markers for",
            this);
        return;
    }
    engine::RectTransform* area = root->EnemyMarkerTransform.Get();
    if (area == nullptr) {
        engine::Log::Error("[EnemyMarkerPooler]::GenerateMarkers : the in-run interface has no marker area",
                           this);
        return;
    }
    GrowingPool::Grow(EnemyMarkerPool, root->enemyMarkerPrefab, &area->Owner(), amount);
}

void EnemyMarkerPooler::Describe(engine::TypeBuilder<EnemyMarkerPooler>& type) {
    type.Base<IEnemyMarkerPooler>();
}
