/*
 * Hands out floating texts from a growing list. Being switched off is the only mark of a free
 * text, so the caller must initialize the one it gets before requesting another, or it may receive
 * the same one twice.
 */
#include "hud/DamageTextPooler.h"

#include "common/GrowingPool.h"
#include "engine/content/TypeRegistry.h"

namespace {

constexpr int kInitialTexts = 25;
constexpr int kTextGrowth = 10;

}  // namespace

void DamageTextPooler::Initialize() {
    GenerateDamageText(kInitialTexts);
}

DamageTextScript* DamageTextPooler::RequestDamageText() {
    return GrowingPool::FirstFree(textList, GrowingPool::IsInactive,
                                  [this] { GenerateDamageText(kTextGrowth); });
}

void DamageTextPooler::GenerateDamageText(int count) {
    GrowingPool::Grow(textList, damageTextPrefab, &Owner(), count);
}

void DamageTextPooler::Describe(engine::TypeBuilder<DamageTextPooler>& type) {
    type.Base<IDamageTextPooler>().Field("damageTextPrefab", &DamageTextPooler::damageTextPrefab);
}
