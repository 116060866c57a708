#pragma once
// The ice creams the ice-cream special drops where it fires: copies of one template, off until taken.
// The copies' own animation switches them off again. One pool a match scene, made under the match's
// pools the first time an ice-cream special is set up; it only grows.

#include <vector>

#include "common/Singleton.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class IceCreamSpecialPooler : public Brackwyn::Common::Instancer<IceCreamSpecialPooler> {
public:
    static void Describe(engine::TypeBuilder<IceCreamSpecialPooler>& type);

    static constexpr int kBatch = 3;  // copies made at a time

    std::vector<engine::Ref<engine::SceneObject>> IceCreamList;
    engine::Prefab IceCreamPrefab;

    void WakeStep() override;
    // The first copy that is off (still off); when every copy is taken, a batch more.
    engine::SceneObject* RequestIceCream();

private:
    void MakeCopies(int count);
    engine::SceneObject* FirstFree() const;
};
