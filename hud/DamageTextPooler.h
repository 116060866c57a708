#pragma once
// The match's pool of floating texts, a component of the pooling manager: 25 made at match start,
// 10 more whenever all are in use.

#include <vector>

#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/core/Object.h"
#include "hud/DamageTextScript.h"
#include "interfaces/hud/IDamageTextPooler.h"

class DamageTextPooler : public IDamageTextPooler {
public:
    static void Describe(engine::TypeBuilder<DamageTextPooler>& type);

    std::vector<engine::Ref<DamageTextScript>> textList;  // every text made, in order; never shrinks
    engine::Prefab damageTextPrefab;                      // a DamageTextScript on its root

    void Initialize() override;
    // The first switched-off text in list order.
    DamageTextScript* RequestDamageText() override;
    // Makes `count` texts under the pooler's own object, switched off.
    void GenerateDamageText(int count);
};
