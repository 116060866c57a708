#include "modes/drops/InGameItem.h"

#include "combat/scene/AudioManager.h"
#include "combat/scene/PoolingManager.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "interfaces/modes/IGameManager.h"
#include "interfaces/modes/IWaveManager.h"
#include "interfaces/profile/IGameStatics.h"
#include "modes/Drops.h"
#include "modes/drops/PickupFlight.h"

void InGameItem::Init(const Item& item, int amount) {
    ItemObj = &item;
    Amount = amount;
    if (ItemIcon) {
        ItemIcon->sprite = item.UIDisplay;
    }
    const IGameStatics* statics = IGameStatics::Instance();
    const Drops* catalogue = statics != nullptr ? statics->DropsCatalogue() : nullptr;
    if (catalogue != nullptr && catalogue->RarityColors) {
        TintParticles(catalogue->RarityColors->GetColor(item.Quality));
    }
}

void InGameItem::TintParticles(const engine::Color& rarityColor) {
    const engine::HSV rarity = engine::RGBToHSV(rarityColor);
    // White has no hue to lend: its own saturation of 0 leaves the particles grey at their brightness.
    const bool white = rarityColor.r == 1.0f && rarityColor.g == 1.0f && rarityColor.b == 1.0f;
    for (const engine::Ref<engine::ParticleSystem>& particles : coloredParticles) {
        if (!particles) {
            continue;
        }
        const engine::HSV start = engine::RGBToHSV(particles->startColor);
        engine::Color tinted = engine::HSVToRGB({rarity.h, white ? rarity.s : start.s, start.v});
        tinted.a = particles->startColor.a;
        particles->startColor = tinted;
    }
}

std::string InGameItem::ArrivalText() const {
    const std::string& name = ItemObj != nullptr ? ItemObj->itemName : std::string{};
    if (Amount < 2) {
        return "<size=1.75>" + name + "</size>";
    }
    return "<size=1.75>" + name + " X" + std::to_string(Amount) + "</size>";
}

void InGameItem::EnableStep() {
    if (IWaveManager* waves = IWaveManager::OfMatch()) {
        waves->OnWaveReset.Add(this, &InGameItem::CollectItems);
    }
    collectSpeed = engine::Random::Range(0.5f, 2.5f);
    wait = engine::Random::Range(0.5f, 1.0f);
    t = 0.0f;
    _distance = 0.0f;
    targetPlayer = nullptr;
    _shouldActivate = false;
    _isCollected = false;
}

void InGameItem::DisableStep() {
    if (IGameManager::Instance() == nullptr) {
        return;
    }
    if (IWaveManager* waves = IWaveManager::OfMatch()) {
        waves->OnWaveReset.Remove(this, &InGameItem::CollectItems);
    }
}

void InGameItem::TriggerEnterStep(engine::Collider& other) {
    if (!other.Owner().CompareTag("Player")) {
        return;
    }
    _shouldActivate = true;
    targetPlayer = other.GetComponentInParent<NewPlayerCar>();
    CollectItems();
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySfx(AudioType::ItemDrop);
    }
}

void InGameItem::CollectItems() {
    if (!Owner().ActiveInHierarchy() || _isCollected) {
        return;
    }
    _shouldActivate = true;
    _isCollected = true;
    if (Animator) {
        Animator->SetTrigger(kCollectTrigger);
    }
    const IGameManager* match = IGameManager::Instance();
    targetPlayer = match != nullptr ? match->UserCar : engine::Ref<NewPlayerCar>{};
    if (IWaveManager* waves = IWaveManager::OfMatch()) {
        waves->OnWaveReset.Remove(this, &InGameItem::CollectItems);
    }
}

void InGameItem::PhysicsStep() {
    NewPlayerCar* car = targetPlayer.Get();
    if (!IGameManager::MatchStarted() || !_shouldActivate || car == nullptr) {
        return;
    }
    if (wait > 0.0f) {
        wait -= engine::Time::FixedDeltaTime();
        return;
    }
    _distance = drops::FlightStep(Owner(), car->Owner(), t, collectSpeed);
    if (_distance >= drops::kArrivalDistance) {
        return;
    }
    const PoolingManager* pools = PoolingManager::OfMatch();
    IDamageTextPooler* texts = pools != nullptr ? pools->damageTextPooler.Get() : nullptr;
    if (IDamageTextScript* text = texts != nullptr ? texts->RequestDamageText() : nullptr) {
        text->Owner().SetPosition(car->Owner().Position());
        text->Initialize(ArrivalText(), IDamageTextScript::Type::Generic);
    }
    Owner().SetActive(false);
}

void InGameItem::Describe(engine::TypeBuilder<InGameItem>& type) {
    type.Base<IInGameItem>()
        .Field("ItemIcon", &InGameItem::ItemIcon)
        .Field("Animator", &InGameItem::Animator)
        .Field("coloredParticles", &InGameItem::coloredParticles)
        .Operation("CollectItems", &InGameItem::CollectItems);
}
